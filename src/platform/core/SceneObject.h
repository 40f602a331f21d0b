// A scene object: a named, tagged node of the level with a transform, an active flag and
// components, found by type on itself, its children or its parents.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TickStages.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  Scene& scene() const { return m_scene; }
  SceneObject* parentObject() const { return m_transform.parent() ? &m_transform.parent()->object() : nullptr; }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void setActive(bool active);

  // Survives level changes (with its children).
  void keepAcrossLevels() { m_persistent = true; }
  bool persistent() const;
  bool destroyPending() const { return m_destroyPending; }
  bool live() const { return m_live; }
  // "Root/Child/Object" from the level's top.
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  // A component of a type made elsewhere ticks in the stages its registration recorded.
  Component& addComponent(std::unique_ptr<Component> component);
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...), tickStagesOf<T>()));
  }
  template <class T>
  T& getOrAddComponent() {
    if (T* existing = getComponent<T>()) return *existing;
    return addComponent<T>();
  }

  template <class T>
  T* getComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth-first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const SceneObject& o) {
      found = o.getComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return false;
    });
    return out;
  }
  // Self, then each ancestor.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  // Recomputes the effective active flag of this subtree after a flag or parent change,
  // running enable/disable (and first-time creation) on what changed.
  void refreshActivity();

 private:
  friend class Scene;

  // Visits self and descendants until `fn` returns true.
  template <class F>
  bool visit(bool includeInactive, F&& fn) const {
    if (!includeInactive && !m_activeInHierarchy) return false;
    if (fn(*this)) return true;
    for (Transform* c : m_transform.children())
      if (c->object().visit(includeInactive, fn)) return true;
    return false;
  }
  Component& addComponent(std::unique_ptr<Component> component, TickStages stages);
  void runActivation();
  void activateComponent(Component& c);
  void runDeactivation();

  Scene& m_scene;
  Transform m_transform{*this};
  std::vector<std::unique_ptr<Component>> m_components;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_persistent = false;
  bool m_destroyPending = false;
  bool m_live = false;
};

}  // namespace platform
