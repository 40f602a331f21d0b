/*
 * Follows dialogues line by line as speakers take turns, and checks what holds them up: a noise
 * alert, a chasing maniac, a paused game or a list that changes while it is being played.
 * StartDialog plays the first line, and each later one starts from a step that finds the current
 * clip finished. CurrentReplic, IsTalking and Interrapt carry that progress between frames. What
 * is heard is read from the speakers themselves, through the name of the clip each one plays.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CompanionsFixture.h"
#include "classic/maniac/DialogSystem.h"
#include "classic/maniac/ManiacLogic.h"
#include "localization/Subtitles.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/RichTextLabel.h"

using namespace platform;
using companions_test::clip;

namespace {

// Emily and Max at the vent grille: dialogue 0 is three short lines, dialogue 1 two recorded
// ones in the chosen language.
class DialogSystemTest : public companions_test::CompanionsFixture {
 protected:
  void SetUp() override {
    dialogs.Dialogs = {DialogBranch{{line(emily, "E1", 1), line(max, "M1", 1), line(emily, "E2", 1)}},
                       DialogBranch{{translated(emily, "Emily", "Dlg_B_E1"), translated(max, "Max", "Max_B_Dlg1")}}};
    t.step();
  }

  // An untranslated line: its clip is played as given and no subtitle appears.
  static Dialog line(AudioSource& speaker, const char* name, float seconds) {
    Dialog d;
    d.AudioSrc = &speaker;
    d.Clip = clip(name, seconds);
    return d;
  }
  // Starts from a one-second clip that just lends its name. With NeedTranslate set, folder,
  // language and name lead to the recording, for instance "Voice acting/Emily/Rus/Dlg_B_E1", and
  // the name also becomes the subtitle "#Dlg_B_E1".
  static Dialog translated(AudioSource& speaker, const char* folder, const char* name) {
    Dialog d = line(speaker, name, 1);
    d.TalkerName = folder;
    d.NeedTranslate = true;
    return d;
  }
  // The name of the clip a speaker plays, "" when silent.
  static std::string says(const AudioSource& speaker) {
    return speaker.isPlaying() && speaker.clip ? speaker.clip->name() : std::string();
  }

  AudioSource& emily = source("Emily");
  AudioSource& max = source("Max");
  DialogSystem& dialogs = object("Dialogs").addComponent<DialogSystem>();
  Subtitles& subtitles = [&]() -> Subtitles& {
    auto& s = object("Subtitles").addComponent<Subtitles>();
    s.SubtitlesText = &s.object().addComponent<RichTextLabel>();
    return s;
  }();
  // Far from the player, so a chase set by a test does not end in a catch.
  ManiacLogic& maniac = object("Maniac", {0, 0, 30}).addComponent<ManiacLogic>();
};

TEST_F(DialogSystemTest, TheLinesOfADialogueFollowOneAnother) {
  dialogs.StartDialog(0);
  EXPECT_TRUE(dialogs.IsTalking);
  EXPECT_EQ(says(emily), "E1");
  // Each line lasts 1 s and the next begins on a frame after it ends, so the waits carry some
  // slack: 1.2 s is inside Max's line, 2.3 s inside Emily's second, and 3.5 s past the end.
  t.stepSeconds(1.2f);
  EXPECT_EQ(says(max), "M1");
  EXPECT_EQ(says(emily), "");
  t.stepSeconds(1.1f);
  EXPECT_EQ(says(emily), "E2");
  t.stepSeconds(1.2f);
  EXPECT_FALSE(dialogs.IsTalking);
  EXPECT_EQ(subtitles.SubtitlesText->text, "") << "untranslated lines show no subtitle";
}

TEST_F(DialogSystemTest, TranslatedLinesArePlayedInTheChosenLanguageWithTheirSubtitle) {
  // "LanguageNum" 1 is English; every other value is Russian.
  for (auto [language, folder] : {std::pair{0, "Rus"}, std::pair{1, "Eng"}, std::pair{2, "Rus"}}) {
    SCOPED_TRACE(language);
    t->preferences().setInt("LanguageNum", language);
    dialogs.StartDialog(1);
    ASSERT_NE(emily.clip, nullptr);
    EXPECT_EQ(emily.clip->assetPath(), std::string("Voice acting/Emily/") + folder + "/Dlg_B_E1");
    EXPECT_EQ(subtitles.SubtitlesText->text, "#Dlg_B_E1");
    // The recordings have lengths of their own, so the wait is measured from the clip that was
    // loaded and not from the one second given in SetUp.
    t.stepSeconds(emily.clip->length() + 0.2f);
    ASSERT_NE(max.clip, nullptr);
    EXPECT_EQ(max.clip->assetPath(), std::string("Voice acting/Max/") + folder + "/Max_B_Dlg1");
    t.stepSeconds(max.clip->length() + 0.2f);
    EXPECT_FALSE(dialogs.IsTalking);
  }
}

TEST_F(DialogSystemTest, ANoiseLetsTheLineFinishHoldsTheDialogueAndReplaysTheLineOnceTheManiacHasGone) {
  dialogs.StartDialog(0);
  t.stepSeconds(1.2f);  // Max's line
  ASSERT_EQ(says(max), "M1");
  noise.MakeNoise(false, false, true);
  t.step();
  EXPECT_TRUE(dialogs.Interrapt);
  EXPECT_EQ(says(max), "M1") << "the line that plays is not cut";
  // Long enough for Max's line to run out. The number of the current line stays at 1, which is why
  // the same line, and not the next one, is heard when the hold ends.
  t.stepSeconds(3);
  EXPECT_EQ(says(max), "");
  EXPECT_EQ(says(emily), "") << "no further line starts";
  EXPECT_EQ(dialogs.CurrentReplic, 1);
  // The alert is over but he is chasing: still held.
  noise.makedNoise = false;
  // Two things hold the dialogue, the alert and the chase, and both have to be over. Here the
  // chase alone must keep it held for a whole second.
  maniac.IsChasing = true;
  t.stepSeconds(1);
  EXPECT_TRUE(dialogs.Interrapt);
  EXPECT_EQ(says(max), "");
  maniac.IsChasing = false;
  t.step();
  EXPECT_FALSE(dialogs.Interrapt);
  EXPECT_EQ(says(max), "M1");
  EXPECT_LT(max.time(), 0.1f) << "heard again from its start";
  t.stepSeconds(1.2f);
  EXPECT_EQ(says(emily), "E2");
}

TEST_F(DialogSystemTest, WithoutAManiacTheAlertAloneHoldsTheDialogue) {
  t->scene().destroy(maniac.object());
  // The shared maniac pointer is empty after this step, so the hold has to be decided without
  // reading it.
  t.step();
  ASSERT_EQ(ManiacLogic::instance, nullptr);
  dialogs.StartDialog(0);
  noise.MakeNoise(false, false, true);
  // Emily's line ends after 1 s, leaving 2 s in which a replay could wrongly start while the alert
  // lasts.
  t.stepSeconds(3);
  EXPECT_TRUE(dialogs.Interrapt);
  EXPECT_EQ(says(emily), "") << "the held line is not replayed over and over during the alert";
  noise.makedNoise = false;
  t.step();
  EXPECT_EQ(says(emily), "E1");
}

TEST_F(DialogSystemTest, APausedLineIsNotAFinishedOne) {
  dialogs.StartDialog(0);
  // Half of the line is heard before the pause. The 3 s that follow would outlast it, but do not
  // count: after resuming, 0.3 s more makes 0.8 s, still Emily, and 0.4 s more makes 1.2 s, which
  // is Max.
  t.stepSeconds(0.5f);
  dialogs.GamePaused();
  EXPECT_TRUE(emily.isPaused());
  t.stepSeconds(3);
  EXPECT_EQ(dialogs.CurrentReplic, 0);
  EXPECT_TRUE(dialogs.IsTalking);
  dialogs.GameUnPaused();
  t.stepSeconds(0.3f);
  EXPECT_EQ(says(emily), "E1");
  t.stepSeconds(0.4f);
  EXPECT_EQ(says(max), "M1");
}

TEST_F(DialogSystemTest, BadNumbersAndMissingSpeakersStartNothingOrPassOver) {
  // The fixture has dialogues 0 and 1, so 2 is the first number past the end. Each bad number is
  // logged and leaves nothing running.
  for (int bad : {-1, 2, 1000}) {
    dialogs.StartDialog(bad);
    EXPECT_FALSE(dialogs.IsTalking) << bad;
    EXPECT_TRUE(t->log().contains("[DialogSystem:StartDialog] Dialogs has no dialogue " + std::to_string(bad))) << bad;
  }
  dialogs.GamePaused();  // nothing to pause
  dialogs.GameUnPaused();
  // A line whose speaker is gone passes at the next frame; an empty dialogue ends at once.
  dialogs.Dialogs.push_back(DialogBranch{{line(max, "Lost", 1), line(emily, "After", 1)}});
  dialogs.Dialogs.push_back(DialogBranch{});
  // Dialogue 2 is the first one added above. Its opening line has a clip but nobody to play it,
  // and must not stop Emily's line after it.
  dialogs.Dialogs[2].Branch[0].AudioSrc = nullptr;
  dialogs.StartDialog(2);
  t.step(2);
  EXPECT_EQ(says(emily), "After");
  dialogs.StartDialog(3);
  EXPECT_FALSE(dialogs.IsTalking);
  // The lists shrinking under a running dialogue end it rather than read past them.
  dialogs.StartDialog(0);
  // The position in the dialogue now points into an empty list, so the next step has to check it
  // against the list before reading a line.
  dialogs.Dialogs.clear();
  t.step();
  EXPECT_FALSE(dialogs.IsTalking);
  EXPECT_EQ(dialogs.currentLine(), nullptr);
}

TEST_F(DialogSystemTest, TheFirstDialogueSystemStaysInChargeSilently) {
  // Unlike a second inventory, a second dialogue system leaves no message in the log.
  auto& second = object("Second").addComponent<DialogSystem>();
  t.step();
  EXPECT_EQ(DialogSystem::instance, &dialogs);
  EXPECT_NE(DialogSystem::instance, &second);
  EXPECT_FALSE(t->log().contains("More than one DialogSystem"));
}

}  // namespace
