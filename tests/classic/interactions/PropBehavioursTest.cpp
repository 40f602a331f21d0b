/*
 * Builds a few scene objects for each small prop component, drives the component and checks what
 * changed on the objects around it. The glass and trap fixtures create their objects in member
 * initialisers and call start() from SetUp, so everything is wired before it starts; the other
 * cases build theirs in the test body. Some tests call a handler directly, such as onContactEnter,
 * while others step the engine so that the component notices a change by itself. Event listeners
 * add to the shared invoked counter, which shows that something happened exactly once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "InteractionsFixture.h"
#include "classic/interactions/ActiveNearTarget.h"
#include "classic/interactions/ActivePhisicsAfterHide.h"
#include "classic/interactions/BreakGlass.h"
#include "classic/interactions/Craft.h"
#include "classic/interactions/DestroyObject.h"
#include "classic/interactions/HideObjByChilds.h"
#include "classic/interactions/KinematicBehaviour.h"
#include "classic/interactions/PlayAnimAfterUse.h"
#include "classic/interactions/Trap.h"
#include "classic/interactions/TriggerParent.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using namespace interactions_test;

namespace {

class PropBehavioursTest : public InteractionsFixture {};

// ---- Breakable glass ----

class BreakGlassTest : public InteractionsFixture {
 public:
  // These reference members are initialised in declaration order, so vase has to come before
  // shard, which is its child, and both before glass, which uses them. Reordering them would make
  // an initialiser use a reference that is not bound yet.
  SceneObject& vase = [&]() -> SceneObject& {
    SceneObject& v = t->scene().createObject("Vase");
    v.transform().setPosition({3, 1, 3});
    v.addComponent<SphereCollider>();
    v.addComponent<RigidBody>();
    v.addComponent<AudioSource>();
    return v;
  }();
  SceneObject& shard = [&]() -> SceneObject& {
    SceneObject& s = t->scene().createObject("Shard", &vase);
    s.addComponent<BoxCollider>().size = {0.1f, 0.1f, 0.1f};
    return s;
  }();
  BreakGlass& glass = [&]() -> BreakGlass& {
    auto& g = vase.addComponent<BreakGlass>();
    g.Clip = sound("break");
    // The empty slot checks that breaking skips a null entry and still handles the real fragment.
    g.ForSetRigidbody = {&shard, nullptr};
    g.breakEvent.addListener([this](const HookArg&) { ++invoked; });
    return g;
  }();
  SceneObject& hardFloor = linkedObject("Hard floor");
  SceneObject& carpet = [&]() -> SceneObject& {
    SceneObject& c = linkedObject("Carpet");
    c.tag = BreakGlass::kSoftTag;
    return c;
  }();

  void SetUp() override { start(); }
  // Fakes a landing: the vase is put at the point and the contact handler is called directly, with
  // only the other object filled in. No physics step runs, so the position alone says how far it
  // travelled.
  void landOn(SceneObject& what, Vec3 at) {
    vase.transform().setPosition(at);
    Collision contact;
    contact.object = &what;
    glass.onContactEnter(contact);
  }
};

TEST_F(BreakGlassTest, AVaseBreaksOnlyOnAHardFloorAwayFromWhereItStood) {
  landOn(carpet, {6, 0.2f, 3});
  // The offset from {3, 1, 3} is (0.5, -0.5, 0), about 0.7 units, which has to count as still
  // standing there. The landing at {5, 0.2, 3} further down is about 2.2 units away and breaks it.
  landOn(hardFloor, {3.5f, 0.5f, 3});  // nudged, not fallen
  landOn(shard, {6, 0.2f, 3});         // its own piece
  EXPECT_FALSE(glass.breakvase);

  // Set just before the breaking contact, because the fragment is expected to take the velocity
  // over: x = 1 here comes back as about 1 on the shard.
  vase.getComponent<RigidBody>()->setVelocity({1, -3, 0});
  landOn(hardFloor, {5, 0.2f, 3});
  EXPECT_TRUE(glass.breakvase);
  EXPECT_EQ(invoked, 1);
  EXPECT_TRUE(vase.getComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(vase.getComponent<SphereCollider>()->enabled());
  EXPECT_TRUE(vase.getComponent<RigidBody>()->kinematic);
  auto* shardBody = shard.getComponent<RigidBody>();
  ASSERT_NE(shardBody, nullptr);
  EXPECT_FALSE(shardBody->kinematic);
  EXPECT_NEAR(shardBody->velocity().x, 1, 0.01f);

  landOn(hardFloor, {7, 0.2f, 3});
  glass.Break();
  EXPECT_EQ(invoked, 1);  // once
}

TEST_F(BreakGlassTest, BreakingUsesTheVasesOwnInteractiveAndWakesTheFragmentsOnes) {
  auto& own = vase.addComponent<Interactive>();
  own.MethodUse = MethodUseEnum::ActiveObj;
  own.ActiveObj = &linkedObject("Shards", false);
  own.setEnabled(false);
  auto& pieceUse = shard.addComponent<Interactive>();
  pieceUse.setEnabled(false);
  glass.Break();
  EXPECT_TRUE(own.enabled());
  EXPECT_TRUE(own.Used);
  EXPECT_TRUE(own.ActiveObj->activeSelf());
  // Enabled but not used: the fragment becomes usable without its own action having run.
  EXPECT_TRUE(pieceUse.enabled());
  EXPECT_FALSE(pieceUse.Used);
}

TEST_F(BreakGlassTest, AFragmentWithABodyAlreadyKeepsThatOneBodyAndFalls) {
  shard.addComponent<RigidBody>().kinematic = true;
  glass.Break();
  EXPECT_EQ(shard.getComponents<RigidBody>().size(), 1u);
  EXPECT_FALSE(shard.getComponent<RigidBody>()->kinematic);
}

TEST_F(BreakGlassTest, ANonFiniteVelocityGivesTheFragmentsNone) {
  // One NaN component is enough: the velocity must not be passed on, or it would spread into the
  // fragment's position once the body moves.
  vase.getComponent<RigidBody>()->setVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  glass.Break();
  EXPECT_EQ(shard.getComponent<RigidBody>()->velocity().x, 0);
}

// ---- The bear trap ----

class BearTrapTest : public InteractionsFixture {
 public:
  SceneObject& holder = [&]() -> SceneObject& {
    SceneObject& o = t->scene().createObject("Bear trap");
    o.addComponent<ClipPlayer>().clips = {clip(Trap::kCloseState, 0.5f)};
    o.addComponent<AudioSource>();
    return o;
  }();
  Trap& trap = [&]() -> Trap& {
    auto& tr = holder.addComponent<Trap>();
    tr.source = holder.getComponent<AudioSource>();
    tr.audioUnlock = {sound("tap1"), sound("tap2")};
    tr.audioUnloked = sound("open");
    tr.isUnlockEvent.addListener([this](const HookArg&) { ++invoked; });
    return tr;
  }();

  void SetUp() override { start(); }
  // Taps, then lets gap seconds pass, until the given time is over. Both 3 with 0.3 and 1 with 0.1
  // make about ten taps, so the two calls in the test differ in rate and not in number.
  void tapFor(float seconds, float gap) {
    for (float elapsed = 0; elapsed < seconds; elapsed += gap) {
      trap.OpenTrap();
      t.stepSeconds(gap);
    }
  }
};

TEST_F(BearTrapTest, QuickTapsOpenTheJawsAndSlowTapsNever) {
  tapFor(3, 0.3f);
  EXPECT_FALSE(trap.isUnlock);
  tapFor(1, 0.1f);
  t.stepSeconds(0.3f);
  EXPECT_TRUE(trap.isUnlock);
  EXPECT_EQ(invoked, 1);
  trap.OpenTrap();  // open for good
  t.stepSeconds(0.3f);
  EXPECT_EQ(invoked, 1);

  trap.CloseTrap();
  EXPECT_FALSE(trap.isUnlock);
}

// ---- The small behaviours ----

TEST_F(PropBehavioursTest, CraftingWaitsForEveryPart) {
  SceneObject& blade = linkedObject("Blade");
  SceneObject& handle = linkedObject("Handle", false);
  SceneObject& knife = linkedObject("Knife", false);
  auto& craft = linkedObject("Bench").addComponent<Craft>();
  craft.Requiere = {&blade, &handle};
  craft.HideAfterCraft = {&blade, &handle};
  craft.ShowAfterCraft = &knife;
  t.step(2);
  EXPECT_FALSE(craft.IsCrafted);
  handle.setActive(true);
  t.step(1);
  EXPECT_TRUE(craft.IsCrafted);
  EXPECT_TRUE(knife.activeSelf());
  EXPECT_FALSE(blade.activeSelf());
}

TEST_F(PropBehavioursTest, ActiveNearTargetSwitchesAtExactlyFiveUnits) {
  SceneObject& target = linkedObject("Target");
  SceneObject& glow = linkedObject("Glow", false);
  SceneObject& stone = linkedObject("Stone");
  auto& near = stone.addComponent<ActiveNearTarget>();
  near.Target = &target;
  near.ActiveObj = &glow;
  // The limit itself counts as out of range. With the target at the origin, x is the distance, so
  // 4.99 switches the glow on, 5.0 off and 1.0 on again. Ending on an active glow lets the NaN
  // step below show a real change.
  for (auto [distance, on] : {std::pair{4.99f, true}, std::pair{5.0f, false}, std::pair{1.0f, true}}) {
    stone.transform().setPosition({distance, 0, 0});
    t.step(1);
    EXPECT_EQ(glow.activeSelf(), on) << distance;
  }
  stone.transform().setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  t.step(1);
  EXPECT_FALSE(glow.activeSelf());
}

TEST_F(PropBehavioursTest, APileHidesWhenItsLastPieceIsTaken) {
  SceneObject& pile = linkedObject("Pile");
  SceneObject& a = t->scene().createObject("A", &pile);
  SceneObject& b = t->scene().createObject("B", &pile);
  pile.addComponent<HideObjByChilds>();
  a.setActive(false);
  t.step(1);
  EXPECT_TRUE(pile.activeSelf());
  b.setActive(false);
  t.step(1);
  EXPECT_FALSE(pile.activeSelf());
}

TEST_F(PropBehavioursTest, APlatformCarriesWhatEntersAndNeverItsOwnHolder) {
  SceneObject& cart = linkedObject("Cart");
  SceneObject& platformObject = t->scene().createObject("Platform", &cart);
  auto& parent = platformObject.addComponent<TriggerParent>();
  parent.TargetTag = "Crate";
  SceneObject& crate = linkedObject("Crate");
  crate.tag = "Crate";
  auto& crateBox = crate.addComponent<BoxCollider>();
  parent.onTriggerEnter(crateBox);
  EXPECT_EQ(crate.transform().parent(), &platformObject.transform());
  parent.onTriggerExit(crateBox);
  EXPECT_EQ(crate.transform().parent(), nullptr);

  // The cart is the platform's own parent. Attaching it to the platform would close a loop in the
  // hierarchy, so a matching tag is not enough and both parents must stay as they were.
  cart.tag = "Crate";
  parent.onTriggerEnter(cart.addComponent<BoxCollider>());
  EXPECT_EQ(cart.transform().parent(), nullptr);
  EXPECT_EQ(platformObject.transform().parent(), &cart.transform());
}

TEST_F(PropBehavioursTest, AFallingPropSettlesAfterItsDelay) {
  // An ordered comparison with NaN is false, so such a delay could leave the prop waiting for
  // ever. Both rounds must settle within the same 1.2 seconds.
  for (float delay : {1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(delay);
    SceneObject& prop = linkedObject("Prop");
    prop.transform().setPosition({5, 3, 5});
    auto& box = prop.addComponent<BoxCollider>();
    auto& body = prop.addComponent<RigidBody>();
    body.kinematic = true;
    auto& settle = prop.addComponent<KinematicBehaviour>();
    settle.delay = delay;
    settle.toDisable = &box;
    // Two seconds exceed the delay of 1, yet nothing may happen while the body is kinematic; the
    // countdown starts only once it is released.
    t.stepSeconds(2);
    EXPECT_FALSE(settle.activated);
    body.kinematic = false;
    t.step(1);
    EXPECT_TRUE(settle.activated);
    t.stepSeconds(1.2f);
    EXPECT_TRUE(body.kinematic);
    EXPECT_FALSE(box.enabled());
  }
}

TEST_F(PropBehavioursTest, HidingTheShelfDropsWhatItHeld) {
  SceneObject& shelf = linkedObject("Shelf");
  SceneObject& book = linkedObject("Book");
  book.addComponent<BoxCollider>();
  auto& body = book.addComponent<RigidBody>();
  body.kinematic = true;
  shelf.addComponent<ActivePhisicsAfterHide>().Target = &book;
  shelf.setActive(false);
  EXPECT_FALSE(body.kinematic);

  SceneObject& emptyShelf = linkedObject("Empty shelf");
  emptyShelf.addComponent<ActivePhisicsAfterHide>().Target = &shelf;  // no body: nothing
  t->scene().destroy(book);
  emptyShelf.setActive(false);
}

TEST_F(PropBehavioursTest, DestroyObjectRemovesItsObject) {
  SceneObject& note = linkedObject("Note");
  // The Ref reads as empty once its object is gone, while the plain reference note would dangle
  // and must not be used after the step.
  Ref<SceneObject> ref = &note;
  note.addComponent<DestroyObject>().Destroy();
  t.step(1);
  EXPECT_FALSE(ref);
}

TEST_F(PropBehavioursTest, AnAnimationFollowsTheUseOfAnotherObjectOnce) {
  Interactive& lever = object(MethodUseEnum::SwitchObj, "Lever");
  lever.SingleUse = false;
  SceneObject& gate = linkedObject("Gate");
  auto& gateClip = gate.addComponent<ClipPlayer>();
  gateClip.clips = {clip("Gate_Open", 2)};
  gate.addComponent<AudioSource>();
  auto& follow = gate.addComponent<PlayAnimAfterUse>();
  follow.Ref = &lever;
  follow.Clip = sound("gate");
  t.step(2);
  EXPECT_FALSE(gateClip.isPlaying());
  lever.Use(false);
  t.step(2);
  EXPECT_TRUE(gateClip.isPlaying());
  EXPECT_TRUE(gate.getComponent<AudioSource>()->isPlaying());
  EXPECT_TRUE(follow.Used);
  // The clip is 2 seconds long and would still be playing, so it is stopped first; only then does
  // a playing clip mean that the later uses started it again.
  gateClip.stop();
  lever.Use(false);
  lever.Use(false);
  t.step(2);
  EXPECT_FALSE(gateClip.isPlaying());
}

}  // namespace
