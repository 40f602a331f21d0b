/*
 * Loads the real house level and works its options panel through taps and drags aimed at the
 * widgets' screen positions. A change is then checked on two sides: its effect at once, in labels,
 * mixer or overlay, and the value kept in the preferences.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFixture.h"
#include "shell/Settings.h"

using namespace platform;

namespace {

// The options panel of the house, worked as a player would.
class OptionsPanelTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  OptionsPanelTest() : UiFixture(true) {}
  void SetUp() override {
    // The language is stored before the load because Settings reads it when it is created; 0 gives
    // the Russian labels the first test starts from.
    t->preferences().setInt("LanguageNum", 0);
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_House"));
    t.step();
  }
  std::string label(const std::string& path) {
    SceneObject* o = t->scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<TextLabel>()->text : std::string();
  }
  // Found whether shown or not.
  SceneObject& panel() { return t->scene().find("Options")->transform().find("Panel")->object(); }
  // Screen point of a widget's centre.
  Vec2 centre(const std::string& path) { return t->scene().find(path)->getComponent<RectTransform>()->screenBounds().center(); }
};

TEST_F(OptionsPanelTest, TheLanguageButtonTranslatesThePanelWhileTheLevelRuns) {
  EXPECT_EQ(label("Options/Open/Label"), "Параметры");
  EXPECT_FALSE(panel().activeSelf());
  tap(centre("Options/Open"));
  ASSERT_TRUE(panel().activeSelf());
  EXPECT_EQ(label("Options/Panel/Music/Label"), "Музыка");
  tap(centre("Options/Panel/Language"));
  EXPECT_EQ(t->preferences().getInt("LanguageNum", -1), 1);
  EXPECT_EQ(label("Options/Panel/Music/Label"), "Music");
  EXPECT_EQ(label("Options/Open/Label"), "Options");
  tap(centre("Options/Panel/Back"));
  EXPECT_FALSE(panel().activeSelf());
}

TEST_F(OptionsPanelTest, SlidersAndTogglesApplyAtOnceAndAreKept) {
  tap(centre("Options/Open"));
  SceneObject& music = *t->scene().find("Options/Panel/Music/Slider");
  const Rect2 bar = music.getComponent<RectTransform>()->screenBounds();
  fingerDown(0, bar.center());
  // The finger ends 100 units beyond the bar's left edge, where the slider holds at its minimum.
  fingerMove(0, {bar.min.x - 100, bar.center().y});  // dragged all the way down
  fingerUp(0, {bar.min.x - 100, bar.center().y});
  float db = 0;
  ASSERT_TRUE(t->system<AudioSystem>().mixer().getFloat("Music", db));
  EXPECT_FLOAT_EQ(db, -80.0f);
  // The preference keeps the slider's linear value, not the decibels; the default of 1 makes a
  // missing key fail.
  EXPECT_LT(t->preferences().getFloat("Music", 1), 0.01f);
  tap(centre("Options/Panel/FPS/Toggle"));
  EXPECT_FALSE(UiSystem::current().frameRateShown());
  EXPECT_EQ(t->preferences().getInt("FPS", 1), 0);
  // A tap on the bar's centre sets the middle of its range, here stored as 60 and shown as an
  // alpha of 60/255, about 0.235.
  tap(centre("Options/Panel/Gamma/Slider"));
  EXPECT_EQ(t->preferences().getInt("Gamma", 0), 60);
  EXPECT_NEAR(t->scene().find("Options/Brightness")->getComponent<Image>()->color.a, 60 / 255.0f, 1e-6f);
}

}  // namespace
