/*
 * Moves an audio source's volume towards one of two bounds, a step each frame. The operations only
 * switch VolumeState; tick does the fading, at the rate onLevelStart works out once, so a later
 * change to the volumes or the time leaves that rate as it was.
 */
#include "shell/ChangeVolume.h"

#include <algorithm>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::EnumRegistration<ChangeVolume::State> changeVolumeState(
    "ChangeVolume.State", {{"Min", ChangeVolume::State::Min}, {"Max", ChangeVolume::State::Max}});

static const platform::Registration<ChangeVolume> changeVolumeType("ChangeVolume", [](auto& t) {
  t.field("Audio", &ChangeVolume::Audio);
  t.field("MinVolume", &ChangeVolume::MinVolume);
  t.field("MaxVolume", &ChangeVolume::MaxVolume);
  t.field("TimeToChange", &ChangeVolume::TimeToChange);
  t.field("VolumeState", &ChangeVolume::VolumeState);
  t.operation("SetMax", &ChangeVolume::SetMax);
  t.operation("SetMin", &ChangeVolume::SetMin);
  t.operation("Change", &ChangeVolume::Change);
});

void ChangeVolume::onLevelStart() {
  // Any volume other than MinVolume counts as Max, so a source placed at 0.5 between 0 and 1
  // starts by rising to 1.
  if (Audio) VolumeState = Audio->volume != MinVolume ? State::Max : State::Min;
  // No fade time means a jump: an infinite step reaches the target in any frame longer than 0.
  Step = TimeToChange > 0 ? (MaxVolume - MinVolume) / TimeToChange : std::numeric_limits<float>::infinity();
}

// With the default fields Step is 1 / 0.2 = 5, so a frame of 0.02 s moves the volume by 0.1. The
// clamp lands exactly on the bound, which lets the inequality tests end the fade. Frames of zero
// length must be skipped: an infinite Step times 0 is NaN.
void ChangeVolume::tick(float dt) {
  if (!Audio || dt <= 0) return;
  float& volume = Audio->volume;
  if (VolumeState == State::Max && volume != MaxVolume) volume = std::min(volume + Step * dt, MaxVolume);
  else if (VolumeState == State::Min && volume != MinVolume) volume = std::max(volume - Step * dt, MinVolume);
}
