/*
 * Follows one finger and turns its offset from the centre of the stick's rectangle into a vector.
 * The press claims the pointer id, drags with that id update the value and the knob together, and
 * release clears all three.
 */
#include "platform/kit/Joystick.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<Joystick> joystickType("Joystick", [](auto& t) {
  t.field("movementRange", &Joystick::movementRange);
  t.field("handle", &Joystick::handle);
});

unsigned Joystick::handledPointerEvents() const {
  return pointerKindBit(PointerEventKind::Down) | pointerKindBit(PointerEventKind::Up) |
         pointerKindBit(PointerEventKind::BeginDrag) | pointerKindBit(PointerEventKind::Drag) |
         pointerKindBit(PointerEventKind::EndDrag);
}

void Joystick::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  switch (kind) {
    case PointerEventKind::Down:
      if (m_pointerId) return;  // the first finger keeps the stick
      m_pointerId = data.pointerId;
      follow(data.position);
      data.use();
      return;
    case PointerEventKind::BeginDrag:
    case PointerEventKind::Drag:
      if (m_pointerId == data.pointerId) {
        follow(data.position);
        data.use();
      }
      return;
    case PointerEventKind::Up:
    case PointerEventKind::EndDrag:
      // Whichever of the two events comes first releases the stick; the id is then empty, so the
      // second one matches nothing.
      if (m_pointerId == data.pointerId) release();
      return;
    default: return;
  }
}

void Joystick::follow(Vec2 screen) {
  auto* rect = object().getComponent<RectTransform>();
  if (!rect || movementRange <= 0) return;
  Vec2 offset = rect->screenToLocal(screen) - rect->rect().center();
  Vec2 v = offset / movementRange;
  float length = v.length();
  // Beyond the range only the direction counts: with a range of 120, an offset of 60 gives 0.5,
  // while 240 gives 1 and the knob stops at 120.
  m_value = length > 1 ? v / length : v;
  if (handle) handle->anchoredPosition = m_value * movementRange;
}

void Joystick::release() {
  m_pointerId.reset();
  m_value = {};
  if (handle) handle->anchoredPosition = {};
}

}  // namespace platform
