/*
 * Stores the id of the pointer that pressed first and clears it when that same pointer lifts, so a
 * second finger neither takes over nor ends the hold.
 */
#include "platform/kit/HoldButton.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<HoldButton> holdButtonType("HoldButton", [](auto&) {});

void HoldButton::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Down && !m_pointerId) {
    m_pointerId = data.pointerId;
    data.use();
  } else if (kind == PointerEventKind::Up && m_pointerId == data.pointerId) {
    m_pointerId.reset();
  }
}

}  // namespace platform
