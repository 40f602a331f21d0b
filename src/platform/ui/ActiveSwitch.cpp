/*
 * Registers the two operations by name and passes both on to the owning scene object; toggle()
 * sets the opposite of what activeSelf() reports.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<ActiveSwitch> activeSwitchType("ActiveSwitch", [](auto& t) {
  t.operation("SetActive", &ActiveSwitch::setActive);
  t.operation("Switch", &ActiveSwitch::toggle);
});

void ActiveSwitch::setActive(bool active) { object().setActive(active); }

void ActiveSwitch::toggle() { object().setActive(!object().activeSelf()); }

}  // namespace platform
