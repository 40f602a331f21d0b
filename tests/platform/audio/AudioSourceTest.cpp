/*
 * Steps a headless engine in quarter seconds and checks the playing state, time and gain of audio
 * sources. The fixture gives one source a clip of 1 s, which is four frames, so the frame on which
 * it ends can be counted. Clips are silent and made in memory, since a clip's length is enough to
 * run a source without a device. Pause and mixer tests also go through the audio system that the
 * sources share, and the last test reads a source from level data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so clip ends fall on whole frames
constexpr int kRate = 8000;

// Mono, with the length turned into frames: 0.5 s gives 4000. Lengths that are multiples of 0.25 s
// end exactly on a frame.
std::shared_ptr<AudioClip> silentClip(const char* name, float seconds) {
  return std::make_shared<AudioClip>(name, static_cast<std::int64_t>(seconds * kRate), 1, kRate);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mouth = &t->scene().createObject("Mouth").addComponent<AudioSource>();
    mouth->clip = silentClip("line", 1.0f);
  }
  void frames(int n) { t.step(n, kFrame); }
  AudioSystem& audio() { return t->system<AudioSystem>(); }

  TestEngine t;
  AudioSource* mouth = nullptr;
};

// The time counts seconds of the clip, not of the clock: at pitch 2 one frame moves it by 0.5 s,
// and at pitch 0.5 seven frames bring it to 0.875 s. Reaching the end sets it back to 0, so the
// next case starts from the beginning.
TEST_F(AudioSourceTest, NonLoopingClipStopsOnceItHasPlayedScaledByPitch) {
  struct Case {
    float pitch;
    int framesPlaying;
  };
  const Case cases[] = {{1, 4}, {2, 2}, {0.5f, 8}};
  for (const Case& c : cases) {
    mouth->pitch = c.pitch;
    mouth->play();
    frames(c.framesPlaying - 1);
    EXPECT_TRUE(mouth->isPlaying()) << c.pitch;
    EXPECT_FLOAT_EQ(mouth->time(), (c.framesPlaying - 1) * kFrame * c.pitch) << c.pitch;
    frames(1);
    EXPECT_FALSE(mouth->isPlaying()) << c.pitch;
    EXPECT_FLOAT_EQ(mouth->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, PausedSourceIsNeitherPlayingNorStoppedAndResumesFromItsTime) {
  mouth->play();
  frames(1);
  mouth->pause();
  EXPECT_FALSE(mouth->isPlaying());
  EXPECT_TRUE(mouth->isPaused());
  // Longer than the clip itself, so a pause that let time run on would end it.
  frames(8);
  EXPECT_FLOAT_EQ(mouth->time(), 0.25f);
  mouth->unpause();
  EXPECT_TRUE(mouth->isPlaying());
  frames(1);
  EXPECT_FLOAT_EQ(mouth->time(), 0.5f);
  mouth->pause();
  mouth->play();  // play on a paused source resumes too
  EXPECT_FLOAT_EQ(mouth->time(), 0.5f);
  EXPECT_TRUE(mouth->isPlaying());
  // From 0.5 s two more frames reach the end at 1 s. Had play() started over, the source would
  // still be playing.
  frames(2);
  EXPECT_FALSE(mouth->isPlaying());
}

TEST_F(AudioSourceTest, StopRewindsAndPlayWhilePlayingStartsOver) {
  mouth->play();
  frames(2);
  mouth->play();
  EXPECT_FLOAT_EQ(mouth->time(), 0.0f);
  frames(1);
  mouth->stop();
  EXPECT_FALSE(mouth->isPlaying());
  EXPECT_FALSE(mouth->isPaused());
  EXPECT_FLOAT_EQ(mouth->time(), 0.0f);
  mouth->setTime(0.75f);  // a stopped source starts where it was set
  // From 0.75 s a single frame reaches the end.
  mouth->play();
  frames(1);
  EXPECT_FALSE(mouth->isPlaying());
  // A time past the end is held to the clip's length of 1 s.
  mouth->setTime(5);
  EXPECT_FLOAT_EQ(mouth->time(), 1.0f);
}

// The step ends after frame 2 and the knock after frame 6. The main clip starts after frame 1 and
// so ends after frame 5, which leaves one frame in which the knock alone keeps the source playing.
TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
  mouth->playOneShot(silentClip("step", 0.5f));
  mouth->playOneShot(silentClip("knock", 1.5f), 0.5f);
  EXPECT_TRUE(mouth->isPlaying());
  frames(1);
  mouth->play();
  frames(3);
  EXPECT_FLOAT_EQ(mouth->time(), 0.75f);  // the one-shots leave the main clip's time alone
  frames(1);
  EXPECT_TRUE(mouth->isPlaying());  // the main clip has ended, the knock goes on
  EXPECT_FLOAT_EQ(mouth->time(), 0.0f);
  frames(1);
  EXPECT_FALSE(mouth->isPlaying());
  mouth->playOneShot(silentClip("step", 0.5f));
  // A one-shot without a clip is passed over, and the stop that follows also cuts off the step
  // still sounding.
  mouth->playOneShot(nullptr);
  mouth->stop();
  EXPECT_FALSE(mouth->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndGivingAnotherClipStopsIt) {
  mouth->loop = true;
  mouth->play();
  // 2.5 s into a clip of 1 s: two full rounds, then 0.5 s.
  frames(10);
  EXPECT_TRUE(mouth->isPlaying());
  EXPECT_FLOAT_EQ(mouth->time(), 0.5f);
  // The source notices the new clip on its next frame and stops; it does not carry on with the new
  // one until play() is called.
  mouth->clip = silentClip("other", 1.0f);
  frames(1);
  EXPECT_FALSE(mouth->isPlaying());
  mouth->play();
  EXPECT_TRUE(mouth->isPlaying());
}

// A source held by the global pause still counts as playing, unlike one paused by itself. After
// the pause is lifted its time moves again although the time scale is still 0.
TEST_F(AudioSourceTest, GlobalPauseHoldsTimeExceptForSourcesThatIgnoreIt) {
  AudioSource& music = t->scene().createObject("Music").addComponent<AudioSource>();
  music.clip = silentClip("menu", 10.0f);
  music.ignoreListenerPause = true;
  music.play();
  mouth->play();
  t->clock().setTimeScale(0);  // the pause menu stops game time; sounds run on real time
  audio().setPaused(true);
  frames(3);
  EXPECT_TRUE(mouth->isPlaying());
  EXPECT_FLOAT_EQ(mouth->time(), 0.0f);
  EXPECT_FLOAT_EQ(music.time(), 0.75f);
  audio().setPaused(false);
  frames(1);
  EXPECT_FLOAT_EQ(mouth->time(), 0.25f);
  EXPECT_FLOAT_EQ(music.time(), 1.0f);
}

TEST_F(AudioSourceTest, MixerGroupsScaleTheirSourcesByDecibels) {
  AudioMixer& mixer = audio().mixer();
  AudioSource& music = t->scene().createObject("Music").addComponent<AudioSource>();
  music.output = AudioGroup::Music;
  mouth->output = AudioGroup::Effects;
  mouth->volume = 0.5f;
  struct Case {
    float decibels;
    float gain;
  };
  // The gain is 10 to the power of decibels / 20, so -6.0206 halves and 20 gives 10. Above that it
  // is capped, which is why 40 gives 10 too, and minus infinity is accepted as silence.
  const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {20, 10}, {40, 10}, {-80, 0}, {-INFINITY, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer.setFloat("Music", c.decibels));
    EXPECT_NEAR(music.effectiveGain(), c.gain, 1e-4f) << c.decibels;
  }
  // Starts at a value that cannot be the answer. The last case set minus infinity, and what is
  // read back is the finite lowest level instead.
  float decibels = 1;
  ASSERT_TRUE(mixer.getFloat("Music", decibels));
  EXPECT_FLOAT_EQ(decibels, AudioMixer::kSilentDecibels);
  // The 0.5 is the source's own volume, multiplied by an Effects group still at full level.
  EXPECT_NEAR(mouth->effectiveGain(), 0.5f, 1e-6f);  // Effects untouched
  // An unknown group and a level that is not a number are refused through the return value.
  EXPECT_FALSE(mixer.setFloat("Voices", 0));
  EXPECT_FALSE(mixer.setFloat("Effects", NAN));
  EXPECT_FALSE(mixer.getFloat("Voices", decibels));
  mouth->mute = true;
  EXPECT_FLOAT_EQ(mouth->effectiveGain(), 0.0f);
  mouth->mute = false;
  // A volume that is not a number must end as silence and not reach the output as NaN.
  mouth->volume = NAN;
  EXPECT_FLOAT_EQ(mouth->effectiveGain(), 0.0f);
}

// Both take effect in the call itself, with no frame between them.
TEST_F(AudioSourceTest, DisablingStopsAndPlayOnEnablePlays) {
  mouth->play();
  mouth->setEnabled(false);
  EXPECT_FALSE(mouth->isPlaying());
  mouth->playOnEnable = true;
  mouth->setEnabled(true);
  EXPECT_TRUE(mouth->isPlaying());
}

// The source plays without a call from the test, so playOnEnable must have been read before the
// object was enabled.
TEST(AudioLevelData, SourceFieldsClipAndMixerComeFromLevelData) {
  TestEngine t;
  std::filesystem::create_directories(t.dataRoot() / "resources/Music");
  std::filesystem::copy_file(std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_mono.wav",
                             t.dataRoot() / "resources/Music/Theme.wav");
  t.writeLevelList({"Test"});
  t.writeData("levels/Test.json", R"({"objects": [
    {"name": "Radio", "components": [{"type": "AudioSource", "clip": "Music/Theme", "loop": true, "playOnEnable": true,
                                      "output": "Music", "volume": 0.5, "spatialBlend": 1}]}]})");
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Test"));
  t.step(3, kFrame);
  AudioSource* radio = t->scene().find("Radio")->getComponent<AudioSource>();
  ASSERT_NE(radio, nullptr);
  ASSERT_NE(radio->clip, nullptr);
  EXPECT_EQ(radio->clip->name(), "Theme");
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_FLOAT_EQ(radio->time(), 0.25f);  // 0.75 s into a 0.5 s loop
  EXPECT_EQ(radio->output, AudioGroup::Music);
  // The mixer can be loaded like an asset, but the path leads to the one instance the audio system
  // uses, so a level set through either is the same level. Another path gives null.
  EXPECT_EQ(engine().resources().load<AudioMixer>(AudioMixer::kAssetPath), t->system<AudioSystem>().sharedMixer());
  EXPECT_EQ(engine().resources().load<AudioMixer>("Elsewhere"), nullptr);
}

}  // namespace
