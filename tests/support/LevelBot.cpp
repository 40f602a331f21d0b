/*
 * Plays one level in a separate process and hands back what it left behind. playLevel() turns the
 * bot into a command line, runs it in a scratch folder, then reads the trace and preference files
 * into memory before that folder is removed on return. The remaining functions search the traced
 * frames.
 */
#include "support/LevelBot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace testing_support {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string commandLine(const LevelBot& bot, const fs::path& prefs, const fs::path& trace) {
  const fs::path source(GRIMHOLD_SOURCE_DIR);
  const std::string level = bot.level.empty() ? "" : " --level " + bot.level;
  std::string arguments = "--headless" + level + " --frames " + std::to_string(bot.frames) + " --seed " +
                          std::to_string(bot.seed) + " --data " + quoted(source / "data") + " --prefs " +
                          quoted(prefs) + " --trace " + quoted(trace);
  // Without a script the flag is left out altogether.
  if (!bot.script.empty()) arguments += " --input " + quoted(source / "tests/data/bots" / bot.script);
  return arguments;
}

}  // namespace

LevelRun playLevel(const LevelBot& bot) {
  const ScratchFolder folder("level-bot");
  const fs::path prefs = folder / "prefs.json", trace = folder / "trace.jsonl";
  // With null prefs no file is written, so the run finds none at the path it is given.
  if (!bot.prefs.is_null()) std::ofstream(prefs) << bot.prefs.dump();
  const ProgramResult result = runGrimhold(commandLine(bot, prefs, trace), folder);
  // A failed run is recorded but does not stop here, so the frames traced before the failure are
  // still returned.
  EXPECT_EQ(result.exitCode, 0) << bot.level << " " << bot.script << ":\n" << result.output;
  LevelRun run;
  std::ifstream traced(trace);
  for (std::string line; std::getline(traced, line);) run.frames.push_back(json::parse(line));
  std::ifstream left(prefs);
  // A missing file leaves run.prefs null. Malformed text gives a discarded value instead of
  // throwing, unlike a bad trace line above.
  if (left) run.prefs = json::parse(left, nullptr, false);
  return run;
}

// Only an entry that starts with "error" fails: "error: x" does, "no error" does not. Each frame
// must have a "log" key, because reading a const json by key does not create one.
void expectNoErrors(const std::vector<json>& frames) {
  for (const json& frame : frames)
    for (const auto& entry : frame["log"])
      EXPECT_EQ(entry.get<std::string>().rfind("error", 0), std::string::npos) << "at " << frame["time"] << ": " << entry;
}

bool logged(const json& frame, std::string_view text) {
  for (const auto& entry : frame["log"])
    if (entry.get<std::string>().find(text) != std::string::npos) return true;
  return false;
}

// The clip name must match whole, where logged() accepts any part of an entry.
bool sounds(const json& frame, std::string_view clip) {
  for (const auto& entry : frame["sounds"])
    if (entry.get<std::string>() == clip) return true;
  return false;
}

}  // namespace testing_support
