// A folder of a test's own under the system's temporary folder, made fresh and removed with
// everything in it when the test is done, so tests running side by side never share files.
#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  operator const std::filesystem::path&() const { return m_path; }
  std::filesystem::path operator/(const std::filesystem::path& inside) const { return m_path / inside; }

 private:
  std::filesystem::path m_path;
};

}  // namespace testing_support
