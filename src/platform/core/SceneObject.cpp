/*
 * Carries activity changes down the object tree and turns them into component hooks. An object is
 * effectively active when its own flag and its parent's effective flag are both set;
 * refreshActivity recomputes that from parent to child and, on live objects, runs the hooks where
 * the result changed. Adding a component to a live, active object goes through the same
 * activateComponent step.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name_) : name(std::move(name_)), m_scene(scene) {}

SceneObject::~SceneObject() { endLifetime(); }

bool SceneObject::persistent() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (o->m_persistent) return true;
  return false;
}

std::string SceneObject::path() const {
  std::string p = name;
  // Each ancestor's name goes in front, so an object C under B under A gives "C", "B/C", then
  // "A/B/C".
  for (const SceneObject* o = parentObject(); o; o = o->parentObject()) p = o->name + "/" + p;
  return p;
}

void SceneObject::setActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  refreshActivity();
}

void SceneObject::refreshActivity() {
  const SceneObject* parent = parentObject();
  // The parent's flag must already be up to date, which is why the recursion below runs only after
  // this object's own flag is stored.
  bool now = m_activeSelf && (!parent || parent->m_activeInHierarchy);
  bool before = m_activeInHierarchy;
  m_activeInHierarchy = now;
  if (m_live && now != before) {
    if (now)
      runActivation();
    else
      runDeactivation();
  }
  // Index loop: a hook above may reparent or add children.
  for (std::size_t i = 0; i < m_transform.childCount(); ++i) m_transform.child(i)->object().refreshActivity();
}

void SceneObject::runActivation() {
  // The index and the repeated size check allow a hook to add components, and the loop ends once a
  // hook turns the object off.
  for (std::size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) activateComponent(*m_components[i]);
}

void SceneObject::activateComponent(Component& c) {
  if (c.m_destroyPending) return;
  if (!c.m_created) {
    // Set before the hook, so that a nested activation from inside onCreate cannot run it a second
    // time.
    c.m_created = true;
    guarded(c, "onCreate", [&] { c.onCreate(); });
  }
  // onCreate may have deactivated the object or disabled the component.
  if (c.m_enabled && !c.m_enabledNow && m_activeInHierarchy) {
    c.m_enabledNow = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.m_started) m_scene.queueStart(c);
    m_scene.refreshTicking(c);
  }
}

void SceneObject::runDeactivation() {
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component& c = *m_components[i];
    if (c.m_enabledNow) {
      c.m_enabledNow = false;
      guarded(c, "onDisable", [&] { c.onDisable(); });
      m_scene.refreshTicking(c);
    }
    // Also done for components that were not enabled, since their sequences may be running all the
    // same.
    c.stopAllSequences();
  }
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
  // The type must be read before the pointer is moved away in the next call.
  const TickStages stages = recordedTickStages(typeid(*component));
  return addComponent(std::move(component), stages);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component, TickStages stages) {
  Component& c = *component;
  // Object and stages are set before registration and activation, whose hooks may already rely on
  // them.
  c.m_object = this;
  c.m_tickStages = stages;
  m_components.push_back(std::move(component));
  m_scene.registerComponent(c);
  if (m_live && m_activeInHierarchy) activateComponent(c);
  return c;
}

}  // namespace platform
