// An on/off switch (subtitles, frame-rate display): a click flips it; every change runs
// `onValueChanged` with the new state (a bool for dynamic calls).
#pragma once

#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  EventHook onValueChanged;

  // Runs onValueChanged when the state changes.
  void setOn(bool on);
  void setOnWithoutNotify(bool on) { isOn = on; }

 protected:
  unsigned extraPointerEvents() const override { return pointerKindBit(PointerEventKind::Click); }
  void onPointer(PointerEventKind kind, PointerEventData& data) override;
};

}  // namespace platform
