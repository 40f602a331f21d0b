// Plays the body's step sounds by the surface it walks on, never the same one twice in a
// row, and holds the jump and landing clips; the camera look's head bob calls it each step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/kit/Footsteps.h"

namespace platform {

class FootstepPlayer : public Component {
 public:
  std::vector<Footsteps> footsteps;
  std::shared_ptr<AudioClip> jumpSound;  // either may be missing: that sound is silent
  std::shared_ptr<AudioClip> landSound;
  Ref<AudioSource> audioSource;           // found or added when created
  float volume = 1;

  Event<> onFootStep;

  std::shared_ptr<AudioClip> jumpClip() const { return jumpSound; }
  std::shared_ptr<AudioClip> landClip() const { return landSound; }
  // The tag of the collider the body last touched.
  const std::string& surfaceTag() const { return m_surfaceTag; }

  // A random step of the surface other than the last one.
  void playStepSound();
  // The first step after landing: the surface's first sound.
  void playFirstStepSound();

  void onCreate() override;
  void onCapsuleHit(const CapsuleHit& hit) override;

 private:
  Footsteps* surface();
  void playStep(const std::shared_ptr<AudioClip>& clip);

  std::string m_surfaceTag = "Untagged";
};

}  // namespace platform
