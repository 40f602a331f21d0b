// The on-screen stick of the touch controls: a finger pressed on it and dragged gives a
// direction in -1..1 on each axis; lifting it returns to the centre.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Joystick : public Component, public PointerHandler {
 public:
  float movementRange = 120;  // canvas units from the centre to a full push
  Ref<RectTransform> handle;  // the knob, moved with the finger

  // x to the right, y up, length at most 1.
  Vec2 value() const { return m_value; }
  bool held() const { return m_pointerId.has_value(); }

  unsigned handledPointerEvents() const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;
  void onDisable() override { release(); }

 private:
  void follow(Vec2 screen);
  void release();

  Vec2 m_value;
  std::optional<int> m_pointerId;
};

}  // namespace platform
