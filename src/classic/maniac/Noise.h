// The noise alarm of the classic levels. Every loud action of the player reports itself here;
// the first report of a quiet period starts an alert: after a second the maniac reacts and his
// approach plays, after two the 25-second countdown and the alert music start and the player's
// heart beats. A second noise enrages him and halves the time left. When the countdown ends he
// searches (the player is hidden and nothing gives him away) or chases.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class AlertTimer;

// How the last alert ended, for bots and tests.
enum class AlertOutcome { None, Search, Chase };

class Noise : public platform::Component, public platform::SingleInstance<Noise> {
 public:
  static constexpr float kReactionDelay = 1.0f;    // the maniac reacts this long after the noise
  static constexpr float kCountdownDelay = 2.0f;   // and the countdown starts this long after it
  static constexpr float kAlertLength = 25.0f;
  static constexpr float kCageHintTime = 8.0f;     // seconds into the first alert
  static constexpr float kRagedTimelineSpeed = 2.0f;

  // Level data
  platform::Ref<platform::AudioSource> Mouth;
  platform::Ref<platform::AudioSource> Heartbeat;
  float PickOfHeartbeat = 1;      // seconds to swell to full volume
  float DurationOfHeartbeat = 5;  // the whole beat, not less than PickOfHeartbeat
  std::vector<std::shared_ptr<platform::AudioClip>> AlertClip;
  std::shared_ptr<platform::AudioClip> FirstNoiseToCageClip;
  std::shared_ptr<platform::AudioClip> FirstNoiseForAdviceClip;
  std::vector<std::shared_ptr<platform::AudioClip>> WhatIsDatNoiseClip;
  std::shared_ptr<platform::AudioClip> TimerMusic;
  std::vector<platform::Ref<platform::SceneObject>> ChaseCause;
  platform::Ref<::AlertTimer> AlertTimer;
  platform::Ref<platform::TimelinePlayer> TimelineNoised;
  std::vector<platform::Ref<platform::SceneObject>> SwitchOffAfterNoise;
  std::vector<platform::Ref<platform::AudioSource>> MuteAudioIfRaged;
  int RopeID = -1;
  std::shared_ptr<platform::AudioClip> EugeneSayWithRope;

  // Working state
  std::vector<std::array<std::shared_ptr<platform::AudioClip>, 2>> Clips;  // AlertClip: Russian, English
  float WaitingNoise = 0;      // seconds into the alert; negative while the maniac reacts
  float WaitingHeartbeat = 0;
  bool IsHeartbeat = false;
  platform::Ref<platform::TimelinePlayer> DefaultTimeline;
  bool makedNoise = false;     // an alert runs
  bool firstNoiseToCage = true;
  bool firstNoiseForAdvice = true;
  bool Safe = false;
  bool CanNoise = true;        // noise is heard at all
  std::string LevelName;

  void MakeNoise(bool NeedPlayerTalkAfter, bool PlayerTalk, bool NeedManiacTalk);
  // The player is hidden: in a safe place, and no used object of ChaseCause gives him away.
  bool CheckSafe() const;
  void InSafePlace();
  void NotInSafePlace();

  // For bots and tests.
  bool alertRunning() const { return makedNoise; }
  bool reacting() const { return m_reactionPending; }
  // Seconds left on the countdown (0 without a timer).
  float alertTimeLeft() const;
  AlertOutcome lastOutcome() const { return m_lastOutcome; }

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  void raiseAlarmAgain();
  void startAlert(bool NeedPlayerTalkAfter, bool PlayerTalk, bool NeedManiacTalk);
  platform::Sequence reaction(bool playerTalksAfter, bool maniacTalks);
  void sayAlarmLine();
  void startHeartbeat();
  void updateHeartbeat(float dt);
  void endAlert();
  void sayInLanguage(const std::shared_ptr<platform::AudioClip>& clip);
  std::shared_ptr<platform::AudioClip> inLanguage(const std::shared_ptr<platform::AudioClip>& clip) const;

  bool m_reactionPending = false;
  AlertOutcome m_lastOutcome = AlertOutcome::None;
};
