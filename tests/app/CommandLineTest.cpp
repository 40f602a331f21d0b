/*
 * Checks where the program looks for its data, what its help prints and which options it refuses.
 * The folder search and the option parser are called directly; the other tests run the program
 * with a scratch folder and judge its exit code and output.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

using testing_support::quoted;
using testing_support::runGrimhold;
using testing_support::ScratchFolder;

namespace {

namespace fs = std::filesystem;

class CommandLineTest : public ::testing::Test {
 protected:
  ScratchFolder folder{"cli"};

  // Writes the list just as given, so a test can also plant a broken one. The build.json is what
  // makes a folder count as data.
  void makeDataFolder(const fs::path& data, const std::string& levelList) {
    fs::create_directories(data);
    std::ofstream(data / "build.json") << levelList;
  }
};

struct DataFolderCase {
  const char* what;
  std::vector<const char*> dataFolders;  // folders under the tree holding a build.json
  const char* given;
  const char* expected;                   // under the tree, or as it stands when it starts with '!'
};

TEST_F(CommandLineTest, TheDataFolderIsTheGivenOneElseTheExecutablesElseTheCurrentOne) {
  // The executable is taken to be checkout/build/asan/grimhold. Its own folder is tried before the
  // one two levels up, so build/asan/data beats data when both exist. The given folder is returned
  // as it stands, though nothing creates it here. When nothing fits, the answer is the relative
  // path data.
  const DataFolderCase cases[] = {
      {"--data wins", {"data", "build/asan/data"}, "/elsewhere/data", "!/elsewhere/data"},
      {"beside the executable", {"data", "build/asan/data"}, "", "build/asan/data"},
      {"two folders above it", {"data"}, "", "data"},
      {"a data folder without a level list does not count", {}, "", "!data"},
      {"three folders above is too far", {"../data"}, "", "!data"},
  };
  for (const DataFolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path tree = folder / "checkout";
    // Clears the folders of the previous case, which could otherwise be found in this one.
    fs::remove_all(tree);
    fs::create_directories(tree / "build" / "asan");
    fs::create_directories(tree / "build" / "data");  // no build.json in it
    for (const char* d : c.dataFolders) makeDataFolder(tree / d, R"({"levels": ["A"]})");
    const fs::path found = app::findDataFolder(c.given, tree / "build" / "asan" / "grimhold");
    const std::string expected = c.expected;
    // A leading '!' is cut off and the rest compared as it is; other values are taken under the
    // tree.
    EXPECT_EQ(found, expected[0] == '!' ? fs::path(expected.substr(1)) : tree / expected);
  }
}

TEST_F(CommandLineTest, StartedFromElsewhereTheGameFindsItsOwnData) {
  // No --data is given, so reaching level Boot proves that the search worked. The preferences go
  // to the scratch folder to leave the user's own alone.
  const auto run = runGrimhold("--headless --frames 2 --prefs " + quoted(folder / "prefs.json"), folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("level Boot: 2 frames"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, HelpListsTheLevelsAndTheControls) {
  const auto run = runGrimhold("--help", folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The entry with both levels spans two lines, so it checks their order and the mark on the
  // default as well.
  for (const char* expected : {"usage: grimhold", "  Boot  (the default)\n  MainMenu\n", "W A S D or arrow keys",
                               "mouse", "Escape frees the pointer", "Space", "jump", "Left Control", "crouch",
                               "Left Shift (held)", "run", "F3 ", "frame rate", "F11 ", "full screen"})
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << " in\n" << run.output;
}

TEST_F(CommandLineTest, HelpSaysWhyThereAreNoLevels) {
  struct Case {
    const char* levelList;
    const char* says;
  };
  // In turn: no data folder at all, JSON that breaks off, and a valid list with nothing in it.
  // Each has its own explanation.
  const Case cases[] = {
      {nullptr, "cannot be read"},
      {"{\"levels\": ", "is not {\"levels\": [names]}"},
      {"{\"levels\": []}", "lists no level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const fs::path data = folder / "data";
    fs::remove_all(data);
    if (c.levelList) makeDataFolder(data, c.levelList);
    const auto run = runGrimhold("--help --data " + quoted(data), folder);
    // Help still counts as a success when there is no level to list.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("  none: " + (data / "build.json").string() + " "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

TEST_F(CommandLineTest, AnEmptyFileNameIsRefused) {
  for (const char* option : {"--input", "--trace", "--prefs", "--data", "--screenshot"}) {
    std::string error;
    // The value is present but empty, which is a different mistake from leaving it out.
    const char* argv[] = {"grimhold", "--headless", option, ""};
    EXPECT_FALSE(app::parseCommandLine(4, argv, error)) << option;
    EXPECT_EQ(error, std::string(option) + " needs a file or folder name, not an empty one");
  }
}

}  // namespace
