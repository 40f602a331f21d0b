// Level_B played headless through its input scripts, as a person plays it, and asserted on the
// traced game state: hiding through a search, being caught and restarting, and the two endings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LevelBot.h"

namespace {

using nlohmann::json;

// The level's places, as its data has them.
constexpr float kShedX = -1, kShedZ = 20;  // his StartPos
// The dock lies below this z, so a player under it has not entered the corridor.
constexpr float kCorridorSouthZ = 0;       // the corridor runs from z 0 to 3

// One trace line, read on demand. flag, text and at expect a present value of their type, so a
// test whose run leaves the level checks that the group is an object first.
struct Frame {
  json line;

  double time() const { return line["time"].get<double>(); }
  float at(const char* tag, int axis) const { return line[tag].at(0).at(axis).get<float>(); }
  bool flag(const char* group, const char* name) const { return line[group][name].get<bool>(); }
  std::string text(const char* group, const char* name) const { return line[group][name].get<std::string>(); }
  // Compares the whole clip path, unlike logged, which looks for a part of the entry.
  bool sounds(const std::string& clip) const {
    for (const auto& entry : line["sounds"])
      if (entry.get<std::string>() == clip) return true;
    return false;
  }
  // A part is enough, so a test can name an object and its event, or the object alone to catch any
  // event of it.
  bool logged(const std::string& part) const {
    for (const auto& entry : line["log"])
      if (entry.get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
};

// The frames tell what happened during the run; prefs tells what was kept after it.
struct BotRun {
  std::vector<Frame> frames;
  json prefs;  // the preference file as the run left it
};

// The seed a run without --seed takes, which these routes were laid out in.
constexpr int kProgramSeed = 0x5eed;

// `startPrefs`, when given, is the preference file the run starts from. A run that logs an
// error fails the test.
BotRun runBot(const std::string& script, int frames, const json& startPrefs = nullptr) {
  // The seed is passed explicitly because the scripts are fixed walks, laid out for what this seed
  // gives.
  testing_support::LevelRun run = testing_support::playLevel({"Level_B", script, frames, kProgramSeed, startPrefs});
  // The errors have to be checked before the loop below moves the lines out of run.frames.
  testing_support::expectNoErrors(run.frames);
  BotRun out{{}, std::move(run.prefs)};
  for (json& line : run.frames) out.frames.push_back({std::move(line)});
  return out;
}

// Looks strictly later than `after`, so a frame at that very time is passed over; chained calls
// thus demand events in order. The default of -1 lets in a frame at time 0. The result is a copy,
// empty when nothing matches.
template <class Pred>
std::optional<Frame> first(const std::vector<Frame>& frames, Pred&& pred, double after = -1) {
  for (const Frame& f : frames)
    if (f.time() > after && pred(f)) return f;
  return std::nullopt;
}

// The noise and the hiding are read off the trigger log; the rest comes from his flags and
// positions.
TEST(LevelBBot, ANoiseThenAHideBetweenThePalletsOutlastsHisSearchWithoutAChase) {
  const BotRun run = runBot("level_b_hide.txt", 8400);
  ASSERT_GT(run.frames.size(), 8000u);
  auto noise = first(run.frames, [](const Frame& f) { return f.logged("Grating_Loose: MakeNoise, entered"); });
  ASSERT_TRUE(noise) << "the loose grating should have been stepped on";
  auto hidden = first(run.frames, [](const Frame& f) { return f.logged("Pallets_Hide: SafePlace, entered"); });
  ASSERT_TRUE(hidden) << "she should have got between the pallets";
  auto search = first(run.frames, [](const Frame& f) { return f.flag("maniac", "searching"); });
  ASSERT_TRUE(search) << "the alert should have ended in a search";
  // The two searches are not chained, so their order is checked here: she has to be hidden before
  // he starts looking.
  EXPECT_GT(search->time(), hidden->time());
  // The corridor ends at z 3 and his start is at z 20, so he must have left the shed for this to
  // hold.
  auto inside = first(run.frames, [](const Frame& f) { return f.at("Maniac", 2) < 3 && f.at("Maniac", 0) < 19; }, search->time());
  EXPECT_TRUE(inside) << "he should have searched the corridor";
  // Bounded by the search's start, since the flag is also clear before the alert.
  auto ended = first(run.frames, [](const Frame& f) { return !f.flag("maniac", "searching"); }, search->time());
  ASSERT_TRUE(ended) << "the search should have ended";
  for (const Frame& f : run.frames) {
    ASSERT_FALSE(f.flag("maniac", "chasing")) << "at " << f.time();
    ASSERT_FALSE(f.flag("player", "IsDead"));
  }
  const Frame& last = run.frames.back();
  // The last frame has to find him back at his StartPos, so the run leaves time for the walk after
  // the search.
  EXPECT_NEAR(last.at("Maniac", 0), kShedX, 0.05f);
  EXPECT_NEAR(last.at("Maniac", 2), kShedZ, 0.05f);
  EXPECT_LT(last.at("Player", 2), kCorridorSouthZ) << "she stayed in the dock";
}

// Each step is searched for after an earlier one: chase, then kill, and lose window, then restart
// screen, then the level again.
TEST(LevelBBot, CaughtInTheOpenSheDiesAndTheLoseWindowsRestartLoadsLevelBAgain) {
  const BotRun run = runBot("level_b_caught.txt", 3720);
  ASSERT_GT(run.frames.size(), 3700u);
  // This run passes through other screens, where a line may carry no maniac; the object test comes
  // first so that the flag is read only when there is one.
  auto chase = first(run.frames, [](const Frame& f) { return f.line["maniac"].is_object() && f.flag("maniac", "chasing"); });
  ASSERT_TRUE(chase) << "the alert should have ended in a chase";
  auto killed = first(run.frames, [](const Frame& f) { return f.line["maniac"].is_object() && f.line["maniac"]["state"] == "Maniac_Kill"; }, chase->time());
  ASSERT_TRUE(killed) << "he should have caught her";
  auto lost = first(run.frames, [](const Frame& f) { return f.line["windows"].is_object() && f.flag("windows", "lose"); });
  ASSERT_TRUE(lost) << "the kill should end in the lose window";
  EXPECT_TRUE(lost->flag("player", "IsDead"));
  // Without the lower bound a level name could match too early: Level_B is also the level before
  // the restart.
  auto restart = first(run.frames, [](const Frame& f) { return f.line["level"] == "Restart"; }, lost->time());
  ASSERT_TRUE(restart) << "the lose window's Restart should lead to the restart screen";
  // Read from the preferences after the run: the restart screen's key for the level to load.
  EXPECT_EQ(run.prefs.value("LoadLevel", ""), "Level_B");
  auto again = first(run.frames, [](const Frame& f) { return f.line["level"] == "Level_B"; }, restart->time());
  ASSERT_TRUE(again) << "the restart screen should load Level_B again";
  // The end of the run must show a fresh level, with neither the death nor the lose window carried
  // over.
  const Frame& last = run.frames.back();
  EXPECT_EQ(last.line["level"], "Level_B");
  EXPECT_FALSE(last.flag("player", "IsDead"));
  EXPECT_FALSE(last.flag("windows", "lose"));
}

// The trigger log proves that she got in; the final position proves that she moved on along the
// duct.
TEST(LevelBBot, CrouchedSheClimbsTheLadderIntoTheDuctAndCrawlsAlongIt) {
  constexpr float kDuctFloorY = 2.6f, kDuctMouthX = 0.9f, kDuctEndX = 9.3f;
  const BotRun run = runBot("level_b_duct.txt", 420);
  ASSERT_GT(run.frames.size(), 400u);
  auto climbing = first(run.frames, [](const Frame& f) { return f.flag("player", "climbing"); });
  ASSERT_TRUE(climbing) << "she should take the ladder";
  auto inDuct = first(run.frames, [](const Frame& f) { return f.logged("Duct_CantChase: CantChase, entered"); });
  ASSERT_TRUE(inDuct) << "she should get into the duct";
  EXPECT_TRUE(first(run.frames, [](const Frame& f) { return f.logged("Duct_CantStand: CantStand, entered"); }));
  const Frame& last = run.frames.back();
  EXPECT_GT(last.at("Player", 1), kDuctFloorY);
  // The end must lie between x 3.9 and 9.3: at least 3 past the mouth, but still short of the far
  // end, and no longer on the ladder.
  EXPECT_GT(last.at("Player", 0), kDuctMouthX + 3) << "she should crawl well along the duct";
  EXPECT_LT(last.at("Player", 0), kDuctEndX);
  EXPECT_FALSE(last.flag("player", "climbing"));
}

// The code is put in the starting preferences, so the box has a known answer for the script to
// type.
TEST(LevelBBot, TheKeypadOpensTheLockBoxWhoseKeptCodeFreesTheBoltSheThenShootsOnTheShutDoor) {
  const BotRun run = runBot("level_b_bolt.txt", 360, {{"LockBoxPassword", "572"}});
  ASSERT_GT(run.frames.size(), 350u);
  // The whole list is compared, so the box must be the one panel traced and hold the code from the
  // preferences and not another.
  EXPECT_EQ(run.frames.back().line["panels"], json::parse(R"([{"code": "572", "path": "LockBox"}])"));
  auto keypad = first(run.frames, [](const Frame& f) { return f.logged("Keypad_Bolt: ActiveObj, used"); });
  ASSERT_TRUE(keypad) << "the keypad should open the lock box";
  // first looks strictly later than the time given, so 0.1 s is taken off to let in the keypad's
  // own frame, where the screen may already hold her.
  auto typing = first(run.frames, [](const Frame& f) { return f.flag("player", "disabled"); }, keypad->time() - 0.1);
  ASSERT_TRUE(typing) << "the lock box's screen holds her still while it is open";
  // Searched from the typing frame on, because she is free before the screen opens too.
  auto closed = first(run.frames, [](const Frame& f) { return !f.flag("player", "disabled"); }, typing->time());
  ASSERT_TRUE(closed) << "the right code should close the screen";
  auto bolted = first(run.frames, [](const Frame& f) { return f.logged("Bolt_Compressor: PlayAnim, unused"); });
  ASSERT_TRUE(bolted) << "the freed bolt should move on the shut door";
  // The bolt was looked for over the whole run, so this is what rules out a bolt that moved before
  // the code was entered.
  EXPECT_GT(bolted->time(), closed->time());
}

// In seconds of trace time; the good ending compares the win's time with it.
constexpr float kTimeForReward = 540;  // PlayerManager.TimeForReward of the level

// The good route is a chain of cause and effect, and most links are searched for after the one
// before, so a right event at the wrong moment does not pass.
TEST(LevelBBot, ArmedByTheTrayAndSignalledMaxEscapesAndOpensTheBackDoorTheGoodEnding) {
  const BotRun run = runBot("level_b_good.txt", 9480);
  ASSERT_GT(run.frames.size(), 9400u);
  auto delivery = first(run.frames, [](const Frame& f) { return f.text("maniac", "timeline") == "TL_B_DeliverySuccess"; });
  ASSERT_TRUE(delivery) << "the search after the pushed tray should carry it to Max";
  // Read in the first frame of the delivery's timeline, so the lever must already count as Max's
  // when it begins.
  EXPECT_TRUE(delivery->flag("maniac", "maxHasLever")) << "the crowbar was on the tray";
  auto knock = first(run.frames, [](const Frame& f) { return f.logged("Pipe_Knock: PlaySound, used"); }, delivery->time());
  ASSERT_TRUE(knock) << "she should knock after the delivery";
  auto maxNoise = first(run.frames, [](const Frame& f) { return f.text("maniac", "timeline") == "TL_B_MaxNoise"; }, knock->time());
  ASSERT_TRUE(maxNoise) << "the knock should send him to Max";
  auto escape = first(run.frames, [](const Frame& f) { return f.text("max", "timeline") == "TL_Max_Escape"; }, maxNoise->time());
  ASSERT_TRUE(escape) << "Max should break out while he comes back hurt";
  // Both timelines are read from one frame: his return has to be playing as Max's escape begins.
  EXPECT_EQ(escape->text("maniac", "timeline"), "TL_B_MaxReturnNoiseAngry");
  auto out = first(run.frames, [](const Frame& f) { return f.logged("Trig_MaxOut: Trigger, entered"); });
  ASSERT_TRUE(out) << "Max should have left his cell";
  auto opened = first(run.frames, [](const Frame& f) { return f.logged("Door_ColdBack/Leaf: PlayAnim, used"); }, out->time());
  ASSERT_TRUE(opened) << "Max should open the back door for her";
  // The door must be opened by Max's own timeline, playing in that frame, and not by her.
  EXPECT_EQ(opened->text("max", "timeline"), "TL_Max_OpenDoor");
  // The run keeps the default language, Russian: the timelines' lines are said in it.
  for (const char* line : {"Voice acting/Maniac/Rus/M_B_Hurt", "Voice acting/Max/Rus/Max_B_Open"})
    EXPECT_TRUE(first(run.frames, [&](const Frame& f) { return f.sounds(line); }, maxNoise->time())) << line;
  // The win is looked for over the whole run, and its time is then held against the reward's
  // limit.
  auto won = first(run.frames, [](const Frame& f) { return f.flag("windows", "win"); });
  ASSERT_TRUE(won) << "the gate should end the level";
  EXPECT_LT(won->time(), kTimeForReward);
  for (const Frame& f : run.frames) ASSERT_FALSE(f.flag("player", "IsDead")) << "at " << f.time();
  // The defaults differ from the values expected, so a key that was never written fails.
  EXPECT_EQ(run.prefs.value("WinLevelB", 0), 1);
  EXPECT_EQ(run.prefs.value("MaxAlive", 0), 1);
  EXPECT_EQ(run.prefs.value("Mask_Sack", 0), 1) << "won within the reward time";
}

// The bad route: the delivery still takes place, but without the lever, so Max stays in his cell.
TEST(LevelBBot, GassedAfterPushingTheEmptyTraySheLeavesByTheHallDoorWithoutMaxTheBadEnding) {
  const BotRun run = runBot("level_b_bad.txt", 6480);
  ASSERT_GT(run.frames.size(), 6400u);
  auto pushed = first(run.frames, [](const Frame& f) { return f.logged("Tray_Hatch: PlayAnim, used"); });
  ASSERT_TRUE(pushed) << "she should push the tray through the hatch";
  auto failed = first(run.frames, [](const Frame& f) { return f.text("maniac", "timeline") == "TL_B_Failed"; }, pushed->time());
  ASSERT_TRUE(failed) << "the open drawer should give her away";
  // The first respawn shows the blackout. The checks below read this same frame, so the note and
  // the delivery must be in place as she wakes.
  auto gassed = first(run.frames, [](const Frame& f) { return f.line["player"]["respawns"] == 1; }, failed->time());
  ASSERT_TRUE(gassed) << "his gas should black her out where she hid, and she wakes there";
  EXPECT_EQ(gassed->line["afterDeath"]["show"][0], json::array({true})) << "the first still-alive note";
  EXPECT_TRUE(gassed->flag("maniac", "delivered")) << "the gassing performs the delivery";
  EXPECT_FALSE(gassed->flag("maniac", "maxHasLever"));
  // Bounded by the waking, so a door used before the gassing would not count.
  auto hall = first(run.frames, [](const Frame& f) { return f.logged("Door_Hall/Leaf: PlayAnim, used"); }, gassed->time());
  ASSERT_TRUE(hall) << "the gassing should leave the hall door unlocked for her";
  auto won = first(run.frames, [](const Frame& f) { return f.flag("windows", "win"); });
  ASSERT_TRUE(won) << "the gate should end the level";
  for (const Frame& f : run.frames) {
    // The name alone is matched, so any event of that trigger fails, not just an entry.
    ASSERT_FALSE(f.logged("Trig_MaxOut")) << "Max never left his cell";
    ASSERT_FALSE(f.flag("player", "IsDead"));
  }
  EXPECT_EQ(run.prefs.value("WinLevelB", 0), 1);
  // The default is -1 because 0 is the value expected: the key must really have been written as 0,
  // and a missing one fails.
  EXPECT_EQ(run.prefs.value("MaxAlive", -1), 0);
}

}  // namespace
