/*
 * Steps a TestEngine frame by frame and compares the recorded lifecycle calls with exact lists, so
 * an extra, missing or reordered call fails. Recorder components append "Object:call" strings to
 * the fixture's `calls` by way of a global pointer. Step lengths matter: physics runs in fixed
 * steps of 0.02 s, so tests that want no physics call use frames of 0.001 s. The last tests cover
 * a tick that throws and the clock's scaling and cap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Must point at a live vector before the first Recorder is added: record() dereferences it
// unchecked, and adding to an active object calls it at once.
std::vector<std::string>* g_calls = nullptr;

// Records every lifecycle call with its object name.
class Recorder : public Component {
 public:
  void onCreate() override { record("create"); }
  void onEnable() override { record("enable"); }
  void onLevelStart() override { record("start"); }
  void physicsTick(float) override { record("physics"); }
  void tick(float) override { record("tick"); }
  void lateTick(float) override { record("late"); }
  void onDisable() override { record("disable"); }
  void onDestroy() override { record("destroy"); }

 private:
  void record(const char* what) { g_calls->push_back(objectName() + ":" + what); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  std::vector<std::string> calls;
  TestEngine t;  // destroyed first, while `calls` still records its teardown
};

TEST_F(LifecycleTest, FrameRunsStagesInOrder) {
  SceneObject& a = t->scene().createObject("A");
  a.addComponent<Recorder>();
  t.step(1, 0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"A:create", "A:enable", "A:start", "A:physics", "A:tick", "A:late"}));
}

TEST_F(LifecycleTest, BuiltObjectsAreCreatedAndEnabledInHierarchyOrderOnActivation) {
  SceneObject& root = t->scene().createObject("Root", nullptr, false);
  SceneObject& child = t->scene().createObject("Child", &root, false);
  root.addComponent<Recorder>();
  child.addComponent<Recorder>();
  EXPECT_TRUE(calls.empty());
  // Nothing was recorded while building; now the parent is both created and enabled before its
  // child is created.
  t->scene().activate(root);
  EXPECT_EQ(calls, (std::vector<std::string>{"Root:create", "Root:enable", "Child:create", "Child:enable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject& o = t->scene().createObject("O", nullptr, false);
  o.addComponent<Recorder>();
  o.setActive(false);
  t->scene().activate(o);
  t.step();
  EXPECT_TRUE(calls.empty());
  o.setActive(true);
  // The earlier default step left about 0.0167 s towards physics; with 0.001 s more the total is
  // still under 0.02, so no physics call appears.
  t.step(1, 0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"O:create", "O:enable", "O:start", "O:tick", "O:late"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndDestroyIsDeferred) {
  SceneObject& root = t->scene().createObject("Root");
  SceneObject& child = t->scene().createObject("Child", &root);
  child.addComponent<Recorder>();
  t.step(1, 0.001f);
  calls.clear();
  root.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own switch is still on; it is the parent's that makes it inactive.
  EXPECT_TRUE(child.activeSelf());
  root.setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Child:disable", "Child:enable"}));
  calls.clear();
  t->scene().destroy(root);
  EXPECT_TRUE(calls.empty());
  Ref<SceneObject> ref(&child);
  // Destruction waits for the end of the frame, so the child still ticks once before it is
  // disabled and destroyed.
  t.step(1, 0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Child:tick", "Child:late", "Child:disable", "Child:destroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
  SceneObject& o = t->scene().createObject("O");
  auto& r = o.addComponent<Recorder>();
  // Switched off before its first frame, the component has been created and enabled but not
  // started; onLevelStart waits for a frame in which it is enabled.
  r.setEnabled(false);
  t.step(1, 0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"O:create", "O:enable", "O:disable"}));
  calls.clear();
  r.setEnabled(true);
  t.step(1, 0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"O:enable", "O:start", "O:tick", "O:late"}));
}

TEST_F(LifecycleTest, PhysicsRunsFixedStepsOfGameTime) {
  SceneObject& o = t->scene().createObject("O");
  o.addComponent<Recorder>();
  t.step(1, 0.05f);  // 2 whole steps of 0.02 and a half step of slack
  auto count = [&] { return std::count(calls.begin(), calls.end(), "O:physics"); };
  EXPECT_EQ(count(), 2);
  t->clock().setTimeScale(0);
  // No game time passes at scale 0, yet real time grows to 0.05 + 10 * 0.05 = 0.55 s.
  t.step(10, 0.05f);
  EXPECT_EQ(count(), 2);
  EXPECT_GT(t->clock().realTime(), 0.5);
}

TEST_F(LifecycleTest, ExceptionInTickIsLoggedAndComponentKeepsRunning) {
  struct Thrower : Component {
    int ticks = 0;
    void tick(float) override {
      ++ticks;
      throw std::runtime_error("boom");
    }
  };
  auto& c = t->scene().createObject("Bad").addComponent<Thrower>();
  t.step(2);
  EXPECT_EQ(c.ticks, 2);
  EXPECT_TRUE(t->log().contains("boom"));
  EXPECT_TRUE(t->log().contains("on Bad (tick)"));
}

TEST_F(LifecycleTest, FrameTimeIsCappedAndScaled) {
  t->clock().setMaximumDeltaTime(0.1f);
  t.step(1, 1.0f);
  EXPECT_FLOAT_EQ(t->clock().deltaTime(), 0.1f);
  t->clock().setTimeScale(0.5f);
  t.step(1, 0.04f);
  EXPECT_FLOAT_EQ(t->clock().deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(t->clock().unscaledDeltaTime(), 0.04f);
  // A negative scale is refused and 0.5 stays.
  t->clock().setTimeScale(-1);
  EXPECT_FLOAT_EQ(t->clock().timeScale(), 0.5f);
}

}  // namespace
