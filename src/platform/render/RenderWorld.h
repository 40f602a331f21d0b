// What the level shows, as the drawing front end collects it each frame: the enabled
// cameras, renderers, lights, fogs, line renderers and sprite renderers, each kind in
// creation order. Each of those components registers here while it is enabled, so drawing
// and the main-camera and fog queries never scan the whole scene.
#pragma once

#include <tuple>

#include "platform/core/ComponentList.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

class RenderWorld : public Subsystem {
 public:
  // The running engine's render world when it has one; null otherwise.
  static RenderWorld* find();
  // From the components' onEnable and onDisable.
  template <class T>
  static void enlist(T& component) {
    engine().system<RenderWorld>().list<T>().add(component);
  }
  template <class T>
  static void delist(T& component) {
    if (RenderWorld* world = find()) world->list<T>().remove(component);
  }

  // Entries may be marked for destruction or sit on an object deactivated this frame:
  // callers check isActiveAndEnabled().
  template <class T>
  ComponentList<T>& list() {
    return std::get<ComponentList<T>>(m_lists);
  }

 private:
  std::tuple<ComponentList<Camera>, ComponentList<Renderer>, ComponentList<Light>, ComponentList<Fog>,
             ComponentList<LineRenderer>, ComponentList<SpriteRenderer>>
      m_lists;
};

// Enabled, not marked for destruction, on an active object.
inline bool isShown(const Component& c) { return !c.destroyPending() && c.isActiveAndEnabled(); }

}  // namespace platform
