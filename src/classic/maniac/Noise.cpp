#include "classic/maniac/Noise.h"

#include "classic/maniac/AlertTimer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<Noise> noiseType("Noise", [](auto& t) {
  t.field("Mouth", &Noise::Mouth);
  t.field("Heartbeat", &Noise::Heartbeat);
  t.field("PickOfHeartbeat", &Noise::PickOfHeartbeat);
  t.field("DurationOfHeartbeat", &Noise::DurationOfHeartbeat);
  t.field("AlertClip", &Noise::AlertClip);
  t.field("FirstNoiseToCageClip", &Noise::FirstNoiseToCageClip);
  t.field("FirstNoiseForAdviceClip", &Noise::FirstNoiseForAdviceClip);
  t.field("WhatIsDatNoiseClip", &Noise::WhatIsDatNoiseClip);
  t.field("TimerMusic", &Noise::TimerMusic);
  t.field("ChaseCause", &Noise::ChaseCause);
  t.field("AlertTimer", &Noise::AlertTimer);
  t.field("TimelineNoised", &Noise::TimelineNoised);
  t.field("SwitchOffAfterNoise", &Noise::SwitchOffAfterNoise);
  t.field("MuteAudioIfRaged", &Noise::MuteAudioIfRaged);
  t.field("RopeID", &Noise::RopeID);
  t.field("EugeneSayWithRope", &Noise::EugeneSayWithRope);
  t.field("makedNoise", &Noise::makedNoise);
  t.field("CanNoise", &Noise::CanNoise);
  t.operation("InSafePlace", &Noise::InSafePlace);
  t.operation("NotInSafePlace", &Noise::NotInSafePlace);
});

void Noise::MakeNoise(bool, bool, bool) {}
bool Noise::CheckSafe() const { return Safe; }
void Noise::InSafePlace() {}
void Noise::NotInSafePlace() {}
float Noise::alertTimeLeft() const { return 0; }
void Noise::onCreate() { claimInstance(this, "More than one Noise_Controller"); }
void Noise::onLevelStart() {}
void Noise::tick(float) {}
void Noise::raiseAlarmAgain() {}
void Noise::startAlert(bool, bool, bool) {}
Sequence Noise::reaction(bool, bool) { co_return; }
void Noise::sayAlarmLine() {}
void Noise::startHeartbeat() {}
void Noise::updateHeartbeat(float) {}
void Noise::endAlert() {}
void Noise::sayInLanguage(const std::shared_ptr<AudioClip>&) {}
std::shared_ptr<AudioClip> Noise::inLanguage(const std::shared_ptr<AudioClip>&) const { return nullptr; }
