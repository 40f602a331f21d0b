/*
 * Plays sounds through the components that choose, time and fade them: Say, NewSound, RandomSound,
 * AudioList2 and HearbeatController. Nearly all the tests build objects in a TestEngine, set the
 * fields before the first step, then move time forward and look at the AudioSource, the scene or
 * the log. Clips made in memory serve where length or name is enough, while Say gets real files,
 * since it finds its recordings by path. The last test calls the volume formula directly, without
 * an engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ai/sensors/NoiseManager.h"
#include "localization/AudioList2.h"
#include "localization/HearbeatController.h"
#include "localization/NewSound.h"
#include "localization/RandomSound.h"
#include "localization/Say.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/data/PreferenceStore.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Mono at 8000 frames a second, so half a second is 4000 frames.
std::shared_ptr<AudioClip> clip(const std::string& name, float seconds = 1) {
  return std::make_shared<AudioClip>(name, static_cast<std::int64_t>(seconds * 8000), 1, 8000);
}

// Returns the raw bytes of a WAV file, to be written under other names. If the file cannot be
// opened the string is empty, and the failure shows up later in the test that uses it.
std::string toneFile() {
  std::ifstream in(std::string(GRIMHOLD_SOURCE_DIR) + "/tests/data/tone_mono.wav", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(VoicePlayersTest, SayPlaysTheCopyOfTheLanguageAfterItsDelayRussianUnlessEnglish) {
  struct Case {
    std::optional<int> languageNum;
    const char* folder;
  };
  // 1 alone selects English; a missing value, 7 and -1 all give Russian. The empty braces mean the
  // preference is not written.
  for (Case c : {Case{0, "/Rus/"}, Case{1, "/Eng/"}, Case{7, "/Rus/"}, Case{-1, "/Rus/"}, Case{{}, "/Rus/"}}) {
    TestEngine t;
    t.writeData("resources/Voice acting/Max/Rus/Max_Hi.wav", toneFile());
    t.writeData("resources/Voice acting/Max/Eng/Max_Hi.wav", toneFile());
    if (c.languageNum) t->preferences().setInt("LanguageNum", *c.languageNum);
    SceneObject& max = t->scene().createObject("Max");
    auto& source = max.addComponent<AudioSource>();
    // This clip supplies the name: together with CharacterName it leads to Max/Rus/Max_Hi and
    // Max/Eng/Max_Hi.
    source.clip = clip("Max_Hi");
    auto& say = max.addComponent<Say>();
    say.CharacterName = "Max";
    say.Delay = 0.5f;
    t.step();
    // Both copies are found in the first step, well before the 0.5 s delay is over.
    ASSERT_EQ(say.Clips.size(), 2u);
    EXPECT_FALSE(source.isPlaying());
    t.stepSeconds(0.6f);
    ASSERT_TRUE(source.isPlaying()) << c.folder;
    // The two files hold the same bytes, so the path is what tells the copies apart.
    EXPECT_NE(source.clip->assetPath().find(c.folder), std::string::npos) << source.clip->assetPath();
  }
}

TEST(VoicePlayersTest, ALineRecordedInOneLanguageOnlyStaysSilentInTheOther) {
  TestEngine t;
  t.writeData("resources/Voice acting/Max/Rus/Max_Hi.wav", toneFile());
  t->preferences().setInt("LanguageNum", 1);
  SceneObject& max = t->scene().createObject("Max");
  auto& source = max.addComponent<AudioSource>();
  source.clip = clip("Max_Hi");
  max.addComponent<Say>().CharacterName = "Max";
  t.stepSeconds(0.2f);
  EXPECT_FALSE(source.isPlaying());  // not the Russian copy in its place
}

TEST(VoicePlayersTest, AOneShotLivesAsLongAsItsSoundAndThroughAPause) {
  TestEngine t;
  SceneObject& shot = t->scene().createObject("Creak");
  auto& source = shot.addComponent<AudioSource>();
  auto& sound = shot.addComponent<NewSound>();
  // Turns false once the object is destroyed, so it can be tested after the one-shot has removed
  // itself.
  Ref<SceneObject> alive(&shot);
  sound.PlaySound(clip("creak", 0.5f));
  t.stepSeconds(0.2f);
  source.pause();
  // By now 1.2 s have passed for a 0.5 s clip, so a plain timer would already have removed the
  // object. Only 0.2 s were played; the 0.5 s after the pause bring that to 0.7.
  t.stepSeconds(1.0f);
  EXPECT_TRUE(alive);  // paused with the game, not finished
  source.unpause();
  t.stepSeconds(0.5f);
  EXPECT_FALSE(alive);
}

TEST(VoicePlayersTest, RandomSoundSpawnsOneShotsAndNothingWithoutClips) {
  TestEngine t;
  // A one-shot needs both components: the source that plays and the NewSound that removes the
  // object afterwards.
  t.writeData("templates/Sounds/OneShot.json",
              R"({"name": "OneShot", "components": [{"type": "AudioSource"}, {"type": "NewSound"}]})");
  SceneObject& creaks = t->scene().createObject("Creaks");
  auto& random = creaks.addComponent<RandomSound>();
  random.MinDelay = 2;
  random.MaxDelay = 1;  // given the wrong way round: still a range
  random.SoundPrefab = "Sounds/OneShot";
  t.step();
  EXPECT_GE(random.NextPlay, 1.0f);
  EXPECT_LE(random.NextPlay, 2.0f);
  // Longer than the largest delay of 2 s, so at least one turn has come round with the list still
  // empty.
  t.stepSeconds(2.1f);
  EXPECT_EQ(creaks.transform().childCount(), 0u);  // an empty list plays nothing
  EXPECT_TRUE(t->log().lines().empty());

  // Five-second clips outlast the 2.1 s stepped below, so the spawned child is still there to be
  // inspected.
  random.Clips = {clip("creak_1", 5), clip("creak_2", 5)};
  t.stepSeconds(2.1f);
  ASSERT_EQ(creaks.transform().childCount(), 1u);
  auto* played = creaks.transform().children()[0]->object().getComponent<AudioSource>();
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(played->isPlaying());

  random.SoundPrefab = "Sounds/Missing";  // reported once, however often it comes round
  // With delays of at most 2 s, the missing template comes up several times in 10 s, yet one line
  // may be logged.
  t.stepSeconds(10.0f);
  std::size_t reports = 0;
  for (const auto& line : t->log().lines()) reports += line.text.find("carries no NewSound") != std::string::npos;
  EXPECT_EQ(reports, 1u);
}

TEST(VoicePlayersTest, AudioListPlaysOnlyEntriesThatExist) {
  TestEngine t;
  SceneObject& radio = t->scene().createObject("Radio");
  auto& source = radio.addComponent<AudioSource>();
  auto& list = radio.addComponent<AudioList2>();
  list.audioData = {{clip("a"), 0.5f}, {clip("b"), 1}};
  t.step();
  // The two indices just outside a list of two entries.
  for (int index : {-1, 2}) {
    list.PlayAudio(index);
    EXPECT_FALSE(source.isPlaying()) << index;
  }
  list.PlayAudio(1);
  EXPECT_EQ(source.clip->name(), "b");
  EXPECT_FLOAT_EQ(source.volume, 1.0f);
  source.stop();
  int played = 0;
  for (int i = 0; i < 40; ++i) {
    // Stopping first makes isPlaying answer for this draw alone and not for an earlier one.
    source.stop();
    list.PlayAudio2();  // four choices over two entries: some draws play nothing
    played += source.isPlaying();
  }
  // If the draws are even and independent, about half play; all 40 going the same way has a chance
  // of about 2 in 10^12.
  EXPECT_GT(played, 0);
  EXPECT_LT(played, 40);
}

// The least a noise source must provide for NoiseManager: a position, here a default one.
struct Noisy : INoiseObject {
  Vec3 Position() const override { return {}; }
};

TEST(VoicePlayersTest, TheHeartbeatSwellsFadesAndRestartsOnEveryNoise) {
  TestEngine t;
  auto& manager = t->scene().createObject("Noise").addComponent<NoiseManager>();
  SceneObject& player = t->scene().createObject("Player");
  auto& source = player.addComponent<AudioSource>();
  source.clip = clip("heartbeat", 10);
  auto& heart = player.addComponent<HearbeatController>();
  heart._heartbeatAudioSource = &source;
  t.step();
  Noisy noise;
  manager.MakeNoise(&noise);
  // No step lies between the noise and this check, so the controller has to react inside
  // MakeNoise.
  EXPECT_TRUE(heart._isHeartbeat);
  t.stepSeconds(1.5f);
  // Halfway through the 3 s rise. The tolerance of 0.02 equals 0.06 s of that rise, which leaves
  // room for the frame length.
  EXPECT_NEAR(source.volume, 0.5f, 0.02f);
  manager.MakeNoise(&noise);  // again from silence
  t.step();
  EXPECT_LT(source.volume, 0.02f);
  t.stepSeconds(5.5f);        // 3 s up, then 2.5 of the 5 s down
  EXPECT_NEAR(source.volume, 0.5f, 0.02f);
  // That makes 8.5 s since the second noise, past the full 8 s, so the beat is over and the source
  // stopped.
  t.stepSeconds(3.0f);
  EXPECT_FALSE(heart._isHeartbeat);
  EXPECT_FALSE(source.isPlaying());

  player.setActive(false);  // disabled: deaf
  manager.MakeNoise(&noise);
  EXPECT_FALSE(heart._isHeartbeat);
}

TEST(VoicePlayersTest, AHeartbeatWithoutARiseOrAFallDividesByNothing) {
  HearbeatController heart;
  struct Case {
    float peak, duration, t, volume;
  };
  // With no rise the volume starts at 1 and falls: 1 - 4/8 = 0.5. With no fall it climbs to the
  // end: 2/3, then 3/3 = 1. With both zero it is 1, where a plain 0/0 would give NaN. In the last
  // case the rise is longer than the whole beat and is still followed: 1/5 = 0.2.
  for (Case c : {Case{0, 8, 0, 1}, Case{0, 8, 4, 0.5f}, Case{3, 3, 2, 2.0f / 3}, Case{3, 3, 3, 1}, Case{0, 0, 0, 1},
                 Case{5, 2, 1, 0.2f}}) {
    heart._pickOfHeartbeat = c.peak;
    heart._durationOfHeartbeat = c.duration;
    const float v = heart.volumeAt(c.t);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(v, c.volume, 1e-5f) << c.peak << " " << c.duration << " " << c.t;
  }
}

}  // namespace
