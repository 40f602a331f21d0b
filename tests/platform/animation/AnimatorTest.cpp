/*
 * Drives an animator frame by frame through a small controller and checks states, transitions,
 * events and poses. The shared fixture writes the controller as a resource, builds an object with
 * an arm below it and a probe that receives events, and hands the loaded controller to the
 * animator. Tests then set parameters or call play, step the engine by a fixed frame time and read
 * the current state back. Parameters take effect in the next frame, while play changes the state
 * at once. Two tests outside the fixture build their own engine to cover clip files and level
 * data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Receives the animation events of the test controller.
class StepProbe : public Component {
 public:
  // The arguments received, in the order of the calls.
  std::vector<int> steps;
  Animator* playOnStep = nullptr;  // plays "Idle" on this animator when stepping

  // Notes the step before changing the state, so the event that causes the change is still
  // recorded.
  void Step(int foot) {
    steps.push_back(foot);
    if (playOnStep) playOnStep->play("Idle");
  }
};

// Events find their receiver by operation name, so "Step" here must match the "call" entries in
// the controller.
const Registration<StepProbe> stepProbeType("Test.StepProbe", [](auto& t) { t.operation("Step", &StepProbe::Step); });

// Eight frames make one second: 4 frames bring the 2 s Idle state to a normalised time of 0.25.
constexpr float kFrame = 0.125f;  // exact in binary, so state times land on whole frames

// Some of the layout is part of the tests. The default state is not the first one listed, so it
// has to be looked up by name. Chase lists its later event first, so firing in time order needs
// sorting. Wave has no transition of its own out of it, which lets a test watch what happens after
// its end.
const char* kController = R"({
  "kind": "AnimatorController", "defaultState": "Idle",
  "parameters": [{"name": "IsChasing", "type": "bool"}, {"name": "Hit", "type": "trigger"},
                 {"name": "Speed", "type": "float"}, {"name": "Mode", "type": "int", "default": 2}],
  "states": [
    {"name": "Walk", "length": 1},
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Chase", "length": 1, "loop": true,
     "events": [{"time": 0.75, "call": "Step", "arg": 2}, {"time": 0.25, "call": "Step", "arg": 1}]},
    {"name": "Hit", "length": 0.5},
    {"name": "Run", "length": 1, "loop": true},
    {"name": "Crawl", "length": 1, "loop": true},
    {"name": "Wave", "length": 1, "pose": [{"path": "Arm", "keys": [{"time": 0, "rotation": [0, 0, 0]},
                                                                      {"time": 1, "rotation": [0, 0, 90]}]}]}],
  "transitions": [
    {"from": "Idle", "to": "Chase", "conditions": [{"parameter": "IsChasing"}]},
    {"from": "Chase", "to": "Idle", "conditions": [{"parameter": "IsChasing", "mode": "false"}]},
    {"from": "any", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Chase", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.5}]},
    {"from": "Idle", "to": "Crawl", "conditions": [{"parameter": "Mode", "mode": "equals", "value": 3}]}
  ]})";

// Each test gets a new engine and a new object. The pointers belong to the scene inside t and are
// good only as long as it lives.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeData("resources/Anim/Maniac.json", kController);
    object = &t->scene().createObject("Maniac");
    // The target of the "Arm" track in Wave, which is looked up by name below the animated object.
    t->scene().createObject("Arm", object);
    probe = &object->addComponent<StepProbe>();
    animator = &object->addComponent<Animator>();
    animator->setController(engine().resources().load<AnimatorController>("Anim/Maniac"));
    ASSERT_NE(animator->controller, nullptr);
  }
  void frames(int n) { t.step(n, kFrame); }
  std::string state() const { return animator->currentStateInfo().name; }
  float normalized() const { return animator->currentStateInfo().normalizedTime; }
  // Looks at error lines only, so the same text logged at another level does not count.
  bool logged(const std::string& text) {
    for (auto& line : t.engine().log().lines())
      if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) return true;
    return false;
  }

  TestEngine t;
  SceneObject* object = nullptr;
  StepProbe* probe = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesNormalisedTimeBySpeed) {
  // No frame has run yet: setting the controller is enough to enter the default state.
  EXPECT_EQ(state(), "Idle");
  EXPECT_FLOAT_EQ(normalized(), 0.0f);
  frames(4);
  EXPECT_FLOAT_EQ(normalized(), 0.25f);  // 0.5 s of a 2 s state
  // At double speed 4 frames are 1 s of state, half of its 2 s, so 0.25 becomes 0.75.
  animator->speed = 2;
  frames(4);
  EXPECT_FLOAT_EQ(normalized(), 0.75f);
  frames(4);
  EXPECT_FLOAT_EQ(normalized(), 1.25f);  // a looping state counts its loops
  EXPECT_EQ(animator->currentStateInfo().shortNameHash, Animator::stringToHash("Idle"));
}

TEST_F(AnimatorTest, BoolIntAndFloatConditionsSwitchStateInTheFrameTheyHold) {
  // The transition is taken within the next frame, and the new state begins at 0 without receiving
  // that frame's time.
  animator->setBool("IsChasing", true);
  frames(1);
  EXPECT_EQ(state(), "Chase");
  EXPECT_FLOAT_EQ(normalized(), 0.0f);
  animator->setFloat("Speed", 0.5f);
  frames(1);
  EXPECT_EQ(state(), "Chase");  // "greater" is strict
  animator->setFloat("Speed", 0.6f);
  frames(1);
  EXPECT_EQ(state(), "Run");

  animator->play("Idle");
  // Cleared before the frame runs, as Idle would otherwise also have a transition to Chase that
  // holds.
  animator->setBool("IsChasing", false);
  // Not set by the test before: 2 is the default from the controller.
  EXPECT_EQ(animator->getInteger("Mode"), 2);
  animator->setInteger("Mode", 3);
  frames(1);
  EXPECT_EQ(state(), "Crawl");
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionAndExitTimeReturnsAtTheEnd) {
  animator->setTrigger("Hit");
  frames(1);
  EXPECT_EQ(state(), "Hit");
  // The first frame only entered Hit. Three more are 0.375 s of its 0.5 s, which is 0.75.
  frames(3);
  EXPECT_EQ(state(), "Hit");
  EXPECT_FLOAT_EQ(normalized(), 0.75f);
  frames(1);  // normalised time reaches 1
  EXPECT_EQ(state(), "Idle");
  frames(4);
  EXPECT_EQ(state(), "Idle");  // the trigger was used
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
  animator->setTrigger("Hit");
  frames(1);
  // Set while Hit is the current state, so it stays pending. Four frames end Hit and lead to Idle,
  // and only the frame after that can use it.
  animator->setTrigger("Hit");  // from any state never leads back into the current one
  frames(4);
  EXPECT_EQ(state(), "Idle");
  frames(1);
  EXPECT_EQ(state(), "Hit");
  animator->setTrigger("Hit");
  animator->resetTrigger("Hit");
  // Four frames bring Hit to its end. The fifth is the one in which a trigger that survived the
  // reset would lead back to Hit.
  frames(5);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, EventsFireOncePerLoopInTimeOrderAlsoWhenAFrameStepsOverSeveralLoops) {
  // Without this, the transition from Chase back to Idle would hold in the first frame.
  animator->setBool("IsChasing", true);
  animator->play("Chase");
  // The frame ends exactly on the first event's time, and an event at the end of a frame belongs
  // to that frame. The next two frames start from there and must not fire it again.
  frames(2);  // to 0.25 s
  EXPECT_EQ(probe->steps, (std::vector<int>{1}));
  frames(2);  // to 0.5 s
  EXPECT_EQ(probe->steps, (std::vector<int>{1}));
  frames(4);  // to 1.0 s
  EXPECT_EQ(probe->steps, (std::vector<int>{1, 2}));
  probe->steps.clear();
  // Each frame now covers 1.25 s. The first goes from 1.0 to 2.25 and passes events at 1.25, 1.75
  // and 2.25; the second goes to 3.5 and passes 2.75 and 3.25.
  animator->speed = 10;
  frames(2);  // 2.5 s of state in two frames: loop time 1.0 to 3.5
  EXPECT_EQ(probe->steps, (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST_F(AnimatorTest, EventsAtTheEntryTimeFireAndAnEventThatChangesStateEndsTheRest) {
  animator->setBool("IsChasing", true);
  // The time given is normalised. It lies right on an event, which must fire once although no
  // frame ran up to it.
  animator->play("Chase", 0.25f);
  frames(1);
  EXPECT_EQ(probe->steps, (std::vector<int>{1}));
  probe->steps.clear();
  probe->playOnStep = animator;
  // Giving a time restarts the state even though it is already the current one.
  animator->play("Chase", 0);
  // The frame passes both 0.25 and 0.75, but the probe switches to Idle at the first, so the
  // second must be dropped. Idle also has to last to the end of this frame, although IsChasing
  // still holds.
  animator->speed = 8;  // one frame covers the whole loop
  frames(1);
  EXPECT_EQ(probe->steps, (std::vector<int>{1}));
  EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, EventsReachDisabledReceiversAndAnEventWithoutOneIsLogged) {
  probe->setEnabled(false);
  animator->setBool("IsChasing", true);
  animator->play("Chase");
  SceneObject& lonely = t->scene().createObject("Lonely");
  Animator& other = lonely.addComponent<Animator>();
  // Both animators share one controller, but each keeps its own parameters and state, so the bool
  // has to be set on this one too.
  other.setController(animator->controller);
  other.setBool("IsChasing", true);
  other.play("Chase");
  frames(2);
  EXPECT_EQ(probe->steps, (std::vector<int>{1}));
  EXPECT_TRUE(logged("no component of Lonely has an operation \"Step\""));
}

TEST_F(AnimatorTest, PlayByNameOrHashKeepsACurrentStateUnlessATimeIsGiven) {
  frames(4);
  animator->play("Idle");
  EXPECT_FLOAT_EQ(normalized(), 0.25f);  // already current: goes on
  animator->play("Idle", 0.5f);
  EXPECT_FLOAT_EQ(normalized(), 0.5f);
  animator->play(Animator::stringToHash("Hit"));
  EXPECT_EQ(state(), "Hit");
  EXPECT_FLOAT_EQ(normalized(), 0.0f);
  animator->play("Nope");
  animator->play(12345);
  EXPECT_EQ(state(), "Hit");
  EXPECT_TRUE(logged("no state \"Nope\""));
  EXPECT_TRUE(logged("no state with hash 12345"));
}

// Pins the hash values themselves, because hashes kept as constants in game code stop matching if
// the function changes.
TEST_F(AnimatorTest, NameHashIsFixedFnv1a) {
  struct Case {
    const char* name;
    unsigned expected;
  };
  const Case cases[] = {{"", 2166136261u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
  // The hash is handed out as an int. All three values are above the largest int, so they compare
  // as negative numbers with the same bits.
  for (const Case& c : cases) EXPECT_EQ(Animator::stringToHash(c.name), static_cast<int>(c.expected)) << c.name;
}

TEST_F(AnimatorTest, WrongParametersAreLoggedAndIgnored) {
  // Refused because of its type. The frame at the end shows that it did not set off the trigger
  // either, as the state would then be Hit.
  animator->setBool("Hit", true);
  animator->setFloat("Nope", 1);
  // Not a number is refused as well, so Speed keeps its starting value of 0.
  animator->setFloat("Speed", std::nanf(""));
  EXPECT_FALSE(animator->getBool("Nope"));
  EXPECT_FLOAT_EQ(animator->getFloat("Speed"), 0.0f);
  EXPECT_TRUE(logged("parameter \"Hit\" is a trigger, not a bool"));
  EXPECT_TRUE(logged("no parameter \"Nope\""));
  frames(1);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, StatePosePosesChildrenAndHoldsItsEnd) {
  animator->play("Wave");
  Transform& arm = *object->transform().find("Arm");
  frames(4);
  EXPECT_NEAR(arm.localEulerAngles().z, 45.0f, 1e-3f);
  // Twelve frames are 1.5 s of a 1 s state. The pose stays at its last key, while normalised time
  // runs on past 1 even though the state does not loop.
  frames(8);
  EXPECT_NEAR(arm.localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(normalized(), 1.5f);
}

TEST(AnimatorClipState, StateTakesPoseLengthAndLoopFromItsClipFile) {
  TestEngine t;
  t.writeData("resources/Anim/Swing.json", R"({"kind": "AnimationClip", "length": 2, "loop": true,
    "tracks": [{"path": "Arm", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 2, "rotation": [0, 0, 80]}]}]})");
  // Swing takes length and loop from the clip file. Slow uses the same clip but gives both itself,
  // and its own values win.
  t.writeData("resources/Anim/Walker.json", R"({"kind": "AnimatorController", "defaultState": "Swing",
    "states": [{"name": "Swing", "clip": "Anim/Swing"}, {"name": "Slow", "clip": "Anim/Swing", "length": 4, "loop": false}]})");
  SceneObject& walker = t->scene().createObject("Walker");
  Transform& arm = t->scene().createObject("Arm", &walker).transform();
  auto& animator = walker.addComponent<Animator>();
  animator.setController(engine().resources().load<AnimatorController>("Anim/Walker"));
  ASSERT_NE(animator.controller, nullptr);
  // One second of the 2 s clip is half way, so the arm stands at 40 of 80 degrees.
  t.step(8, kFrame);
  EXPECT_NEAR(arm.localEulerAngles().z, 40.0f, 1e-3f);
  AnimatorStateInfo info = animator.currentStateInfo();
  EXPECT_FLOAT_EQ(info.length, 2);
  EXPECT_TRUE(info.loop);
  animator.play("Slow");
  EXPECT_FALSE(animator.currentStateInfo().loop);
  EXPECT_FLOAT_EQ(animator.currentStateInfo().length, 4);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
  animator->setEnabled(false);
  frames(4);
  EXPECT_FLOAT_EQ(normalized(), 0.0f);
  // The frames spent disabled are not made up for: the state goes on from 0, and 4 frames give
  // 0.25 as usual.
  animator->setEnabled(true);
  frames(4);
  EXPECT_FLOAT_EQ(normalized(), 0.25f);
}

TEST(AnimatorLevelData, ControllerIsLoadedByResourcePath) {
  TestEngine t;
  t.writeData("resources/Anim/Maniac.json", kController);
  t.writeLevelList({"Test"});
  t.writeData("levels/Test.json", R"({"objects": [
    {"name": "Maniac", "components": [{"type": "Animator", "controller": "Anim/Maniac", "speed": 2}]}]})");
  // The list of levels has to be read first, as levels are loaded by a name from it.
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Test"));
  Animator* animator = t->scene().find("Maniac")->getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Speed 2 comes from the level file: 4 frames are 1 s of the 2 s state. With the default speed
  // the result would be 0.25.
  t.step(4, kFrame);
  EXPECT_EQ(animator->currentStateInfo().name, "Idle");
  EXPECT_FLOAT_EQ(animator->currentStateInfo().normalizedTime, 0.5f);
}

}  // namespace
