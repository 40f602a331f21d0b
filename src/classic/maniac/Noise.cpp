/*
 * Runs one alert at a time: the reaction sequence plays the scripted steps of the first two
 * seconds and then sets WaitingNoise to zero, and tick advances it towards kAlertLength. MakeNoise
 * either starts an alert or, while makedNoise is set, shortens the running one. AlertTimer carries
 * a countdown beside WaitingNoise, so code that changes the time left must set both. The end of
 * the alert reads the hiding state that InSafePlace and NotInSafePlace keep.
 */
#include "classic/maniac/Noise.h"

#include <algorithm>

#include "classic/interactions/Interactive.h"
#include "classic/inventory/Inventory.h"
#include "classic/maniac/AlertTimer.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/MusicManager.h"
#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "player/FP_Controller.h"
#include "player/PlayerManager.h"
#include "shell/Settings.h"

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

namespace {

constexpr const char* kRopeLevel = "Level_C";
// The values index the pairs in Clips, so they must match the order in which onLevelStart loads
// Rus and Eng.
constexpr int kRussian = 0;
constexpr int kEnglish = 1;

bool maniacEnraged() { return ManiacLogic::instance && ManiacLogic::instance->Rage; }

// Any folder but Eng counts as Russian here, since Clips holds just these two.
int languageIndex() { return Settings::GetFolderLocalization() == "Eng" ? kEnglish : kRussian; }

void showSubtitle(const std::shared_ptr<AudioClip>& clip) {
  if (Subtitles::instance) Subtitles::instance->NewSubtitle(clip);
}

// A uniform pick; an empty value (no clip) from an empty list.
template <class T>
T pickAtRandom(const std::vector<T>& list) {
  if (list.empty()) return T{};
  return list[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(list.size())))];
}

}  // namespace

void Noise::onCreate() {
  claimInstance(this, "More than one Noise_Controller");
  if (PickOfHeartbeat > DurationOfHeartbeat) engine().log().error("Wrong data of heartbeat");
  // Kept because a reaction may put the maniac's own timeline in TimelineNoised; the next one
  // without a substitute falls back to this.
  DefaultTimeline = TimelineNoised;
}

void Noise::onLevelStart() {
  const std::string voices = "Voice acting/" + PlayerManager::playerName() + "/";
  for (const auto& clip : AlertClip) {
    if (!clip) continue;
    // Both languages are loaded ahead and the choice is made when the line is spoken, so a
    // language changed in mid-level is followed; a recording that is absent leaves its half empty.
    Clips.push_back({engine().resources().loadIfPresent<AudioClip>(voices + "Rus/" + clip->name()),
                     engine().resources().loadIfPresent<AudioClip>(voices + "Eng/" + clip->name())});
  }
  LevelName = engine().levels().activeLevel();
}

void Noise::MakeNoise(bool NeedPlayerTalkAfter, bool PlayerTalk, bool NeedManiacTalk) {
  if (!CanNoise) return;
  if (makedNoise) raiseAlarmAgain();
  else startAlert(NeedPlayerTalkAfter, PlayerTalk, NeedManiacTalk);
}

void Noise::raiseAlarmAgain() {
  // Once he is enraged further noise changes nothing, so repeated noises cannot halve the time
  // again and again.
  if (maniacEnraged()) return;
  if (ManiacLogic::instance) ManiacLogic::instance->AgainMakedNoise();
  if (TimelineNoised) TimelineNoised->setSpeed(kRagedTimelineSpeed);
  for (auto& source : MuteAudioIfRaged)
    if (source) source->mute = true;
  if (AlertTimer) AlertTimer->HideTimer = true;
  // While the maniac still reacts the countdown has not begun: halving the timer then would
  // halve what an earlier alert left (nothing), end this alert at once and let the reaction
  // start a second one. The reaction arms the countdown itself.
  if (m_reactionPending) return;
  // With 20 seconds left, halved is 10 and WaitingNoise becomes 15, so tick reaches 25 ten seconds
  // later; the timer is started with the same 10.
  const float halved = std::max(0.0f, alertTimeLeft() * 0.5f);
  WaitingNoise = kAlertLength - halved;
  if (AlertTimer) AlertTimer->StartTimer(halved);
}

float Noise::alertTimeLeft() const {
  if (AlertTimer) return AlertTimer->Waiting;
  return std::max(0.0f, kAlertLength - WaitingNoise);
}

void Noise::startAlert(bool NeedPlayerTalkAfter, bool PlayerTalk, bool NeedManiacTalk) {
  for (auto& object : SwitchOffAfterNoise)
    if (object) object->setActive(false);
  bool talkLater = false;
  if (PlayerTalk && !NeedPlayerTalkAfter) {
    // With the rope in level C the player answers after the maniac instead.
    talkLater = LevelName == kRopeLevel && Inventory::instance && Inventory::instance->HaveItem(RopeID);
    if (!talkLater) sayAlarmLine();
    startHeartbeat();
  }
  if (MusicManager::instance && MusicManager::instance->AudioSrc) MusicManager::instance->AudioSrc->stop();
  makedNoise = true;
  // Negative, so that tick brings it to about zero by the time the reaction arms the countdown.
  WaitingNoise = -kCountdownDelay;
  startSequence(reaction(PlayerTalk && (NeedPlayerTalkAfter || talkLater), NeedManiacTalk));
}

