// The file service on devices with a writable file system. A save is written to a temporary
// file beside the old one, flushed to the disk and renamed over it, so that a crash in the
// middle leaves the previous save whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "saving/files/IFileManager.h"

namespace Grimhold::FileSystem {

class StandaloneFileManager : public IFileManager {
 public:
  // Bigger files are refused unread: no save of this game comes near it.
  static constexpr std::uintmax_t kMaxSaveFileBytes = 64u << 20;
  // The temporary file beside the target ("d.snap.tmp") and the mode of new files.
  static constexpr const char* kTemporarySuffix = ".tmp";
  static constexpr unsigned kFileMode = 0644;

  void InitDeps() override {}
  void Start() override {}
  void Clean() override {}

  bool Exists(const std::string& path) override;
  std::optional<std::string> ReadAllText(const std::string& path) override;
  bool WriteAllText(const std::string& path, const std::string& content) override;
  bool SaveFile(const std::string& path, const nrbf::Value& data) override;
  std::optional<nrbf::Value> LoadFile(const std::string& path) override;
  std::string Combine(const std::vector<std::string>& paths) override;

  // The two halves of a safe write: the bytes into the temporary file in the target's folder,
  // flushed to the disk (its path is returned); then the rename over the target and the
  // folder's flush. Each throws std::runtime_error saying what failed.
  static std::filesystem::path writeTemporary(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes);
  static void commit(const std::filesystem::path& temporary, const std::filesystem::path& target);

 private:
  std::mutex m_Locker;
};

}  // namespace Grimhold::FileSystem
