// Bots play Level_D, the hunting lodge, headless through the path a person uses (an input script,
// a seed, a preference file) and the test reads what happened off the traced game state and the
// preferences the run left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LevelBot.h"

namespace {

using nlohmann::json;
using testing_support::expectNoErrors;
using testing_support::firstFrame;
using testing_support::logged;
using BotRun = testing_support::LevelRun;

// His waiting place by the woodpile, as the level data has it.
constexpr float kStartX = 0.0f, kStartZ = -3.5f;
// The terminal's code the win route types; a returning player has it in his preferences.
constexpr const char* kKnownCode = "4719";

// `prefs` is the preference file the run starts from (null: none).
BotRun runBot(const std::string& script, int frames, int seed, const json& prefs) {
  return testing_support::playLevel({"Level_D", script, frames, seed, prefs});
}

BotRun play(const std::string& script, int frames) {
  return runBot(script, frames, 1, {{"TerminalPassword", kKnownCode}, {"LanguageNum", 1}});
}

std::optional<json> firstLogged(const std::vector<json>& frames, const std::string& text) {
  return firstFrame(frames, [&](const json& f) { return logged(f, text); });
}

float at(const json& f, const char* tag, int axis) { return f[tag].at(0).at(axis).get<float>(); }
bool flag(const json& f, const char* group, const char* name) { return f[group][name].get<bool>(); }

TEST(LevelDBot, TheWinRouteTakesTheEvidenceUpTheLiftAndEndsWithTheCursorFree) {
  const BotRun run = play("level_d_win.txt", 6000);
  const auto& frames = run.frames;
  ASSERT_GT(frames.size(), 4000u);
  expectNoErrors(frames);
  // Every lock of the route opened in its order.
  std::optional<double> last;
  for (const char* step : {"Hatch_Bedroom: PlayAnim, used", "Fuel_Can: Item, used", "Antler_Switch: PlayAnim, used",
                           "Bookcase: PlayAnimAndDisactiveObj, used", "Door_Evidence: PlayAnim, used",
                           "IDCards: Item, used", "Generator_Switch: PlayAnimAndActiveObj, used",
                           "Lift_Call: PlayAnim, used", "Lift_Lever: PlayAnim, used", "Vol_Exit: EndGame, entered"}) {
    auto seen = firstLogged(frames, step);
    ASSERT_TRUE(seen) << step;
    if (last) EXPECT_GT((*seen)["time"].template get<double>(), *last) << step;
    last = (*seen)["time"].get<double>();
  }
  // The generator's roar sounded the alarm, and the lift's call enraged him; the cage cannot be chased.
  auto alarm = firstLogged(frames, "Generator_Switch: PlayAnimAndActiveObj, used");
  auto alert = firstFrame(frames, [&](const json& f) { return f["time"] > (*alarm)["time"] && flag(f, "alert", "running"); });
  ASSERT_TRUE(alert);
  float deepest = kStartZ;
  for (const json& f : frames) {
    EXPECT_FALSE(flag(f, "player", "IsDead")) << "at " << f["time"];
    deepest = std::max(deepest, at(f, "Maniac", 2));
  }
  EXPECT_LT(deepest, 0.0f) << "the ride up cannot be chased: he never gets past his front door";
  const json& end = frames.back();
  EXPECT_TRUE(flag(end, "windows", "win"));
  EXPECT_TRUE(flag(end, "player", "FinishedGame"));
  EXPECT_TRUE(flag(end, "cursor", "visible"));
  EXPECT_FALSE(flag(end, "cursor", "locked"));
  EXPECT_EQ(end["items"], json::array({62, 63, 64})) << "the evidence comes out with him";
  EXPECT_EQ(run.prefs.value("WinLevelD", 0), 1);
  EXPECT_EQ(run.prefs.value("EndGame", 0), 1);
}

// Hidden in the wardrobe with the hatch and the wardrobe shut behind him, the player outlasts the
// search; the same hiding with the wardrobe opened halfway through the search gives him away.
TEST(LevelDBot, AShutWardrobeOutlastsTheSearchAndOneOpenedDuringItStartsAChaseASecondLater) {
  const BotRun hidden = play("level_d_hide.txt", 6000);
  expectNoErrors(hidden.frames);
  auto search = firstFrame(hidden.frames, [](const json& f) { return flag(f, "maniac", "searching"); });
  ASSERT_TRUE(search) << "the creaky board should have called him in";
  EXPECT_TRUE(flag(*search, "alert", "safe"));
  EXPECT_EQ((*search)["maniac"]["timeline"], "TL_D_Search_Lodge") << "nothing was used that another search looks at";
  for (const json& f : hidden.frames) {
    EXPECT_FALSE(flag(f, "maniac", "chasing")) << "at " << f["time"];
    EXPECT_FALSE(flag(f, "player", "IsDead"));
  }
  const json& after = hidden.frames.back();
  EXPECT_FALSE(flag(after, "maniac", "searching"));
  EXPECT_NEAR(at(after, "Maniac", 0), kStartX, 0.05f);
  EXPECT_NEAR(at(after, "Maniac", 2), kStartZ, 0.05f);

  const BotRun opened = play("level_d_door.txt", 4500);
  expectNoErrors(opened.frames);
  auto open = firstFrame(opened.frames, [](const json& f) {
    return flag(f, "maniac", "searching") && logged(f, "Wardrobe_Door: PlayAnim, used");
  });
  ASSERT_TRUE(open) << "the wardrobe should have been opened during the search";
  const double opening = (*open)["time"].get<double>();
  // The door counts as open once it has swung (1 s); the search breaks off then, the chase a second later.
  auto brokenOff = firstFrame(opened.frames, [&](const json& f) { return f["time"] > opening && !flag(f, "maniac", "searching"); });
  ASSERT_TRUE(brokenOff);
  EXPECT_LE((*brokenOff)["time"].get<double>() - opening, 1.1);
  auto chase = firstFrame(opened.frames, [](const json& f) { return flag(f, "maniac", "chasing"); });
  ASSERT_TRUE(chase);
  EXPECT_NEAR((*chase)["time"].get<double>() - (*brokenOff)["time"].get<double>(), 1.0, 0.05);
  const json& end = opened.frames.back();
  EXPECT_TRUE(flag(end, "player", "IsDead")) << "a catch in this level kills";
  EXPECT_TRUE(flag(end, "windows", "lose"));
}

TEST(LevelDBot, APlayerCaughtInTheOpenDiesAndGetsTheLoseWindow) {
  const BotRun run = play("level_d_caught.txt", 3400);
  const auto& frames = run.frames;
  expectNoErrors(frames);
  auto alert = firstFrame(frames, [](const json& f) { return flag(f, "alert", "running"); });
  ASSERT_TRUE(alert);
  EXPECT_FALSE(firstFrame(frames, [](const json& f) { return flag(f, "maniac", "searching"); })) << "the open hall is no hiding place";
  auto chase = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "chasing"); });
  ASSERT_TRUE(chase);
  auto dead = firstFrame(frames, [](const json& f) { return flag(f, "player", "IsDead"); });
  ASSERT_TRUE(dead);
  EXPECT_GT((*dead)["time"].get<double>(), (*chase)["time"].get<double>());
  EXPECT_EQ((*dead)["player"]["respawns"], 0);
  EXPECT_TRUE(flag(frames.back(), "windows", "lose"));
  EXPECT_FALSE(flag(frames.back(), "windows", "win"));
}

