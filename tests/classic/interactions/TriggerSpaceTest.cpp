/*
 * Checks what a trigger volume does when something enters and leaves it, at three depths. Several
 * tests call Trigger and UnTrigger directly, the damage tests pass a tagged collider to
 * onTriggerEnter and onTriggerExit, and the last one moves a body in and out of a collider so that
 * the physics world makes the calls. A table takes many kinds of volume through the same entry and
 * exit steps. Its cases share the game object, the player controller and the invoked counter, so
 * the loop resets what would carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

#include "InteractionsFixture.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/maniac/ManiacLogic.h"
#include "localization/Subtitles.h"
#include "platform/physics/RigidBody.h"

using namespace platform;
using namespace interactions_test;

namespace {

class TriggerSpaceTest : public InteractionsFixture {
 public:
  TriggerSpace& volume(MethodTriggerEnum kind, bool singleUse = false) {
    SceneObject& o = t->scene().createObject("Volume");
    auto& v = o.addComponent<TriggerSpace>();
    v.MethodTrigger = kind;
    v.SingleUse = singleUse;
    return v;
  }
  // Adds the component on first use, so the mere call brings a maniac into the scene. Code that
  // wants to know whether there is one has to ask game.getComponent instead.
  ManiacLogic& maniac() { return game.getOrAddComponent<ManiacLogic>(); }
};

// ---- Every kind: entering, then leaving a repeatable volume ----

struct TriggerCase {
  const char* name;
  MethodTriggerEnum kind;
  // May be null, because the loop tests it before calling. The two checks after it are called
  // without a test, so a case with nothing to check passes the empty lambda and not nullptr.
  std::function<void(TriggerSpaceTest&, TriggerSpace&)> setup;
  std::function<void(TriggerSpaceTest&, TriggerSpace&)> afterEntry;
  std::function<void(TriggerSpaceTest&, TriggerSpace&)> afterLeaving;
};

TEST_F(TriggerSpaceTest, EveryKindActsOnEntryAndOnLeaving) {
  auto withObject = [](bool active) {
    return [active](TriggerSpaceTest& f, TriggerSpace& v) { v.ActiveObj = &f.linkedObject("Linked", active); };
  };
  // ActiveObj and DisactiveObj both expect an active object after leaving, for different reasons:
  // the first switched it on and leaves it on, while the second switched it off on entry and
  // brings it back.
  auto shown = [](bool expected) {
    return [expected](TriggerSpaceTest&, TriggerSpace& v) { EXPECT_EQ(v.ActiveObj->activeSelf(), expected); };
  };
  auto counted = [](int expected) {
    return [expected](TriggerSpaceTest& f, TriggerSpace&) { EXPECT_EQ(f.invoked, expected); };
  };
  auto nothing = [](TriggerSpaceTest&, TriggerSpace&) {};
  const TriggerCase cases[] = {
      {"PlaySound", MethodTriggerEnum::PlaySound, nullptr, nothing, nothing},
      {"Trigger", MethodTriggerEnum::Trigger, nullptr, nothing, nothing},
      {"PlayerSay", MethodTriggerEnum::PlayerSay,
       [](TriggerSpaceTest& f, TriggerSpace& v) {
         f.game.addComponent<Subtitles>();
         v.Clip = sound("P_A_WakeUp");
         f.start();  // the volume takes the mouth and the line in both languages
       },
       [](TriggerSpaceTest&, TriggerSpace& v) {
         AudioSource& mouth = *FP_Controller::instance->Mouth;
         EXPECT_TRUE(mouth.isPlaying());
         EXPECT_EQ(mouth.clip, v.Clips[0]);
         // Without this, two null clips would satisfy the comparison above.
         ASSERT_NE(v.Clips[0], nullptr);
         EXPECT_GT(Subtitles::instance->Waiting, 0);  // its line is up
       },
       nothing},
      {"CantStand", MethodTriggerEnum::CantStand, nullptr,
       [](TriggerSpaceTest&, TriggerSpace&) { EXPECT_TRUE(FP_Controller::instance->CantStand); },
       [](TriggerSpaceTest&, TriggerSpace&) { EXPECT_FALSE(FP_Controller::instance->CantStand); }},
      {"ActiveObj", MethodTriggerEnum::ActiveObj, withObject(false), shown(true), shown(true)},
      {"InvokeEvent", MethodTriggerEnum::InvokeEvent,
       [](TriggerSpaceTest& f, TriggerSpace& v) { v.NewEvent.addListener([&f](const HookArg&) { ++f.invoked; }); },
       counted(1), counted(2)},
      {"InvokeEvent on entry only", MethodTriggerEnum::InvokeEvent,
       [](TriggerSpaceTest& f, TriggerSpace& v) {
         // Leaving normally raises the event a second time, so the plain case counts 1 and then 2;
         // with this flag the count stays at 1.
         v.OnTriggerOnly = true;
         v.NewEvent.addListener([&f](const HookArg&) { ++f.invoked; });
       },
       counted(1), counted(1)},
      {"Trap", MethodTriggerEnum::Trap,
       [](TriggerSpaceTest& f, TriggerSpace& v) { v.TrapTarget = &f.object(MethodUseEnum::Trap, "Trap"); },
       [](TriggerSpaceTest&, TriggerSpace& v) {
         EXPECT_TRUE(v.TrapTarget->holdsPlayer());
         EXPECT_TRUE(FP_Controller::instance->trapped);
       },
       nothing},
      {"CantChase", MethodTriggerEnum::CantChase, [](TriggerSpaceTest& f, TriggerSpace&) { f.maniac(); },
       [](TriggerSpaceTest& f, TriggerSpace&) { EXPECT_FALSE(f.maniac().CanChase); },
       [](TriggerSpaceTest& f, TriggerSpace&) { EXPECT_TRUE(f.maniac().CanChase); }},
      {"PowerUseIfNotUsedInChasing", MethodTriggerEnum::PowerUseIfNotUsedInChasing,
       [](TriggerSpaceTest& f, TriggerSpace& v) {
         f.maniac().IsChasing = true;
         v.ForPowerUse = &f.object(MethodUseEnum::PlayAnim, "Door");
         // The door asks for item 3, which this case does not provide, so Used turning true shows
         // that a power use works without the item.
         v.ForPowerUse->RequiereItem = 3;
       },
       [](TriggerSpaceTest&, TriggerSpace& v) { EXPECT_TRUE(v.ForPowerUse->Used); }, nothing},
      {"StopChaseAndTimeline", MethodTriggerEnum::StopChaseAndTimeline,
       [](TriggerSpaceTest& f, TriggerSpace&) {
         f.maniac().IsChasing = true;
         f.maniac().PlayTimeline = true;
       },
       [](TriggerSpaceTest& f, TriggerSpace&) {
         EXPECT_FALSE(f.maniac().IsChasing);
         f.t.step();  // the search he was stopped in ends on the next frame
         EXPECT_FALSE(f.maniac().PlayTimeline);
       },
       nothing},
      {"DisactiveObj", MethodTriggerEnum::DisactiveObj, withObject(true), shown(false), shown(true)},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    invoked = 0;
    TriggerSpace& v = volume(c.kind);
    if (c.setup) c.setup(*this, v);
    v.Trigger();
    EXPECT_TRUE(v.Used);
    c.afterEntry(*this, v);
    v.UnTrigger();
    EXPECT_FALSE(v.Used);
    c.afterLeaving(*this, v);
    // The volume is retired, the player released and the maniac destroyed, so that one case's
    // state cannot decide the next. A frame then runs before another case may add a maniac again.
    v.object().setActive(false);
    FP_Controller::instance->trapped = false;
    if (auto* m = game.getComponent<ManiacLogic>()) t->scene().destroy(*m);
    t.step(1);
  }
}

// A duct and the corridor below its ladder: she goes from one to the other, so the first one's
// leaving comes while she is in the second, and that must not let him chase her.
TEST_F(TriggerSpaceTest, TouchingNoChaseVolumesHandHerOnAndHeChasesOnlyOnceSheLeftBoth) {
  TriggerSpace& duct = volume(MethodTriggerEnum::CantChase);
  TriggerSpace& below = volume(MethodTriggerEnum::CantChase);
  maniac();
  // Both directions are run on the same two volumes. The number she is inside goes 1, 2, 1, 0, and
  // CanChase may return only at 0; a plain flag restored by the first exit would fail at 1.
  for (auto [first, second] : {std::pair{&duct, &below}, std::pair{&below, &duct}}) {
    first->Trigger();
    second->Trigger();
    first->UnTrigger();
    EXPECT_FALSE(maniac().CanChase) << "still in the second volume";
    second->UnTrigger();
    EXPECT_TRUE(maniac().CanChase);
  }
}

TEST_F(TriggerSpaceTest, ASingleUseVolumeActsOnceAndNeverRunsItsLeavingAction) {
  TriggerSpace& v = volume(MethodTriggerEnum::InvokeEvent, true);
  v.NewEvent.addListener([this](const HookArg&) { ++invoked; });
  v.Trigger();
  v.UnTrigger();
  v.Trigger();
  // A repeatable volume would count 3 here, for entry, exit and entry again. Single use stops
  // after the first, and Used stays true after the exit.
  EXPECT_EQ(invoked, 1);
  EXPECT_TRUE(v.Used);
}

TEST_F(TriggerSpaceTest, PowerUseWaitsForAChaseAndAnUnusedTarget) {
  TriggerSpace& v = volume(MethodTriggerEnum::PowerUseIfNotUsedInChasing);
  Interactive& door = object(MethodUseEnum::PlayAnim, "Door");
  door.SingleUse = false;
  v.ForPowerUse = &door;
  v.Trigger();
  EXPECT_FALSE(door.Used);  // no maniac at all
  v.UnTrigger();
  // This call is what creates the maniac, so the entry above ran without one and the next runs
  // with one who is not chasing.
  maniac().IsChasing = false;
  v.Trigger();
  EXPECT_FALSE(door.Used);
}

// ---- Damage: at once on entry, then every DelayBetweenDamage seconds while inside ----

TEST_F(TriggerSpaceTest, ADamageVolumeHitsAtOnceThenEverySecondAndStartsAgainOnReentry) {
  TriggerSpace& v = volume(MethodTriggerEnum::Damage);
  v.DelayBetweenDamage = 1;
  SceneObject& body = t->scene().createObject("Body");
  body.tag = "Player";
  auto& box = body.addComponent<BoxCollider>();
  v.onTriggerEnter(box);
  EXPECT_FLOAT_EQ(v.Waiting, 1);  // the first hit came with the entry
  t.stepSeconds(2.5f);
  EXPECT_NEAR(v.Waiting, 0.5f, 0.05f);  // two more hits, at 1 and 2 seconds (to a frame)
  v.onTriggerExit(box);
  EXPECT_EQ(v.Waiting, 0);
  v.onTriggerEnter(box);
  EXPECT_FLOAT_EQ(v.Waiting, 1);

  v.DelayBetweenDamage = std::numeric_limits<float>::quiet_NaN();
  v.onTriggerExit(box);
  v.onTriggerEnter(box);
  EXPECT_EQ(v.Waiting, 0);  // read as no delay, never as a wait that cannot run out
}

TEST_F(TriggerSpaceTest, ASingleUseDamageVolumeStopsHurtingOnceThePlayerLeaves) {
  TriggerSpace& v = volume(MethodTriggerEnum::Damage, true);
  v.DelayBetweenDamage = 1;
  SceneObject& body = t->scene().createObject("Body");
  body.tag = "Player";
  auto& box = body.addComponent<BoxCollider>();
  v.onTriggerEnter(box);
  // A single-use volume skips its leaving action, but the exit must still take the body off the
  // count, or the damage would go on with nobody inside.
  v.onTriggerExit(box);
  EXPECT_TRUE(v.Used);
  const float waiting = v.Waiting;
  t.stepSeconds(3);
  EXPECT_EQ(v.Waiting, waiting);
  EXPECT_EQ(v.bodiesInside(), 0);
}

// ---- Only bodies of the tag set it off, through the physics world ----

TEST_F(TriggerSpaceTest, OnlyABodyWithTheTagSetsTheVolumeOff) {
  SceneObject& zone = t->scene().createObject("Zone");
  zone.transform().setPosition({10, 1, 10});
  auto& trigger = zone.addComponent<BoxCollider>();
  trigger.trigger = true;
  trigger.size = {2, 2, 2};
  auto& v = zone.addComponent<TriggerSpace>();
  v.MethodTrigger = MethodTriggerEnum::Trigger;
  v.SingleUse = false;

  SceneObject& crate = t->scene().createObject("Crate");
  // The zone spans y from 0 to 2. At y = 5 the crate, 0.5 high, is well outside, and at y = 1 it
  // is in the middle.
  crate.transform().setPosition({10, 5, 10});
  crate.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  crate.addComponent<RigidBody>().kinematic = true;
  t.step(3);
  crate.transform().setPosition({10, 1, 10});
  t.step(3);
  EXPECT_FALSE(v.Used);

  // The tag changes while the crate is still inside, so it is moved out and back: the check needs
  // a new entry made under the tag.
  crate.tag = "Player";
  crate.transform().setPosition({10, 5, 10});
  t.step(3);
  crate.transform().setPosition({10, 1, 10});
  t.step(3);
  EXPECT_TRUE(v.Used);
  // One body, although this is the crate's second visit: the untagged one was not counted.
  EXPECT_EQ(v.bodiesInside(), 1);
  crate.transform().setPosition({10, 5, 10});
  t.step(3);
  EXPECT_FALSE(v.Used);
}

}  // namespace
