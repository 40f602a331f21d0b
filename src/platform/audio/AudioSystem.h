// The audio server: keeps the clock of every enabled audio source, the listener's global
// pause and the mixer, and feeds a sound device when one is open. In the last stage of the
// frame (endFrame) every source advances by the frame's real time, capped like every frame
// time, then the device is brought up to date. Headless runs never open a device; where none
// opens the game runs silently, with one info line in the log.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"

namespace platform {

class AudioClip;
class AudioListener;
class AudioOutput;
class AudioSource;

class AudioSystem : public Subsystem {
 public:
  // Opens the default sound device unless the engine runs headless.
  AudioSystem();
  // With `openDevice`, the device named (the default one when empty).
  AudioSystem(bool openDevice, const std::string& deviceName);
  ~AudioSystem() override;

  void endFrame(float dt) override;

  AudioMixer& mixer() { return *m_mixer; }
  std::shared_ptr<AudioMixer> sharedMixer() { return m_mixer; }

  // The listener's global pause: every source holds its time, except those that ignore it.
  void setPaused(bool paused) { m_paused = paused; }
  bool paused() const { return m_paused; }

  bool hasOutput() const { return m_output != nullptr; }
  // The enabled listener sounds are heard from (the newest), or null.
  AudioListener* listener() const { return m_listeners.newest(); }
  // Voices the sound device holds; 0 without one.
  std::size_t outputVoiceCount() const;

  // Components join while enabled.
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void add(AudioListener& listener);
  void remove(AudioListener& listener);

 private:
  void feedOutput();

  std::shared_ptr<AudioMixer> m_mixer = std::make_shared<AudioMixer>();
  std::unique_ptr<AudioOutput> m_output;
  bool m_paused = false;
  RefList<AudioSource> m_sources;
  RefList<AudioListener> m_listeners;
};

}  // namespace platform
