/*
 * Exposes the eight hooks to level data under their field names and delivers each pointer event
 * twice, to the code listeners of its kind and to the hook of that kind. Both are picked by the
 * same PointerEventKind, the listeners by array index and the hook through a switch.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<PointerEvents> pointerEventsType("PointerEvents", [](auto& t) {
  t.field("onPointerDown", &PointerEvents::onPointerDown);
  t.field("onPointerUp", &PointerEvents::onPointerUp);
  t.field("onClick", &PointerEvents::onClick);
  t.field("onPointerEnter", &PointerEvents::onPointerEnter);
  t.field("onPointerExit", &PointerEvents::onPointerExit);
  t.field("onBeginDrag", &PointerEvents::onBeginDrag);
  t.field("onDrag", &PointerEvents::onDrag);
  t.field("onEndDrag", &PointerEvents::onEndDrag);
});

EventHook& PointerEvents::hook(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: return onPointerDown;
    case PointerEventKind::Up: return onPointerUp;
    case PointerEventKind::Click: return onClick;
    case PointerEventKind::Enter: return onPointerEnter;
    case PointerEventKind::Exit: return onPointerExit;
    case PointerEventKind::BeginDrag: return onBeginDrag;
    case PointerEventKind::Drag: return onDrag;
    case PointerEventKind::EndDrag: return onEndDrag;
  }
  // Reached only by a value that matches no case above; the reference return type still needs an
  // object to bind to.
  return onPointerDown;
}

void PointerEvents::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  // Listeners run before the hook, and only they receive the data.
  listeners(kind).raise(data);
  hook(kind).invoke();
}

}  // namespace platform
