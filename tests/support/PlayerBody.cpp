/*
 * Builds the capsule object in one function and has the player version add only the tag, so both
 * share one shape.
 */
#include "support/PlayerBody.h"

namespace testing_support {

platform::SceneObject& capsuleBody(platform::Scene& scene, const std::string& name, platform::Vec3 feet,
                                   float centreHeight) {
  platform::SceneObject& body = scene.createObject(name);
  body.transform().setPosition(feet);
  auto& capsule = body.addComponent<platform::CharacterCapsule>();
  capsule.height = kBodyHeight;
  capsule.radius = kBodyRadius;
  // The centre is relative to the feet: at 0.9 with height 2, the capsule runs from 0.1 below them
  // to 1.9 above.
  capsule.center = {0, centreHeight, 0};
  return body;
}

platform::SceneObject& playerBody(platform::Scene& scene, platform::Vec3 feet, float centreHeight) {
  platform::SceneObject& body = capsuleBody(scene, "Player", feet, centreHeight);
  body.tag = "Player";
  return body;
}

}  // namespace testing_support
