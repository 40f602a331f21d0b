/*
 * Runs the program headless on a damaged preference file in an oddly named folder, then parses the
 * trace it leaves to see how undecodable bytes in a logged path come out.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

using testing_support::quoted;
using testing_support::runGrimhold;

namespace {

namespace fs = std::filesystem;

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// A damaged preference file in a folder whose name is not UTF-8: the error naming it is the
// first line the trace has to write.
TEST(TraceTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  const testing_support::ScratchFolder folder("trace");
  // In UTF-8 the byte E9 must be followed by continuation bytes, which "i" is not, and FF never
  // occurs, so each of the two becomes one replacement character.
  const fs::path odd = folder / "Sp\xE9icheR\xFF";
  fs::create_directories(odd);
  std::ofstream(odd / "prefs.json") << "{";
  const fs::path trace = folder / "trace.jsonl";
  const auto run = runGrimhold("--headless --level Sandbox --frames 3 --data " +
                                   quoted(fs::path(GRIMHOLD_SOURCE_DIR) / "data") + " --prefs " +
                                   quoted(odd / "prefs.json") + " --trace " + quoted(trace),
                               folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(trace);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Three frames give three trace lines. This must stop the test on failure, since the next lines
  // index into the first.
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_FALSE(lines[0]["log"].empty());
  const std::string first = lines[0]["log"][0].get<std::string>();
  EXPECT_NE(first.find(std::string("Sp") + kReplacementCharacter + "icheR" + kReplacementCharacter), std::string::npos)
      << first;
}

}  // namespace
