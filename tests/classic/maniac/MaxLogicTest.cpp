/*
 * Checks Max's escape, his spoken lines and his footsteps against a fixture that supplies the
 * engine, objects and clips. An escape is a chain of two timelines: when the first ends, the
 * trigger volume at the door decides which one follows, and the playing flag stays set until the
 * second ends. Each timeline lasts one second, so the tests step a little past that to see the
 * change. Lines and steps are called directly and judged by the clip that lands in the audio
 * source.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CompanionsFixture.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/maniac/MaxLogic.h"
#include "localization/Subtitles.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"

using namespace platform;
using companions_test::clip;

namespace {

class MaxLogicTest : public companions_test::CompanionsFixture {
 protected:
  // The timeline file must be written before the helper loads it, and the last step runs only
  // after the fields are filled in.
  void SetUp() override {
    t.writeData("resources/Timelines/Short.json", R"({"kind": "Timeline", "duration": 1, "tracks": []})");
    escape = timeline("Escape");
    openDoor = timeline("OpenDoor");
    goOn = timeline("ContinueEscape");
    max.TimelineEscape = escape;
    max.TimelineOpenDoor = openDoor;
    max.TimelineContinueEscape = goOn;
    max.PlayerPlaceForOpenDoor = &door;
    max.Mouth = &source("Mouth");
    max.LeftStepSrc = &source("Left");
    max.RightStepSrc = &source("Right");
    t.step();
  }

  TimelinePlayer* timeline(const char* name) {
    auto& player = object(name).addComponent<TimelinePlayer>();
    player.timeline = t->resources().load<TimelineAsset>("Timelines/Short");
    return &player;
  }

  // The box is 0.2 high, so a surface placed at height 0.3 has its top at 0.4, where the step test
  // stands Max.
  SceneObject& surface(const char* tag, Vec3 at) {
    SceneObject& o = object(std::string("Floor_") + tag, at);
    o.tag = tag;
    o.addComponent<BoxCollider>().size = {4, 0.2f, 4};
    return o;
  }

  // Initialised after the base class, whose helpers create the objects. He stands 20 units along
  // x, away from the fixture's own floor at the origin.
  MaxLogic& max = object("Max", {20, 0, 0}).addComponent<MaxLogic>();
  TriggerSpace& door = object("WaitAtDoor").addComponent<TriggerSpace>();
  TimelinePlayer* escape = nullptr;
  TimelinePlayer* openDoor = nullptr;
  TimelinePlayer* goOn = nullptr;
};

TEST_F(MaxLogicTest, AfterTheEscapeHeOpensTheDoorForAWaitingPlayerOrGoesOnAlone) {
  struct Case {
    bool playerWaits;
    TimelinePlayer* next;
  };
  for (Case c : {Case{true, openDoor}, Case{false, goOn}}) {
    SCOPED_TRACE(c.playerWaits ? "the player waits at the door" : "nobody waits");
    door.Used = c.playerWaits;
    max.StartEscape();
    EXPECT_TRUE(max.IsPlaying);
    EXPECT_EQ(max.ChoosedTimeline.get(), escape);
    EXPECT_TRUE(escape->isPlaying());
    // At 1.2 s the first timeline has ended and the second is 0.2 s in. Another 1.2 s makes 2.4 s,
    // past the end of both, so the next pass starts from a finished escape.
    t.stepSeconds(1.2f);
    EXPECT_EQ(max.ChoosedTimeline.get(), c.next);
    EXPECT_TRUE(c.next->isPlaying());
    EXPECT_TRUE(max.IsPlaying);
    t.stepSeconds(1.2f);
    EXPECT_FALSE(max.IsPlaying);
  }
}

TEST_F(MaxLogicTest, KillingMaxStopsHisEscape) {
  max.StartEscape();
  t.stepSeconds(0.5f);
  max.KillMax();
  EXPECT_FALSE(max.IsPlaying);
  EXPECT_FALSE(escape->isPlaying());
  // Long enough for the first timeline to have run out, so a follow-up that was still pending
  // would show.
  t.stepSeconds(2);
  EXPECT_FALSE(openDoor->isPlaying());
  EXPECT_FALSE(goOn->isPlaying());
  max.KillMax();  // twice, or before any escape: nothing more
}

// Covers three breaks in the chain: no second timeline, the first one destroyed while it plays,
// and no first one. In the last case the flag must be clear as soon as the call returns, without a
// frame in between.
TEST_F(MaxLogicTest, AMissingOrDestroyedTimelineEndsTheEscapeInsteadOfWaitingOnNothing) {
  max.TimelineContinueEscape = nullptr;
  max.StartEscape();
  t.stepSeconds(1.2f);
  EXPECT_FALSE(max.IsPlaying);
  max.StartEscape();
  t->scene().destroy(escape->object());
  t.step(2);
  EXPECT_FALSE(max.IsPlaying);
  max.TimelineEscape = nullptr;
  max.StartEscape();
  EXPECT_FALSE(max.IsPlaying);
}

TEST_F(MaxLogicTest, HisLinesAreSpokenInTheChosenLanguageWithASubtitle) {
  auto& subtitles = object("Subtitles").addComponent<Subtitles>();
  subtitles.SubtitlesText = &subtitles.object().addComponent<RichTextLabel>();
  t.step();
  // "LanguageNum" 1 is English; every other value is Russian.
  for (auto [language, folder] : {std::pair{1, "Eng"}, std::pair{0, "Rus"}, std::pair{2, "Rus"}, std::pair{-1, "Rus"}}) {
    // Changed between lines with no restart, so the language has to be read each time he speaks.
    // The clip passed in serves by its name, and the one played comes from that language's folder.
    t->preferences().setInt("LanguageNum", language);
    max.Say(clip("Max_B_Open", 1));
    ASSERT_NE(max.Mouth->clip, nullptr);
    EXPECT_EQ(max.Mouth->clip->assetPath(), std::string("Voice acting/Max/") + folder + "/Max_B_Open") << language;
    EXPECT_TRUE(max.Mouth->isPlaying());
    EXPECT_EQ(subtitles.SubtitlesText->text, "#Max_B_Open");
  }
  // Stopped first, so that a clip without a recording and a null clip can be seen to leave him
  // silent.
  max.Mouth->stop();
  max.Say(clip("Max_Never_Recorded", 1));
  max.Say(nullptr);
  EXPECT_FALSE(max.Mouth->isPlaying());
}

TEST_F(MaxLogicTest, ATimelineCallsHisLinesByNumberAndANumberOutsideTheListSaysNothing) {
  max.Lines = {clip("Max_B_Dlg1", 1), clip("Max_B_Open", 1)};
  // Numbers count from zero, so 1 is the second of the two lines, and 2 is already outside the
  // list.
  max.SayLine(1);
  ASSERT_NE(max.Mouth->clip, nullptr);
  EXPECT_EQ(max.Mouth->clip->name(), "Max_B_Open");
  max.Mouth->stop();
  for (int bad : {2, -1}) {
    max.SayLine(bad);
    EXPECT_FALSE(max.Mouth->isPlaying()) << bad;
    EXPECT_TRUE(t->log().contains("[MaxLogic:SayLine] Max has no line " + std::to_string(bad) + " (it has 2)")) << bad;
  }
}

TEST_F(MaxLogicTest, StepSoundsFollowTheSurfaceAndNeverRepeatTheSameClipTwiceInARow) {
  surface("Wood", {20, 0.3f, 0});
  surface("Gravel", {30, 0.3f, 0});
  max.footsteps = {{"Wood", {clip("w1", 0.1f), clip("w2", 0.1f), clip("w3", 0.1f)}},
                   {"Gravel", {clip("g1", 0.1f), clip("g2", 0.1f)}}};
  t.step();
  for (auto [x, prefix] : {std::pair{20.0f, 'w'}, std::pair{30.0f, 'g'}}) {
    max.transform().setPosition({x, 0.4f, 0});
    // Shared by both feet, so a left step may not repeat the sound of the right step before it. On
    // gravel, with two sounds, this means strict alternation.
    std::string last;
    std::map<std::string, int> heard;
    for (int i = 0; i < 60; ++i) {
      AudioSource& foot = i % 2 ? *max.RightStepSrc : *max.LeftStepSrc;
      i % 2 ? max.RightStep() : max.LeftStep();
      ASSERT_NE(foot.clip, nullptr);
      const std::string now = foot.clip->name();
      EXPECT_EQ(now[0], prefix);
      EXPECT_NE(now, last) << "step " << i;
      last = now;
      ++heard[now];
    }
    // Sixty steps are plenty for all three wood sounds to turn up, which also catches a choice
    // that swings between two of them.
    EXPECT_EQ(heard.size(), prefix == 'w' ? 3u : 2u) << "every sound of the surface is heard";
  }
}

// With a single sound the rule against repeats has to give way, or the surface would fall silent.
TEST_F(MaxLogicTest, ASurfaceOfOneSoundRepeatsItAndNoFloorOrNoMatchIsSilent) {
  surface("Tile", {20, 0.3f, 0});
  max.footsteps = {{"Tile", {clip("only", 0.1f)}}, {"Wood", {}}};
  t.step();
  max.LeftStep();
  ASSERT_NE(max.LeftStepSrc->clip, nullptr);
  EXPECT_EQ(max.LeftStepSrc->clip->name(), "only");
  max.LeftStepSrc->stop();
  max.footsteps[0].SurfaceTag = "Carpet";  // no record for the floor under him
  max.LeftStep();
  EXPECT_FALSE(max.LeftStepSrc->isPlaying());
  max.transform().setPosition({20, 5, 0});  // more than a ray's length above any floor
  // The matching tag is put back, so the silence that follows comes from the height and not from a
  // missing record.
  max.footsteps[0].SurfaceTag = "Tile";
  max.RightStep();
  EXPECT_FALSE(max.RightStepSrc->isPlaying());
  max.transform().setPosition({0, 0, 0});  // on the fixture's wood floor, whose record has no sound
  max.LeftStep();
  EXPECT_FALSE(max.LeftStepSrc->isPlaying());
  // Without an audio source the step has nothing to play through; the call only has to return.
  max.RightStepSrc = nullptr;
  max.RightStep();
}

// The first Max stays the shared instance, and the second is reported in the log without replacing
// him.
TEST_F(MaxLogicTest, ASecondMaxIsReported) {
  object("Max2").addComponent<MaxLogic>();
  t.step();
  EXPECT_EQ(MaxLogic::instance, &max);
  EXPECT_TRUE(t->log().contains("More than one MaxLogic"));
}

}  // namespace
