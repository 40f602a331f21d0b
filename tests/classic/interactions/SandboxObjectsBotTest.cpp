#include <gtest/gtest.h>

#include "support/TestEngine.h"
#include "classic/interactions/Interactive.h"
#include "classic/inventory/Inventory.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// The fixture level as a person plays it on a phone: taps on the screen reach the objects
// through the interface's routing and the world picker.
class SandboxObjectsBotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_Objects"));
    t.step(10);
  }

  // A quick tap (two frames) on the screen point where `world` is seen.
  void tapAt(Vec3 world) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Vec3 screen = camera->worldToScreenPoint(world);
    Input::current().feedTouch(0, TouchEvent::Down, {screen.x, screen.y});
    t.step(2);
    Input::current().feedTouch(0, TouchEvent::Up, {screen.x, screen.y});
    t.step(2);
  }

  Interactive& interactive(const char* path) {
    SceneObject* o = t->scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<Interactive>();
  }

  TestEngine t{true};
};

TEST_F(SandboxObjectsBotTest, OpensTheStudyDoorAndTakesTheKeyBehindIt) {
  Interactive& door = interactive("Door_Study/Leaf");
  SceneObject* key = t->scene().find("Key_Study");
  ASSERT_NE(key, nullptr);
  const Vec3 keyCentre = key->transform().position();

  // Shut, the door hides the key: a tap there lands on the door and opens it.
  tapAt(keyCentre);
  EXPECT_TRUE(door.Used);
  EXPECT_FALSE(door.IsUsed());  // still swinging
  t.stepSeconds(1.5f);
  EXPECT_TRUE(door.IsUsed());
  EXPECT_TRUE(key->activeSelf());

  tapAt(keyCentre);
  EXPECT_FALSE(key->activeSelf());
  ASSERT_NE(Inventory::instance, nullptr);
  EXPECT_TRUE(Inventory::instance->HaveItem(1));
  EXPECT_TRUE(door.Used);  // the tap went past the open door
}

TEST_F(SandboxObjectsBotTest, AHeldPressOrADistantObjectDoesNothing) {
  Interactive& door = interactive("Door_Study/Leaf");
  Vec3 screen = Camera::main()->worldToScreenPoint({-0.2f, 1.3f, 0});
  Input::current().feedTouch(0, TouchEvent::Down, {screen.x, screen.y});
  t.stepSeconds(0.5f);
  Input::current().feedTouch(0, TouchEvent::Up, {screen.x, screen.y});
  t.step(2);
  EXPECT_FALSE(door.Used);

  // The switch on the far wall of the study is out of reach from the doorway.
  Interactive& lightSwitch = interactive("Switch_Study");
  lightSwitch.onObjectPointerDown();
  lightSwitch.onObjectPointerUp();
  EXPECT_FALSE(lightSwitch.Used);
}

}  // namespace
