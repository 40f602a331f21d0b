/*
 * Runs the player's condition through a whole small level: fades, blood, deaths and respawns,
 * letters, endings and the reward for a quick finish. The level is written to disk as data and
 * loaded through the level manager, so objects are wired by path as in a real level. Tests then
 * call the manager directly and step the clock, checking which objects are shown, the counters and
 * the stored preferences. Most timings follow from the level's fade time of 1 second, its punch
 * wait of 2 and the 5 seconds before waking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classic/interactions/Interactive.h"
#include "classic/interactions/TriggerSpace.h"
#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "player/FP_Controller.h"
#include "player/MaskOfManiac.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "support/ScenePath.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A classic level as small as the player's condition allows: the body with its head, the
// screen's fade, three blood overlays, the windows, a letter, the objects a respawn puts back
// or switches, the ending volumes and the reward.
const char* kLevel = R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
  {"name": "Player", "tag": "Player", "position": [0, 0.15, 0], "components": [
     {"type": "CharacterCapsule", "height": 2, "radius": 0.4, "center": [0, 0.9, 0]},
     {"type": "FP_Controller", "Mouth": "Player/Mouth"}],
   "children": [
     {"name": "Head", "position": [0, 1.6, 0], "components": [{"type": "PlayerHead"}]},
     {"name": "Mouth", "components": [{"type": "AudioSource"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Hud", "components": [{"type": "Image"}]},
     {"name": "Blood1", "active": false, "components": [{"type": "Image"}]},
     {"name": "Blood2", "active": false, "components": [{"type": "Image"}]},
     {"name": "Blood3", "active": false, "components": [{"type": "Image"}]},
     {"name": "Letter", "active": false, "components": [{"type": "Image"}]},
     {"name": "Lose", "active": false, "components": [{"type": "Image"}]},
     {"name": "Win", "active": false, "components": [{"type": "Image"}], "children": [
        {"name": "Good", "components": [{"type": "Image"}]},
        {"name": "Bad", "components": [{"type": "Image"}]},
        {"name": "Time", "components": [{"type": "TextLabel"}]}]},
     {"name": "BlackFade", "components": [{"type": "Image"}]}]},
  {"name": "Spark", "active": false},
  {"name": "Hidden0"}, {"name": "Hidden1"},
  {"name": "Shown0", "active": false}, {"name": "Shown1", "active": false},
  {"name": "Switch", "active": false, "components": [{"type": "Interactive", "MethodUse": "SwitchObj", "Used": true}]},
  {"name": "Vase", "active": false, "components": [{"type": "Interactive", "MethodUse": "PlayAnim", "Used": true}]},
  {"name": "GoodEnd", "components": [{"type": "TriggerSpace"}]},
  {"name": "BadEnd", "components": [{"type": "TriggerSpace"}]},
  {"name": "Reward", "components": [{"type": "MaskOfManiac", "MaskName": "MaskClown"}]},
  {"name": "Manager", "components": [{"type": "PlayerManager",
     "BlackFade": "Canvas/BlackFade", "FadeTime": 1, "WaitAfterPunch": 2,
     "ElectricityEffect": "Spark",
     "BloodIntensive": ["Canvas/Blood1", "Canvas/Blood2", "Canvas/Blood3"],
     "HideForLetter": ["Canvas/Hud"],
     "HideAfterDeath": {"list": [{"list": ["Hidden0"]}, {"list": ["Hidden1"]}]},
     "ShowAfterDeath": {"list": [{"list": ["Shown0"]}, {"list": ["Shown1"]}]},
     "RefreshObjectsAfterDeath": ["Switch", "Vase"],
     "LooseWindow": "Canvas/Lose", "WinnerWindow": "Canvas/Win",
     "GoodEnding": "Canvas/Win/Good", "BadEnding": "Canvas/Win/Bad",
     "TriggerGoodEnding": "GoodEnd", "TriggerBadEnding": "BadEnd",
     "TimeText": "Canvas/Win/Time", "TimeForReward": 60, "Reward": "Reward", "isMobile": false}]}
]})";

// The level's fade takes 1 second, so 0.05 of alpha is 0.05 seconds, or about three frames of 1/60
// second.
constexpr float kTolerance = 0.05f;

// The fixture level under a given name, with a fade time and preferences set before it loads.
struct ClassicLevel {
  // The callback runs once the files are written and before the level loads, so preferences set in
  // it are already there when the components start.
  explicit ClassicLevel(const std::string& name = "Level_A", std::function<void(TestEngine&)> before = {})
      : loaded(load(name, before)) {}

  // Inactive objects too, by path from a root.
  SceneObject& find(const std::string& path) { return testing_support::requireObject(t->scene(), path); }
  // Takes the parents into account: an active child of a hidden window does not count as shown.
  bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
  float fadeAlpha() { return find("Canvas/BlackFade").getComponent<Image>()->alpha(); }

  // The order of these members matters. Loading needs the engine, and the two references below are
  // bound to instances that exist only after loading.
  TestEngine t;
  bool loaded;
  PlayerManager& manager = *PlayerManager::instance;
  PlayerHead& head = *PlayerHead::instance;

 private:
  bool load(const std::string& name, const std::function<void(TestEngine&)>& before) {
    t.writeData("levels/" + name + ".json", kLevel);
    t.writeLevelList({name});
    if (before) before(t);
    // The list of levels must be read first; if that fails, the load is not tried.
    const bool ok = t->levels().readBuildList() && t->levels().load(name);
    // Logged errors become test failures with their own text, so a mistake in the level's data is
    // named before the exception below ends the test.
    for (const auto& line : t->log().lines())
      if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
    // Without the level there is no manager to test: stop here rather than reach a null one.
    if (!ok || !PlayerManager::instance || !PlayerHead::instance) throw std::runtime_error("the fixture level did not load");
    // One frame for the components to start in. The opening fade is still running when a test
    // receives the level.
    t.step();
    return ok;
  }
};

// For tests that begin with a clear screen; those that look at the opening fade or need another
// level name build the level themselves.
class PlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(level.loaded);
    level.t.stepSeconds(1.1f);  // past the fade from black the level starts with
  }
  // Declared before the two references that are bound to its members.
  ClassicLevel level;
  PlayerManager& manager = level.manager;
  TestEngine& t = level.t;
};

TEST(PlayerManagerStartTest, TheLevelFadesInFromBlack) {
  ClassicLevel level;
  EXPECT_TRUE(level.shown("Canvas/BlackFade"));
  level.t.stepSeconds(0.5f);
  EXPECT_NEAR(level.fadeAlpha(), 0.5f, kTolerance);
  // 1.05 seconds in total, just past the fade's length. The overlay must be switched off by then,
  // not merely transparent.
  level.t.stepSeconds(0.55f);
  EXPECT_FALSE(level.shown("Canvas/BlackFade"));
}

// Alpha of the black fade after some time, and whether it is still up.
TEST(PlayerManagerStartTest, FadesByLengthAndDirection) {
  struct Case {
    float fadeTime;
    bool darken;
    float after;
    float alpha;
    bool shown;
  };
  // Darkening gives time / length and brightening gives 1 minus that: after 0.5 of 2 seconds, 0.25
  // and 0.75. A finished darkening leaves the black overlay up, while a finished brightening
  // removes it. A negative length acts like zero.
  const Case cases[] = {
      {2, true, 0.5f, 0.25f, true}, {2, false, 0.5f, 0.75f, true}, {2, false, 2.1f, 0, false},
      // No length, or no number: over on the next frame, with no division by it.
      {0, true, 1.0f / 60, 1, true}, {0, false, 1.0f / 60, 0, false}, {NAN, false, 1.0f / 60, 0, false},
      {-1, true, 1.0f / 60, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fadeTime << " " << c.darken << " " << c.after);
    ClassicLevel level;
    level.manager.FadeTime = c.fadeTime;
    // The opening fade is still running here, so this also shows that a new fade starts over
    // instead of carrying on from the old one.
    level.manager.Fade(c.darken);
    level.t.stepSeconds(c.after);
    EXPECT_TRUE(std::isfinite(level.fadeAlpha()));
    if (c.shown) {
      // The expected alpha is rounded down to steps of 1/255: 0.25 * 255 = 63.75 becomes 63, about
      // 0.247. The tolerance of one step plus 0.01 covers a frame's difference, which is about
      // 0.008 in a fade of 2 seconds.
      EXPECT_NEAR(level.fadeAlpha(), std::floor(c.alpha * 255) / 255, 1.0f / 255 + 0.01f);
    }
    EXPECT_EQ(level.shown("Canvas/BlackFade"), c.shown);
  }
}

TEST_F(PlayerManagerTest, TwoDamagesLeaveTheSecondOverlayAndTheThirdKills) {
  manager.Damage();
  manager.Damage();
  // The overlay is an index counted from 0, one less than the number of damages: two damages show
  // index 1, three show index 2.
  EXPECT_EQ(manager.bloodOverlayShown(), 1);
  EXPECT_FALSE(manager.IsDead);
  EXPECT_FALSE(level.head.IsDisabledPlayer);  // a damaging volume only adds blood
  manager.Damage();
  EXPECT_EQ(manager.bloodOverlayShown(), 2);
  EXPECT_TRUE(manager.IsDead);
  EXPECT_TRUE(level.head.IsDisabledPlayer);
  t.stepSeconds(1.1f);
  // By now the fade to black has run its second, and the black overlay has made way for the lose
  // window.
  EXPECT_TRUE(manager.loseWindowShown());
  EXPECT_FALSE(level.shown("Canvas/BlackFade"));
  manager.Damage();  // ignored once dead
  // The fourth damage leaves the count at 3.
  EXPECT_EQ(manager.BloodCounter, 3);
}

TEST(PlayerManagerHitTest, TheThirdHitOfAnyKindEndsInTheLoseWindow) {
  const std::pair<const char*, void (PlayerManager::*)()> kinds[] = {
      {"Electricity", &PlayerManager::Electricity}, {"Gas", &PlayerManager::Gas}, {"Punched", &PlayerManager::Punched}};
  for (const auto& [name, hit] : kinds) {
    SCOPED_TRACE(name);
    ClassicLevel level;
    // Two damages leave the player one hit from death, so the kind under test delivers the fatal
    // one.
    level.manager.Damage();
    level.manager.Damage();
    (level.manager.*hit)();
    level.t.stepSeconds(3.2f);  // past a fade and a punch's wait
    EXPECT_TRUE(level.manager.loseWindowShown());
    // A fatal hit must not go through the respawn as well, which would raise this counter and
    // later wake the player.
    EXPECT_EQ(level.manager.DeathCounter, 0);  // no respawn
    EXPECT_TRUE(level.head.IsDisabledPlayer);
  }
}

TEST_F(PlayerManagerTest, EachRespawnAppliesItsEntryAndWakesThePlayerFiveSecondsLater) {
  manager.Electricity();
  EXPECT_TRUE(level.shown("Spark"));
  EXPECT_TRUE(level.head.IsDisabledPlayer);
  t.stepSeconds(1.05f);  // the screen is black: respawn
  // The first respawn uses entry 0 of the hide and show lists. Entry 1 must stay untouched, which
  // the checks on Hidden1 and Shown1 confirm.
  EXPECT_EQ(manager.DeathCounter, 1);
  EXPECT_FALSE(level.shown("Spark"));
  EXPECT_FALSE(level.shown("Hidden0"));
  EXPECT_TRUE(level.shown("Shown0"));
  EXPECT_TRUE(level.shown("Hidden1"));
  EXPECT_FALSE(level.shown("Shown1"));
  // The switch is put back by its own reset and stays off; the vase comes back.
  EXPECT_FALSE(level.shown("Switch"));
  // Both objects start in the level data with Used set to true, so false here can only come from
  // the reset.
  EXPECT_FALSE(level.find("Switch").getComponent<Interactive>()->Used);
  EXPECT_TRUE(level.shown("Vase"));
  EXPECT_FALSE(level.find("Vase").getComponent<Interactive>()->Used);
  // The respawn came about 1 second after the shock, so the wake-up is due at about 6. This stops
  // at 5.95, still asleep, and the next 0.1 goes past it.
  t.stepSeconds(4.9f);
  EXPECT_TRUE(level.head.IsDisabledPlayer);
  t.stepSeconds(0.1f);
  EXPECT_FALSE(level.head.IsDisabledPlayer);
  EXPECT_TRUE(manager.IsFading);
  EXPECT_TRUE(manager.FadeOut);  // waking up: a fade from black
  // Lets the waking fade finish, so the next hit starts from a clear screen.
  t.stepSeconds(1.1f);
  manager.Gas();
  t.stepSeconds(1.05f);
  EXPECT_EQ(manager.DeathCounter, 2);
  EXPECT_FALSE(level.shown("Hidden1"));
  EXPECT_TRUE(level.shown("Shown1"));
  // Blood is kept across respawns: the shock and the gas count as two hits, which is overlay index
  // 1.
  EXPECT_EQ(manager.bloodOverlayShown(), 1);
  // Covers the rest of the 5 seconds asleep and the 1 second waking fade before the next hit.
  t.stepSeconds(6.2f);
  manager.Electricity();  // a third respawn finds no entry left: nothing breaks
  t.stepSeconds(1.1f);
  // The third hit brings the blood to its fatal count, so the sequence ends in the lose window.
  EXPECT_TRUE(manager.loseWindowShown());
}

TEST_F(PlayerManagerTest, APunchBlacksOutAtOnceForItsWaitThenRespawns) {
  manager.Punched();
  EXPECT_TRUE(level.shown("Canvas/BlackFade"));
  // Unlike electricity, which darkens over the fade time, a punch is fully black before a single
  // step has run.
  EXPECT_EQ(level.fadeAlpha(), 1.0f);
  EXPECT_TRUE(manager.IsShocked());
  // Stops just short of the 2 second wait; the next 0.1 crosses it and triggers the respawn.
  t.stepSeconds(1.95f);
  EXPECT_EQ(manager.DeathCounter, 0);
  EXPECT_EQ(level.fadeAlpha(), 1.0f);
  t.stepSeconds(0.1f);
  EXPECT_EQ(manager.DeathCounter, 1);
  // 7.05 seconds after the punch: 2 of waiting and 5 asleep have passed.
  t.stepSeconds(5);
  EXPECT_FALSE(level.head.IsDisabledPlayer);
  t.stepSeconds(1.1f);
  // Checked after the waking fade, which takes one more second.
  EXPECT_FALSE(manager.IsShocked());
}

TEST_F(PlayerManagerTest, APlayerKilledWhileOutColdStaysDown) {
  manager.Electricity();
  t.stepSeconds(2);  // respawning: the wake-up is 5 seconds away
  manager.PermaDeath();
  // The wake-up was due about 6 seconds after the shock and it is now 8. A wake-up still pending
  // from the respawn would have enabled the player and started a fade, so death has to cancel or
  // overrule it.
  t.stepSeconds(6);
  EXPECT_TRUE(manager.IsDead);
  EXPECT_TRUE(manager.loseWindowShown());
  EXPECT_TRUE(level.head.IsDisabledPlayer);
  EXPECT_FALSE(manager.IsFading);
  EXPECT_FALSE(level.shown("Canvas/BlackFade"));
}

TEST_F(PlayerManagerTest, BloodPastTheLastOverlayKeepsTheLastOne) {
  manager.ElectricityPermaDeath();
  EXPECT_EQ(manager.BloodCounter, PlayerManager::kCertainDeath);
  manager.Punched();  // blood at a count far past the overlays
  // One less than the count would lie beyond the three overlays, so the index has to be held at
  // the last one, 2.
  EXPECT_EQ(manager.bloodOverlayShown(), 2);
}

TEST_F(PlayerManagerTest, ALetterHidesTheInterfaceUntilItIsClosed) {
  // The interface to hide comes from the level's HideForLetter list, here just the Hud, and
  // closing the letter puts it back.
  manager.ShowLetter(&level.find("Canvas/Letter"));
  EXPECT_TRUE(manager.IsShowLetter());
  EXPECT_FALSE(level.shown("Canvas/Hud"));
  manager.HideLetter();
  EXPECT_FALSE(manager.IsShowLetter());
  EXPECT_TRUE(level.shown("Canvas/Hud"));
}

TEST(PlayerManagerEndTest, TheEndOfEachLevel) {
  struct Case {
    const char* level;
    bool good, bad;
    std::vector<std::pair<const char*, int>> keys;  // expected preference values (-1: unset)
    bool win, goodShown, badShown;
  };
  // The level's name decides which keys are written. In Level_A nothing is stored unless an ending
  // was reached, and Level_B also stores which ending it was. Level_C and Level_D finish with no
  // ending volume used. A level with another name still counts as finished, but gets no win window
  // and leaves the player enabled.
  const Case cases[] = {
      {"Level_A", true, false, {{"WinLevelA", 1}}, true, true, false},
      {"Level_A", false, true, {{"WinLevelA", 1}}, true, false, true},
      {"Level_A", false, false, {{"WinLevelA", -1}}, true, true, true},  // neither ending reached
      {"Level_B", true, false, {{"WinLevelB", 1}, {"MaxAlive", 1}}, true, true, false},
      {"Level_B", false, true, {{"WinLevelB", 1}, {"MaxAlive", 0}}, true, false, true},
      {"Level_C", false, false, {{"WinLevelC", 1}, {"EndGame", 1}}, true, true, true},
      {"Level_D", false, false, {{"WinLevelD", 1}, {"EndGame", 1}}, true, true, true},
      {"Sandbox_House", true, false, {{"WinLevelA", -1}, {"EndGame", -1}}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << " " << c.good << c.bad);
    ClassicLevel level(c.level);
    ASSERT_TRUE(level.loaded);
    // Marks the ending volume as entered without walking the body into it.
    level.find("GoodEnd").getComponent<TriggerSpace>()->Used = c.good;
    level.find("BadEnd").getComponent<TriggerSpace>()->Used = c.bad;
    level.manager.EndGame();
    EXPECT_TRUE(level.manager.FinishedGame);
    // -1 keeps an unset key apart from a stored 0, which is what the bad ending of Level_B writes
    // to MaxAlive.
    for (const auto& [key, value] : c.keys)
      EXPECT_EQ(level.t->preferences().hasKey(key) ? level.t->preferences().getInt(key) : -1, value) << key;
    EXPECT_EQ(level.manager.winWindowShown(), c.win);
    // Asks for the object's own flag because the window around it stays hidden in the last case.
    // With neither ending reached, both stay as the level data has them: active.
    EXPECT_EQ(level.find("Canvas/Win/Good").activeSelf(), c.goodShown);
    EXPECT_EQ(level.find("Canvas/Win/Bad").activeSelf(), c.badShown);
    EXPECT_EQ(level.head.IsDisabledPlayer, c.win);
  }
}

TEST(PlayerManagerEndTest, AFastFinishEarnsTheMaskOnce) {
  struct Case {
    float playTime;
    bool owned;
  };
  // The level's limit is 60 seconds, so 30 earns the mask and 61 does not.
  for (const Case& c : {Case{30, true}, Case{61, false}}) {
    ClassicLevel level("Level_B");
    // No step follows before the end, so the clock cannot add to this value and the text can be
    // compared exactly.
    level.manager.PlayTime = c.playTime;
    level.manager.EndGame();
    EXPECT_EQ(level.t->preferences().getInt("MaskClown"), c.owned ? 1 : 0) << c.playTime;
    // Earning the mask takes the reward object out of the level; a slow finish leaves it there.
    EXPECT_EQ(level.find("Reward").activeSelf(), !c.owned);
    EXPECT_EQ(level.find("Canvas/Win/Time").getComponent<TextLabel>()->text, c.playTime < 60 ? "00:30" : "01:01");
  }
  // Owned already: the reward is gone from the start and a second fast finish changes nothing.
  ClassicLevel again("Level_B", [](TestEngine& t) { t->preferences().setInt("MaskClown", 1); });
  // The mask was stored before loading, so the reward has hidden itself by the end of the first
  // frame.
  EXPECT_FALSE(again.find("Reward").activeSelf());
  again.find("Reward").getComponent<MaskOfManiac>()->TakeMask();
  EXPECT_FALSE(again.find("Reward").activeSelf());
  EXPECT_EQ(again.t->preferences().getInt("MaskClown"), 1);
}

TEST(PlayerManagerEndTest, PlayTimeText) {
  // Seconds are cut off, not rounded: 65.5 gives 1 minute and 5 seconds, and 59.9 stays at 59
  // instead of turning into a minute. Negative times and NaN read as zero; NaN has to be caught
  // before the conversion, since turning it into an integer is undefined.
  const std::pair<float, const char*> cases[] = {{65.5f, "01:05"}, {59.9f, "00:59"}, {0, "00:00"},
                                                 {600, "10:00"}, {-3, "00:00"},      {NAN, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(PlayerManager::playTimeText(seconds), text) << seconds;
}

TEST(PlayerManagerStartTest, ASecondManagerIsLoggedAndTheFirstClearsWhenDestroyed) {
  ClassicLevel level;
  // Drops what was logged while loading, so the first line left is the one about the second
  // manager.
  level.t->log().clear();
  SceneObject& other = level.t->scene().createObject("Other");
  other.addComponent<PlayerManager>();
  ASSERT_FALSE(level.t->log().lines().empty());
  EXPECT_EQ(level.t->log().lines().front().text, "More than one PlayerManager");
  EXPECT_EQ(PlayerManager::instance, &level.manager);
  level.t->scene().destroy(level.find("Manager"));
  level.t.step();
  // The second manager is still in the scene, but it does not take over the instance.
  EXPECT_EQ(PlayerManager::instance, nullptr);
}

}  // namespace
