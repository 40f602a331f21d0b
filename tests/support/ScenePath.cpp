/*
 * Splits a path at its first slash, matches the front part against the root objects and leaves the
 * rest to Transform::find.
 */
#include "support/ScenePath.h"

#include <stdexcept>

namespace testing_support {

platform::SceneObject* objectAt(const platform::Scene& scene, const std::string& path) {
  const auto slash = path.find('/');
  const std::string topName = path.substr(0, slash);
  for (platform::SceneObject* top : scene.rootObjects()) {
    if (top->name != topName || top->destroyPending()) continue;
    if (slash == std::string::npos) return top;
    // Roots may share a name, so one that lacks the rest of the path does not end the search. For
    // "HUD/Status" each "HUD" is asked for "Status".
    if (platform::Transform* found = top->transform().find(path.substr(slash + 1))) return &found->object();
  }
  return nullptr;
}

platform::SceneObject& requireObject(const platform::Scene& scene, const std::string& path) {
  platform::SceneObject* o = objectAt(scene, path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

}  // namespace testing_support
