// Packaged resources under data/resources, found by a path written without extension
// ("Localization/Localization", "Voice acting/Alan/Rus/line"). Paths that would lead outside
// the resource folder are refused.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Log;

class Resources {
 public:
  Resources(std::filesystem::path dataRoot, Log& log);

  const std::filesystem::path& dataRoot() const { return m_dataRoot; }
  std::filesystem::path root() const { return m_dataRoot / "resources"; }

  // The file behind a resource path; with `extensions` only those count (".ogg", ".wav").
  std::optional<std::filesystem::path> locate(std::string_view path,
                                              std::initializer_list<std::string_view> extensions = {}) const;
  // A text resource (".txt" first, then any file of that name).
  std::optional<std::string> loadText(std::string_view path) const;
  // A JSON data asset, parsed once and shared; null (with an error logged) when missing or broken.
  std::shared_ptr<const nlohmann::json> loadData(std::string_view path) const;
  // Resource paths (without extension) of every file under a folder, sorted; "" lists everything.
  std::vector<std::string> listAll(std::string_view folder) const;

  // Whether a written path stays inside the resource folder (no "..", not absolute).
  static bool isSafePath(std::string_view path);

 private:
  std::filesystem::path m_dataRoot;
  Log& m_log;
  mutable std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> m_dataCache;
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace platform
