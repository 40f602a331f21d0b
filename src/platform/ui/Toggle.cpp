/*
 * Keeps an on/off state that a left click flips, and shows it through the checkmark. setOn stores
 * the state and updates the checkmark before running the hook, so listeners see the finished
 * change.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<Toggle> toggleType("Toggle", [](auto& t) {
  t.template base<Selectable>();
  t.field("isOn", &Toggle::isOn);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.field("checkmark", &Toggle::checkmark);
  t.operation("SetOn", &Toggle::setOn);
});

void Toggle::setOn(bool on) {
  // An unchanged state stops here, so a listener that sets it again does not recurse.
  if (isOn == on) return;
  isOn = on;
  showState();
  onValueChanged.invoke(HookArg{on});
}

void Toggle::setOnWithoutNotify(bool on) {
  isOn = on;
  showState();
}

void Toggle::showState() {
  if (checkmark) checkmark->setEnabled(isOn);
}

void Toggle::onPointer(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Click && data.button == PointerButton::Left) setOn(!isOn);
}

}  // namespace platform
