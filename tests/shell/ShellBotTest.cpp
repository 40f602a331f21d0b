/*
 * Starts the game binary itself in headless mode, lets a bot script play it, and judges the run
 * afterwards from its trace. runBot writes the preferences, runs the command, and turns the
 * trace's lines into frames plus the preferences left at the end. The tests then walk through the
 * frames by index, starting a search from a frame found earlier, so a passing test also shows the
 * order of events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct ButtonSeen {
  std::string path, label;
  bool interactable;
};

struct Frame {
  long frame;
  double time;
  float timeScale;
  std::string level;
  std::vector<ButtonSeen> buttons;
  std::vector<std::string> log;

  // Null means the button was not listed in that frame. The pointer goes into this frame's vector,
  // so it lasts as long as the run does.
  const ButtonSeen* button(const std::string& path) const {
    for (const ButtonSeen& b : buttons)
      if (b.path == path) return &b;
    return nullptr;
  }
};

struct BotRun {
  std::vector<Frame> frames;
  nlohmann::json prefs;

  // The first frame from `from` on that satisfies `pred`, a step the run must reach: a run that
  // never gets there fails its test, naming `what` it missed.
  template <class P>
  std::size_t first(P pred, const std::string& what, std::size_t from = 0) const {
    // The search includes `from` itself and returns an index into `frames`, not the frame's own
    // number. The error thrown below fails the running test, as the test framework catches it.
    for (std::size_t i = from; i < frames.size(); ++i)
      if (pred(frames[i])) return i;
    throw std::runtime_error("the run never reached " + what + " after frame " + std::to_string(from));
  }
  std::size_t firstIn(const std::string& level, std::size_t from = 0) const {
    return first([&](const Frame& f) { return f.level == level; }, "the level " + level, from);
  }
  std::size_t firstWith(const std::string& button, std::size_t from = 0) const {
    return first([&](const Frame& f) { return f.button(button) != nullptr; }, "the button " + button, from);
  }
};

// The game as a player starts it (no level named: the boot level), driven by a bot script.
BotRun runBot(const std::string& script, int frames, const std::string& prefs) {
  // Script name and process id keep the files of runs at the same time apart.
  fs::path folder = fs::temp_directory_path() / ("grimhold-shell-" + script + "-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path prefsFile = folder / "prefs.json";
  // The unnamed stream is closed at the end of the statement, so the file is complete before the
  // game reads it.
  std::ofstream(prefsFile) << prefs;
  const fs::path trace = folder / "trace.jsonl";
  const std::string command = std::string(GRIMHOLD_BINARY) + " --headless --frames " + std::to_string(frames) +
                              " --data " + GRIMHOLD_SOURCE_DIR + "/data --prefs " + prefsFile.string() + " --input " +
                              GRIMHOLD_SOURCE_DIR + "/tests/data/bots/" + script + " --trace " + trace.string() + " > " +
                              (folder / "out.txt").string() + " 2>&1";
  // A bad exit is noted but the trace is read all the same; with no trace there are no frames, and
  // the searches then throw.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  BotRun run;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    // Values follow the declared order of Frame; the empty braces leave the buttons for the loop
    // below.
    Frame f{j["frame"].get<long>(), j["time"].get<double>(), j["timeScale"].get<float>(),
            j["level"].get<std::string>(), {}, j["log"].get<std::vector<std::string>>()};
    for (const auto& b : j["Buttons"])
      f.buttons.push_back({b["path"].get<std::string>(), b["label"].get<std::string>(), b["interactable"].get<bool>()});
    run.frames.push_back(std::move(f));
  }
  std::ifstream prefsIn(prefsFile);
  // The last argument turns parse exceptions off, so unreadable preferences give a discarded value
  // and the folder is still removed.
  run.prefs = nlohmann::json::parse(prefsIn, nullptr, false);
  fs::remove_all(folder);
  return run;
}

constexpr const char* kAnswered = R"({"FirstLanguage": 1, "Privacy": 1, "LanguageNum": 1})";

void expectNoErrors(const BotRun& run) {
  // rfind from position 0 can match at the start of the line alone, so a log line that merely
  // contains the word passes.
  for (const Frame& f : run.frames)
    for (const std::string& line : f.log) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << f.frame << ": " << line;
}

TEST(ShellBotTest, AFirstStartGoesFromBootThroughTheQuestionsIntoALevelAndBack) {
  const BotRun run = runBot("shell_first_start.txt", 600, "{}");
  ASSERT_FALSE(run.frames.empty());
  EXPECT_EQ(run.frames.front().level, "Boot");
  expectNoErrors(run);

  const auto menu = run.firstIn("MainMenu");
  EXPECT_LT(run.frames[menu].time, 1.5);
  // Right after launch the store is on top, in the language of a first start.
  const Frame& opened = run.frames[menu + 1];
  ASSERT_NE(opened.button("Menu/Store/Play"), nullptr);
  EXPECT_EQ(opened.button("Menu/Store/Play")->label, "Играть");
  EXPECT_EQ(opened.button("Menu/MainPanel/Play"), nullptr);  // covered

  const auto language = run.firstWith("Menu/PanelLanguage/English", menu);
  const auto privacy = run.firstWith("Menu/PanelPrivacy/Accept", language);
  EXPECT_EQ(run.frames[privacy].button("Menu/PanelPrivacy/Accept")->label, "Accept");  // chosen by keyboard

  const auto list = run.firstWith("Menu/PanelStartGame/Sandbox_Flow", privacy);
  const auto tap = run.firstWith("Loading/PanelLoading/TapToContinue", list);
  EXPECT_EQ(run.frames[tap].button("Loading/PanelLoading/TapToContinue")->label, "Tap to continue");
  const auto level = run.firstIn("Sandbox_Flow", list);
  // `tap` is the first frame that shows the button, so the gap is the time the loaded level was
  // held back.
  EXPECT_GT(run.frames[level].time - run.frames[tap].time, 1.0);  // held until the tap, not before

  const auto back = run.firstIn("MainMenu", level);
  // Translated as the menu starts, the frame after it is built.
  const Frame& returned = run.frames.at(back + 1);
  ASSERT_NE(returned.button("Menu/MainPanel/Play"), nullptr);
  EXPECT_EQ(returned.button("Menu/MainPanel/Play")->label, "Play");
  EXPECT_EQ(run.frames.back().level, "MainMenu");

  EXPECT_EQ(run.prefs.value("LanguageNum", -1), 1);
  EXPECT_EQ(run.prefs.value("FirstLanguage", 0), 1);
  EXPECT_EQ(run.prefs.value("Privacy", 0), 1);
  EXPECT_EQ(run.prefs.value("Statistic", -1), 1);
  EXPECT_EQ(run.prefs.value("NameLevel", ""), "menu");
}

TEST(ShellBotTest, ARestartFromThePausedGameWaitsFiveSecondsThenTheTapBringsTheLevelBack) {
  const BotRun run = runBot("shell_restart.txt", 900, kAnswered);
  expectNoErrors(run);
  const auto room = run.firstIn("Sandbox_Flow");
  const auto paused = run.first([](const Frame& f) { return f.level == "Sandbox_Flow" && f.timeScale == 0; },
                                  "the paused game", room);
  const auto restart = run.firstIn("Restart", paused);
  const auto tap = run.firstWith("Loading/TapToContinue", restart);
  const double held = run.frames[tap].time - run.frames[restart].time;
  EXPECT_GE(held, 5.0);
  EXPECT_LT(held, 6.4);  // the load itself takes no time worth a second here
  // From the restart screen's first frame until the tap is offered, no button may be there to
  // press.
  for (std::size_t i = restart; i < tap; ++i) EXPECT_TRUE(run.frames[i].buttons.empty()) << run.frames[i].frame;
  const auto again = run.firstIn("Sandbox_Flow", tap);
  // The restart began with time stopped, so the level has to come back with the scale at 1 again.
  EXPECT_EQ(run.frames[again].timeScale, 1.0f);
  EXPECT_EQ(run.prefs.value("LoadLevel", ""), "Sandbox_Flow");
}

TEST(ShellBotTest, FinishingALevelOpensTheNextOneInTheList) {
  const BotRun run = runBot("shell_unlock.txt", 480, kAnswered);
  expectNoErrors(run);
  const auto list = run.firstWith("Menu/PanelStartGame/Level_B");
  // firstWith has found the button in this frame, so the pointer is not null; the reference stays
  // good because the run is const.
  const ButtonSeen& closed = *run.frames[list].button("Menu/PanelStartGame/Level_B");
  EXPECT_FALSE(closed.interactable);
  EXPECT_EQ(closed.label, "Unavailable");
  const auto room = run.firstIn("Sandbox_Flow", list);
  const auto back = run.firstIn("MainMenu", room);
  // One of the first two levels won: the menu opens on the level list.
  const auto reopened = run.firstWith("Menu/PanelStartGame/Level_B", back);
  // One frame after the menu's first, with no frame between that offers Play: the list opened by
  // itself.
  EXPECT_EQ(reopened, back + 1);
  const ButtonSeen& open = *run.frames[reopened].button("Menu/PanelStartGame/Level_B");
  EXPECT_TRUE(open.interactable);
  EXPECT_EQ(open.label, "The Cold Store");
  EXPECT_FALSE(run.frames[reopened].button("Menu/PanelStartGame/Level_C")->interactable);
  EXPECT_EQ(run.prefs.value("WinLevelA", 0), 1);
}

}  // namespace
