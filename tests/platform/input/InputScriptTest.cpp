/*
 * Checks timed input scripts at three depths: parsing text, loading files, and playing lines into
 * Input while an engine steps. Parse and load hand back null and fill an error list when a script
 * is refused, so the refusal tests compare exact messages. Tests that play a script by hand call
 * playDue before step, because fed events become readable in the frame that step runs. ScriptedRun
 * passes the script through EngineOptions instead, so the engine plays it and a probe component
 * records what game code would see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct BadLine {
  const char* text;
  const char* error;
};

TEST(InputScriptParse, RefusesWrongLinesNamingFileAndLine) {
  const BadLine cases[] = {
      {"@1 key down Shift", "s.txt:1: unknown key \"Shift\""},
      {"@0 key down A", "s.txt:1: frames are counted from 1"},
      {"@x key down A", "s.txt:1: \"x\" is not a whole number"},
      {"@-1s key down A", "s.txt:1: times cannot be negative"},
      {"@1 mouse move 10", "s.txt:1: expected \"mouse move X Y\""},
      {"@1 mouse down thumb", "s.txt:1: unknown mouse button \"thumb\" (left, right, middle)"},
      {"@1 touch down -1 0 0", "s.txt:1: finger ids start at 0"},
      {"@1 text 1234", "s.txt:1: expected text \"...\" (a quoted string)"},
      {"@1 jump", "s.txt:1: unknown command \"jump\" (key, mouse, touch, tap, text, seed, quit, wait, include)"},
      {"@1 seed x", "s.txt:1: \"x\" is not a whole number"},
      {"wait Level_A", "s.txt:1: expected \"wait level NAME\""},
      {"@2 wait level Level_A", "s.txt:1: wait and include start a new part of the script: they take no moment"},
      {"include", "s.txt:1: expected \"include FILE\""},
      {"include missing.txt", "s.txt:1: the included script missing.txt cannot be read"},
      {"@1", "s.txt:1: a moment without a command"},
  };
  for (const BadLine& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(InputScript::parse(c.text, "s.txt", errors), nullptr) << c.text;
    // One bad line gives one message, not a chain of follow-up errors. Being an assert, it also
    // protects the errors[0] read below from an empty list.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], c.error);
  }
}

TEST(InputScriptParse, ReportsEveryBadLineAndRelativeMomentsOfTheWrongKind) {
  std::vector<std::string> errors;
  auto script = InputScript::parse("@1 key down A\n+0.5s key up A\n\n# fine\n@2s tap 1 2\n+3 tap 1 2\n", "s.txt", errors);
  EXPECT_EQ(script, nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"s.txt:2: a relative time (+Ns) must follow a line at a time (@Ns)",
                                              "s.txt:6: a relative frame (+N) must follow a line at a frame (@N)"}));
}

TEST(InputScriptParse, MomentsAccumulateAndLinesWithoutOneShareThePrevious) {
  std::vector<std::string> errors;
  // A first line without a moment plays at frame 1, so +60 gives 61 and the mouse line shares it.
  // The time @2.5s then starts a new base, and +0.5s gives 3.0 seconds.
  auto script = InputScript::parse("key down W\n+60 key up W\nmouse look 1 0\n@2.5s tap 1 1\n+0.5s text \"a # b\"\n",
                                   "s.txt", errors);
  // errors[0] is read only when the list has an entry, so a null script without a message still
  // fails cleanly instead of indexing an empty vector.
  ASSERT_NE(script, nullptr) << (errors.empty() ? "" : errors[0]);
  auto& lines = script->lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].frame, 1);
  EXPECT_EQ(lines[1].frame, 61);
  EXPECT_EQ(lines[2].frame, 61);
  EXPECT_FALSE(lines[2].atTime);
  EXPECT_TRUE(lines[3].atTime);
  EXPECT_DOUBLE_EQ(lines[4].seconds, 3.0);
}

TEST(InputScriptParse, TrailingCommentsAreDroppedButNotInsideTypedText) {
  struct Case {
    const char* line;
    const char* typed;  // what the line types, or the error when it is refused
  };
  // A # starts a comment only outside quotes and after a space or tab. An escaped quote does not
  // close the text, so the second case keeps its #, and W#x stays one word that is refused as a
  // key name.
  const Case cases[] = {
      {"@1 text \"a # b\"   # a comment", "a # b"},
      {"@1 text \"say \\\"#\\\"\" #x", "say \"#\""},
      {"@1 text \"#1\"\t# tab before it", "#1"},
      {"@1 key down W#x", "s.txt:1: unknown key \"W#x\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    auto script = InputScript::parse(c.line, "s.txt", errors);
    // A refused line has no script to play, so typed holds the expected error instead.
    if (!script) {
      EXPECT_EQ(errors, std::vector<std::string>{c.typed}) << c.line;
      continue;
    }
    // A new engine for each case keeps text typed by one case out of the next.
    TestEngine engine;
    Input& in = engine->system<Input>();
    // Feeds what is due at frame 1, time 0; the step after it turns that into this frame's text.
    script->playDue(in, 1, 0);
    engine.step();
    EXPECT_EQ(in.text(), c.typed) << c.line;
  }
}

// The example in the format's own description must be a script the parser takes.
TEST(InputScriptParse, TheReadmeExampleIsAccepted) {
  std::ifstream in(std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "src/platform/input/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t section = readme.find("## The input script");
  // The search starts at the section heading, so code blocks earlier in the README are passed
  // over. The 4 skips the three backticks and the newline, leaving start on the first script line.
  const std::size_t start = readme.find("```\n", section) + 4;
  const std::string example = readme.substr(start, readme.find("```", start) - start);
  // Confirms that the cut-out block is the intended example before its lines are counted.
  ASSERT_NE(example.find("mouse look 120 0                 # no moment"), std::string::npos) << example;
  std::vector<std::string> errors;
  auto script = InputScript::parse(example, "README.md", errors);
  ASSERT_NE(script, nullptr) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(script->lines().size(), 12u);
  EXPECT_EQ(script->lines()[2].frame, 61);  // the commented line shares the frame before it
  EXPECT_EQ(script->lines().back().frame, 600);
}

struct BadFile {
  const char* what;
  // Puts the case's file or folder at the given path, or leaves the path empty.
  std::function<void(const std::filesystem::path&)> make;
  const char* error;  // after the file name
};

TEST(InputScriptLoad, RefusesWhatIsNoScriptNamingTheFile) {
  // Only the path outlives this statement: the temporary engine is destroyed at its end, and the
  // loop builds the folder anew.
  const std::filesystem::path folder = TestEngine().folder();
  const BadFile cases[] = {
      {"missing", [](auto&) {}, ": the input script does not exist"},
      {"a folder", [](auto& f) { std::filesystem::create_directories(f); }, ": is a folder, not an input script"},
      {"empty", [](auto& f) { std::ofstream{f}; }, ": the input script has no commands"},
      {"comments only", [](auto& f) { std::ofstream(f) << "# later\n   \n"; }, ": the input script has no commands"},
  };
  for (const BadFile& c : cases) {
    // Starts each case from an empty folder. Without this, the directory made by the second case
    // would still occupy script.txt when the third tries to write a file there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "script.txt";
    c.make(file);
    std::vector<std::string> errors;
    EXPECT_EQ(InputScript::load(file, errors), nullptr) << c.what;
    EXPECT_EQ(errors, std::vector<std::string>{file.string() + c.error}) << c.what;
  }
  std::filesystem::remove_all(folder);
}

// A run through the engine's own option, as `grimhold --headless --input FILE` does.
class ScriptedRun : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("grimhold-script-" + std::to_string(::getpid()));

  // The engine is a local of the test body, so it is already destroyed when its folder is deleted.
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::unique_ptr<Engine> engineWithScript(const std::string& text) {
    std::filesystem::create_directories(folder / "data");
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before the engine is created.
    std::ofstream(folder / "input.txt") << text;
    EngineOptions o;
    o.dataRoot = folder / "data";
    o.preferencesFile = folder / "prefs.json";
    o.persistentDataPath = folder / "persistent";
    o.inputScript = folder / "input.txt";
    return EngineComposition::create(o);
  }
};

// Notes what it sees of the input in every tick, as game code would.
class InputProbe : public Component {
 public:
  // One entry per event, "frame what", in the order the checks in tick run.
  std::vector<std::string> seen;
  void tick(float) override {
    Input& in = Input::current();
    long frame = static_cast<long>(engine().clock().frameCount());
    if (in.keyDown(Key::W)) seen.push_back(std::to_string(frame) + " W down");
    if (in.keyUp(Key::W)) seen.push_back(std::to_string(frame) + " W up");
    if (in.mouseDelta() != Vec2{}) seen.push_back(std::to_string(frame) + " look " + std::to_string(int(in.mouseDelta().x)));
    for (const Touch& t : in.touches())
      if (t.phase == TouchPhase::Began) seen.push_back(std::to_string(frame) + " finger " + std::to_string(t.fingerId));
    if (!in.text().empty()) seen.push_back(std::to_string(frame) + " typed " + in.text());
  }
};

TEST_F(ScriptedRun, EngineOptionScriptDrivesTheGameFrameByFrame) {
  // With steps of 0.02 s, +3 after @2 gives frame 5, the mouse line shares it, and 0.1 s also
  // falls on frame 5. Three different ways of giving a moment therefore meet in one frame.
  auto e = engineWithScript(
      "# walk, look, tap, type\n"
      "@2 key down W\n"
      "+3 key up W\n"
      "mouse look 40 0\n"
      "@0.1s tap 100 100\n"
      "@8 text \"42\"\n"
      "@10 quit\n");
  Input& in = e->system<Input>();
  EXPECT_TRUE(in.scriptLoaded());
  auto& probe = e->scene().createObject("Probe").addComponent<InputProbe>();
  int frames = 0;
  // The limit of 100 ends the loop if the script never quits; the frame count below then fails the
  // test.
  while (!e->quitRequested() && frames < 100) {
    e->step(0.02f);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_TRUE(in.scriptFinished());
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"2 W down", "5 W up", "5 look 40", "5 finger 0", "8 typed 42"}));
}

TEST_F(ScriptedRun, BrokenScriptIsRefusedAndLogged) {
  // The first line is valid, yet the script as a whole is refused because of the second.
  auto e = engineWithScript("@1 key down W\n@2 key press W\n");
  Input& in = e->system<Input>();
  EXPECT_FALSE(in.scriptLoaded());
  EXPECT_TRUE(e->log().contains((folder / "input.txt").string() + ":2: expected \"key down|up|tap KEY\""));
}

}  // namespace

// A bot chains levels: a wait holds the lines after it until the level is running, and an
// included script plays from where it is included until its quit, which ends it, not the run.
TEST(InputScriptParts, WaitsForALevelAndPlaysIncludedScriptsFromWhereTheyStart) {
  TestEngine t;
  t.writeLevelList({"One", "Two"});
  for (const char* name : {"One", "Two"}) t.writeData(std::string("levels/") + name + ".json", R"({"objects": []})");
  t->levels().readBuildList();
  ASSERT_TRUE(t->levels().load("One"));
  // Written beside main.txt, which includes it by bare name. Its @9 line comes after the quit and
  // must not be typed.
  t.writeData("bots/part.txt", "@2 text \"c\"\n@4 quit\n@9 text \"x\"\n");
  t.writeData("bots/main.txt",
              "@2 text \"a\"\nwait level Two\n@3 text \"b\"\ninclude part.txt\n@1 text \"e\"\n");
  std::vector<std::string> errors;
  auto script = InputScript::load(t->options().dataRoot / "bots/main.txt", errors);
  ASSERT_NE(script, nullptr) << (errors.empty() ? "" : errors[0]);
  Input& in = t->system<Input>();
  constexpr long kTwoLoadsAt = 5;
  std::string typed;
  long twoSeen = 0;
  for (long frame = 1; frame <= 30; ++frame) {
    // Taken before playDue, so twoSeen is the first frame in which the script can find level Two
    // running.
    if (!twoSeen && t->levels().activeLevel() == "Two") twoSeen = frame;
    script->playDue(in, frame, frame * 0.02);
    t.step();
    if (!in.text().empty()) typed += std::to_string(frame) + in.text() + " ";
    // Loading is requested only after frame 5 has run, well past @3, so a wait that did not hold
    // would type "b" too early.
    if (frame == kTwoLoadsAt) ASSERT_TRUE(t->levels().load("Two"));
  }
  ASSERT_GT(twoSeen, kTwoLoadsAt);
  const long w = twoSeen;
  // Each part counts its own frames, and its frame 1 is the frame in which the part before it
  // ended. If w is 7, @3 types b at 9; the include starts there, so its @2 types c at 10 and its
  // @4 quits at 12, where the last part's @1 types e.
  EXPECT_EQ(typed, "2a " + std::to_string(w + 2) + "b " + std::to_string(w + 3) + "c " + std::to_string(w + 5) + "e ");
  EXPECT_FALSE(t->quitRequested()) << "the included quit ends the included script only";
}
