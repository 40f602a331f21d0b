/*
 * Exercises usable objects from a single use through to their effects on doors, items, traps and
 * the maniac. Tables cover the action kinds, the conditions of a player's use and the maniac's
 * check, while separate tests follow sequences over time. The tests set public fields on objects
 * made by the fixture, call the use or reset methods, step the engine and read the state back.
 * Clips last one second and sounds half a second, so the waits of 1.2 seconds let both end. A
 * player's use passes through the conditions, while a hard use skips nearly all of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "InteractionsFixture.h"
#include "classic/interactions/Helper.h"
#include "classic/inventory/Item.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"

using namespace platform;
using namespace interactions_test;

namespace {

class InteractiveTest : public InteractionsFixture {};

// ---- Every action kind: what one use does to an unused object ----

struct KindCase {
  const char* name;
  MethodUseEnum kind;
  // Handed to Use as it stands. Only the trap row sets it, because a player's use cannot spring a
  // trap.
  bool hardUse;
  // Runs on a fresh object before the use. It is null where the fixture's clip, sound and collider
  // are all the kind needs.
  std::function<void(InteractiveTest&, Interactive&)> setup;
  std::function<void(InteractiveTest&, Interactive&)> expect;
};

// The body starts kinematic, so a row that expects physics to take over can see the flag cleared
// by the use.
SceneObject& linkedWithBody(InteractiveTest& f, Interactive& i, bool active = true) {
  SceneObject& o = f.linkedObject("Linked", active);
  o.addComponent<BoxCollider>();
  o.addComponent<RigidBody>().kinematic = true;
  i.ActiveObj = &o;
  return o;
}

// Each row makes its own object, uses it once and checks the effect. Every kind must also set
// WasUsedOneTime, even one that leaves Used false.
TEST_F(InteractiveTest, EveryActionKindDoesItsOwnThing) {
  auto linkedActive = [](InteractiveTest& f, Interactive& i) { i.ActiveObj = &f.linkedObject("Linked", true); };
  auto linkedInactive = [](InteractiveTest& f, Interactive& i) { i.ActiveObj = &f.linkedObject("Linked", false); };
  auto activeObj = [](Interactive& i) -> SceneObject& { return *i.ActiveObj; };

  const KindCase cases[] = {
      {"PlayAnim", MethodUseEnum::PlayAnim, false, nullptr,
       [](InteractiveTest& f, Interactive& i) {
         EXPECT_TRUE(i.Used);
         EXPECT_TRUE(anim(i).isPlaying());
         EXPECT_GT(anim(i).speed(), 0);
         EXPECT_TRUE(sounding(i, i.Audio));
       }},
      {"Item", MethodUseEnum::Item, false,
       [](InteractiveTest&, Interactive& i) { i.object().addComponent<Item>().ID = 7; },
       [](InteractiveTest& f, Interactive& i) {
         EXPECT_TRUE(i.Used);
         EXPECT_FALSE(i.object().activeSelf());
         EXPECT_TRUE(f.inventory.HaveItem(7));
       }},
      {"ShowLetter", MethodUseEnum::ShowLetter, false,
       [](InteractiveTest& f, Interactive& i) { i.Letter = &f.linkedObject("Letter", false); },
       [](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(i.Used);
         EXPECT_TRUE(sounding(i, i.Audio));
       }},
      {"ShowMesh", MethodUseEnum::ShowMesh, false,
       [](InteractiveTest&, Interactive& i) { i.object().addComponent<Renderer>().setEnabled(false); },
       [](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(i.object().getComponent<Renderer>()->enabled());
         EXPECT_TRUE(i.Used);
       }},
      {"PlayAnimAndActiveObj", MethodUseEnum::PlayAnimAndActiveObj, false, linkedInactive,
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(anim(i).isPlaying());
         EXPECT_TRUE(activeObj(i).activeSelf());
       }},
      {"ShowMessage", MethodUseEnum::ShowMessage, false,
       [](InteractiveTest&, Interactive& i) { i.InfoMessage = "Info"; },
       [](InteractiveTest& f, Interactive& i) {
         EXPECT_EQ(f.shownMessage(), "Info");
         // Showing a message does not count as a change of state, so the object stays unused
         // although WasUsedOneTime is set.
         EXPECT_FALSE(i.Used);
       }},
      {"DropItem", MethodUseEnum::DropItem, false, linkedInactive,
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(activeObj(i).activeSelf());
         EXPECT_FALSE(i.object().getComponent<BoxCollider>()->enabled());
       }},
      {"DisactiveObj", MethodUseEnum::DisactiveObj, false, linkedActive,
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_FALSE(activeObj(i).activeSelf());
         EXPECT_TRUE(i.Used);
       }},
      {"ActiveObj", MethodUseEnum::ActiveObj, false,
       [](InteractiveTest& f, Interactive& i) {
         SceneObject& o = linkedWithBody(f, i, false);
         // Both the object and its collider start switched off, so the row proves that the use
         // turns on each of them and not the object alone.
         o.getComponent<BoxCollider>()->setEnabled(false);
       },
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(activeObj(i).activeSelf());
         EXPECT_TRUE(activeObj(i).getComponent<BoxCollider>()->enabled());
         EXPECT_TRUE(i.Used);
       }},
      {"SwitchObj", MethodUseEnum::SwitchObj, false, linkedInactive,
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(activeObj(i).activeSelf());
         EXPECT_TRUE(i.Used);
       }},
      {"ShowMessageAndSwitchObj", MethodUseEnum::ShowMessageAndSwitchObj, false,
       [=](InteractiveTest& f, Interactive& i) {
         linkedInactive(f, i);
         i.InfoMessage = "Swapped";
       },
       [=](InteractiveTest& f, Interactive& i) {
         EXPECT_FALSE(i.object().activeSelf());
         EXPECT_TRUE(activeObj(i).activeSelf());
         EXPECT_EQ(f.shownMessage(), "Swapped");
       }},
      {"PlayAnimAndActivePhisics", MethodUseEnum::PlayAnimAndActivePhisics, false,
       [](InteractiveTest& f, Interactive& i) { linkedWithBody(f, i); },
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(anim(i).isPlaying());
         EXPECT_FALSE(activeObj(i).getComponent<RigidBody>()->kinematic);
       }},
      {"PlayAnimAndActiveEmission", MethodUseEnum::PlayAnimAndActiveEmission, false,
       [=](InteractiveTest& f, Interactive& i) {
         linkedActive(f, i);
         auto material = std::make_shared<Material>();
         material->setFloat("_On", 1);
         i.ActiveObj->addComponent<Renderer>().materials = {material};
         // The material begins at 1 and the reset takes it to 0. Without this step the final check
         // for 1 would pass even if the use did nothing.
         i.ResetAnim();  // start: the lamp begins dark
         EXPECT_EQ(material->getFloat("_On"), 0);
       },
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_EQ(activeObj(i).getComponent<Renderer>()->sharedMaterial()->getFloat("_On"), 1);
       }},
      {"Destruction", MethodUseEnum::Destruction, false,
       [](InteractiveTest& f, Interactive& i) {
         // The empty entry and the velocity component that is not a number are deliberate: the use
         // has to pass over the first and keep the second out of the body.
         i.DestroyParts = {&f.linkedObject("Part"), nullptr};
         i.VelocityParts = {0, 2, std::numeric_limits<float>::quiet_NaN()};
       },
       [](InteractiveTest&, Interactive& i) {
         // The part was made without a body, so finding one here shows that the use added it. The
         // upward speed of 2 arrives nearly whole, the tolerance leaving room for a little change.
         auto* body = i.DestroyParts[0]->getComponent<RigidBody>();
         ASSERT_NE(body, nullptr);
         EXPECT_FALSE(body->kinematic);
         EXPECT_NEAR(body->velocity().y, 2, 0.1f);
         EXPECT_TRUE(std::isfinite(body->velocity().z));
       }},
      {"ActivePhysics", MethodUseEnum::ActivePhysics, false,
       [](InteractiveTest& f, Interactive& i) { linkedWithBody(f, i); },
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_FALSE(activeObj(i).getComponent<RigidBody>()->kinematic);
         EXPECT_TRUE(sounding(i, i.Audio));
       }},
      {"PlayAnimAndDisactiveObj", MethodUseEnum::PlayAnimAndDisactiveObj, false, linkedActive,
       [=](InteractiveTest&, Interactive& i) { EXPECT_FALSE(activeObj(i).activeSelf()); }},
      {"ActiveObjAndChangeMaterial", MethodUseEnum::ActiveObjAndChangeMaterial, false,
       [=](InteractiveTest& f, Interactive& i) {
         linkedInactive(f, i);
         SceneObject& target = f.linkedObject("Target");
         target.addComponent<Renderer>();
         i.TargetForMaterial = &target;
         i.ChangeToMaterial = std::make_shared<Material>();
       },
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(activeObj(i).activeSelf());
         EXPECT_EQ(i.TargetForMaterial->getComponent<Renderer>()->sharedMaterial(), i.ChangeToMaterial);
       }},
      {"Trap springs", MethodUseEnum::Trap, true, linkedInactive,
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(i.Used);
         EXPECT_TRUE(i.holdsPlayer());
         EXPECT_TRUE(anim(i).isPlaying());
         EXPECT_TRUE(activeObj(i).activeSelf());
         // The time to release is taken from the trap's clip, which is one second long here.
         EXPECT_FLOAT_EQ(i.TimeToReleaseTrap, kClipLength);
       }},
      {"PlayAnimAndDisactiveParticle", MethodUseEnum::PlayAnimAndDisactiveParticle, false,
       [](InteractiveTest& f, Interactive& i) {
         SceneObject& o = linkedWithBody(f, i);
         o.addComponent<ParticleEmitter>();
       },
       [=](InteractiveTest&, Interactive& i) {
         EXPECT_FALSE(activeObj(i).getComponent<ParticleEmitter>()->emitting);
         EXPECT_FALSE(activeObj(i).getComponent<BoxCollider>()->enabled());
         EXPECT_TRUE(anim(i).isPlaying());
       }},
      {"PlaySound", MethodUseEnum::PlaySound, false, nullptr,
       [](InteractiveTest&, Interactive& i) {
         EXPECT_TRUE(sounding(i, i.Audio));
         EXPECT_TRUE(i.Used);
       }},
      {"InvokeEvent", MethodUseEnum::InvokeEvent, false,
       [](InteractiveTest& f, Interactive& i) { i.NewEvent.addListener([&f](const HookArg&) { ++f.invoked; }); },
       [](InteractiveTest& f, Interactive& i) {
         EXPECT_EQ(f.invoked, 1);
         EXPECT_TRUE(i.Used);
       }},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows take the fixture as an argument because they are plain functions without access to
    // its members.
    InteractiveTest* f = this;
    Interactive& i = object(c.kind, std::string("Object_") + c.name);
    if (c.setup) c.setup(*f, i);
    i.Use(c.hardUse);
    c.expect(*f, i);
    EXPECT_TRUE(i.WasUsedOneTime);
  }
}


// ---- Toggling, single use and the sounds of each direction ----

TEST_F(InteractiveTest, ASingleUseDrawerOpensOnceAndADoorAlternatesWithItsOwnSounds) {
  Interactive& drawer = object(MethodUseEnum::PlayAnim, "Drawer");
  drawer.Use(false);
  t.stepSeconds(1.2f);
  // Objects are single use unless told otherwise, so this second use neither closes the drawer nor
  // starts its clip again.
  drawer.Use(false);
  EXPECT_TRUE(drawer.Used);
  EXPECT_FALSE(anim(drawer).isPlaying());

  Interactive& door = object(MethodUseEnum::PlayAnim, "Door");
  door.SingleUse = false;
  door.Use(false);
  EXPECT_TRUE(sounding(door, openSound));
  door.Use(false);  // ignored while it swings
  EXPECT_TRUE(door.Used);
  t.stepSeconds(1.2f);
  door.Use(false);
  EXPECT_FALSE(door.Used);
  // Closing plays the opening clip backwards. From its end at 1 it runs down and must rest at 0
  // after the wait, not below it.
  EXPECT_LT(anim(door).speed(), 0);
  EXPECT_TRUE(sounding(door, closeSound));
  t.stepSeconds(1.2f);
  EXPECT_NEAR(anim(door).time(), 0, 1e-4f);

  door.CloseAudio = nullptr;  // the opening sound serves both ways
  door.Use(false);
  // The half-second opening sound has ended by now, so hearing it after the next use proves that
  // closing started it again.
  t.stepSeconds(1.2f);
  door.Use(false);
  EXPECT_TRUE(sounding(door, openSound));
}

// Used turns true as soon as the animation starts, while IsUsed waits for its end. Other objects
// that depend on this one can therefore tell a door that is opening from one that is open.
TEST_F(InteractiveTest, APlayAnimObjectCountsAsUsedOnlyOnceItsAnimationHasFinished) {
  Interactive& door = object(MethodUseEnum::PlayAnim);
  door.RequiereItem = 2;
  EXPECT_FALSE(door.IsFree());
  door.Use(true);
  EXPECT_TRUE(door.Used);
  EXPECT_FALSE(door.IsUsed());
  t.stepSeconds(1.2f);
  EXPECT_TRUE(door.IsUsed());
  EXPECT_TRUE(door.IsFree());

  // A kind that plays no animation has nothing to wait for, so IsUsed follows the use at once.
  Interactive& lever = object(MethodUseEnum::SwitchObj, "Lever");
  lever.Use(true);
  EXPECT_TRUE(lever.IsUsed());
}

TEST_F(InteractiveTest, PowerUseWithoutSoundShutsADoorBackwardsSilentlyAndALockStopsIt) {
  Interactive& door = object(MethodUseEnum::PlayAnim);
  door.SingleUse = false;
  door.Use(false);
  t.stepSeconds(1.2f);

  // The lock lasts one second and stops both the silent use and the hard use, so the door stays
  // open. The wait of 1.1 seconds below outlasts it.
  door.SetLock(1);
  door.PowerUseWithoutSound(-1);
  door.Use(true);
  EXPECT_TRUE(door.Used);
  t.stepSeconds(1.1f);

  door.PowerUseWithoutSound(-1);
  EXPECT_FALSE(door.Used);
  EXPECT_FLOAT_EQ(anim(door).speed(), -1);
  // The sound of the first opening ended long ago, so silence here means that this use started
  // none.
  EXPECT_FALSE(source(door).isPlaying());

  t.stepSeconds(1.2f);
  door.PowerUseWithoutSound(std::numeric_limits<float>::quiet_NaN());  // the speed is left alone
  EXPECT_TRUE(door.Used);
  EXPECT_FLOAT_EQ(anim(door).speed(), 1);

  // A lock time that is not a number counts as no lock. Kept as it is, it would fail every
  // comparison a countdown could make with it.
  door.SetLock(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(door.LockForUse, 0);
}

// ---- The conditions of a player's use ----

struct ConditionCase {
  const char* name;
  std::function<void(InteractiveTest&, Interactive&)> setup;
  // Compared with WasUsedOneTime, which a refused or ignored use must leave false.
  bool performed;
  const char* message;  // shown by the refusal, or "" for none
};

// A use can fail in two ways. Locks, a chase, unheard noise, a barred player or the wrong place
// ignore it without a word. An unmet dependency, a missing item or a forbidden closing refuses it
// and shows the message. Every door has a message set, so an empty text in a row means that the
// use really passed in silence.
TEST_F(InteractiveTest, EachConditionIgnoresOrRefusesAPlayersUse) {
  // A switch has no animation to finish, so setting Used directly is enough for it to count as
  // used.
  auto otherObject = [](InteractiveTest& f, bool used, bool active = true) -> Interactive& {
    Interactive& o = f.object(MethodUseEnum::SwitchObj, "Other");
    o.Used = used;
    o.object().setActive(active);
    return o;
  };
  // The box reaches one unit to each side of its centre and two up and down. Around the origin it
  // holds the player, who stands at x and z 0. Around 10, 0, 10 it spans 9 to 11 on both axes and
  // leaves the player outside.
  auto place = [](InteractiveTest& f, Vec3 centre) -> SceneObject& {
    SceneObject& p = f.linkedObject("Place");
    p.transform().setPosition(centre);
    auto& box = p.addComponent<BoxCollider>();
    box.trigger = true;
    box.size = {2, 4, 2};
    return p;
  };
  const ConditionCase cases[] = {
      {"nothing asked", nullptr, true, ""},
      {"locked for a while", [](InteractiveTest&, Interactive& i) { i.SetLock(2); }, false, ""},
      {"the player may not use objects",
       [](InteractiveTest&, Interactive&) { PlayerHead::instance->SetCanUseInteractive(false); }, false, ""},
      {"the maniac chases",
       [](InteractiveTest& f, Interactive& i) {
         // The chase alone does not stop a use. The object must also have CanUseWhileChasing
         // switched off, as the next row shows by leaving it alone.
         f.game.addComponent<ManiacLogic>().IsChasing = true;
         i.CanUseWhileChasing = false;
       },
       false, ""},
      {"the maniac chases, usable anyway",
       [](InteractiveTest& f, Interactive&) { f.game.addComponent<ManiacLogic>().IsChasing = true; }, true, ""},
      {"noise is not heard",
       [](InteractiveTest& f, Interactive& i) {
         f.game.addComponent<Noise>().CanNoise = false;
         i.CanUseWhileManiacCheck = false;
       },
       false, ""},
      {"CantUseBeforeUse not used",
       [=](InteractiveTest& f, Interactive& i) { i.CantUseBeforeUse = &otherObject(f, false); }, false, "Wrong"},
      {"CantUseBeforeUse used but hidden",
       [=](InteractiveTest& f, Interactive& i) { i.CantUseBeforeUse = &otherObject(f, true, false); }, false, "Wrong"},
      {"CantUseBeforeUse used", [=](InteractiveTest& f, Interactive& i) { i.CantUseBeforeUse = &otherObject(f, true); },
       true, ""},
      {"CantUseBeforeUnUse used",
       [=](InteractiveTest& f, Interactive& i) { i.CantUseBeforeUnUse = &otherObject(f, true); }, false, "Wrong"},
      {"outside the required place",
       [=](InteractiveTest& f, Interactive& i) {
         i.RequierePlace = &place(f, {10, 0, 10});
       },
       false, ""},
      {"inside the required place",
       [=](InteractiveTest& f, Interactive& i) {
         i.RequierePlace = &place(f, {0, 0, 0});
       },
       true, ""},
      {"a required place without a box is no condition",
       [](InteractiveTest& f, Interactive& i) { i.RequierePlace = &f.linkedObject("Place"); }, true, ""},
      {"the required item missing", [](InteractiveTest&, Interactive& i) { i.RequiereItem = 4; }, false, "Wrong"},
      {"the required item accepted: only the next use acts",
       [](InteractiveTest& f, Interactive& i) {
         i.RequiereItem = 4;
         // The item is accepted, so there is no refusal and no message, but this use is spent on
         // the item and the door does not move.
         f.giveItem(4);
       },
       false, ""},
      {"the required item accepted and PlayAfterItemUse",
       [](InteractiveTest& f, Interactive& i) {
         i.RequiereItem = 4;
         i.PlayAfterItemUse = true;
         f.giveItem(4);
       },
       true, ""},
      {"a RequiereUsed entry not used",
       [=](InteractiveTest& f, Interactive& i) {
         // Empty entries in this list and in the one below are passed over, so only the real
         // object decides.
         i.RequiereUsed = {&otherObject(f, false), nullptr};
       },
       false, "Wrong"},
      {"a RequiereUnUsed entry used",
       [=](InteractiveTest& f, Interactive& i) {
         i.RequiereUnUsed = {nullptr, &otherObject(f, true)};
       },
       false, "Wrong"},
      {"used and CanUnUse false",
       [](InteractiveTest&, Interactive& i) {
         // SingleUse has to be off here, or the door would stay open for that reason and the row
         // would not test CanUnUse.
         i.SingleUse = false;
         i.CanUnUse = false;
         i.Used = true;
       },
       false, "Wrong"},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Interactive& i = object(MethodUseEnum::PlayAnim, std::string("Door_") + c.name);
    i.MessageOnWrongUse = "Wrong";
    clearInventory();
    // Read after the setup has run, because the last row marks the door as used itself. The comma
    // makes the setup happen first.
    const bool usedBefore = (c.setup ? (c.setup(*this, i), i.Used) : i.Used);
    i.Use(false);
    EXPECT_EQ(i.WasUsedOneTime, c.performed);
    if (c.performed) {
      EXPECT_NE(i.Used, usedBefore);
    }
    EXPECT_EQ(shownMessage(), c.message);
    // Each case leaves the world as it found it.
    PlayerHead::instance->SetCanUseInteractive(true);
    // These components sit on the shared game object, so a chase or a muted noise left behind
    // would change the outcome of later rows.
    for (auto* m : game.getComponents<ManiacLogic>()) t->scene().destroy(*m);
    for (auto* n : game.getComponents<Noise>()) t->scene().destroy(*n);
    clearInventory();
    t.step(1);
  }
}

// The key and the door take one use each. The first removes the item from the inventory, plays the
// success sound and swaps the two linked objects. The second meets no condition any more and opens
// the door.
TEST_F(InteractiveTest, AnAcceptedKeyIsUsedUpAndOpensTheDoorForGoodOnTheNextUse) {
  Interactive& door = object(MethodUseEnum::PlayAnim);
  door.RequiereItem = 3;
  door.SuccessAudio = sound("unlock");
  door.ShowObjAfterUseItem = &linkedObject("Unlocked", false);
  door.HideObjAfterUseItem = &linkedObject("Padlock");
  giveItem(3);

  door.Use(false);
  // The value -1 stands for no item required.
  EXPECT_EQ(door.RequiereItem, -1);
  EXPECT_FALSE(inventory.HaveItem(3));
  EXPECT_FALSE(door.Used);
  EXPECT_TRUE(sounding(door, door.SuccessAudio));
  EXPECT_TRUE(door.ShowObjAfterUseItem->activeSelf());
  EXPECT_FALSE(door.HideObjAfterUseItem->activeSelf());

  door.Use(false);
  EXPECT_TRUE(door.Used);
}

TEST_F(InteractiveTest, AWrongItemPlaysTheFailureSoundAndShowsTheMessage) {
  Interactive& door = object(MethodUseEnum::PlayAnim);
  door.RequiereItem = 3;
  door.FailedAudio = sound("locked");
  door.MessageOnWrongUse = "DoorLocked";
  // Item 8 is selected where item 3 is asked for. The failure must cost nothing: the door still
  // asks for 3 and the player still has 8.
  giveItem(8);
  door.Use(false);
  EXPECT_TRUE(sounding(door, door.FailedAudio));
  EXPECT_EQ(shownMessage(), "DoorLocked");
  EXPECT_EQ(door.RequiereItem, 3);
  EXPECT_TRUE(inventory.HaveItem(8));
}

TEST_F(InteractiveTest, AHardUseSkipsEveryCondition) {
  Interactive& door = object(MethodUseEnum::PlayAnim);
  door.RequiereItem = 3;
  door.CantUseBeforeUse = &object(MethodUseEnum::SwitchObj, "Other");
  PlayerHead::instance->SetCanUseInteractive(false);
  door.PowerUse();
  EXPECT_TRUE(door.Used);
  // The requirement is passed by, not met, so it stays in place. The hard use also sets a short
  // lock of its own on the door.
  EXPECT_EQ(door.RequiereItem, 3);
  EXPECT_FLOAT_EQ(door.WaitingForLock, Interactive::kHardUseLock);
}

TEST_F(InteractiveTest, AnItemInADrawerIsTakenOnlyOnceTheDrawerIsOpen) {
  Interactive& drawer = object(MethodUseEnum::PlayAnim, "Drawer");
  Interactive& item = object(MethodUseEnum::Item, "Battery");
  item.object().addComponent<Item>().ID = 6;
  // For this kind the condition holds against a hard use too, unlike for the door in the test
  // above.
  item.CantUseBeforeUse = &drawer;
  item.MessageOnWrongUse = "Shut";

  item.Use(false);
  item.PowerUse();  // not even a hard use reaches into a shut drawer
  EXPECT_FALSE(inventory.HaveItem(6));
  EXPECT_EQ(shownMessage(), "Shut");

  drawer.Use(false);
  // The drawer counts as used only when its one-second clip has ended, so taking the item any
  // earlier would be refused.
  t.stepSeconds(kClipLength + 0.1f);
  item.Use(false);
  EXPECT_TRUE(inventory.HaveItem(6));
  EXPECT_FALSE(item.object().activeSelf());
}

// ---- After a performed use ----

TEST_F(InteractiveTest, APerformedUseHardUsesTheNextObjectHidesItsColliderAndLeavesItsParent) {
  SceneObject& holder = linkedObject("Holder");
  Interactive& first = object(MethodUseEnum::SwitchObj, "First");
  first.transform().setParent(&holder.transform());
  first.HideColliderAfterUse = true;
  first.DisattachParentAfterUse = true;
  Interactive& second = object(MethodUseEnum::SwitchObj, "Second");
  second.RequiereItem = 5;  // lifted for the chained use
  first.SendUseAfterUse = &second;
  // Tracing the loop: the first use hard uses the second object, which points back at the first.
  // Both must end up used once, with the chain stopping there.
  second.SendUseAfterUse = &first;  // a loop back must not recurse for ever

  first.Use(false);
  EXPECT_TRUE(first.Used);
  EXPECT_TRUE(second.Used);
  EXPECT_FALSE(first.object().getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(first.transform().parent(), nullptr);
}

TEST_F(InteractiveTest, UsingTheMarkedObjectHidesItsHintMarker) {
  Interactive& door = object(MethodUseEnum::SwitchObj);
  Helper& helper = game.addComponent<Helper>();
  SceneObject& marker = linkedObject("Marker");
  // The variation's object is active, so this list is the one in force. No hint is asked for: the
  // use itself finds the door's record and hides the marker.
  helper.ListOfVar = {{&linkedObject("Variation"), {{&door.object(), &marker}}}};
  door.Use(false);
  EXPECT_FALSE(marker.activeSelf());
}

// ---- Interruption and reset ----

TEST_F(InteractiveTest, AnOpeningIsCutOffWhenItsConditionFailsUnlessAHardUseStartedIt) {
  Interactive& lever = object(MethodUseEnum::SwitchObj, "Lever");
  // The condition holds when the door starts to open, and two frames confirm that nothing cuts it
  // off. Taking the condition away then undoes the opening within one frame.
  lever.Used = true;
  Interactive& door = object(MethodUseEnum::PlayAnim);
  door.CantUseBeforeUse = &lever;
  door.Use(false);
  t.step(2);
  EXPECT_TRUE(anim(door).isPlaying());
  lever.Used = false;
  t.step(1);
  EXPECT_FALSE(door.Used);
  EXPECT_FALSE(anim(door).isPlaying());

  lever.Used = true;
  t.stepSeconds(1.2f);
  // A hard use never asked for the condition, so losing it midway must not close the door.
  door.PowerUse();
  lever.Used = false;
  t.step(2);
  EXPECT_TRUE(door.Used);
  door.Interraptable = false;
}

// Three objects show the three outcomes: one with a reset clip is busy until that clip ends, one
// whose state is fixed stays used, and one without any clip player is switched back at once.
TEST_F(InteractiveTest, ResetPlaysItsClipKeepsAFixedStateAndSwitchesAnObjectBack) {
  Interactive& door = object(MethodUseEnum::PlayAnimAndActiveObj);
  door.ActiveObj = &linkedObject("Light", false);
  door.ResetAnimClip = clip("Reset", 0.5f);
  door.Use(false);
  door.ResetAnim();
  EXPECT_FALSE(door.Used);
  EXPECT_TRUE(door.IsReseting);
  EXPECT_FALSE(door.ActiveObj->activeSelf());
  EXPECT_EQ(anim(door).clip(), door.ResetAnimClip);
  // The reset clip lasts 0.5 seconds, so 0.6 sees it finished.
  t.stepSeconds(0.6f);
  EXPECT_FALSE(door.IsReseting);

  Interactive& fixed = object(MethodUseEnum::SwitchObj, "Fixed");
  fixed.Use(false);
  // FixUsed makes the used state permanent as far as a reset is concerned.
  fixed.FixUsed();
  fixed.ResetAnim();
  EXPECT_TRUE(fixed.Used);

  SceneObject& bare = t->scene().createObject("Bare");
  auto& lamp = bare.addComponent<Interactive>();
  lamp.MethodUse = MethodUseEnum::SwitchObj;
  lamp.ActiveObj = &linkedObject("Bulb", false);
  lamp.Use(true);
  EXPECT_TRUE(lamp.ActiveObj->activeSelf());
  lamp.ResetAnim();
  EXPECT_FALSE(lamp.Used);
  EXPECT_FALSE(lamp.ActiveObj->activeSelf());

  // The lock makes the hard use fail as well, so Used is still false from the reset before.
  lamp.SetLock(1);
  lamp.Use(true);
  lamp.ResetAnim();  // locked: nothing
  EXPECT_FALSE(lamp.Used);
}

TEST_F(InteractiveTest, StartMarksAPlacedDropAndAnObjectUsedFromTheStart) {
  Interactive& shelf = object(MethodUseEnum::DropItem, "Shelf");
  // The vase is active from the beginning, which means the shelf is already occupied: it counts as
  // used and its collider is off.
  shelf.ActiveObj = &linkedObject("Vase");
  Interactive& lamp = object(MethodUseEnum::SwitchObj, "Lamp");
  lamp.IsUsedFromStart = true;
  // The fields above must be set before this first frame, since that is when the objects read
  // them.
  start();
  EXPECT_TRUE(shelf.Used);
  EXPECT_FALSE(shelf.object().getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(lamp.Used);

  shelf.ActiveObj->setActive(false);  // picked up: the place takes a drop again
  t.step(1);
  EXPECT_TRUE(shelf.object().getComponent<BoxCollider>()->enabled());
}

// ---- Traps ----

TEST_F(InteractiveTest, SevenQuickTapsFreeTheTrappedPlayerAndSlowTapsDoNot) {
  // Seven taps 0.1 seconds apart fall within 0.6 seconds and free the player. Taps 2 seconds apart
  // spread over 12 seconds and never add up, so the trap keeps its hold.
  for (float gap : {0.1f, 2.0f}) {
    SCOPED_TRACE(gap);
    Interactive& trap = object(MethodUseEnum::Trap, "Trap");
    trap.SingleUse = false;
    trap.CountToReleaseTrap = 7;
    // The test sets the flag itself, because springing the trap is checked here only through what
    // its release clears.
    FP_Controller::instance->trapped = true;
    trap.Use(true);
    t.stepSeconds(1.2f);  // the jaws shut
    for (int tap = 0; tap < trap.CountToReleaseTrap; ++tap) {
      trap.Use(false);
      t.stepSeconds(gap);
    }
    // Gives the trap time to open after the last tap before the result is read.
    t.stepSeconds(1.0f);
    const bool freed = gap < 1.0f;
    EXPECT_EQ(trap.holdsPlayer(), !freed);
    EXPECT_EQ(FP_Controller::instance->trapped, !freed);
    EXPECT_EQ(trap.Used, !freed);
    // The trap from the slow round would still hold the player, so each one is put away when its
    // round ends.
    trap.object().setActive(false);
  }
}

TEST_F(InteractiveTest, ASingleUseTrapLetsGoOnceAndATrapWithoutTapsOrClipStillOpens) {
  Interactive& trap = object(MethodUseEnum::Trap);
  trap.CountToReleaseTrap = 0;  // read as one tap
  FP_Controller::instance->trapped = true;
  trap.Use(false);  // a player cannot spring it
  EXPECT_FALSE(trap.Used);
  trap.Use(true);
  t.stepSeconds(1.2f);
  trap.Use(false);
  t.stepSeconds(1.5f);
  EXPECT_FALSE(trap.holdsPlayer());
  EXPECT_TRUE(trap.Used);  // single use: it stays sprung
  FP_Controller::instance->trapped = true;  // another trap holds the player now
  // A trap that has let go must not go on clearing the shared flag, or it would free the player
  // from the other one.
  t.step(3);
  EXPECT_TRUE(FP_Controller::instance->trapped);
  // Even a hard use cannot make a spent single use trap take hold again.
  trap.Use(true);
  EXPECT_FALSE(trap.holdsPlayer());

  SceneObject& bare = t->scene().createObject("Bare trap");
  // With no clip there is no closing to wait for, so taps count straight away. One of the two
  // needed leaves the player held and the second one frees them.
  auto& clipless = bare.addComponent<Interactive>();
  clipless.MethodUse = MethodUseEnum::Trap;
  clipless.CountToReleaseTrap = 2;
  clipless.Use(true);
  clipless.Use(false);
  t.step(2);
  EXPECT_TRUE(clipless.holdsPlayer());
  clipless.Use(false);
  t.step(2);
  EXPECT_FALSE(clipless.holdsPlayer());
}

// ---- The maniac's inspection ----

struct CheckCase {
  const char* name;
  MethodUseEnum kind;
  bool used;
  bool taken;        // an item's object hidden
  bool inOtherRoom;  // the maniac is in Max's room
  // Matters only together with inOtherRoom. With both set the verdict is turned round, with either
  // one alone it is not.
  bool changeCheckInOtherRoom;
  bool expected;
};

// A door gives the player away by being used, an item by its object being hidden, whatever its
// Used says. In Max's room with the change switched on, the rule for a door is reversed: an unused
// one is reported and a used one passes.
TEST_F(InteractiveTest, TheManiacsCheckFollowsItsRules) {
  ManiacLogic& maniac = game.addComponent<ManiacLogic>();
  const CheckCase cases[] = {
      {"an unused door", MethodUseEnum::PlayAnim, false, false, false, false, false},
      {"an opened door", MethodUseEnum::PlayAnim, true, false, false, false, true},
      {"an item still lying", MethodUseEnum::Item, true, false, false, false, false},
      {"an item taken", MethodUseEnum::Item, false, true, false, false, true},
      {"in Max's room, not changed", MethodUseEnum::PlayAnim, true, false, true, false, true},
      {"in Max's room, changed: unused gives away", MethodUseEnum::PlayAnim, false, false, true, true, true},
      {"in Max's room, changed: used is fine", MethodUseEnum::PlayAnim, true, false, true, true, false},
      {"changed, but not in Max's room", MethodUseEnum::PlayAnim, true, false, false, true, true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    Interactive& i = object(c.kind, c.name);
    i.Used = c.used;
    i.object().setActive(!c.taken);
    i.ChangeCheckInOtherRoom = c.changeCheckInOtherRoom;
    i.ManiacReplic = sound("here");
    i.ManiacReplicInOtherRoom = sound("there");
    maniac.InOtherRoom = c.inOtherRoom;
    EXPECT_EQ(i.Check(), c.expected);
    EXPECT_EQ(i.Check(), c.expected);  // without OneTimeCheck it says so every time
    // The maniac's line follows the same pair of flags as the reversed verdict, and does not
    // depend on what the check answered.
    EXPECT_EQ(i.GetManiacReplic(),
              c.inOtherRoom && c.changeCheckInOtherRoom ? i.ManiacReplicInOtherRoom : i.ManiacReplic);
  }
  maniac.InOtherRoom = false;
  Interactive& once = object(MethodUseEnum::PlayAnim, "Once");
  once.OneTimeCheck = true;
  // A check that finds nothing does not spend the single report. Only the first positive answer
  // does, so the same used door is passed over afterwards.
  EXPECT_FALSE(once.Check());
  once.Used = true;
  EXPECT_TRUE(once.Check());
  EXPECT_FALSE(once.Check());
}

TEST_F(InteractiveTest, MakeNoiseFuncBreaksOffASearchIntoAChase) {
  game.transform().setPosition({0, 0, 30});  // out of reach: the chase goes on
  ManiacLogic& maniac = game.addComponent<ManiacLogic>();
  Interactive& bell = object(MethodUseEnum::PlaySound);
  // Puts the maniac in the middle of a search, which the noise has to end before the chase can
  // begin.
  maniac.PlayTimeline = true;
  bell.MakeNoiseFunc();
  EXPECT_FALSE(maniac.PlayTimeline);  // the search is over at once
  t.stepSeconds(1.1f);                // the chase's wait
  EXPECT_TRUE(maniac.IsChasing);
}

TEST_F(InteractiveTest, TriggerSayWaitsForTheObjectAndItsVolume) {
  Interactive& box = object(MethodUseEnum::SwitchObj);
  box.PlayerReplic = sound("P_A_WakeUp");
  AudioSource& mouth = *FP_Controller::instance->Mouth;
  // The object is still unused, so the player must stay silent. Once it is used, the same call
  // makes the mouth's audio source play.
  box.TriggerSay();
  t.step(2);
  EXPECT_FALSE(mouth.isPlaying());
  box.Used = true;
  box.TriggerSay();
  t.step(2);
  EXPECT_TRUE(mouth.isPlaying());
}

}  // namespace
