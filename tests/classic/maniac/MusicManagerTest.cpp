/*
 * Checks which track the level's music plays, whether it loops, what a pause does to it, and how
 * volumes reach the preferences and the mixer. The fixture makes one manager on one audio source,
 * and the step in SetUp starts it with its default clip. The track tests are tables of actions run
 * in turn on that same manager, so a row either resets the music or chooses its own track first.
 * The last tests build further managers, to see stored volumes read at the start and a missing
 * source tolerated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CompanionsFixture.h"
#include "classic/maniac/MusicManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;
using companions_test::clip;

namespace {

class MusicManagerTest : public companions_test::CompanionsFixture {
 protected:
  void SetUp() override { t.step(); }

  // The starting value 1 matches no level expected in these tests, so a group that is never
  // written can't pass by chance.
  float mixer(const char* group) {
    float decibels = 1;
    t->system<AudioSystem>().mixer().getFloat(group, decibels);
    return decibels;
  }

  std::shared_ptr<AudioClip> normal = clip("Normal", 30);
  std::shared_ptr<AudioClip> alert = clip("Alert", 20);
  std::shared_ptr<AudioClip> chase = clip("Chase", 20);
  // Must stay below the clips, since members are made in order of declaration and this one copies
  // the normal clip.
  MusicManager& music = [&]() -> MusicManager& {
    SceneObject& o = object("Music");
    o.addComponent<AudioSource>();
    auto& m = o.addComponent<MusicManager>();
    m.DefaultClip = normal;
    return m;
  }();
  // Bound while the fixture is being built, so the manager must have found its source as soon as
  // it was added, before any frame has run.
  AudioSource& src = *music.AudioSrc;
};

TEST_F(MusicManagerTest, FindsItsSourceAndPlaysTheNormalMusicLoopingAtTheStart) {
  t.step();
  ASSERT_NE(music.AudioSrc.get(), nullptr);
  EXPECT_EQ(src.clip, normal);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_TRUE(src.loop);
  // The clip lasts 30 seconds, so at 31 a track that didn't loop would have ended.
  t.stepSeconds(31);
  EXPECT_TRUE(src.isPlaying()) << "the normal music loops";
}

TEST_F(MusicManagerTest, SwitchingTracks) {
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> act;
    std::shared_ptr<AudioClip> clip;
    bool playing;
    bool loop;
    // Judged by the play position: after a second of playing, a track that goes on stands near 1,
    // one that started over near 0. It is checked only in rows that end with music playing.
    bool fromStart;  // the track started over
  };
  // The alert lasts 20 seconds, so 21 stepped seconds see it end. Asking for it again must then
  // start it anew, while asking during play must not disturb it.
  const std::vector<Case> cases = {
      {"an alert track replaces the normal music and plays once", [] {}, [&] { music.NewMusic(alert); }, alert, true, false,
       true},
      {"the same track while it plays goes on", [&] { music.NewMusic(alert); }, [&] { music.NewMusic(alert); }, alert, true,
       false, false},
      {"the same track once it has ended plays again", [&] { music.NewMusic(alert); t.stepSeconds(21); },
       [&] { music.NewMusic(alert); }, alert, true, false, true},
      {"the chase replaces the alert", [&] { music.NewMusic(alert); }, [&] { music.NewMusic(chase); }, chase, true, false,
       true},
      {"no track leaves the music silent", [&] { music.NewMusic(alert); }, [&] { music.NewMusic(nullptr); }, nullptr, false,
       false, true},
      {"silence stops the track and keeps it", [&] { music.NewMusic(chase); }, [&] { music.Silence(); }, chase, false,
       false, true},
      {"continue plays the silenced track again", [&] { music.NewMusic(chase); music.Silence(); },
       [&] { music.Continue(); }, chase, true, false, true},
      {"the default goes back to the looping normal music", [&] { music.NewMusic(chase); }, [&] { music.PlayDefault(); },
       normal, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row begins from the normal music; otherwise an alert left by the row before could turn
    // a new request into a repeated one.
    music.PlayDefault();
    t.step();
    c.before();
    // Moves the position well past the 0.5 that separates a track going on from one started over.
    t.stepSeconds(1);
    c.act();
    EXPECT_EQ(src.clip, c.clip);
    EXPECT_EQ(src.isPlaying(), c.playing);
    EXPECT_EQ(src.loop, c.loop);
    if (c.playing) {
      EXPECT_EQ(src.time() < 0.5f, c.fromStart) << src.time();
    }
  }
}

TEST_F(MusicManagerTest, ThePauseHoldsEveryTrackButTheNormalMusicAndTellsItsListeners) {
  std::vector<bool> told;
  music.OnAudioPaused.subscribe([&](bool paused) { told.push_back(paused); });
  struct Case {
    const char* what;
    std::function<void()> play;
    // A track that is silent before the pause is not held by it, and so must not be started by the
    // resume.
    bool heldByPause;
    bool playsAfter;
  };
  const std::vector<Case> cases = {
      {"normal music plays on", [&] { music.PlayDefault(); }, false, true},
      {"alert music is held", [&] { music.NewMusic(alert); }, true, true},
      {"chase music is held", [&] { music.NewMusic(chase); }, true, true},
      {"a silenced track stays silent after the pause", [&] { music.NewMusic(chase); music.Silence(); }, false, false},
      {"a track that had ended is not started by the resume", [&] { music.NewMusic(alert); t.stepSeconds(21); }, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.play();
    t.step();
    // Tells a track the pause stopped from one that was silent anyway: both are quiet during the
    // pause, but only the first is paused.
    const bool wasPlaying = src.isPlaying();
    music.GamePaused();
    t.stepSeconds(2);
    EXPECT_EQ(src.isPaused(), c.heldByPause);
    EXPECT_EQ(src.isPlaying(), wasPlaying && !c.heldByPause);
    // Read at the end of the pause and compared right after the resume, so a track that started
    // over would show a position near 0.
    const float heldAt = src.time();
    music.GameUnpaused();
    EXPECT_EQ(src.isPlaying(), c.playsAfter);
    if (c.heldByPause) {
      EXPECT_NEAR(src.time(), heldAt, 1e-4f) << "resumed where it was held";
    }
  }
  // Five rows give five pairs: listeners hear true and then false for every pause, even when no
  // track was held.
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
}

TEST_F(MusicManagerTest, VolumesAreStoredAndSetOnTheMixerInDecibels) {
  struct Case {
    float volume;
    float stored;
    float decibels;
  };
  // Decibels are 20 times the base-10 logarithm of the volume: 0.5 gives -6.0206 and 1 gives 0.
  // Zero has no logarithm, so the mixer's silent level is used. Outside values are held to the
  // range first: -1 is stored as 0, and 2 as 1.
  for (Case c : {Case{1, 1, 0}, Case{0.5f, 0.5f, -6.0206f}, Case{0, 0, AudioMixer::kSilentDecibels},
                 Case{-1, 0, AudioMixer::kSilentDecibels}, Case{2, 1, 0}}) {
    music.ChangeVolume(c.volume);
    music.ChangeEffectsVolume(c.volume);
    // The fallback -9 is no valid volume, so a key that was never stored fails the check.
    EXPECT_FLOAT_EQ(t->preferences().getFloat("Music", -9), c.stored) << c.volume;
    EXPECT_FLOAT_EQ(t->preferences().getFloat("Effects", -9), c.stored) << c.volume;
    EXPECT_NEAR(mixer("Music"), c.decibels, 1e-3f) << c.volume;
    EXPECT_NEAR(mixer("Effects"), c.decibels, 1e-3f) << c.volume;
  }
  music.ChangeVolume(0.5f);
  music.ChangeVolume(std::nanf(""));  // refused: the last volume stays
  EXPECT_TRUE(t->log().contains("a Music volume that is no number is refused"));
  EXPECT_FLOAT_EQ(t->preferences().getFloat("Music", -9), 0.5f);
  EXPECT_NEAR(mixer("Music"), -6.0206f, 1e-3f);
}

TEST_F(MusicManagerTest, TheStoredVolumesReachTheMixerAndTheSlidersWhenTheLevelStarts) {
  t->preferences().setFloat("Music", 0.5f);
  t->preferences().setFloat("Effects", 7);  // outside input: reported and held to full volume
  SceneObject& o = object("Music2");
  o.addComponent<AudioSource>();
  Slider& musicSlider = object("MusicSlider").addComponent<Slider>();
  Slider& effectsSlider = object("EffectsSlider").addComponent<Slider>();
  music.object().setActive(false);  // the first manager leaves; this one starts the level
  t.step();
  auto& second = o.addComponent<MusicManager>();
  // The sliders are set after the manager is added but before the next frame, so they get their
  // values when it starts, not when it is created.
  second.MusicSlider = &musicSlider;
  second.EffectsSlider = &effectsSlider;
  t.step();
  EXPECT_NEAR(mixer("Music"), -6.0206f, 1e-3f);
  EXPECT_FLOAT_EQ(musicSlider.value, 0.5f);
  // The stored 7 is held to 1, which is 0 decibels.
  EXPECT_NEAR(mixer("Effects"), 0, 1e-6f);
  EXPECT_FLOAT_EQ(effectsSlider.value, 1);
  EXPECT_TRUE(t->log().contains("\"Effects\" = 7 is outside 0..1; 1 is used"));
  // The first manager is only inactive, not destroyed, and still counts as a second one.
  EXPECT_TRUE(t->log().contains("More than one MusicManager"));
}

TEST_F(MusicManagerTest, WithoutASourceNothingHappens) {
  SceneObject& o = object("Bare");
  o.setActive(false);
  auto& bare = o.addComponent<MusicManager>();
  o.setActive(true);
  t.step();
  // Each call must pass quietly with no source to act on; the test fails if one of them breaks.
  bare.NewMusic(alert);
  bare.PlayDefault();
  bare.Silence();
  bare.Continue();
  bare.GamePaused();
  bare.GameUnpaused();
  EXPECT_EQ(bare.AudioSrc.get(), nullptr);
}

}  // namespace
