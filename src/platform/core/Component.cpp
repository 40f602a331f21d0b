/*
 * Connects a component to its object, scene and engine: it turns changes of the enabled flag into
 * callbacks, and passes sequences and scheduled operations on to the engine with the component as
 * their owner. Descriptions for the log are built from the registered type and the object's path.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return m_object->transform(); }

const std::string& Component::objectName() const { return m_object->name; }

bool Component::isActiveAndEnabled() const { return m_enabled && m_object && m_object->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Until the object is live, active and the component created, just the flag changes and no
  // callback runs.
  if (!m_object || !m_object->live() || !m_object->activeInHierarchy() || !m_created) return;
  if (enabled && !m_enabledNow) {
    // Records that onEnable has run, so that onDisable is paired with it. It is set before the
    // callback: a component that disables itself inside onEnable then still gets its onDisable.
    m_enabledNow = true;
    guarded(*this, "onEnable", [&] { onEnable(); });
    if (!m_started) m_object->scene().queueStart(*this);
  } else if (!enabled && m_enabledNow) {
    m_enabledNow = false;
    guarded(*this, "onDisable", [&] { onDisable(); });
  }
  m_object->scene().refreshTicking(*this);
}

// typeid sees the derived class here, since Component is polymorphic.
const TypeInfo* Component::typeInfo() const { return TypeRegistry::instance().find(typeid(*this)); }

std::string Component::describe() const {
  const TypeInfo* t = typeInfo();
  // A type that is not registered falls back to the compiler's own name for it.
  std::string type = t ? t->name : typeid(*this).name();
  return type + " on " + (m_object ? m_object->path() : std::string("<detached>"));
}

SequenceId Component::startSequence(Sequence sequence) { return engine().sequences().start(*this, std::move(sequence)); }

void Component::stopSequence(SequenceId id) { engine().sequences().stop(id); }

void Component::stopAllSequences() { engine().sequences().stopAll(*this); }

bool Component::isSequenceRunning(SequenceId id) const { return engine().sequences().running(id); }

void Component::schedule(const std::string& name, float seconds, std::function<void()> operation) {
  engine().scheduler().schedule(*this, name, seconds, std::move(operation));
}

void Component::cancelScheduled(const std::string& name) { engine().scheduler().cancel(*this, name); }

bool Component::isScheduled(const std::string& name) const { return engine().scheduler().pending(*this, name); }

void reportComponentException(const Component& c, const char* stage, const char* what) {
  engine().log().error("Exception in " + c.describe() + " (" + stage + "): " + what);
}

}  // namespace platform
