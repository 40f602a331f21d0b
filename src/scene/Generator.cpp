/*
 * At level start, draws one direct child of this object at random and switches it on; without
 * children it returns before drawing.
 */
#include "scene/Generator.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<Generator> generatorType("Generator", [](auto&) {});

void Generator::onLevelStart() {
  const std::vector<Transform*>& children = transform().children();
  if (children.empty()) return;
  // Indexing relies on range() leaving out its upper bound: with 3 children, pick must be 0, 1 or
  // 2.
  const int pick = engine().random().range(0, static_cast<int>(children.size()));
  children[static_cast<std::size_t>(pick)]->object().setActive(true);
}
