// Bots play Level_C, the mill, headless through the path a person uses (an input script, a seed
// for the level's layout) and the test reads what happened off the traced game state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LevelBot.h"

namespace {

using nlohmann::json;
using testing_support::expectNoErrors;
using testing_support::firstFrame;
using testing_support::sounds;
using BotRun = testing_support::LevelRun;

// His waiting place at the foot of the cellar stairs, as the level data has it.
constexpr float kStartX = 3.3f, kStartY = -3.0f, kStartZ = 2.2f;

// Hands back the whole run, so that a test can also read the preferences left at its end; the null
// last field means the run starts from no preference file.
BotRun runBotWithPrefs(const std::string& script, int frames, int seed) {
  return testing_support::playLevel({"Level_C", script, frames, seed, nullptr});
}

// For tests that read only the frames: the run's preferences are dropped here.
std::vector<json> runBot(const std::string& script, int frames, int seed) {
  return runBotWithPrefs(script, frames, seed).frames;
}

// Reads the first object listed under the tag; axis 0, 1, 2 is x, y, z. The frame is const, so its
// keys must exist: a const lookup in nlohmann::json does not add a missing one.
float at(const json& f, const char* tag, int axis) { return f[tag].at(0).at(axis).get<float>(); }
bool flag(const json& f, const char* group, const char* name) { return f[group][name].get<bool>(); }

// A beating survived: the beating, the first blood overlay, one respawn and him back at his place.
void expectBeatingSurvived(const std::vector<json>& frames) {
  // A failed ASSERT leaves this helper only, not the test that called it, so checks after the call
  // still run.
  auto beaten = firstFrame(frames, [](const json& f) { return f["maniac"]["state"] == "Beating"; });
  ASSERT_TRUE(beaten) << "he should have beaten the player";
  EXPECT_TRUE(flag(*beaten, "player", "disabled"));
  // Both conditions are needed in one frame: the respawn count alone does not say that the player
  // has control back.
  auto awake = firstFrame(frames, [](const json& f) { return f["player"]["respawns"] == 1 && !flag(f, "player", "disabled"); });
  ASSERT_TRUE(awake) << "the player should have woken up";
  // Overlays are numbered from 0 and the counter counts up from none, so one beating reads as
  // overlay 0 and counter 1.
  EXPECT_EQ((*awake)["player"]["bloodOverlay"], 0);
  EXPECT_EQ((*awake)["player"]["BloodCounter"], 1);
  EXPECT_NEAR(at(*awake, "Maniac", 1), kStartY, 0.05f);
  // The whole run is looked at, the time after waking included, so a later kill or lose window
  // fails here too.
  for (const json& f : frames) {
    EXPECT_NE(f["maniac"]["state"], "Maniac_Kill") << "at " << f["time"];
    EXPECT_FALSE(flag(f, "windows", "lose"));
  }
}

// The generator lays the mill out one of two ways; each seed below gives one, and every layout
// holds one beam, one diary and one trap with its rope, and draws a fresh three-digit safe code
// whose pictures are the level's.
TEST(LevelCBot, EachLayoutOfTheGeneratorBuildsWithoutMistakes) {
  struct Case {
    int seed;
    const char* variation;
  };
  // Seed 1 gives V_A and seed 2 gives V_B. The hiding, chase, beating and barricade tests below
  // pass seed 1, so they are played in V_A.
  for (const Case& c : {Case{1, "V_A"}, Case{2, "V_B"}}) {
    SCOPED_TRACE(c.variation);
    // With an empty script nobody plays; 30 frames are enough to look at what was built and at him
    // waiting in his place.
    auto frames = runBot("", 30, c.seed);
    ASSERT_FALSE(frames.empty());
    expectNoErrors(frames);
    const json& last = frames.back();
    // The comparison is with the whole array, so a second variation in the list would fail as well
    // as a wrong one.
    EXPECT_EQ(last["variations"], json::array({c.variation}));
    ASSERT_EQ(last["panels"].size(), 1u);
    const std::string code = last["panels"][0]["code"];
    // The code is text, which keeps a leading zero: seed 2 draws 087, three characters, where a
    // number would leave two digits.
    EXPECT_EQ(code.size(), 3u);
    EXPECT_FALSE(last["maniac"]["chasing"].get<bool>());
    EXPECT_NEAR(at(last, "Maniac", 1), kStartY, 0.05f);
  }
}

TEST(LevelCBot, HiddenUnderTheStairsThePlayerOutlastsHisSearchAndHeGoesBackDown) {
  auto frames = runBot("level_c_hide.txt", 4000, 1);
  // A run that stopped early could pass the loop below simply because nothing had happened yet, so
  // the length is checked first.
  ASSERT_GT(frames.size(), 3500u);
  expectNoErrors(frames);
  auto alert = firstFrame(frames, [](const json& f) { return f["alert"]["running"].get<bool>(); });
  ASSERT_TRUE(alert) << "the dog should have given the player away";
  auto search = firstFrame(frames, [](const json& f) { return f["maniac"]["searching"].get<bool>(); });
  ASSERT_TRUE(search) << "the alert should have ended in a search";
  // Read at the first frame of the search: the player counted as hidden when the alert was
  // decided, which is why no chase follows.
  EXPECT_TRUE((*search)["alert"]["safe"].get<bool>());
  EXPECT_EQ((*search)["maniac"]["timeline"], "TL_C_Search_Ground");
  // He came up through the hatch onto the grinding floor.
  auto upstairs = firstFrame(frames, [&](const json& f) { return f["maniac"]["searching"].get<bool>() && at(f, "Maniac", 1) > -0.1f; });
  // His waiting place is at height -3, so a search that never left the cellar cannot pass the -0.1
  // bound, while a floor at about 0 does.
  EXPECT_TRUE(upstairs);
  for (const json& f : frames) {
    EXPECT_FALSE(f["maniac"]["chasing"].get<bool>()) << "at " << f["time"];
    EXPECT_FALSE(f["player"]["IsDead"].get<bool>());
  }
  const json& last = frames.back();
  EXPECT_FALSE(last["maniac"]["searching"].get<bool>()) << "the search should have ended";
  // All three axes are compared, since the height alone would fit other spots on the cellar floor.
  EXPECT_NEAR(at(last, "Maniac", 0), kStartX, 0.05f);
  EXPECT_NEAR(at(last, "Maniac", 1), kStartY, 0.05f);
  EXPECT_NEAR(at(last, "Maniac", 2), kStartZ, 0.05f);
}

TEST(LevelCBot, InTheOpenWhenTheAlertEndsThePlayerIsChasedFromTheCellarKilledAndLoses) {
  auto frames = runBot("level_c_caught.txt", 3100, 1);
  ASSERT_GT(frames.size(), 2900u);
  expectNoErrors(frames);
  auto chase = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "chasing"); });
  ASSERT_TRUE(chase) << "the alert should have ended in a chase";
  // Taken at the first frame of the chase, when he should still be near his place at height -3;
  // the bound leaves him half a unit to have moved.
  EXPECT_LT(at(*chase, "Maniac", 1), -2.5f) << "he comes from the cellar";
  auto caught = firstFrame(frames, [](const json& f) { return f["maniac"]["state"] == "Maniac_Kill"; });
  ASSERT_TRUE(caught) << "a chase from an alert ends in a kill";
  EXPECT_FALSE((*caught)["maniac"]["smoothPunch"].get<bool>());
  auto lost = firstFrame(frames, [](const json& f) { return flag(f, "windows", "lose"); });
  // The lose window and the death are read from the same frame, so the window may not come up over
  // a living player.
  ASSERT_TRUE(lost);
  EXPECT_TRUE(flag(*lost, "player", "IsDead"));
  // The lose window's Restart: the restart screen, then the mill again, the player alive.
  auto restart = firstFrame(frames, [](const json& f) { return f["level"] == "Restart"; });
  ASSERT_TRUE(restart);
  // The level had this name before the restart too, so only a frame later than the restart screen
  // counts. This relies on the traced time running on through the loads.
  auto again = firstFrame(frames, [&](const json& f) { return f["time"] > (*restart)["time"] && f["level"] == "Level_C"; });
  ASSERT_TRUE(again) << "the restart should load the mill again";
  // The last frame has to show a fresh start: the window gone, the player alive and him back at
  // cellar height.
  const json& last = frames.back();
  EXPECT_EQ(last["level"], "Level_C");
  EXPECT_FALSE(flag(last, "player", "IsDead"));
  EXPECT_FALSE(flag(last, "windows", "lose"));
  EXPECT_NEAR(at(last, "Maniac", 1), kStartY, 0.05f);
}

