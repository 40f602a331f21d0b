// A one-time scripted event remembered across sessions: StartEvent() stores 1 under its
// preference key, writes the store out at once and fires `onSaved`; every later level start
// that finds the key fires `onSaved` again (an intro already seen is skipped, a skin unlocked).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class EventPlayerPref : public platform::Component {
 public:
  std::string playerPrefKey;
  platform::EventHook onSaved;

  void onLevelStart() override;
  void StartEvent();
};
