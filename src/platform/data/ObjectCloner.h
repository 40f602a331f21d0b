// Copies a live scene object with its children and components (a template object kept in
// the level); references that pointed inside the original point into the copy.
#pragma once

namespace platform {

class SceneObject;

class ObjectCloner {
 public:
  // A live copy under `parent` (or at the top), created and enabled at once. Components whose
  // type is not registered cannot be copied: they are left out with an error logged.
  static SceneObject* clone(const SceneObject& original, SceneObject* parent = nullptr);
};

}  // namespace platform