TEST(LevelCBot, ASearchThatFindsTheBlownOutCandleEndsInABeatingThePlayerSurvives) {
  auto frames = runBot("level_c_beaten.txt", 3600, 1);
  ASSERT_GT(frames.size(), 3500u);
  expectNoErrors(frames);
  auto search = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "searching"); });
  ASSERT_TRUE(search);
  // The timeline says only that the search failed; the missing beam gives the same one. The spoken
  // cause below is what tells the two apart.
  EXPECT_EQ((*search)["maniac"]["timeline"], "TL_C_Failed");
  EXPECT_TRUE(firstFrame(frames, [](const json& f) { return sounds(f, "Voice acting/Maniac/Rus/M_C_Cause_Candle"); }))
      << "he should have said what gave the player away";
  expectBeatingSurvived(frames);
}

// An item taken from its place is what gives the player away, and the beating takes it back.
TEST(LevelCBot, TheBeamMissingFromTheShelfFailsHisSearchAndHeTakesItBackAtTheBeating) {
  auto frames = runBot("level_c_beam_missed.txt", 3300, 1);
  ASSERT_GT(frames.size(), 3200u);
  expectNoErrors(frames);
  // An exact match: the beam, item 41, is the only thing in hand, so the cause he names later
  // cannot come from another item.
  auto held = firstFrame(frames, [](const json& f) { return f["items"] == json::array({41}); });
  ASSERT_TRUE(held) << "the player should have taken the beam";
  auto search = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "searching"); });
  ASSERT_TRUE(search);
  EXPECT_EQ((*search)["maniac"]["timeline"], "TL_C_Failed");
  EXPECT_TRUE(firstFrame(frames, [](const json& f) { return sounds(f, "Voice acting/Maniac/Rus/M_C_Cause_Beam"); }));
  expectBeatingSurvived(frames);
  // Read at the end of the run, after the beating, where the list has to be empty again.
  EXPECT_EQ(frames.back()["items"], json::array()) << "he takes the beam at the beating";
}

