/*
 * Plays the maniac's sandbox headless with one bot script a test and checks the outcome on the
 * trace the program writes. runBot turns the trace into frames that keep their whole JSON line,
 * and expectNoErrors goes over their logs. Each test then finds its turning points with first,
 * usually bounding a later search by the frame number of an earlier hit, and ends on the state of
 * the last frame. The frame count given to runBot must therefore leave time for the whole story to
 * settle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

using testing_support::quoted;
using testing_support::runGrimhold;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The maniac's fixture, its numbers as the level data has them.
constexpr float kManiacStartZ = -15;
// A z above this is well inside the house, while his start at -15 lies outside, beyond the wall.
constexpr float kHallZ = -5;  // the front wall stands at -6
// Both heights are added to the traced y of their owner in distanceToHead.
constexpr float kHeadHeight = 1.6f;
constexpr float kEyeHeight = 1.7f;

// Keeps the whole trace line and reads values on demand. The accessors expect the key to be there
// and of the right type: they are const and do not add missing entries.
struct Frame {
  long frame = 0;
  double time = 0;
  json line;

  float at(const char* tag, int axis) const { return line[tag].at(0).at(axis).get<float>(); }
  bool flag(const char* group, const char* name) const { return line[group][name].get<bool>(); }
  int number(const char* group, const char* name) const { return line[group][name].get<int>(); }
  // The distance in space from his eyes to the player's head, not along the floor. With both at
  // the same height dy is 1.7 - 1.6 = 0.1, so the ground distance decides nearly all of it.
  float distanceToHead() const {
    float dx = at("Maniac", 0) - at("Player", 0), dz = at("Maniac", 2) - at("Player", 2);
    float dy = at("Maniac", 1) + kEyeHeight - at("Player", 1) - kHeadHeight;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
};

// Runs the fixture headless with a bot script, through the path a person uses.
std::vector<Frame> runBot(const std::string& script, int frames) {
  const testing_support::ScratchFolder folder("maniac-bot");
  const fs::path trace = folder / "trace.jsonl";
  const auto run = runGrimhold("--headless --level Sandbox_Maniac --frames " + std::to_string(frames) + " --data " +
                                   quoted(fs::path(GRIMHOLD_SOURCE_DIR) / "data") + " --prefs " +
                                   quoted(folder / "prefs.json") + " --input " +
                                   quoted(fs::path(GRIMHOLD_SOURCE_DIR) / "tests/data/bots" / script) + " --trace " +
                                   quoted(trace),
                               folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<Frame> out;
  std::ifstream in(trace);
  for (std::string text; std::getline(in, text);) {
    json line = json::parse(text);
    // A braced list is evaluated left to right, so the frame and the time are read before the line
    // is moved away.
    out.push_back({line["frame"].get<long>(), line["time"].get<double>(), std::move(line)});
  }
  return out;
}

// Only an entry that begins with "error" fails; the word further on in the text does not.
void expectNoErrors(const std::vector<Frame>& frames) {
  for (const Frame& f : frames)
    for (const auto& entry : f.line["log"]) EXPECT_EQ(entry.get<std::string>().rfind("error", 0), std::string::npos) << entry;
}

// Returns a copy of the first match in trace order, or nothing, so a test asserts the result
// before it uses it.
template <class Pred>
std::optional<Frame> first(const std::vector<Frame>& frames, Pred&& pred) {
  for (const Frame& f : frames)
    if (pred(f)) return f;
  return std::nullopt;
}

// The script must keep the player hidden through the alert and the search; the run is long enough
// for him to walk back as well.
TEST(SandboxManiacBot, HiddenPlayerOutlastsTheSearchAndHeGoesBackToHisStart) {
  auto frames = runBot("sandbox_maniac_hide.txt", 3700);
  ASSERT_GT(frames.size(), 3000u);
  expectNoErrors(frames);
  auto alert = first(frames, [](const Frame& f) { return f.flag("alert", "running"); });
  ASSERT_TRUE(alert);
  auto search = first(frames, [](const Frame& f) { return f.flag("maniac", "searching"); });
  ASSERT_TRUE(search) << "the alert should have ended in a search";
  // The two times are taken from the first frame of each flag, which is why a small tolerance is
  // left.
  EXPECT_NEAR(search->time - alert->time, 27, 0.2);  // 2 s of reaction, 25 of countdown
  for (const Frame& f : frames) {
    EXPECT_FALSE(f.flag("maniac", "chasing")) << "frame " << f.frame;
    EXPECT_FALSE(f.flag("player", "IsDead"));
  }
  // The bound on the frame number matters: he is not searching before the alert either, so an
  // unbounded look would match the start of the run.
  auto searchEnd = first(frames, [&](const Frame& f) { return f.frame > search->frame && !f.flag("maniac", "searching"); });
  ASSERT_TRUE(searchEnd) << "the search should have ended";
  auto inside = first(frames, [&](const Frame& f) { return f.frame > search->frame && f.at("Maniac", 2) > kHallZ; });
  EXPECT_TRUE(inside) << "he should have searched the hall";
  const Frame& last = frames.back();
  // Taken from the last frame, so he must have finished his walk back by then.
  EXPECT_NEAR(last.at("Maniac", 2), kManiacStartZ, 0.05f);
  EXPECT_NEAR(last.at("Maniac", 0), 0, 0.05f);
  EXPECT_FALSE(last.flag("alert", "running"));
}

TEST(SandboxManiacBot, PlayerInHisWayIsChasedCaughtWithinTwoUnitsAndLosesTwoSecondsAfterTheBlow) {
  auto frames = runBot("sandbox_maniac_caught.txt", 2400);
  ASSERT_GT(frames.size(), 2000u);
  expectNoErrors(frames);
  auto chase = first(frames, [](const Frame& f) { return f.flag("maniac", "chasing"); });
  ASSERT_TRUE(chase) << "the alert should have ended in a chase";
  // The end of the chase alone could mean that he lost the player; the player being disabled as
  // well makes it a catch.
  auto caught = first(frames, [&](const Frame& f) {
    return f.frame > chase->frame && !f.flag("maniac", "chasing") && f.flag("player", "disabled");
  });
  ASSERT_TRUE(caught) << "he should have caught the player";
  EXPECT_LT(caught->distanceToHead(), 2.0f);
  EXPECT_EQ(caught->line["maniac"]["state"], "Maniac_Kill");
  auto lost = first(frames, [](const Frame& f) { return f.flag("windows", "lose"); });
  ASSERT_TRUE(lost) << "the kill should end in the lose window";
  // The blow lands 1.1 s into the kill; the lose window comes 2 s after it.
  EXPECT_NEAR(lost->time - caught->time, 1.1 + 2.0, 0.1);
  EXPECT_TRUE(frames.back().flag("player", "IsDead"));
}

// respawns counts the wakings, and entry n of afterDeath belongs to waking n + 1.
TEST(SandboxManiacBot, TwoBeatingsAreSurvivedAndEachRespawnAppliesItsEntries) {
  auto frames = runBot("sandbox_maniac_beaten_twice.txt", 2100);
  ASSERT_GT(frames.size(), 2000u);
  expectNoErrors(frames);
  auto firstWake = first(frames, [](const Frame& f) { return f.number("player", "respawns") == 1; });
  ASSERT_TRUE(firstWake);
  EXPECT_EQ(firstWake->number("player", "BloodCounter"), 1);
  // Entry 0: the hint hidden, the first note shown.
  EXPECT_EQ(firstWake->line["afterDeath"]["hide"][0], json::array({false}));
  // The inner arrays hold one active flag for each object of the entry: false for those to hide,
  // true for those to show.
  EXPECT_EQ(firstWake->line["afterDeath"]["show"][0], json::array({true}));
  const Frame& last = frames.back();
  EXPECT_EQ(last.number("player", "respawns"), 2);
  EXPECT_EQ(last.number("player", "BloodCounter"), 2);
  EXPECT_EQ(last.line["afterDeath"]["hide"][1], json::array({false}));
  EXPECT_EQ(last.line["afterDeath"]["show"][1], json::array({true}));
  EXPECT_FALSE(last.flag("player", "IsDead"));
  EXPECT_FALSE(last.flag("player", "disabled"));
  EXPECT_FALSE(last.flag("windows", "lose"));
  // A beating must not turn into the kill at any point of the run.
  for (const Frame& f : frames) EXPECT_NE(f.line["maniac"]["state"], "Maniac_Kill");
  // Between the beatings he was sent back to his start.
  auto home = first(frames, [&](const Frame& f) {
    return f.frame > firstWake->frame && std::fabs(f.at("Maniac", 2) - kManiacStartZ) < 0.05f;
  });
  EXPECT_TRUE(home);
}

TEST(SandboxManiacBot, ClimbsTheLadderOntoTheLoftAndBackDown) {
  auto frames = runBot("sandbox_maniac_ladder.txt", 600);
  ASSERT_GT(frames.size(), 500u);
  expectNoErrors(frames);
  // The loft's floor is at 3 over x -6..-1; the ladder stands at its edge.
  auto onLoft = first(frames, [](const Frame& f) { return f.at("Player", 0) < -1.5f && f.at("Player", 1) > 2.9f; });
  ASSERT_TRUE(onLoft) << "he should have reached the loft";
  // The climb is looked for before the loft is reached, and again after it below, so each way has
  // to use the ladder.
  auto climbedUp = first(frames, [&](const Frame& f) { return f.frame < onLoft->frame && f.flag("player", "climbing"); });
  EXPECT_TRUE(climbedUp);
  EXPECT_FALSE(onLoft->flag("player", "climbing"));
  auto climbingDown = first(frames, [&](const Frame& f) { return f.frame > onLoft->frame && f.flag("player", "climbing"); });
  EXPECT_TRUE(climbingDown);
  const Frame& last = frames.back();
  // A low y with a positive x puts him down on the floor and clear of the loft, which lies over
  // negative x.
  EXPECT_LT(last.at("Player", 1), 0.2f);  // back on the floor
  EXPECT_GT(last.at("Player", 0), 0.0f);
  EXPECT_FALSE(last.flag("player", "climbing"));
}

// The win window has to be up in the very frame that finishes the game, and the player stays
// disabled to the end.
TEST(SandboxManiacBot, TheDoorInTheBackRoomsCornerIsTheWayOut) {
  auto frames = runBot("sandbox_maniac_escape.txt", 420);
  ASSERT_GT(frames.size(), 400u);
  expectNoErrors(frames);
  auto out = first(frames, [](const Frame& f) { return f.flag("player", "FinishedGame"); });
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->flag("windows", "win"));
  EXPECT_TRUE(frames.back().flag("player", "disabled"));
  EXPECT_FALSE(frames.back().flag("windows", "lose"));
}

}  // namespace
