// Clip player component: plays single AnimationClip assets on its object and children, so
// doors swing, drawers slide and traps snap shut; the game reads whether a clip plays and
// where it stands, and samples clips itself to pose a door after loading.
//
// Each clip keeps its own time and speed. play() goes on from the clip's time, except that a
// clip standing at the far end for its direction starts over: at 0 going forwards, at its
// length going backwards (a negative speed). A clip that reaches its end (or, backwards, its
// start) holds that pose and stops; a looping clip wraps round. One clip plays at a time.
// stop() keeps the time and the pose. Time runs on the game clock in the animation stage.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace platform {

struct ClipState {
  std::shared_ptr<AnimationClip> clip;
  float time = 0;   // seconds, 0 to the clip's length
  float speed = 1;  // negative plays backwards
  bool playing = false;

  float length() const { return clip ? clip->length() : 0.0f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
};

class ClipPlayer : public Component {
 public:
  // Level data: resource paths of the clips; the default clip is added to them if missing,
  // and without one the first clip is the default. Read on first use; later use setClip.
  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::shared_ptr<AnimationClip> defaultClip;
  bool playOnStart = false;  // plays the default clip when the level starts

  // The current clip: the last one played or set, at first the default one.
  std::shared_ptr<AnimationClip> clip() const;
  // Makes a clip current (added to the player if it is new) without playing it.
  void setClip(std::shared_ptr<AnimationClip> newClip);

  void play();  // the current clip
  // A clip of this player by name; an unknown name is logged and nothing changes.
  void play(std::string_view clipName);
  void stop();
  bool isPlaying() const;
  bool isPlaying(std::string_view clipName) const;

  // Of the current clip.
  float speed() const;
  void setSpeed(float speed);
  float time() const;
  void setTime(float seconds);  // clamped to the clip
  float length() const;
  float normalizedTime() const;
  void setNormalizedTime(float normalizedTime);

  // A clip's own state by name; null when the player has no such clip.
  ClipState* state(std::string_view clipName);

  // Poses the objects as the clip stands at `time`, without playing it.
  void sample(std::string_view clipName, float time);
  void sample(float time);  // the current clip

  void onEnable() override;
  void onLevelStart() override;
  void onDisable() override;

  // Called by the animation system once a frame.
  void advance(float dt);

 private:
  // The clip states are made from the fields on first use, so code may fill them after adding the player.
  void gatherClips() const;
  int addState(std::shared_ptr<AnimationClip> clip) const;
  const ClipState* current() const;
  ClipState* current();
  int indexOf(std::string_view clipName) const;
  void pose(std::size_t index, float time);
  void startPlaying(std::size_t index);
  std::string caller() const;

  mutable std::vector<ClipState> m_states;
  mutable std::vector<std::vector<Ref<SceneObject>>> m_targets;  // by state, found on first use
  mutable std::vector<bool> m_targetsFound;
  mutable int m_current = -1;
  mutable bool m_gathered = false;
};

}  // namespace platform