TEST(LevelCBot, AChaseDueWhileThePlayerIsUnderTheStairsBecomesHisSearchThereAndABeating) {
  auto frames = runBot("level_c_searched_under_stairs.txt", 2900, 1);
  ASSERT_GT(frames.size(), 2800u);
  expectNoErrors(frames);
  auto search = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "searching"); });
  ASSERT_TRUE(search);
  // The search takes the place of the chase, so the two flags must not overlap at its first frame.
  // Its timeline differs both from the ground search and from the failed one.
  EXPECT_FALSE(flag(*search, "maniac", "chasing"));
  EXPECT_EQ((*search)["maniac"]["timeline"], "TL_C_Searching");
  EXPECT_TRUE(firstFrame(frames, [](const json& f) { return sounds(f, "Voice acting/Maniac/Rus/M_C_Searching"); }));
  expectBeatingSurvived(frames);
}

TEST(LevelCBot, TheBeamAcrossTheHatchHoldsHimOnHisStairsForItsTimeThenHeBreaksThrough) {
  auto frames = runBot("level_c_barricade.txt", 3500, 1);
  ASSERT_GT(frames.size(), 3400u);
  expectNoErrors(frames);
  auto stopped = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "breakingDoor"); });
  ASSERT_TRUE(stopped) << "the barred hatch should have stopped him";
  EXPECT_FALSE(flag(*stopped, "alert", "running")) << "the noise's approach does not reach the stairs";
  auto broken = firstFrame(frames, [](const json& f) { return sounds(f, "Sounds/Maniac/door_break"); });
  ASSERT_TRUE(broken);
  // Measured from the first frame at the hatch to the breaking sound: stopped at 60.0, he must
  // break through between 82.8 and 83.2.
  EXPECT_NEAR((*broken)["time"].get<double>() - (*stopped)["time"].get<double>(), 23, 0.2);
  // Holds from the first frame of the run, not just from the moment he is stopped: before the
  // break he may never rise above -0.5.
  for (const json& f : frames)
    if (f["time"] < (*broken)["time"]) EXPECT_LT(at(f, "Maniac", 1), -0.5f) << "at " << f["time"];
  EXPECT_TRUE(firstFrame(frames, [&](const json& f) { return f["time"] > (*stopped)["time"] && sounds(f, "Sounds/Maniac/door_knock"); }));
  // The chase may begin in the very frame of the breaking sound, hence the comparison that
  // includes it.
  auto chase = firstFrame(frames, [&](const json& f) { return f["time"] >= (*broken)["time"] && flag(f, "maniac", "chasing"); });
  EXPECT_TRUE(chase) << "the hatch falls and he chases";
}

