/*
 * Checks the alarm raised by a noise, from the maniac's reaction to the outcome when the countdown
 * ends, with the hints, heartbeat and rage along the way. AlarmRig builds the level around one
 * noise component; tests call loud() and step the clock to moments counted from that noise. The
 * reaction comes at 1 second, a countdown of 25 starts at 2, and the alert ends at 27. The end
 * clears CanNoise, and a test must set it again before another noise is heard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classic/interactions/Interactive.h"
#include "classic/maniac/AlertTimer.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/MusicManager.h"
#include "classic/maniac/Noise.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/data/Resources.h"
#include "platform/ui/TextLabel.h"
#include "player/FP_Controller.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

constexpr float kTolerance = 0.05f;  // a few frames

// The alarm of a classic level: the noise component, its countdown, the maniac (as far as the
// alarm reaches him), his approach timeline, the music, and the player's mouth and heart.
struct AlarmRig {
  // The files are written before anything loads them. The objects and components used here already
  // exist, since members are built before this body runs.
  AlarmRig() {
    // An empty timeline is enough to see whether and how fast it plays; its 60 seconds outlast the
    // 27 of an alert.
    t.writeData("resources/Timelines/Approach.json", R"({"kind": "Timeline", "duration": 60, "tracks": []})");
    for (const char* line : {"Rus/Advice", "Eng/Advice", "Rus/Cage", "Eng/Cage"}) {
      fs::path file = t.dataRoot() / "resources/Voice acting/Alan" / (std::string(line) + ".wav");
      fs::create_directories(file.parent_path());
      fs::copy_file(fs::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_mono.wav", file);
    }
    approach.timeline = engine().resources().load<TimelineAsset>("Timelines/Approach");
    noiseObject.setActive(false);  // its fields are set before it is created
    noise = &noiseObject.addComponent<Noise>();
    noise->AlertTimer = &timer;
    noise->TimelineNoised = &approach;
    noise->Mouth = &mouth;
    noise->Heartbeat = &heartbeat;
    // The heartbeat reaches full volume 1 second after the noise and is gone at 4.
    noise->PickOfHeartbeat = 1;
    noise->DurationOfHeartbeat = 4;
    noise->MuteAudioIfRaged = {&radio};
    noise->SwitchOffAfterNoise = {&lamp};
    noise->TimerMusic = timerMusic;
    noise->FirstNoiseForAdviceClip = voiceLine("Advice");
    // Only now is the component created, with every field in place; the step after it runs its
    // first frame.
    noiseObject.setActive(true);
    t.step();
  }

  SceneObject& object(const std::string& name) { return t->scene().createObject(name); }
  std::shared_ptr<AudioClip> voiceLine(const std::string& name) {
    return engine().resources().load<AudioClip>("Voice acting/Alan/Rus/" + name);
  }
  float now() { return static_cast<float>(t->clock().time()); }
  void loud() { noise->MakeNoise(false, true, true); }
  // Stops at the first frame that reaches the time. The small margin keeps a clock that reads a
  // hair less, through rounding, from costing one more frame.
  void stepUntil(float time) {
    while (now() < time - 1e-4f) t.step();
  }

  // Declared first because the members below create their objects in it; for the same reason it is
  // the last to be destroyed.
  TestEngine t;
  ManiacLogic& maniac = object("Maniac").addComponent<ManiacLogic>();
  AlertTimer& timer = [&]() -> AlertTimer& {
    SceneObject& o = object("Timer");
    o.addComponent<TextLabel>();
    return o.addComponent<AlertTimer>();
  }();
  TimelinePlayer& approach = object("Approach").addComponent<TimelinePlayer>();
  MusicManager& music = [&]() -> MusicManager& {
    SceneObject& o = object("Music");
    o.addComponent<AudioSource>();
    return o.addComponent<MusicManager>();
  }();
  AudioSource& mouth = object("Mouth").addComponent<AudioSource>();
  AudioSource& heartbeat = object("Heartbeat").addComponent<AudioSource>();
  AudioSource& radio = object("Radio").addComponent<AudioSource>();
  SceneObject& lamp = object("Lamp");
  SceneObject& noiseObject = object("Noise");
  // Null until the constructor adds the component.
  Noise* noise = nullptr;
  // 48000 * 60 samples at 48000 a second make 60 seconds, so the track can't run out during a
  // countdown.
  std::shared_ptr<AudioClip> timerMusic = std::make_shared<AudioClip>("Timer music", 48000 * 60, 1, 48000);
};

class NoiseTest : public ::testing::Test {
 protected:
  AlarmRig rig;
  Noise& noise = *rig.noise;
};

TEST_F(NoiseTest, ASingleNoiseReactsAfterOneSecondCountsDownFromTwoAndEndsAtTwentySeven) {
  const float start = rig.now();
  // The rig's music manager has no default clip, so a track is put in by hand to show that the
  // noise stops it.
  rig.music.AudioSrc->clip = std::make_shared<AudioClip>("Calm", 48000 * 60, 1, 48000);
  rig.music.AudioSrc->play();
  rig.loud();  // the fixture's clip lists are empty: nothing to pick, nothing breaks
  EXPECT_TRUE(noise.alertRunning());
  EXPECT_FALSE(rig.lamp.activeSelf());  // switched off at once
  EXPECT_FALSE(rig.music.AudioSrc->isPlaying());
  // Each moment is checked from both sides, 0.05 before and 0.05 after, so an early change fails
  // as well as a late one.
  rig.stepUntil(start + 0.95f);
  EXPECT_FALSE(rig.approach.isPlaying());
  rig.stepUntil(start + 1.05f);
  EXPECT_TRUE(rig.approach.isPlaying());  // the maniac reacted and sets out
  EXPECT_EQ(rig.approach.speed(), 1.0f);
  rig.stepUntil(start + 1.95f);
  EXPECT_FALSE(rig.timer.running());
  rig.stepUntil(start + 2.05f);
  ASSERT_TRUE(rig.timer.running());
  EXPECT_NEAR(rig.timer.timeLeft(), 25, kTolerance);
  // The old music stops with the noise itself, but the countdown's track begins only with the
  // countdown, after two seconds of silence.
  EXPECT_EQ(rig.music.AudioSrc->clip, rig.timerMusic);
  EXPECT_TRUE(rig.music.AudioSrc->isPlaying());
  rig.stepUntil(start + 26.95f);
  EXPECT_TRUE(noise.alertRunning());
  rig.stepUntil(start + 27.05f);
  EXPECT_FALSE(noise.alertRunning());
  EXPECT_FALSE(noise.CanNoise);
  EXPECT_EQ(noise.lastOutcome(), AlertOutcome::Chase);  // nowhere safe
}

TEST_F(NoiseTest, ASecondNoiseEnragesTheManiacHalvesTheTimeAndHidesTheDigits) {
  const float start = rig.now();
  rig.loud();
  // The countdown began at 2 with 25 seconds, so at 12 there are 15 left, and the second noise
  // leaves 7.5.
  rig.stepUntil(start + 12);  // 10 seconds into the countdown, 15 left
  rig.loud();
  EXPECT_TRUE(rig.maniac.Rage);
  EXPECT_NEAR(rig.timer.timeLeft(), 7.5f, kTolerance);
  EXPECT_TRUE(rig.timer.HideTimer);
  EXPECT_EQ(rig.approach.speed(), Noise::kRagedTimelineSpeed);
  EXPECT_TRUE(rig.radio.mute);
  // The hide flag is set at once, but the digits are checked only after a frame has passed.
  rig.t.step();
  EXPECT_EQ(rig.timer.Target->alpha(), 0.0f);
}

// Noises, and the maniac letting the house hear again, at given times; when each alert ends.
TEST(NoiseAlertTest, WhenTheAlertEndsAfterMoreNoises) {
  enum Action { Loud, HearAgain };
  struct Event {
    float time;
    Action action;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<float> ends;
  };
  // The ends follow from 27 seconds per alert. A second noise at 12 halves the remaining 15, so
  // the end is 12 + 7.5 = 19.5. In the later alert the noise at 30 ends at 30 + 27 = 57, and the
  // one at 30.5 falls before the countdown and alters nothing. At 27.5 the house is still deaf, so
  // no new alert starts.
  const Case cases[] = {
      {"one noise", {{0, Loud}}, {27}},
      {"a second noise 10 s into the countdown halves the 15 left", {{0, Loud}, {12, Loud}}, {19.5f}},
      {"a third noise changes nothing", {{0, Loud}, {12, Loud}, {15, Loud}}, {19.5f}},
      {"a second noise while the maniac reacts: the reaction still starts 25", {{0, Loud}, {0.5f, Loud}}, {27}},
      {"the same in a later alert, the first countdown run out: one alert, not two",
       {{0, Loud}, {28, HearAgain}, {30, Loud}, {30.5f, Loud}},
       {27, 57}},
      {"a noise while the maniac visits is not heard", {{0, Loud}, {27.5f, Loud}}, {27}},
  };
  // Runs past the latest expected end, 57, so an extra alert left over from the noise at 30.5
  // would still be seen ending.
  constexpr float kWatched = 65;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a level of its own, so rage, a spent countdown or a cleared CanNoise can't
    // pass from one to the next.
    AlarmRig rig;
    const float start = rig.now();
    std::vector<float> ends;
    std::size_t next = 0;
    bool wasRunning = false;
    while (rig.now() < start + kWatched) {
      // Events that are due act before the frame is stepped, and the inner loop lets several fall
      // in the same frame.
      while (next < c.events.size() && rig.now() >= start + c.events[next].time - 1e-4f) {
        if (c.events[next].action == Loud) rig.loud();
        else rig.noise->CanNoise = true;
        ++next;
      }
      // An end is the change from running to not running between two looks, so an alert is
      // recorded once, however long the quiet after it.
      if (wasRunning && !rig.noise->alertRunning()) ends.push_back(rig.now() - start);
      wasRunning = rig.noise->alertRunning();
      rig.t.step();
    }
    // Must stop the test on a mismatch: the loop below reads both lists by the same index.
    ASSERT_EQ(ends.size(), c.ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], c.ends[i], kTolerance);
  }
}

TEST_F(NoiseTest, TheSafePlaceAdviceIsSaidOnceAndLeavingItGivesThePlayerAway) {
  rig.loud();
  rig.t.stepSeconds(5);
  noise.InSafePlace();
  EXPECT_TRUE(rig.mouth.isPlaying());
  EXPECT_EQ(rig.mouth.clip->name(), "Advice");
  EXPECT_FALSE(noise.firstNoiseToCage);  // no hint to hide once hidden
  // Silences the first advice, so anything heard after the second hiding would be a repeat.
  rig.mouth.stop();
  noise.NotInSafePlace();
  noise.InSafePlace();
  EXPECT_FALSE(rig.mouth.isPlaying());
  EXPECT_TRUE(noise.CheckSafe());
  noise.NotInSafePlace();
  EXPECT_FALSE(noise.CheckSafe());
  // 5 seconds have passed already, so this reaches 28, just beyond the end at 27. The player is
  // out of hiding by then, hence the chase.
  rig.t.stepSeconds(23);
  EXPECT_EQ(noise.lastOutcome(), AlertOutcome::Chase);
}

TEST(NoiseAlertTest, AUsedObjectOfChaseCauseGivesAHiddenPlayerAway) {
  struct Case {
    bool hidden, causeActive, causeUsed;
    AlertOutcome outcome;
  };
  // Being hidden is not enough by itself: an object on the list that is both active and used turns
  // the search into a chase. The last row shows that an unhidden player is chased with no such
  // object used.
  const Case cases[] = {
      {true, true, false, AlertOutcome::Search},
      {true, true, true, AlertOutcome::Chase},
      {true, false, true, AlertOutcome::Search},  // put away: it tells nothing
      {false, true, false, AlertOutcome::Chase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hidden << c.causeActive << c.causeUsed);
    AlarmRig rig;
    SceneObject& wardrobe = rig.object("Wardrobe");
    wardrobe.addComponent<Interactive>().Used = c.causeUsed;
    wardrobe.setActive(c.causeActive);
    rig.noise->ChaseCause = {&wardrobe};
    rig.loud();
    if (c.hidden) rig.noise->InSafePlace();
    // Just past the end at 27, when the outcome has been decided.
    rig.t.stepSeconds(27.1f);
    EXPECT_FALSE(rig.noise->alertRunning());
    EXPECT_EQ(rig.noise->lastOutcome(), c.outcome);
  }
}

TEST_F(NoiseTest, TheHintToHideComesOnceEightSecondsIntoTheFirstAlert) {
  SceneObject& body = rig.object("Player");
  body.addComponent<CharacterCapsule>();
  FP_Controller& controller = body.addComponent<FP_Controller>();
  AudioSource& voice = rig.object("Player mouth").addComponent<AudioSource>();
  // The hint is spoken through the player controller's mouth, not through the noise component's
  // own, which says the advice.
  controller.Mouth = &voice;
  noise.FirstNoiseToCageClip = rig.voiceLine("Cage");
  const float start = rig.now();
  rig.loud();
  rig.stepUntil(start + 9.95f);  // the countdown began at 2
  EXPECT_FALSE(voice.isPlaying());
  rig.stepUntil(start + 10.1f);
  ASSERT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.clip->name(), "Cage");
  voice.stop();
  // The first alert ended at 27 and left the house deaf, so CanNoise is set by hand to let a
  // second one begin.
  rig.stepUntil(start + 28);
  noise.CanNoise = true;
  rig.loud();
  rig.t.stepSeconds(10.1f);  // where a second hint would have begun
  EXPECT_FALSE(voice.isPlaying());  // once per level
}

TEST_F(NoiseTest, TheHeartbeatRisesAndFallsOnItsOwnClockEvenPastTheAlert) {
  noise.PickOfHeartbeat = 1;
  noise.DurationOfHeartbeat = 40;  // longer than the alert
  const float start = rig.now();
  rig.loud();
  rig.stepUntil(start + 0.5f);
  EXPECT_NEAR(rig.heartbeat.volume, 0.5f, kTolerance);
  rig.stepUntil(start + 1);
  EXPECT_NEAR(rig.heartbeat.volume, 1.0f, kTolerance);
  rig.stepUntil(start + 30);  // the alert is over
  EXPECT_FALSE(noise.alertRunning());
  // The volume falls evenly from 1 at second 1 to 0 at second 40. At 30 there are 10 of those 39
  // seconds left, so it is 10/39, about 0.26.
  EXPECT_NEAR(rig.heartbeat.volume, 10.0f / 39.0f, 0.01f);
  rig.stepUntil(start + 40.1f);
  EXPECT_FALSE(noise.IsHeartbeat);
  EXPECT_FALSE(rig.heartbeat.isPlaying());
}

TEST(NoiseAlertTest, AHeartbeatThatPeaksAtOnceStartsAtFullVolume) {
  AlarmRig rig;
  rig.noise->PickOfHeartbeat = 0;
  rig.loud();
  // With a rise of zero length, the share of the rise done would be 0 / 0 in this frame; the
  // volume must be full instead.
  rig.t.step(1, 0.0f);  // a frame of no time: no rise to divide
  EXPECT_EQ(rig.heartbeat.volume, 1.0f);
  rig.t.step();
  // The fall has begun by now, so the volume is only close to 1.
  EXPECT_NEAR(rig.heartbeat.volume, 1.0f, 0.01f);
}

TEST(NoiseAlertTest, WrongHeartbeatDataAndASecondAlarmAreLoggedAndTheFirstStaysInCharge) {
  AlarmRig rig;
  SceneObject& second = rig.object("Second");
  second.setActive(false);
  Noise& other = second.addComponent<Noise>();
  // A peak at 5 seconds lies beyond the whole duration of 2, which is what makes the data wrong.
  other.PickOfHeartbeat = 5;
  other.DurationOfHeartbeat = 2;
  // Clears what the rig logged while it was built, since the whole log is compared below, order
  // included.
  rig.t->log().clear();
  second.setActive(true);
  std::vector<std::string> lines;
  for (const auto& line : rig.t->log().lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"More than one Noise_Controller", "Wrong data of heartbeat"}));
  EXPECT_EQ(Noise::instance, rig.noise);
  // The second alarm still exists but does not take the place over, so the instance becomes null.
  // The rig's pointer to the component must not be used after this.
  rig.t->scene().destroy(rig.noiseObject);
  rig.t.step();
  EXPECT_EQ(Noise::instance, nullptr);  // a reloaded level never reaches the destroyed one
}

}  // namespace
