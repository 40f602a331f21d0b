// Base of every game and engine component: lifecycle hooks the engine calls in frame order,
// the physics and pointer messages delivered to an object's components, and the component's
// timed sequences and scheduled operations, which stop with it.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct CapsuleHit;
struct TypeInfo;

using SequenceId = std::uint64_t;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *m_object; }
  Transform& transform() const;
  const std::string& objectName() const;

  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyPending() const { return m_destroyPending; }
  // The registered type of this component; null for unregistered test doubles.
  const TypeInfo* typeInfo() const;
  // "Type on Path/To/Object", for log messages.
  std::string describe() const;
  // Rises with every component added to the scene; lists of components keep this order.
  std::uint64_t creationOrder() const { return m_creationOrder; }

  // Lifecycle, in the order the engine calls them. Only the ticks a type overrides are called.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onLevelStart() {}
  virtual void physicsTick(float dt) {}
  virtual void tick(float dt) {}
  virtual void lateTick(float dt) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics messages, delivered to every component of the objects involved.
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onContactEnter(const Collision& contact) {}
  virtual void onCapsuleHit(const CapsuleHit& hit) {}
  // A pointer pressed or released on this object's collider (no widget took it).
  virtual void onObjectPointerDown() {}
  virtual void onObjectPointerUp() {}

  // Timed sequences; all of them stop when the object is deactivated or destroyed.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();
  bool isSequenceRunning(SequenceId id) const;

  // Scheduled operations: run once after `seconds` of game time; cancel drops every pending one of a name.
  void schedule(const std::string& name, float seconds, std::function<void()> operation);
  void cancelScheduled(const std::string& name);
  bool isScheduled(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;

  SceneObject* m_object = nullptr;
  std::uint64_t m_creationOrder = 0;
  std::uint8_t m_tickStages = 0;  // TickStages
  bool m_ticking = false;     // in the tick lists of its stages
  bool m_enabled = true;
  bool m_created = false;     // onCreate has run
  bool m_enabledNow = false;  // onEnable has run without a matching onDisable
  bool m_started = false;
  bool m_destroyPending = false;
};

// Runs a component's hook; an exception is logged with the component and the frame goes on.
void reportComponentException(const Component& c, const char* stage, const char* what);
template <class F>
void guarded(const Component& c, const char* stage, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    reportComponentException(c, stage, e.what());
  } catch (...) {
    reportComponentException(c, stage, "unknown exception");
  }
}

}  // namespace platform
