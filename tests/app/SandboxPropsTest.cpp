/*
 * Checks that a key hook answers only its own key, by feeding key states into the engine's input
 * and stepping frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SandboxProps.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A hook that notes `what` in `calls` each time it is raised.
EventHook noting(std::vector<std::string>& calls, const char* what) {
  EventHook hook;
  hook.addListener([&calls, what](const HookArg&) { calls.emplace_back(what); });
  return hook;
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
  // Three frames pass with the key still held, yet one call is noted: going down raises the hook,
  // staying down does not.
  t.step(3);
  EXPECT_EQ(calls, std::vector<std::string>{"pressed"});
}

}  // namespace
