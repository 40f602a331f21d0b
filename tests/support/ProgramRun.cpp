/*
 * Builds one shell command, waits for it to end, and reads its output back from a temporary file.
 */
#include "support/ProgramRun.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

namespace testing_support {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
  std::string out = "'";
  // A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

ProgramResult runGrimhold(const std::string& arguments, const fs::path& workingFolder, const std::string& environment) {
  // The random suffix keeps runs going on at the same time from writing over each other's output.
  const fs::path output = fs::temp_directory_path() / ("grimhold-output-" + std::to_string(std::random_device{}()));
  // If the cd fails, && keeps the program from starting.
  const std::string command = "cd " + quoted(workingFolder) + " && env " + environment + " " +
                              quoted(GRIMHOLD_BINARY) + " " + arguments + " > " + quoted(output) + " 2>&1";
  const int status = std::system(command.c_str());
  ProgramResult result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  result.output = text.str();
  std::error_code ec;
  fs::remove(output, ec);
  return result;
}

}  // namespace testing_support