// The pills go into his whiskey: the next search finds them gone and plays the failed delivery,
// after which he crawls; his chase goes at a crawl and the shut wardrobe's door stops his catch.
TEST(LevelDBot, ThePillsInTheWhiskeyMakeHisNextSearchTheDrinkAndHisChaseACrawl) {
  const BotRun run = play("level_d_delivery.txt", 6000);
  const auto& frames = run.frames;
  expectNoErrors(frames);
  ASSERT_TRUE(firstLogged(frames, "Pills: Item, used"));
  ASSERT_TRUE(firstLogged(frames, "Whiskey_Drugged: ActiveObj, used"));
  auto search = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "searching"); });
  ASSERT_TRUE(search);
  EXPECT_EQ((*search)["maniac"]["timeline"], "TL_D_DrinkFailed") << "the pills are missing, and the whiskey is drugged";
  EXPECT_TRUE(flag(*search, "maniac", "delivered"));
  auto chase = firstFrame(frames, [](const json& f) { return flag(f, "maniac", "chasing"); });
  ASSERT_TRUE(chase);
  // Once he has crawled a second, every further second of the chase covers at most his crawl.
  const double from = (*chase)["time"].get<double>() + 1.0;
  std::optional<json> before;
  for (const json& f : frames) {
    if (f["time"] < from || !flag(f, "maniac", "chasing")) continue;
    if (before && f["time"].get<double>() - (*before)["time"].get<double>() >= 1.0) {
      const float dx = at(f, "Maniac", 0) - at(*before, "Maniac", 0), dz = at(f, "Maniac", 2) - at(*before, "Maniac", 2);
      EXPECT_LE(std::sqrt(dx * dx + dz * dz), 1.05f) << "at " << f["time"];
      before = f;
    }
    if (!before) before = f;
  }
  EXPECT_TRUE(firstLogged(frames, "the catch is blocked by Wardrobe_Door"));
  EXPECT_FALSE(flag(frames.back(), "player", "IsDead"));
}

