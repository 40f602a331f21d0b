/*
 * Runs the audio system with its output switched on, against the sound library's silent driver,
 * and checks when a device is opened, how many voices it holds and what happens without one. A
 * small wrapper builds a full engine in a scratch folder, while a headless test engine serves for
 * the opposite case. The last test follows clips that are decoded ahead, from a level load and a
 * preload to after the engine has gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/ScratchFolder.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::ScratchFolder;
using testing_support::TestEngine;

namespace fs = std::filesystem;

namespace {

// Tests never reach a real sound card: the sound library's silent driver stands in for one.
// It must be chosen before the library starts, hence at start-up of the test program.
const bool silentDriverChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// An engine that is not headless, with its own data and preference files.
class WindowedEngine {
 public:
  // The data folder is made before the engine is created, as the engine is pointed at it from the
  // start. Preferences and persistent data go into the same scratch folder, so runs do not share
  // state.
  WindowedEngine() {
    EngineOptions o;
    o.headless = false;
    o.dataRoot = m_folder / "data";
    o.preferencesFile = m_folder / "prefs.json";
    o.persistentDataPath = m_folder / "persistent";
    fs::create_directories(o.dataRoot);
    m_engine = EngineComposition::create(o);
  }
  Engine* operator->() { return m_engine.get(); }
  // Looks for errors only, because a working device leaves an info line of its own in the log.
  bool loggedError() const {
    for (auto& line : m_engine->log().lines())
      if (line.level == LogLevel::Error) return true;
    return false;
  }

 private:
  ScratchFolder m_folder{"audio"};  // outlives the engine, which writes into it at its end
  std::unique_ptr<Engine> m_engine;
};

// The log must not say that opening failed either, since a headless run does not try.
TEST(AudioOutput, HeadlessRunsNeverOpenADevice) {
  ASSERT_TRUE(silentDriverChosen);
  TestEngine t;
  EXPECT_FALSE(t->system<AudioSystem>().hasOutput());
  EXPECT_FALSE(t->log().contains("Audio: no sound device could be opened; the game runs silently"));
}

TEST(AudioOutput, WithoutADeviceTheGameRunsSilentlyWithOneInfoLine) {
  WindowedEngine e;
  // Takes the place of the engine's own audio system and asks for a device name that does not
  // exist, so opening fails even where a driver is present.
  auto& audio = e->installSystem(std::make_unique<AudioSystem>(true, "No such device"));
  EXPECT_FALSE(audio.hasOutput());
  ASSERT_EQ(e->log().lines().size(), 1u);
  EXPECT_EQ(e->log().lines()[0].level, LogLevel::Info);
  EXPECT_EQ(e->log().lines()[0].text, "Audio: no sound device could be opened; the game runs silently");
  AudioSource& source = e->scene().createObject("Radio").addComponent<AudioSource>();
  // 8000 frames at 8000 Hz, one second long and without samples.
  source.clip = std::make_shared<AudioClip>("hum", 8000, 1, 8000);
  source.play();
  e->step(0.25f);
  // The time moves on with the engine's steps, so game code that waits for a sound works without a
  // device too.
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
}

TEST(AudioOutput, DeviceGetsOneVoicePerSoundingClipAndLetsThemGo) {
  ASSERT_TRUE(silentDriverChosen);
  WindowedEngine e;
  AudioSystem& audio = e->system<AudioSystem>();
  ASSERT_TRUE(audio.hasOutput());
  ASSERT_EQ(e->log().lines().size(), 1u);
  // Just the start is compared, because the rest names the device.
  EXPECT_TRUE(e->log().lines()[0].text.starts_with("Audio: playing through "));

  std::string error;
  auto tone = AudioClip::decodeFile(fs::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_mono.wav", true, error);
  ASSERT_NE(tone, nullptr) << error;
  e->scene().createObject("Camera").addComponent<AudioListener>();
  SceneObject& radio = e->scene().createObject("Radio");
  radio.transform().setPosition({3, 0, 4});
  AudioSource& source = radio.addComponent<AudioSource>();
  source.clip = tone;
  source.spatialBlend = 1;
  source.play();
  // A one-shot gets a voice of its own beside the main clip, hence the two voices below.
  source.playOneShot(tone, 0.5f);
  e->step(0.125f);
  EXPECT_EQ(audio.outputVoiceCount(), 2u);
  source.pause();
  e->step(0.125f);
  // Pausing holds the one-shot's voice along with the main one.
  EXPECT_EQ(audio.outputVoiceCount(), 2u);  // held, not let go
  source.unpause();
  // The tone lasts 0.5 s. Before the pause 0.125 s were played and the paused step adds nothing,
  // so one step of 0.25 s is not enough and the second one passes the end.
  e->step(0.25f);
  e->step(0.25f);  // both clips have ended
  EXPECT_EQ(audio.outputVoiceCount(), 0u);
  EXPECT_FALSE(e.loggedError());
}

TEST(AudioOutput, ClipsOfALevelAreDecodedAheadAndPlayWithEverySample) {
  ASSERT_TRUE(silentDriverChosen);
  const fs::path tone = fs::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_stereo.ogg";
  std::string error;
  // Decoded directly, apart from any engine, as the measure for the clips decoded ahead.
  auto reference = AudioClip::decodeFile(tone, true, error);
  ASSERT_NE(reference, nullptr) << error;
  constexpr int kLines = 12;
  // Declared outside the block so that these clips outlive the engine.
  std::vector<std::shared_ptr<AudioClip>> heard;
  {
    WindowedEngine e;
    ASSERT_TRUE(e->system<AudioSystem>().hasOutput());
    const fs::path data = e->options().dataRoot;
    fs::create_directories(data / "resources/Voice acting/Max/Eng");
    fs::create_directories(data / "levels");
    for (int i = 0; i < kLines; ++i)
      fs::copy_file(tone, data / ("resources/Voice acting/Max/Eng/line_" + std::to_string(i) + ".ogg"));
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // build list is read. The level file below relies on the same.
    std::ofstream(data / "build.json") << R"({"levels": ["Room"]})";
    std::ofstream(data / "levels/Room.json")
        << R"({"objects": [{"name": "Mouth", "components": [{"type": "AudioSource", "clip": "Voice acting/Max/Eng/line_0"}]}]})";
    ASSERT_TRUE(e->levels().readBuildList());
    ASSERT_TRUE(e->levels().load("Room"));
    // The path names a folder and takes in the files of its subfolder Eng. The clip that the level
    // has already loaded is counted as well.
    EXPECT_EQ(e->resources().preload<AudioClip>("Voice acting/Max"), static_cast<std::size_t>(kLines));

    // Played at once: the first play waits for that clip's decoding only.
    AudioSource* mouth = e->scene().find("Mouth")->getComponent<AudioSource>();
    mouth->play();
    e->step(1.0f / 60);
    EXPECT_TRUE(mouth->clip->samplesReady());
    // Equal to the last sample: a clip handed out half decoded would differ here.
    EXPECT_EQ(mouth->clip->samples(), reference->samples());
    // Even lines are compared while the engine runs. Odd ones are only held, untouched, until it
    // has been destroyed.
    for (int i = 0; i < kLines; ++i) {
      auto clip = e->resources().load<AudioClip>("Voice acting/Max/Eng/line_" + std::to_string(i));
      ASSERT_NE(clip, nullptr);
      if (i % 2 == 0) EXPECT_EQ(clip->samples(), reference->samples()) << i;
      else heard.push_back(clip);  // left to finish while the engine goes away
    }
    EXPECT_FALSE(e.loggedError());
  }
  // The end of the engine must neither drop nor cut short decoding that was under way, so these
  // clips have to be as complete as the others.
  for (const auto& clip : heard) EXPECT_EQ(clip->samples(), reference->samples());
}

}  // namespace
