// A slider (sensitivity, music and effects volume, brightness): pressing or dragging along
// it sets the value between `minValue` (left) and `maxValue` (right); every change runs
// `onValueChanged` with the new value (a float for dynamic calls). A fill image, when given,
// shows the value.
#pragma once

#include "platform/core/EventHook.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  EventHook onValueChanged;
  Ref<Image> fill;  // may be absent: its fill amount shows where the value sits in the range

  // Clamped to the range (and rounded with whole numbers); runs onValueChanged on a change.
  void setValue(float newValue);
  void setValueWithoutNotify(float newValue);
  // Where the value sits in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;

  void onCreate() override;

 protected:
  unsigned extraPointerEvents() const override { return pointerKindBit(PointerEventKind::Drag); }
  void onPointer(PointerEventKind kind, PointerEventData& data) override;

 private:
  float constrained(float v) const;
  void showValue();
  void setFromPointer(Vec2 screen);
};

}  // namespace platform