TEST(LevelDBot, TheSnareHoldsThePlayerUntilFiveQuickPullsAndSoundsTheAlarm) {
  const BotRun run = play("level_d_snare.txt", 1000);
  const auto& frames = run.frames;
  expectNoErrors(frames);
  auto caught = firstFrame(frames, [](const json& f) { return flag(f, "player", "trapped"); });
  ASSERT_TRUE(caught) << "the snare should have sprung";
  const double sprung = (*caught)["time"].get<double>();
  auto cry = firstFrame(frames, [](const json& f) {
    for (const auto& clip : f["sounds"])
      if (clip.get<std::string>().find("P_D_Snare") != std::string::npos) return true;
    return false;
  });
  ASSERT_TRUE(cry) << "Alan cries out";
  EXPECT_NEAR((*cry)["time"].get<double>(), sprung, 0.1);
  auto alert = firstFrame(frames, [](const json& f) { return flag(f, "alert", "running"); });
  ASSERT_TRUE(alert) << "a sprung snare is a noise";
  auto freed = firstFrame(frames, [&](const json& f) { return f["time"] > sprung && !flag(f, "player", "trapped"); });
  ASSERT_TRUE(freed);
  for (const json& f : frames)
    if (f["time"] > sprung && f["time"] < (*freed)["time"])
      EXPECT_NEAR(at(f, "Player", 0), at(*caught, "Player", 0), 0.01f) << "held at " << f["time"];
  EXPECT_LT(at(frames.back(), "Player", 0), at(*freed, "Player", 0) - 0.5f) << "free, he walks on";
}

// Without a kept code each seed draws the terminal's code afresh: four distinct digits, kept for
// the next visit; a kept code is used as it is.
TEST(LevelDBot, EachSeedDrawsAKeptTerminalCodeOfFourDistinctDigits) {
  std::set<std::string> codes;
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    const BotRun run = runBot("", 20, seed, nullptr);
    ASSERT_FALSE(run.frames.empty());
    expectNoErrors(run.frames);
    const json& panels = run.frames.back()["panels"];
    ASSERT_EQ(panels.size(), 1u);
    const std::string code = panels[0]["code"];
    EXPECT_EQ(code.size(), 4u);
    EXPECT_EQ(std::set<char>(code.begin(), code.end()).size(), 4u) << code;
    EXPECT_EQ(run.prefs.value("TerminalPassword", ""), code);
    codes.insert(code);
  }
  EXPECT_GT(codes.size(), 1u) << "the seeds should not all draw the same code";
  const BotRun kept = play("", 20);
  EXPECT_EQ(kept.frames.back()["panels"][0]["code"], kKnownCode);
}

}  // namespace
