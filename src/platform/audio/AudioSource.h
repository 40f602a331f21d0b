// Audio source component: plays clips from its object (a character's mouth, a door's
// creak, the music), with one-shots that overlap the main clip. Game code reads whether it
// plays and where it stands, so a line that ends can be waited for.
//
// Sources run on the engine's frame clock in real time (the time scale does not slow them;
// the listener's global pause and a source's own pause stop them), so headless runs and
// tests behave as with a sound device: a clip that is not looping stops once it has played
// for its length divided by the pitch. A source started during a frame counts that frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class AudioSource : public Component {
 public:
  static constexpr float kHighestPitch = 3.0f;

  std::shared_ptr<AudioClip> clip;  // giving the source another clip stops what it plays
  float volume = 1;                 // 0 to 1
  float pitch = 1;                  // playing rate, 0 to kHighestPitch
  bool loop = false;
  bool mute = false;                // silent, but the clip goes on
  bool playOnEnable = false;        // plays its clip whenever it is enabled (the level start included)
  float spatialBlend = 0;           // 0 sounds everywhere alike, 1 from the object's position (0.5 and up counts as 1)
  float minDistance = 1;            // spatial sound is at full volume within this distance
  float maxDistance = 500;          // and fades no further beyond this one
  bool ignoreListenerPause = false; // keeps playing through the global pause (menu music)
  AudioGroup output = AudioGroup::None;

  // Stopped: plays the clip from time(). Paused: resumes. Playing: starts over from 0.
  // Without a clip nothing happens.
  void play();
  // Plays a clip once over whatever the source plays; several may overlap. Stopped by stop().
  void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // A paused source is not playing and not stopped: it keeps its time and resumes from it.
  void pause();
  void unpause();
  void stop();

  // The main clip or a one-shot sounds (also through the global pause, which only holds the time).
  bool isPlaying() const;
  bool isPaused() const { return m_paused; }
  // Seconds into the main clip; 0 once stopped.
  float time() const;
  void setTime(float seconds);

  Vec3 position() const;
  // The volume that reaches the output: volume x the mixer group's gain, 0 when muted.
  float effectiveGain() const;
  float effectivePitch() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;

  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double time = 0;
    double startTime = 0;  // where the output starts it
    float volumeScale = 1;
    std::uint64_t id = 0;  // a new id makes the output start the voice afresh
  };

  Voice makeVoice(std::shared_ptr<AudioClip> voiceClip, double startTime, float volumeScale) const;
  // Advances the clock of every voice by `seconds`; finished voices end.
  void advance(double seconds, bool listenerPaused);
  bool holdsTime(bool listenerPaused) const;
  // false when the voice has played to its end
  bool advanceVoice(Voice& voice, double seconds, bool looping) const;

  std::optional<Voice> m_main;
  std::vector<Voice> m_oneShots;
  double m_stoppedTime = 0;  // where play() starts the main clip
  bool m_paused = false;
};

}  // namespace platform