// The way out, once for each layout: the scripts type the code the seed draws.
TEST(LevelCBot, TheWayOutThroughTheLoftWindowWinsTheLevelAndTheClassicGame) {
  struct Case {
    const char* script;
    int seed;
    const char* variation;
    const char* typedCode;
  };
  // The typed code belongs to the script and the drawn one to the seed, so script, seed, layout
  // and code have to be changed together.
  for (const Case& c : {Case{"level_c_win_a.txt", 1, "V_A", "236"}, Case{"level_c_win_b.txt", 2, "V_B", "087"}}) {
    SCOPED_TRACE(c.script);
    // The run is not const because the preferences are read with [] at the end: there a missing
    // key becomes null, which is not 1, and the check fails.
    BotRun run = runBotWithPrefs(c.script, 3000, c.seed);
    const std::vector<json>& frames = run.frames;
    ASSERT_GT(frames.size(), 2900u);
    expectNoErrors(frames);
    ASSERT_EQ(frames.front()["variations"], json::array({c.variation}));
    // Checked before the route itself, so a changed draw is reported as such and not as a safe
    // that will not open. For seed 2 both sides must be 087.
    ASSERT_EQ(frames.front()["panels"][0]["code"], c.typedCode) << "the script types another code than the seed draws";
    // Each item in hand on the way: the safe's handle, the shutter key, the rope.
    for (int item : {42, 43, 40}) {
      auto held = firstFrame(frames, [&](const json& f) {
        return std::find(f["items"].begin(), f["items"].end(), item) != f["items"].end();
      });
      EXPECT_TRUE(held) << "item " << item;
    }
    auto out = firstFrame(frames, [](const json& f) { return flag(f, "player", "FinishedGame"); });
    ASSERT_TRUE(out) << "the player should have reached the river bank";
    // Axis 2 is z, so finishing the game while still inside the mill would fail here.
    EXPECT_GT(at(*out, "Player", 2), 8.2f) << "outside the mill's north wall";
    EXPECT_TRUE(flag(*out, "windows", "win"));
    // The route has to stay quiet from start to end: one alert anywhere fails it, even if the
    // player still gets out.
    for (const json& f : frames) {
      EXPECT_FALSE(flag(f, "alert", "running")) << "at " << f["time"];
      EXPECT_FALSE(flag(f, "windows", "lose"));
    }
    // Eugene's lines on the way: their volumes and the shutters' line are wired.
    for (const char* line : {"P_C_Intro", "P_C_Wires", "P_C_Morse", "P_C_Window", "P_C_River"})
      EXPECT_TRUE(firstFrame(frames, [&](const json& f) { return sounds(f, std::string("Voice acting/Eugene/Rus/") + line); }))
          << line;
    EXPECT_EQ(run.prefs["WinLevelC"], 1);
    EXPECT_EQ(run.prefs["EndGame"], 1);
  }
}

}  // namespace
