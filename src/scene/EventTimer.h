// Fires a level hook `Timer` game seconds after each StartTimer(); calls overlap, so two
// starts fire twice. A hook that starts the timer again makes a repeating poll.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Sequence.h"

class EventTimer : public platform::Component {
 public:
  float Timer = 5;
  platform::EventHook onTimerEnd;

  void StartTimer();
  void Event() { onTimerEnd.invoke(); }

 private:
  platform::Sequence eventAfterTimer();
};
