/*
 * Runs the program without a window and judges it by exit code, output and the files it leaves. A
 * faulty input script must stop the run before the first frame, a good one must be played, and the
 * data check must not touch files outside its own temporary folder. Each test works in a scratch
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

using testing_support::quoted;
using testing_support::runGrimhold;
using testing_support::ScratchFolder;

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
 protected:
  ScratchFolder folder{"run"};
  fs::path data = fs::path(GRIMHOLD_SOURCE_DIR) / "data";

  // Both the data and the preference file are named outright, so the result does not depend on the
  // user's own setup.
  std::string sandboxRun(const fs::path& script) {
    return "--headless --level Sandbox --data " + quoted(data) + " --prefs " + quoted(folder / "prefs.json") +
           " --input " + quoted(script);
  }
};

struct RefusedScript {
  const char* what;
  std::function<void(const fs::path& script)> make;
  const char* message;  // after the script's name
};

// Binary mode writes zero bytes and line ends unchanged, and the temporary stream is closed before
// the function returns, so the program sees the whole file.
void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST_F(HeadlessRunTest, ARefusedScriptEndsTheRunWithItsMistake) {
  const RefusedScript cases[] = {
      {"an unknown key", [](auto& s) { writeText(s, "@1 key down W\n@2 key down Shift\n"); }, ":2: unknown key \"Shift\""},
      {"a negative time", [](auto& s) { writeText(s, "@-0.5s key down W\n"); }, ":1: times cannot be negative"},
      {"garbage", [](auto& s) { writeText(s, std::string("\x7f" "ELF\x02\x01\x01\0\0\xff", 10)); }, ":1: unknown command"},
      {"a missing file", [](auto&) {}, ": the input script does not exist"},
      {"a folder", [](auto& s) { fs::create_directories(s); }, ": is a folder, not an input script"},
      {"an empty file", [](auto& s) { writeText(s, ""); }, ": the input script has no commands"},
      {"only comments", [](auto& s) { writeText(s, "# nothing yet\n\n"); }, ": the input script has no commands"},
  };
  for (const RefusedScript& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's description becomes the file name, so the path contains spaces and has to be
    // quoted on the command line.
    const fs::path script = folder / (std::string(c.what) + ".txt");
    c.make(script);
    const auto run = runGrimhold(sandboxRun(script), folder);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("[error] " + script.string() + c.message), std::string::npos) << run.output;
    // The summary after a run contains "frames,", so its absence shows that the script was refused
    // before playing began.
    EXPECT_EQ(run.output.find("frames,"), std::string::npos) << "no frame ran:\n" << run.output;
  }
}

TEST_F(HeadlessRunTest, AScriptThatParsesIsPlayed) {
  const fs::path script = folder / "quit.txt";
  // Quitting at frame 3 gives a summary of 3 frames; the remark after the command must be ignored.
  writeText(script, "@3 quit   # stop early\n");
  const auto run = runGrimhold(sandboxRun(script), folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("level Sandbox: 3 frames"), std::string::npos) << run.output;
}

TEST_F(HeadlessRunTest, CheckTouchesOnlyAPrivateTemporaryFolder) {
  const fs::path temporary = folder / "tmp";
  const fs::path home = folder / "home";
  fs::create_directories(temporary);
  fs::create_directories(home);
  // Links planted where a fixed temporary name could be.
  const fs::path victim = folder / "victim.txt";
  writeText(victim, "untouched");
  // Writing through either link would change the victim file, and reading one as preferences would
  // bring up a message about the preference file.
  for (const char* name : {"grimhold-check-prefs.json", "grimhold-check-prefs.json.tmp"})
    fs::create_symlink(victim, temporary / name);
  // With these variables unset and TMPDIR and HOME pointing into the scratch folder, whatever the
  // program leaves in its usual places shows up below.
  const auto run = runGrimhold("--check --data " + quoted(data), folder,
                               "-u XDG_CONFIG_HOME -u XDG_DATA_HOME -u GRIMHOLD_PREFS -u GRIMHOLD_DATA_HOME TMPDIR=" +
                                   quoted(temporary) + " HOME=" + quoted(home));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("data check passed"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Preference file"), std::string::npos) << "a planted file was read:\n" << run.output;
  std::vector<std::string> left;
  for (auto& entry : fs::directory_iterator(temporary)) left.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(left.begin(), left.end());
  // Only the two planted names may remain, so the check must have removed its own temporary
  // folder.
  EXPECT_EQ(left, (std::vector<std::string>{"grimhold-check-prefs.json", "grimhold-check-prefs.json.tmp"}));
  EXPECT_TRUE(fs::is_empty(home));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
}

}  // namespace
