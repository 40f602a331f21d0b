// Fires a level hook `Timer` real seconds after the last StartTimer(), also while the game is
// paused; a new start replaces the wait in progress, so the hook fires once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Sequence.h"

class EventTimerUnscaled : public platform::Component {
 public:
  float Timer = 5;
  platform::EventHook onTimerEnd;

  void StartTimer();

 private:
  platform::Sequence eventAfterRealTimer();

  platform::SequenceId m_wait = 0;  // 0 while no wait runs
};
