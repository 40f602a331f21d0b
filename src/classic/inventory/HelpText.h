// The single line of text at the bottom of the screen through which the inventory and the
// usable objects show item names and refusals: a phrase key's translation, for ShowTime seconds.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Label.h"

class HelpText : public platform::Component {
 public:
  static inline float ShowTime = 3;  // seconds a message stays

  platform::Ref<platform::Label> Target;  // found on the same object
  platform::Color TargetColor;            // the label's colour at start, restored at every message
  float Waiting = 0;                      // seconds the current message has been shown
  bool IsShowing = false;

  // Shows the translation of `NewText`; an empty key shows nothing.
  void ShowText(const std::string& NewText);

  void onCreate() override;
  void tick(float dt) override;
};
