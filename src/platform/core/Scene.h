// Every live scene object of the game (the current level and the objects kept across levels):
// creation, deferred destruction, lookups by name, tag and component type, and for each tick
// stage the started, enabled components that take part in it, in creation order.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentList.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TickStages.h"

namespace platform {

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A live object is created and enabled with each component added; a built one (live = false)
  // waits for activate(), which the level loader calls once fields and references are set.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr, bool live = true);
  // Makes a built subtree live: in hierarchy order each component of an active object is
  // created and then enabled.
  void activate(SceneObject& root);

  // Deferred to the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  void flushDestroyed();
  // Level change: everything not kept across levels goes now, with disable and destroy calls.
  void destroyAllExceptPersistent();
  void destroyEverything();
  // Removes subtrees that never went live (a level that failed to load), without any calls;
  // a whole level at once costs one pass over the scene.
  void discard(SceneObject& root);
  void discard(const std::vector<SceneObject*>& roots);

  std::vector<SceneObject*> rootObjects() const;
  std::size_t objectCount() const { return m_objects.size(); }
  // Active object by name, or by "Root/Child" path.
  SceneObject* find(std::string_view nameOrPath) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (Component* c : m_components)
      if (auto* t = dynamic_cast<T*>(c); t && counts(*c, includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : m_components)
      if (auto* t = dynamic_cast<T*>(c); t && counts(*c, includeInactive)) out.push_back(t);
    return out;
  }

  // Creation order; entries of destroyed components stay until the end of the frame.
  const std::vector<Component*>& components() const { return m_components; }
  // Started, enabled components whose type overrides the stage's hook, in creation order.
  ComponentList<Component>& ticking(TickStage stage) { return m_ticking[static_cast<std::size_t>(stage)]; }
  // Runs "level start" for every component enabled since the last call.
  void runPendingStarts();

  // Internal, from SceneObject and Component.
  void registerComponent(Component& c);
  void queueStart(Component& c) { m_pendingStart.emplace_back(&c); }
  // Puts a component into its stages' tick lists or takes it out, after its state changed.
  void refreshTicking(Component& c);

 private:
  static bool counts(const Component& c, bool includeInactive) {
    return !c.destroyPending() && (includeInactive || c.object().activeInHierarchy());
  }
  void tearDown(SceneObject& object);
  void tearDownComponent(Component& c);
  void eraseObjects(const std::vector<SceneObject*>& doomed);

  std::vector<std::unique_ptr<SceneObject>> m_objects;
  std::vector<Component*> m_components;
  std::uint64_t m_nextCreationOrder = 0;
  std::array<ComponentList<Component>, kTickStageCount> m_ticking;
  std::vector<Ref<Component>> m_pendingStart;
  std::vector<Ref<SceneObject>> m_doomedObjects;
  std::vector<Ref<Component>> m_doomedComponents;
};

}  // namespace platform
