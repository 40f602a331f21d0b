#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/physics/PhysicsScene.h"
#include "app/SandboxProps.h"
#include "classic/maniac/Noise.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterCapsule.h"
#include "player/FP_Controller.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// A hook that notes `what` in `calls` each time it is raised.
EventHook noting(std::vector<std::string>& calls, const char* what) {
  EventHook hook;
  hook.addListener([&calls, what](const HookArg&) { calls.emplace_back(what); });
  return hook;
}

TEST(SandboxProps, NoiseKeyReportsANoiseWithItsFlagsOncePerPress) {
  TestEngine t;
  auto& noise = t->scene().createObject("Noise").addComponent<Noise>();
  auto& maker = t->scene().createObject("Keys").addComponent<app::NoiseMaker>();
  t.step();
  Input::current().feedKey(maker.key, true);
  t.step(5);
  Input::current().feedKey(maker.key, false);
  t.step();
  EXPECT_EQ(maker.noises, 1);
  EXPECT_TRUE(noise.makedNoise);
}

TEST(SandboxProps, KeyHookRaisesItsHookWhenItsKeyGoesDown) {
  TestEngine t;
  std::vector<std::string> calls;
  auto& keyHook = t->scene().createObject("Keys").addComponent<app::KeyHook>();
  keyHook.key = Key::B;
  keyHook.onPressed = noting(calls, "pressed");
  t.step();
  Input::current().feedKey(Key::N, true);
  t.step();
  EXPECT_TRUE(calls.empty());
  Input::current().feedKey(Key::B, true);
  t.step(3);
  EXPECT_EQ(calls, std::vector<std::string>{"pressed"});
}

TEST(SandboxProps, PlayerTriggerHookAnswersThePlayerOnly) {
  TestEngine t;
  std::vector<std::string> calls;
  SceneObject& volume = makeBox("Closet", {0, 1, 0}, {2, 2, 2}, 0, true);
  auto& hook = volume.addComponent<app::PlayerTriggerHook>();
  hook.onEnter = noting(calls, "enter");
  hook.onExit = noting(calls, "exit");
  SceneObject& player = t->scene().createObject("Player");
  player.transform().setPosition({0, 0, 8});
  player.addComponent<CharacterCapsule>();
  player.addComponent<FP_Controller>();
  SceneObject& ball = makeBall("Ball", {0, 1, 8}, 0.3f);
  addBody(ball, true);
  t.step(3);
  ball.transform().setPosition({0, 1, 0});
  t.step(3);
  EXPECT_TRUE(calls.empty());  // not the player
  player.transform().setPosition({0, 0.05f, 0});
  t.step(3);
  player.transform().setPosition({0, 0.05f, 8});
  t.step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
