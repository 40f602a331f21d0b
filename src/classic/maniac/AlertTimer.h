// The on-screen alert countdown shared by both generations of the maniac: started with a
// number of seconds, it counts down on its text label (the digits fade out below 7 seconds,
// so the last ones pass unseen) and raises its events when it starts and when it runs out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/TextLabel.h"

class AlertTimer : public platform::Component {
 public:
  // The digits are visible down to this many seconds and gone a quarter second later.
  static constexpr float kFadeStart = 7.0f;
  static constexpr float kFadeEnd = 6.75f;

  platform::Event<> OnTimerStarted;
  platform::Event<> OnTimerFinished;
  platform::Ref<platform::TextLabel> Target;  // found on the same object at level start
  bool HideTimer = false;                     // keep the digits invisible
  float Waiting = 30;                         // seconds left
  bool Started = false;

  // Shows the timer and counts down from Value seconds (a value that is no number counts as 0).
  void StartTimer(float Value);

  // For bots and tests.
  bool running() const { return Started; }
  float timeLeft() const { return Waiting; }
  // What the label shows: the whole seconds left, rounded up.
  int shownSeconds() const;

  void onLevelStart() override;
  void tick(float dt) override;

 private:
  void showRemaining();
  void finish();
};
