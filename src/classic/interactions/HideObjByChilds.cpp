/*
 * Each frame this looks at the direct children's own active flags and switches the object off once
 * none is set; an object without children goes off at its first tick.
 */
#include "classic/interactions/HideObjByChilds.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<HideObjByChilds> hideObjByChildsType("HideObjByChilds", [](auto&) {});

void HideObjByChilds::tick(float) {
  const auto& children = transform().children();
  const bool anyActive = std::any_of(children.begin(), children.end(), [](const platform::Transform* child) {
    return child->object().activeSelf();
  });
  if (!anyActive) object().setActive(false);
}
