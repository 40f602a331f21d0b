/*
 * Checks the screen shown between levels: it loads the next level, holds it for a minimum time,
 * then waits for a tap. One test walks through the project's own restart screen from a paused
 * game; the others use a bare screen written as JSON, with the target level named in the
 * preferences. Waiting is measured in fixed frames, so the results do not hang on the speed of the
 * machine.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ShellFixture.h"
#include "shell/LoadingScene.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

constexpr float kFrame = testing_support::TestEngine::kFrame;

// The restart screen of the project, as a lost level reaches it.
class RestartLevelTest : public ::testing::Test, public shell_test::ShellFixture {};

TEST_F(RestartLevelTest, TheScreenStaysFiveSecondsWithOneTranslatedAdviceThenTheLevelComesBack) {
  prefs().setInt("LanguageNum", 1);
  open("Sandbox_Flow");
  press("PauseMenu/PauseButton");
  press("PauseMenu/MainFone/MenuPause/Restart");
  // The loading screen is thus entered with game time standing still, and its wait can end only if
  // the clock is started again.
  EXPECT_EQ(t->clock().timeScale(), 0.0f);  // restarted from the paused game
  press("PauseMenu/MainFone/Restart/Yes");
  ASSERT_EQ(level(), "Restart");
  t.step();  // its start
  EXPECT_EQ(prefs().getString("LoadLevel"), "Sandbox_Flow");
  const std::set<std::string> advices = {"Crouch to move quietly.", "A second noise makes him furious.",
                                         "Close what you open.", "Hide before the countdown ends.",
                                         "Frank hears footsteps — crouch.", "Adele needs protection from the gas."};
  // Counting in a set gives 1 only for an exact match, so an untranslated key or two advices run
  // together would give 0.
  EXPECT_EQ(advices.count(text("Loading/AdviceText")), 1u) << text("Loading/AdviceText");
  // Stops 0.2 seconds short of the shortest stay; the 0.4 seconds added below end 0.2 seconds past
  // it. The panel has to change between these two points.
  stepSeconds(static_cast<float>(LoadingScene::kShortestStaySeconds) - 0.2f);
  EXPECT_TRUE(shown("Loading/LoadingCircle"));
  EXPECT_FALSE(shown("Loading/TapToContinue"));
  stepSeconds(0.4f);
  EXPECT_FALSE(shown("Loading/LoadingCircle"));
  ASSERT_TRUE(shown("Loading/TapToContinue"));
  t.stepSeconds(1);
  EXPECT_EQ(level(), "Restart");  // held until the tap
  press("Loading/TapToContinue");
  EXPECT_EQ(level(), "Sandbox_Flow");
}

// A bare loading screen, so nothing else of a level (a settings object) resets the clock.
class LoadingSceneTest : public ::testing::Test {
 protected:
  // Circle and Tap are given to the component by name, and Tap starts inactive so that its
  // appearance can be waited for. MainMenu stays empty; it is there for the test where loading
  // fails.
  void SetUp() override {
    t.writeLevelList({"MainMenu", "Restart", "Target"});
    t.writeData("levels/MainMenu.json", R"({"objects": []})");
    t.writeData("levels/Target.json", R"({"objects": [{"name": "Target"}]})");
    t.writeData("levels/Restart.json", R"({"objects": [
      {"name": "Circle", "components": [{"type": "RectTransform"}]},
      {"name": "Tap", "active": false},
      {"name": "Screen", "components": [{"type": "LoadingScene", "LoadingCircle": "Circle", "TapToContinue": "Tap",
                                         "Advices": ["ADV_Hide"]}]}]})");
    ASSERT_TRUE(t->levels().readBuildList());
    t->preferences().setString("LoadLevel", "Target");
  }
  // Seconds of game time until the tap panel shows, at most `limit`.
  float secondsUntilTap(float limit) {
    // Relies on find passing over inactive objects, since Tap exists from the start. Time is added
    // per step whatever the clock's scale, and a panel that never shows ends the loop at about the
    // limit.
    float waited = 0;
    while (waited < limit && !t->scene().find("Tap")) shell_test::pacedStep(t), waited += kFrame;
    return waited;
  }
  testing_support::TestEngine t;
};

TEST_F(LoadingSceneTest, AFrozenClockIsStartedAgainSoTheWaitEnds) {
  t->clock().setTimeScale(0);
  ASSERT_TRUE(t->levels().load("Restart"));
  // If the clock stayed frozen, this would come back as about 10 and fail the upper bound below.
  const float waited = secondsUntilTap(10);
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
  EXPECT_GE(waited, LoadingScene::kShortestStaySeconds);
  EXPECT_LT(waited, LoadingScene::kShortestStaySeconds + 0.5f);
}

TEST_F(LoadingSceneTest, TheSpinnerTurnsClockwiseWhileTheScreenWaits) {
  ASSERT_TRUE(t->levels().load("Restart"));
  auto* circle = t->scene().find("Circle")->getComponent<RectTransform>();
  t.step();
  const float before = circle->rotation;
  t.step(15);
  // Clockwise means a falling angle, so the earlier value minus the later one is positive. Fifteen
  // frames at the spin speed give the expected turn, with one degree of tolerance.
  const float turned = before - circle->rotation;
  EXPECT_NEAR(turned, 15 * kFrame * HeldLevelLoad::kSpinDegreesPerSecond, 1.0f);
  t.stepSeconds(30);
  EXPECT_GT(circle->rotation, -360.0f);  // kept within a turn
}

TEST_F(LoadingSceneTest, ASecondStartWhileALevelLoadsIsIgnored) {
  t.writeData("levels/Other.json", R"({"objects": [{"name": "Other"}]})");
  // Other has to be in the level list, so that its refusal comes from the running load and not
  // from an unknown name.
  t.writeLevelList({"MainMenu", "Restart", "Target", "Other"});
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Restart"));
  t.step();
  // The step above let the screen begin loading Target by itself, so this is the second request.
  LoadingScene::instance->StartLevel("Other");
  EXPECT_TRUE(t->log().contains("\"Other\" not started, a level is already loading"));
  secondsUntilTap(10);
  LoadingScene::instance->ContinueLevel();
  t.step();
  EXPECT_EQ(t->levels().activeLevel(), "Target");
  // A further second shows that the refused level was not merely put off until the first had
  // finished.
  t.stepSeconds(1);
  EXPECT_EQ(t->levels().activeLevel(), "Target");
}

TEST_F(LoadingSceneTest, ALevelThatCannotBeBuiltLeavesThePlayerAtTheMenu) {
  // Replaces the Target written by SetUp. The level is still listed, but its component type does
  // not exist, so building it fails.
  t.writeData("levels/Target.json", R"({"objects": [{"name": "Target", "components": [{"type": "NoSuchType"}]}]})");
  ASSERT_TRUE(t->levels().load("Restart"));
  secondsUntilTap(10);
  LoadingScene::instance->ContinueLevel();
  // The failure is logged within these two steps; the menu is the active level after one more.
  t.step(2);
  EXPECT_TRUE(t->log().contains("LoadingScene: the level could not be loaded; going to the menu"));
  t.step();
  EXPECT_EQ(t->levels().activeLevel(), "MainMenu");
}

}  // namespace
