/*
 * Checks that a voice clip or a piece of advice brings up the subtitle panel with the right text
 * and hides it after a time worked out from the text's length. The fixture builds the panel, its
 * label and the Subtitles component, links them, and steps once so that the level has started. The
 * tests then call NewSubtitle or NewAdvice and move the clock. The language comes from the
 * "LanguageNum" preference.
 */
#include <gtest/gtest.h>

#include "localization/Subtitles.h"
#include "platform/core/Scene.h"
#include "platform/data/PreferenceStore.h"
#include "shell/Settings.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

std::shared_ptr<AudioClip> clip(const std::string& name) { return std::make_shared<AudioClip>(name, 8000, 1, 8000); }

class SubtitlesTest : public ::testing::Test {
 protected:
  // The table, the language, the Settings and the links must all be in place before the step that
  // starts the components.
  SubtitlesTest() {
    t.writeData("resources/Localization/Localization.txt", "SUB_P_Dog|Тихо, пёс… тихо…|Easy, boy… easy…\n");
    t->preferences().setInt("LanguageNum", 1);
    t->scene().createObject("Settings").addComponent<Settings>();
    subtitles.SubtitlesMain = &panel;
    subtitles.SubtitlesText = &line;
    subtitles.TextsArray = {{clip("P_Dog"), "SUB_P_Dog"}};
    t.step();
  }

  // Members are built in the order declared, so the engine comes first and the panel before the
  // label on it.
  TestEngine t;
  SceneObject& panel = t->scene().createObject("Panel");
  RichTextLabel& line = panel.addComponent<RichTextLabel>();
  Subtitles& subtitles = t->scene().createObject("Subtitles").addComponent<Subtitles>();
};

TEST_F(SubtitlesTest, ALineStaysUpForItsCharactersNotItsBytes) {
  struct Case {
    const char* text;
    float seconds;
  };
  // At 0.07 s a character, 30 give 2.1 s. Cyrillic letters take two bytes in UTF-8, so counting
  // the 19 bytes of "Десять бук" would give 1.33 s instead of 1.
  for (Case c : {Case{"Ten chars!", 1.0f}, Case{"Десять бук", 1.0f},                       // 0.7 s raised to 1 s
                 Case{"Thirty characters of subtitle.", 2.1f},
                 Case{"Тридцать букв в этой строчке.", 2.03f},                              // 29 letters
                 Case{"Тридцать букв в этой строчке!!", 2.1f}, Case{"", 1.0f}})
    EXPECT_NEAR(Subtitles::shownFor(c.text), c.seconds, 1e-5f) << c.text;
}

TEST_F(SubtitlesTest, AVoiceLineShowsItsTranslatedEntryUntilItsTimeIsOver) {
  EXPECT_FALSE(panel.activeSelf());  // hidden when the level starts
  // A new clip object with the same name as the entry's, so the match goes by name and not by
  // pointer.
  subtitles.NewSubtitle(clip("P_Dog"));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(line.text, "Easy, boy… easy…");
  EXPECT_NEAR(subtitles.Waiting, 16 * Subtitles::TimePerSymbol, 1e-5f);  // 16 characters, 20 bytes
  t.stepSeconds(1.0f);
  EXPECT_TRUE(panel.activeSelf());
  // 16 characters last 1.12 s, so the panel is gone at 1.2 s; 20 bytes would have kept it up until
  // 1.4 s.
  t.stepSeconds(0.2f);
  EXPECT_FALSE(panel.activeSelf());

  t->preferences().setInt("LanguageNum", 0);
  subtitles.NewSubtitle(clip("P_Dog"));
  EXPECT_EQ(line.text, "Тихо, пёс… тихо…");
  subtitles.NewSubtitle(clip("P_Unknown"));  // no entry: marked, at least a second
  EXPECT_EQ(line.text, "#P_Unknown");
  EXPECT_FLOAT_EQ(subtitles.Waiting, 1.0f);
}

TEST_F(SubtitlesTest, SwitchedOffSubtitlesStillShowAdviceAndNoClipShowsNothing) {
  subtitles.NewSubtitle(nullptr);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(line.text, "");
  t->preferences().setInt("Subtitles", 0);
  subtitles.NewSubtitle(clip("P_Dog"));
  EXPECT_FALSE(panel.activeSelf());
  subtitles.NewAdvice("Crouch to move quietly.");
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(line.text, "Crouch to move quietly.");
}

TEST_F(SubtitlesTest, APausedGameKeepsTheLineUp) {
  subtitles.NewAdvice("Hide.");
  t->clock().setTimeScale(0);
  t.stepSeconds(3.0f);
  EXPECT_TRUE(panel.activeSelf());
  t->clock().setTimeScale(1);
  // Five characters get the minimum of 1 s, and the three seconds at time scale 0 must use up none
  // of it.
  t.stepSeconds(1.1f);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
