// Chooses the chapter's ending: good when Adele ran away before the player left, else bad.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class EndingManager : public platform::Component {
 public:
  platform::EventHook goodEnding;
  platform::EventHook badEnding;
  bool adeleRunAway = false;

  void AdeleRunAway() { adeleRunAway = true; }
  void ShowEnding();
};
