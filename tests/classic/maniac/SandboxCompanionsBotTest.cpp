// The companions sandbox played by bot scripts through the path a person uses (the program,
// headless), checked on its trace: the time scale, the player's position and what sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::quoted;

// Clip names are matched whole against the trace's "sounds" entries, so each must be the full path
// the trace writes.
constexpr const char* kNormalMusic = "Music/Normal";
constexpr const char* kAlertMusic = "Music/Alert";
constexpr const char* kCrows = "Sounds/Props/Crows";
constexpr const char* kMaxFirstLine = "Voice acting/Max/Rus/Max_B_Dlg1";
constexpr const char* kMaxLastLine = "Voice acting/Max/Rus/Max_B_Dlg3";

// One trace line cut down to what the tests read. The sounds are a set, so a clip listed twice in
// a frame counts once, and two frames can be compared clip by clip.
struct Frame {
  long frame;
  float timeScale;
  float x, z;
  std::set<std::string> sounds;
  std::vector<std::string> log;

  bool hears(const std::string& clip) const { return sounds.count(clip) > 0; }
};

// Runs the program with the script, then parses the trace one JSON object a line. A bad exit code
// is only an EXPECT, so parsing still goes on, and a trace that can't be opened gives an empty
// vector; callers therefore assert the frame count before they index.
std::vector<Frame> runBot(const std::string& script) {
  const testing_support::ScratchFolder folder("companions-bot");
  const fs::path trace = folder / "trace.jsonl";
  const auto run = testing_support::runGrimhold(
      "--headless --level Sandbox_Companions --frames 600 --data " + quoted(fs::path(GRIMHOLD_SOURCE_DIR) / "data") +
          " --prefs " + quoted(folder / "prefs.json") + " --input " +
          quoted(fs::path(GRIMHOLD_SOURCE_DIR) / "tests/data/bots" / script) + " --trace " + quoted(trace),
      folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<Frame> frames;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    // A tag holds a list of positions. The first is the player's, as [x, y, z]; the height p[1] is
    // not kept.
    const auto& p = j["Player"].at(0);
    frames.push_back({j["frame"].get<long>(), j["timeScale"].get<float>(), p[0].get<float>(), p[2].get<float>(),
                      j["sounds"].get<std::set<std::string>>(), j["log"].get<std::vector<std::string>>()});
  }
  return frames;
}

// rfind with position 0 can match only at the start of the line, so "error: x" fails while "no
// error" passes.
void expectNoErrors(const std::vector<Frame>& frames) {
  for (const Frame& f : frames)
    for (const std::string& line : f.log) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

// The stretches of frames with the time scale at 0, as [first, last] indices.
std::vector<std::pair<std::size_t, std::size_t>> pauses(const std::vector<Frame>& frames) {
  // Frames 5, 6, 7 and 20 at scale 0 give [5, 7] and [20, 20]: 6 and 7 extend the open stretch,
  // and 20 opens a new one because 7 + 1 is not 20. The emptiness test comes first, so back() is
  // not called on an empty list.
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].timeScale != 0) continue;
    if (out.empty() || out.back().second + 1 != i) out.push_back({i, i});
    else out.back().second = i;
  }
  return out;
}

