// Runs the built grimhold program as a person would from a shell: in a chosen folder, with
// chosen environment changes, capturing its exit status and everything it printed.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

struct ProgramResult {
  int exitCode = -1;   // -1: it did not exit normally (a crash or a signal)
  std::string output;  // standard output and error, interleaved
};

// `arguments` and `environment` ("NAME=value ..." or "-u NAME ...", as env(1) takes them) are
// shell words; quote paths with quoted().
ProgramResult runGrimhold(const std::string& arguments, const std::filesystem::path& workingFolder,
                          const std::string& environment = {});
std::string quoted(const std::filesystem::path& path);

}  // namespace testing_support
