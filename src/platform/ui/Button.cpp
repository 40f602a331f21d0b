/*
 * Runs onClick from two paths: click(), for code and the registered Click operation, and
 * onPointer(), which takes left-button click events and ignores other buttons.
 */
#include "platform/ui/Button.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<Button> buttonType("Button", [](auto& t) {
  t.template base<Selectable>();
  t.field("onClick", &Button::onClick);
  t.operation("Click", &Button::click);
});

void Button::click() {
  if (isInteractable()) onClick.invoke();
}

void Button::onPointer(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Click && data.button == PointerButton::Left) onClick.invoke();
}

}  // namespace platform
