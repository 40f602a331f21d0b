/*
 * Registers an operation named Destroy, which hands the object this component sits on to its scene
 * for destruction.
 */
#include "classic/interactions/DestroyObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<DestroyObject> destroyObjectType("DestroyObject", [](auto& t) {
  t.operation("Destroy", &DestroyObject::Destroy);
});

void DestroyObject::Destroy() { object().scene().destroy(object()); }
