/*
 * World poses are worked out on demand: the getters climb the parent links and combine local
 * values, so no world value is stored. World setters convert into the parent's space, store the
 * local value and stamp it through changed(), which lastChange() reads back along the chain. Links
 * are kept in both directions by setParent() and detach(), and must stay free of cycles because
 * the upward walks end only at a null parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace platform {

// An axis whose divisor is within kEpsilon of zero gives 0 instead of infinity or NaN, so a
// flattened axis still yields a finite result.
static Vec3 safeDivide(Vec3 v, Vec3 s) {
  auto div = [](float a, float b) { return std::fabs(b) > kEpsilon ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// Scale comes first, then rotation, then translation. Unrotated, with scale 2 and position
// (10,0,0), local (1,0,0) becomes (12,0,0) in the parent, which then applies its own step.
Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 inParent = m_localPosition + m_localRotation * scale(m_localScale, local);
  return m_parent ? m_parent->transformPoint(inParent) : inParent;
}

// Undoes transformPoint() in reverse order, so the outermost ancestor's step is removed first.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 inParent = m_parent ? m_parent->inverseTransformPoint(world) : world;
  return safeDivide(m_localRotation.inverse() * (inParent - m_localPosition), m_localScale);
}

Vec3 Transform::transformVector(Vec3 local) const {
  Vec3 inParent = m_localRotation * scale(m_localScale, local);
  return m_parent ? m_parent->transformVector(inParent) : inParent;
}

Vec3 Transform::position() const { return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition; }

void Transform::setPosition(Vec3 world) {
  m_localPosition = m_parent ? m_parent->inverseTransformPoint(world) : world;
  changed();
}

Quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::setRotation(Quat world) {
  // World rotation is parent * local, so the parent's inverse has to be multiplied on the left.
  m_localRotation = (m_parent ? m_parent->rotation().inverse() * world : world).normalized();
  changed();
}

std::uint64_t Transform::lastChange() const {
  std::uint64_t latest = 0;
  // Moving a parent does not stamp its children, so the whole chain is searched: own stamp 5 under
  // a parent stamped 9 gives 9.
  for (const Transform* t = this; t; t = t->m_parent) latest = std::max(latest, t->m_changedAt);
  return latest;
}

Vec3 Transform::lossyScale() const { return m_parent ? scale(m_parent->lossyScale(), m_localScale) : m_localScale; }

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
  return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  if (dir.lengthSquared() < kEpsilon) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::detach() {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  m_parent = nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == m_parent) return;
  if (newParent && (newParent == this || newParent->isChildOf(*this))) return;  // no cycles
  // Read before detach(), since these values depend on the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  detach();
  m_parent = newParent;
  if (newParent) newParent->m_children.push_back(this);
  changed();
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    m_localScale = m_parent ? safeDivide(worldScale, m_parent->lossyScale()) : worldScale;
  }
  m_object.refreshActivity();
}

int Transform::siblingIndex() const {
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!m_parent) return;
  auto& s = m_parent->m_children;
  // The index counts positions after removal: in [A,B,C], moving A to 1 gives [B,A,C], and any
  // larger index puts it last.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

Transform* Transform::find(std::string_view path) const {
  // An empty path returns this transform itself. The first child with a matching name is taken
  // without backtracking, so a later sibling of the same name is not tried when the rest of the
  // path fails.
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : current->m_children)
      if (c->m_object.name == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace platform
