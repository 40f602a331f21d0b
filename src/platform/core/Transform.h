// Position, rotation and scale of a scene object within the hierarchy of the level.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_object(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return m_object; }

  Vec3 localPosition() const { return m_localPosition; }
  void setLocalPosition(Vec3 p) { m_localPosition = p; changed(); }
  Quat localRotation() const { return m_localRotation; }
  void setLocalRotation(Quat q) { m_localRotation = q.normalized(); changed(); }
  Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { m_localRotation = Quat::euler(degrees); changed(); }
  Vec3 localScale() const { return m_localScale; }
  void setLocalScale(Vec3 s) { m_localScale = s; changed(); }

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  Vec3 lossyScale() const;
  void setPositionAndRotation(Vec3 p, Quat q) { setPosition(p); setRotation(q); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
  Vec3 transformVector(Vec3 local) const;  // scaled and rotated
  Mat4 localToWorldMatrix() const;

  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates by Euler degrees about the local axes.
  void rotate(Vec3 eulerDegrees) { setLocalRotation(m_localRotation * Quat::euler(eulerDegrees)); }

  Transform* parent() const { return m_parent; }
  // Reparents; with `keepWorldPose` the world position, rotation and scale stay as they were.
  void setParent(Transform* newParent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return m_children; }
  std::size_t childCount() const { return m_children.size(); }
  Transform* child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();
  // Descendant by a "A/B/C" path of names; null when absent.
  Transform* find(std::string_view path) const;

  // Grows with every change of any transform's pose or parent, so that a cache of world poses
  // (the physics world) can tell cheaply whether anything moved since it last looked.
  static std::uint64_t changeCount() { return s_changeCount; }
  // The change count at the latest change of this transform or one of its parents: the world
  // pose has not moved since any count at or above it.
  std::uint64_t lastChange() const;

 private:
  void changed() { m_changedAt = ++s_changeCount; }

  inline static std::uint64_t s_changeCount = 0;
  std::uint64_t m_changedAt = 0;

  void detach();

  SceneObject& m_object;
  Vec3 m_localPosition;
  Quat m_localRotation;
  Vec3 m_localScale = Vec3::one();
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
};

}  // namespace platform
