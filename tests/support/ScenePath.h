// Finding an object in a test scene by its path from a top object ("HUD/Status"), hidden ones
// included, as a person reading the level's data names it.
#pragma once

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace testing_support {

// Null when no top object of that name (not being destroyed) holds the path.
platform::SceneObject* objectAt(const platform::Scene& scene, const std::string& path);
// The same, throwing std::runtime_error naming the path when it is missing.
platform::SceneObject& requireObject(const platform::Scene& scene, const std::string& path);

}  // namespace testing_support
