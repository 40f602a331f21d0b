/*
 * Registers the two step clips and their play operations by name, and sends each step as a
 * one-shot to the audio source that onCreate looks up once; without a source or a clip the step is
 * silent.
 */
#include "classic/maniac/FootStepAudio.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<FootStepAudio> footStepAudioType("FootStepAudio", [](auto& t) {
  t.field("leftStep", &FootStepAudio::leftStep);
  t.field("rightStep", &FootStepAudio::rightStep);
  t.operation("PlayLeftStep", &FootStepAudio::PlayLeftStep);
  t.operation("PlayRightStep", &FootStepAudio::PlayRightStep);
});

void FootStepAudio::onCreate() { footSource = object().getComponent<AudioSource>(); }

void FootStepAudio::PlayLeftStep() { play(leftStep); }

void FootStepAudio::PlayRightStep() { play(rightStep); }

void FootStepAudio::play(const std::shared_ptr<AudioClip>& step) {
  if (footSource && step) footSource->playOneShot(step);
}
