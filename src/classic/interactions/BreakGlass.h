// A breakable vase or pane: it breaks once, when it lands away from where it stood (knocked
// over or thrown) on anything but a soft surface, or when told to; the fragments fly off with
// its velocity and the noise brings the maniac.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class BreakGlass : public platform::Component {
 public:
  static constexpr float kBreakDistance = 1.0f;  // from where it stood at the level's start
  static constexpr const char* kSoftTag = "Soft";

  // Level data
  platform::Ref<platform::AudioSource> AudioSrc;  // found on the object if not set
  std::shared_ptr<platform::AudioClip> Clip;
  std::vector<platform::Ref<platform::SceneObject>> ForSetRigidbody;  // the fragments
  platform::EventHook breakEvent;

  // Working state
  bool breakvase = false;  // broken
  platform::Vec3 Pos;

  void Break();

  void onLevelStart() override;
  void onContactEnter(const platform::Collision& contact) override;
};
