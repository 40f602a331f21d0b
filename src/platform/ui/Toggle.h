// An on/off switch (subtitles, frame-rate display): a click flips it; every change runs
// `onValueChanged` with the new state (a bool for dynamic calls). A checkmark graphic, when
// given, is drawn while it is on.
#pragma once

#include "platform/core/EventHook.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  EventHook onValueChanged;
  Ref<Graphic> checkmark;  // may be absent: drawn while the toggle is on

  // Runs onValueChanged when the state changes.
  void setOn(bool on);
  void setOnWithoutNotify(bool on);

  void onCreate() override { showState(); }

 protected:
  unsigned extraPointerEvents() const override { return pointerKindBit(PointerEventKind::Click); }
  void onPointer(PointerEventKind kind, PointerEventData& data) override;

 private:
  void showState();
};

}  // namespace platform
