// Pointer events of any widget for level data and code: each kind (down, up, click, enter,
// exit, begin drag, drag, end drag) runs its level-data hook and raises its code event with
// the full pointer data (id, position, delta, button, used mark). It takes every kind, so
// nothing below it passes a pointer event on to its parents.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventHook.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class PointerEvents : public Component, public PointerHandler {
 public:
  EventHook onPointerDown;
  EventHook onPointerUp;
  EventHook onClick;
  EventHook onPointerEnter;
  EventHook onPointerExit;
  EventHook onBeginDrag;
  EventHook onDrag;
  EventHook onEndDrag;

  // The code listeners of one kind.
  Event<PointerEventData&>& listeners(PointerEventKind kind) { return m_listeners[static_cast<std::size_t>(kind)]; }

  unsigned handledPointerEvents() const override { return kAllPointerEvents; }
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 private:
  EventHook& hook(PointerEventKind kind);

  std::array<Event<PointerEventData&>, kPointerEventKindCount> m_listeners;
};

}  // namespace platform
