// The player's body as the test scenes stand it up: an object named and tagged "Player" on a
// capsule two units tall, as the classic player template has it. Each test adds the parts
// (controller, input, head) it is about.
#pragma once

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterCapsule.h"

namespace testing_support {

inline constexpr float kBodyHeight = 2;
inline constexpr float kBodyRadius = 0.4f;

// An untagged body of that shape named `name`: feet at `feet`, the capsule's centre
// `centreHeight` above them.
platform::SceneObject& capsuleBody(platform::Scene& scene, const std::string& name, platform::Vec3 feet,
                                   float centreHeight = 0.9f);
// The one the game finds as its player.
platform::SceneObject& playerBody(platform::Scene& scene, platform::Vec3 feet, float centreHeight = 0.9f);

}  // namespace testing_support