// Each pause is judged against the running frame just before it and the one just after it.
TEST(SandboxCompanionsBotTest, ThePauseHoldsTheLineTheCrowsAndTheAlertMusicButNotTheNormalMusic) {
  const auto frames = runBot("sandbox_companions_pause.txt");
  ASSERT_GT(frames.size(), 400u);
  expectNoErrors(frames);
  const auto stretches = pauses(frames);
  // This has to stop the test on failure: the stretch's number indexes the three entries of caught
  // below.
  ASSERT_EQ(stretches.size(), 3u);
  // What each pause caught sounding besides the normal music.
  const std::vector<std::string> caught = {kMaxFirstLine, kCrows, kAlertMusic};
  for (std::size_t n = 0; n < stretches.size(); ++n) {
    const auto [first, last] = stretches[n];
    // The indices are unsigned, so a pause at frame 0 would wrap first - 1 round, and one that
    // lasts to the end would leave no frame after it.
    ASSERT_GT(first, 0u);
    ASSERT_LT(last + 1, frames.size());
    const Frame& before = frames[first - 1];
    const Frame& after = frames[last + 1];
    SCOPED_TRACE("the pause at frame " + std::to_string(frames[first].frame));
    // The clip must be sounding as the pause begins, or its silence during the pause would prove
    // nothing.
    EXPECT_TRUE(before.hears(caught[n]));
    // A difference above 20 means at least 22 paused frames, as both ends count.
    EXPECT_GT(last - first, 20u);
    for (std::size_t i = first; i <= last; ++i) {
      const Frame& f = frames[i];
      for (const std::string& clip : f.sounds) EXPECT_EQ(clip, kNormalMusic) << "frame " << f.frame;
      // The normal music may neither start nor stop in a pause: it stays as it was in the frame
      // before.
      EXPECT_EQ(f.hears(kNormalMusic), before.hears(kNormalMusic)) << "frame " << f.frame;
      EXPECT_FLOAT_EQ(f.x, before.x);
      EXPECT_FLOAT_EQ(f.z, before.z);
    }
    EXPECT_EQ(after.timeScale, 1.0f);
    for (const std::string& clip : before.sounds) EXPECT_TRUE(after.hears(clip)) << clip << " sounds again";
  }
  // The crows' noise holds the dialogue: the line Max speaks then finishes, his last one does
  // not start while the alert runs (to the end of the run).
  for (const Frame& f : frames) EXPECT_FALSE(f.hears(kMaxLastLine)) << "frame " << f.frame;
}

// The first frame of each sound marks a stage of the encounter, and distances and speeds are
// measured from those frames.
TEST(SandboxCompanionsBotTest, TheDogGrowlsBitesAndSlowsThePlayerThenBarksTheAlarmAndLetsHimGo) {
  const auto frames = runBot("sandbox_companions_dog.txt");
  ASSERT_GT(frames.size(), 400u);
  expectNoErrors(frames);
  constexpr float kDogX = -8, kDogZ = 10;
  auto distance = [&](const Frame& f) { return std::hypot(f.x - kDogX, f.z - kDogZ); };
  // Gives the end iterator when the clip is never heard, so each result is asserted before it is
  // dereferenced.
  auto firstWith = [&](const char* clip) {
    return std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.hears(clip); });
  };
  const auto growl = firstWith("Sounds/Dog/Growl");
  const auto bite = firstWith("Sounds/Dog/Bite");
  const auto bark = firstWith("Sounds/Dog/Bark");
  const auto alert = firstWith(kAlertMusic);
  ASSERT_NE(growl, frames.end());
  ASSERT_NE(bite, frames.end());
  ASSERT_NE(bark, frames.end());
  ASSERT_NE(alert, frames.end());
  // At about 0.1 units a frame the player crosses 10 between two frames, so the growl is looked
  // for in a band round 10 and not at an exact distance.
  EXPECT_LE(distance(*growl), 10.1f);
  EXPECT_GT(distance(*growl), 9.8f) << "it growls as soon as the player is within 10";
  EXPECT_LT(distance(*bite), 5.0f);
  EXPECT_GT(distance(*bite), 4.8f);
  // 120 frames are the 2 s at 60 frames a second, give or take 3 frames.
  EXPECT_NEAR(alert->frame - bite->frame, 120, 3) << "the bite is a noise: the alert music comes 2 s later";
  EXPECT_TRUE(std::any_of(bite, frames.end(), [](const Frame& f) { return f.hears("Voice acting/Eugene/Rus/P_Dog"); }))
      << "the player cries out";
  EXPECT_GT(bark->frame, bite->frame);
  EXPECT_GE(distance(*bark), 5.0f) << "it barks once the player is out of its reach during the alert";
  // Walking speed (units a frame, over half a second) at full pace before the growl, bitten,
  // and after the bark.
  auto pace = [&](auto from) {
    constexpr int kFrames = 30;
    const Frame& a = *from;
    const Frame& b = *(from + kFrames);
    return std::hypot(b.x - a.x, b.z - a.z) / kFrames;
  };
  // The window runs from 45 to 15 frames before the growl, so it ends before the dog takes part.
  const float full = pace(growl - 45);
  EXPECT_NEAR(full, 0.1f, 0.01f);
  // Ten frames are skipped so that the whole window is walked bitten; at 0.3 of the full pace it
  // covers about 0.9 units.
  EXPECT_NEAR(pace(bite + 10) / full, 0.3f, 0.03f);
  EXPECT_NEAR(pace(bark + 5) / full, 1.0f, 0.05f);
}

}  // namespace
