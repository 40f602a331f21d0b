// Builders for small physics scenes in tests: boxes, balls and bodies placed in code, and a
// component that records every physics message its object receives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace platform;

// `position` is the box's centre, so a box standing on y = 0 needs half its height there. The size
// and trigger flag are set after the component is added. The engine must already exist, since the
// object is created in its current scene.
inline SceneObject& makeBox(const std::string& name, Vec3 position, Vec3 size, int layer = 0, bool trigger = false) {
  SceneObject& o = engine().scene().createObject(name);
  o.layer = layer;
  o.transform().setPosition(position);
  auto& box = o.addComponent<BoxCollider>();
  box.size = size;
  box.trigger = trigger;
  return o;
}

inline SceneObject& makeBall(const std::string& name, Vec3 position, float radius, bool trigger = false) {
  SceneObject& o = engine().scene().createObject(name);
  o.transform().setPosition(position);
  auto& ball = o.addComponent<SphereCollider>();
  ball.radius = radius;
  ball.trigger = trigger;
  return o;
}

// Reuses a body already on the object. A second call without the flag therefore turns a kinematic
// body back into a dynamic one.
inline RigidBody& addBody(SceneObject& o, bool kinematic = false) {
  auto& body = o.getOrAddComponent<RigidBody>();
  body.kinematic = kinematic;
  return body;
}

// Records "enter:Other", "stay:Other", "exit:Other" and "contact:Other" as they arrive.
class MessageLog : public Component {
 public:
  std::vector<std::string> messages;
  // Full data of contact messages only, in the same order as their "contact:" entries; trigger
  // messages add nothing here.
  std::vector<Collision> contacts;

  void onTriggerEnter(Collider& other) override { messages.push_back("enter:" + other.objectName()); }
  void onTriggerStay(Collider& other) override { messages.push_back("stay:" + other.objectName()); }
  void onTriggerExit(Collider& other) override { messages.push_back("exit:" + other.objectName()); }
  void onContactEnter(const Collision& c) override {
    messages.push_back("contact:" + c.object->name);
    contacts.push_back(c);
  }
  // Counts exact matches of the whole text, so "enter:Player" does not match "enter:Player2". Each
  // comparison adds 0 or 1.
  int count(const std::string& message) const {
    int n = 0;
    for (auto& m : messages) n += m == message;
    return n;
  }
  void clear() {
    messages.clear();
    contacts.clear();
  }
};

}  // namespace physics_test
