#include <gtest/gtest.h>

#include <algorithm>

#include "platform/data/LevelLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "support/PlayerBody.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// The player's body walking into the house's furniture: it climbs the stairs, steps into the
// wardrobe, and is stopped by what stands in its way.
TEST(HouseTemplatesTest, TheBodyClimbsEntersOrBumps) {
  struct Case {
    const char* templateName;
    float startZ;
    float minZ, maxZ;  // where the body's feet end up along its walk (+z)
    float climb;       // the height its feet reach on the way
  };
  const Case cases[] = {
      {"House/Stairs", -1, 4.5f, 6, 3},            // the top step, 3 high, ends at z 4.05
      {"House/Wardrobe", -1.5f, -0.1f, 0.05f, 0},  // inside, stopped by the back at 0.435
      {"House/Table", -1.5f, -1, -0.75f, 0},
      {"House/Bed", -2, -1.5f, -1.35f, 0},
      {"House/Fence", -1.5f, -0.6f, -0.4f, 0},
      {"House/Counter", -1.5f, -0.85f, -0.65f, 0},
  };
  for (const Case& c : cases) {
    TestEngine t(true);
    SceneObject& ground = t->scene().createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {20, 1, 20};
    ASSERT_NE(spawnTemplate(c.templateName), nullptr) << c.templateName;
    SceneObject& body = testing_support::capsuleBody(t->scene(), "Walker", {0, 0.1f, c.startZ});
    auto& capsule = *body.getComponent<CharacterCapsule>();
    capsule.stepOffset = 0.3f;
    t.step();
    float highest = 0;
    for (int i = 0; i < 200; ++i) {
      capsule.move({0, -0.05f, 0.03f});
      highest = std::max(highest, body.transform().position().y);
    }
    const Vec3 feet = body.transform().position();
    EXPECT_GE(feet.z, c.minZ) << c.templateName;
    EXPECT_LE(feet.z, c.maxZ) << c.templateName;
    EXPECT_GE(highest, c.climb) << c.templateName;
  }
}

}  // namespace
