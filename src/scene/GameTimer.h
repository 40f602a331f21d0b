// The play-time clock shown in the win window: counts game time while running and shows it
// as hours, minutes and whole seconds ("01:02:05").
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

class GameTimer : public platform::Component {
 public:
  platform::Ref<platform::Label> timerText;
  float time = 0;  // seconds
  bool isRunning = false;

  void tick(float dt) override;
  void StartTimer() { isRunning = true; }
  void PauseTimer() { isRunning = false; }
  void ResetTimer();
  void StopTime();

  // "HH:MM:SS", each part at least two digits; the hours go past 99. A negative or
  // non-finite time shows as zero.
  static std::string format(float seconds);

 private:
  void refreshLabel();
};
