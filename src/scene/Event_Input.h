// Fires level hooks when named input buttons go down or up (the hint key), each optionally
// only the first time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

struct Event_Input_Data {
  std::string nameMapping;  // a button of the engine's input settings
  bool onceEventButtonDown = false;
  platform::EventHook eventButtonDown;
  bool onceEventButtonUp = false;
  platform::EventHook eventButtonUp;
  bool invokedEventButtonDown = false;
  bool invokedEventButtonUp = false;
};

class Event_Input : public platform::Component {
 public:
  std::vector<Event_Input_Data> eventArray;

  void tick(float dt) override;

 private:
  // Fires `hook` unless it fired once already; marks it when it fires only once.
  static void fire(platform::EventHook& hook, bool once, bool& invoked);
};
