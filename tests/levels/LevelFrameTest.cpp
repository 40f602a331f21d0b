/*
 * Opens each listed classic level in the shell fixture and works its frame as a player would, by
 * key and button, then reads the result from windows, preferences, the mixer and the player's
 * components. The preferences carry the control flow between levels: NameLevel tells the menu what
 * to go on with, and LoadLevel tells the restart screen what to load. SetUp writes the language
 * and NameLevel before opening the level, and the tests start from there.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "classic/maniac/Menu.h"
#include "platform/audio/AudioSystem.h"
#include "classic/maniac/MusicManager.h"
#include "platform/input/Input.h"
#include "player/FP_Lookpad.h"
#include "player/PlayerManager.h"
#include "shell/ShellFixture.h"

using namespace platform;

namespace {

// The shared frame of the classic levels (template UI/LevelFrame) as each level places it: the
// wires that cross from the frame to the player and from the player's windows to the level
// flow are written per level, so each level is checked through them.
struct FrameCase {
  const char* level;
  const char* next;  // where the win window's Next leads
};

// GoogleTest finds this by argument lookup and prints the level's name for a failing case instead
// of the struct's raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.level; }

// Every test below runs once for each row, so three rows and four tests make twelve cases.
const FrameCase kLevels[] = {
    {"Level_A", "Level_B"},
    {"Level_B", "Level_C"},
    {"Level_D", "Level_E"},
};

class LevelFrameTest : public shell_test::ShellFixture, public ::testing::TestWithParam<FrameCase> {
 protected:
  void SetUp() override {
    prefs().setInt("LanguageNum", 1);
    prefs().setString("NameLevel", GetParam().level);  // as the menu leaves it when it starts a level
    open(GetParam().level);
  }
  // Press and release go into separate steps, so the game sees the key held for one whole step.
  void pressKey(Key key) {
    Input::current().feedKey(key, true);
    t.step();
    Input::current().feedKey(key, false);
    t.step();
  }
};

TEST_P(LevelFrameTest, StartsClearOfTheMenuMarkWithTheKeyHintsAndTheNormalMusic) {
  // SetUp left the level's own name here, so reading menu proves that the level cleared the mark
  // when it started.
  EXPECT_EQ(prefs().getString("NameLevel"), "menu");
  ASSERT_TRUE(shown("Frame/KeyHints"));
  // A search from the back limited to position 0 can match only at the start, so this means
  // "begins with".
  EXPECT_EQ(text("Frame/KeyHints/Panel/Text").rfind("W A S D", 0), 0u) << text("Frame/KeyHints/Panel/Text");
  EXPECT_TRUE(MusicManager::instance && MusicManager::instance->playsDefault());
  t.stepSeconds(45);
  EXPECT_FALSE(shown("Frame/KeyHints"));
}

TEST_P(LevelFrameTest, ThePauseMenuReachesTheOptionsWhoseSlidersReachTheMixerAndThePlayer) {
  pressKey(Key::Escape);
  ASSERT_TRUE(shown("Frame/PauseMenu/MainFone/MenuPause"));
  EXPECT_EQ(t->clock().timeScale(), 0.0f);
  press("Frame/PauseMenu/MainFone/MenuPause/Options");
  ASSERT_TRUE(shown("Frame/Options/Panel"));
  EXPECT_EQ(text("Frame/Options/Panel/Music/Label"), "Music");
  press("Frame/Options/Panel/Music/Slider");
  float db = 0;
  ASSERT_TRUE(t->system<AudioSystem>().mixer().getFloat("Music", db));
  // The default of -1 stands out as a value that was never saved. The check below zero also rules
  // out the 0 that db starts with.
  EXPECT_NEAR(db, MusicManager::decibelsOf(prefs().getFloat("Music", -1)), 1e-4f);
  EXPECT_LT(db, 0.0f);
  press("Frame/Options/Panel/Sensitivity/Slider");
  auto* lookpad = at("Player/Touch Controls/Lookpad")->getComponent<FP_Lookpad>();
  EXPECT_FLOAT_EQ(lookpad->Sensitivity, prefs().getFloat("Sensitivity", -1));
  press("Frame/Options/Panel/Back");
  EXPECT_TRUE(shown("Frame/PauseMenu/MainFone/MenuPause"));
  press("Frame/PauseMenu/MainFone/MenuPause/Restart");
  press("Frame/PauseMenu/MainFone/Restart/Yes");
  EXPECT_TRUE(stepUntilLevel("Restart", 2));
  // The restart screen is a level of its own and learns from this preference which level to load.
  EXPECT_EQ(prefs().getString("LoadLevel"), GetParam().level);
}

TEST_P(LevelFrameTest, TheWinWindowsNextLeadsToTheNextLevelThroughTheMenu) {
  PlayerManager::instance->EndGame();
  t.step();
  ASSERT_TRUE(shown("Player/Player Canvas/Win"));
  EXPECT_EQ(text("Player/Player Canvas/Win/Next/Label"), "Next");
  press("Player/Player Canvas/Win/Next");
  EXPECT_TRUE(stepUntilLevel("MainMenu", 2));
  // Next goes by way of the main menu, so the target is left in the preference: from Level_B it
  // must read Level_C.
  EXPECT_EQ(prefs().getString("NameLevel"), GetParam().next);
}

TEST_P(LevelFrameTest, TheLoseWindowsRestartLoadsTheLevelAgainAndItsMenuQuits) {
  PlayerManager::instance->Dead();
  t.step();
  ASSERT_TRUE(shown("Player/Player Canvas/Lose"));
  EXPECT_EQ(text("Player/Player Canvas/Lose/Title"), "You died");
  EXPECT_EQ(text("Player/Player Canvas/Lose/Restart/Label"), "Restart");
  press("Player/Player Canvas/Lose/Restart");
  ASSERT_TRUE(stepUntilLevel("Restart", 2));
  EXPECT_EQ(prefs().getString("LoadLevel"), GetParam().level);
  // The first button has already left the level, so it is opened and lost again to try the
  // window's other button.
  open(GetParam().level);
  PlayerManager::instance->Dead();
  t.step();
  press("Player/Player Canvas/Lose/Menu");
  ASSERT_TRUE(stepUntilLevel("MainMenu", 2));
  EXPECT_EQ(prefs().getString("NameLevel"), "menu");
}

// The level's name becomes the suffix of the test's name; GoogleTest allows only letters, digits
// and underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(ClassicLevels, LevelFrameTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