Sequence Noise::reaction(bool playerTalksAfter, bool maniacTalks) {
  m_reactionPending = true;
  co_await wait(kReactionDelay);
  if (maniacTalks && ManiacLogic::instance) ManiacLogic::instance->Say(pickAtRandom(WhatIsDatNoiseClip));
  TimelinePlayer* changed = ManiacLogic::instance ? ManiacLogic::instance->NeedChangeNoise() : nullptr;
  TimelineNoised = changed ? Ref<TimelinePlayer>(changed) : DefaultTimeline;
  if (TimelineNoised) {
    TimelineNoised->play();
    // A further noise during the first second could only speed up the timeline set before this
    // choice, so rage is applied again to the one now playing.
    if (maniacEnraged()) TimelineNoised->setSpeed(kRagedTimelineSpeed);
  }
  // The first wait is taken off, so the countdown starts two seconds after the noise and not
  // three.
  co_await wait(kCountdownDelay - kReactionDelay);
  if (playerTalksAfter) {
    sayAlarmLine();
    if (FP_Controller::instance) FP_Controller::instance->Say(EugeneSayWithRope);
    startHeartbeat();
  }
  m_reactionPending = false;
  WaitingNoise = 0;
  makedNoise = true;
  if (MusicManager::instance) MusicManager::instance->NewMusic(TimerMusic);
  if (AlertTimer) AlertTimer->StartTimer(kAlertLength);
}

void Noise::sayAlarmLine() {
  if (Clips.empty() || !Mouth) return;
  const auto& pair = Clips[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(Clips.size())))];
  const auto& line = pair[static_cast<std::size_t>(languageIndex())];
  if (!line) return;
  Mouth->clip = line;
  Mouth->play();
  showSubtitle(line);
}

void Noise::startHeartbeat() {
  if (Heartbeat) {
    Heartbeat->volume = 0;
    Heartbeat->play();
  }
  WaitingHeartbeat = 0;
  IsHeartbeat = true;
}

void Noise::tick(float dt) {
  // The beat keeps its own clock: it may outlast the alert and must still fade and stop.
  updateHeartbeat(dt);
  if (!makedNoise) return;
  WaitingNoise += dt;
  // Given once at most, and held back while he is enraged; hiding during an alert also uses it up.
  if (firstNoiseToCage && !maniacEnraged() && WaitingNoise >= kCageHintTime) {
    firstNoiseToCage = false;
    if (FP_Controller::instance) FP_Controller::instance->SayWithDelay(FirstNoiseToCageClip, 0);
  }
  if (WaitingNoise >= kAlertLength) endAlert();
}

void Noise::updateHeartbeat(float dt) {
  if (!IsHeartbeat) return;
  WaitingHeartbeat += dt;
  if (WaitingHeartbeat >= DurationOfHeartbeat) {
    if (Heartbeat) Heartbeat->stop();
    IsHeartbeat = false;
    return;
  }
  if (!Heartbeat) return;
  // With a peak at 1 and an end at 5, the volume is 0.5 at half a second and again at 3 seconds,
  // (5 - 3) / (5 - 1). The fall's divisor cannot be zero: with equal times the beat has already
  // been stopped above before that branch could be reached.
  if (WaitingHeartbeat <= PickOfHeartbeat)
    Heartbeat->volume = PickOfHeartbeat > 0 ? WaitingHeartbeat / PickOfHeartbeat : 1.0f;
  else
    Heartbeat->volume = (DurationOfHeartbeat - WaitingHeartbeat) / (DurationOfHeartbeat - PickOfHeartbeat);
}

void Noise::endAlert() {
  // Judged at this moment alone: a player who hid earlier in the alert and came out again is not
  // hidden.
  const bool hidden = CheckSafe();
  m_lastOutcome = hidden ? AlertOutcome::Search : AlertOutcome::Chase;
  if (ManiacLogic::instance) {
    if (hidden) ManiacLogic::instance->StartEnter({});
    else ManiacLogic::instance->ChaseForPlayer();
  }
  makedNoise = false;
  // From now on MakeNoise does nothing until CanNoise is set again.
  CanNoise = false;
}

bool Noise::CheckSafe() const {
  for (const auto& cause : ChaseCause) {
    if (!cause || !cause->activeInHierarchy()) continue;
    const Interactive* used = cause->getComponent<Interactive>();
    if (used && used->Used) return false;
  }
  return Safe;
}

void Noise::InSafePlace() {
  // Hiding in quiet time sets Safe but leaves both first-time hints for a later alert.
  if (makedNoise && !PlayerManager::playerIsDead()) {
    firstNoiseToCage = false;
    if (firstNoiseForAdvice) {
      firstNoiseForAdvice = false;
      sayInLanguage(FirstNoiseForAdviceClip);
    }
  }
  Safe = true;
}

void Noise::NotInSafePlace() { Safe = false; }

void Noise::sayInLanguage(const std::shared_ptr<AudioClip>& clip) {
  auto line = inLanguage(clip);
  if (!line || !Mouth) return;
  Mouth->clip = line;
  Mouth->play();
  showSubtitle(line);
}

std::shared_ptr<AudioClip> Noise::inLanguage(const std::shared_ptr<AudioClip>& clip) const {
  if (!clip) return nullptr;
  // The folder comes straight from the setting, without the two-way choice of languageIndex, and
  // the clip is requested at each call rather than kept from the level start.
  return engine().resources().loadIfPresent<AudioClip>("Voice acting/" + PlayerManager::playerName() + "/" +
                                                       Settings::GetFolderLocalization() + "/" + clip->name());
}
