// A small classic level for the interaction tests: the inventory, a player standing at the
// origin with the head at eye height, and makers of usable objects with a clip player, an
// audio source and a box collider, and of linked objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classic/interactions/Interactive.h"
#include "classic/inventory/Inventory.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelLoader.h"
#include "platform/ui/Label.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "support/PlayerBody.h"
#include "support/TestEngine.h"

namespace interactions_test {

using namespace platform;

inline std::shared_ptr<AudioClip> sound(const std::string& name, float seconds = 0.5f) {
  constexpr int kRate = 8000;
  return std::make_shared<AudioClip>(name, static_cast<std::int64_t>(seconds * kRate), 1, kRate);
}

inline std::shared_ptr<AnimationClip> clip(const std::string& name, float length) {
  return std::make_shared<AnimationClip>(name, length, false, std::vector<PoseTrack>{});
}

class InteractionsFixture : public ::testing::Test {
 public:
  static constexpr float kClipLength = 1.0f;

  testing_support::TestEngine t{true};  // the project's data: the player's voice lines
  SceneObject& floor = [&]() -> SceneObject& {
    SceneObject& f = t->scene().createObject("Floor");
    f.transform().setPosition({0, -0.1f, 0});
    f.addComponent<BoxCollider>().size = {40, 0.2f, 40};
    return f;
  }();
  SceneObject& game = t->scene().createObject("Game");
  // The project's inventory row over the project's catalogue.
  Inventory& inventory = *spawnTemplate("UI/Inventory")->getComponent<Inventory>();
  SceneObject& player = [&]() -> SceneObject& {
    SceneObject& p = testing_support::playerBody(t->scene(), {0, 0.05f, 0}, 1);
    p.addComponent<InputProvider>().useTouchInput = true;
    SceneObject& mouth = t->scene().createObject("Mouth", &p);
    p.addComponent<FP_Controller>().Mouth = &mouth.addComponent<AudioSource>();
    SceneObject& head = t->scene().createObject("Head", &p);
    head.transform().setLocalPosition({0, 1.6f, 0});
    head.addComponent<PlayerHead>();
    return p;
  }();

  std::shared_ptr<AudioClip> openSound = sound("open");
  std::shared_ptr<AudioClip> closeSound = sound("close");

  // A usable object one unit ahead of the player's head, with its clip, sound and collider.
  Interactive& object(MethodUseEnum kind, const std::string& name = "Object") {
    SceneObject& o = t->scene().createObject(name);
    o.transform().setPosition({0, 1.6f, 1});
    o.addComponent<ClipPlayer>().clips = {clip(name + "_Open", kClipLength)};
    o.addComponent<AudioSource>();
    o.addComponent<BoxCollider>();
    auto& i = o.addComponent<Interactive>();
    i.MethodUse = kind;
    i.Audio = openSound;
    i.CloseAudio = closeSound;
    return i;
  }

  SceneObject& linkedObject(const std::string& name, bool active = true) {
    SceneObject& o = t->scene().createObject(name);
    o.setActive(active);
    return o;
  }

  int invoked = 0;  // calls of a test's event hook

  // What the tests ask of the inventory, in one place: the player carries an item and has it
  // selected, the last message shown, and an empty inventory again.
  void giveItem(int id) {
    ASSERT_TRUE(inventory.TakeItem(id)) << id;
    for (const Ref<ItemCell>& cell : inventory.Cells)
      if (cell && cell->ID() == id) inventory.ChooseItem(cell.get());
    inventory.Helper->Target->setText("");  // the item's name is no message of the object's
  }
  const std::string& shownMessage() const { return inventory.Helper->Target->text; }
  void clearInventory() {
    for (const Ref<ItemCell>& cell : inventory.Cells)
      if (cell) cell->FreePlace();
    inventory.Helper->Target->setText("");
  }

  void start() { t.step(1); }

  static ClipPlayer& anim(Interactive& i) { return *i.object().getComponent<ClipPlayer>(); }
  static AudioSource& source(Interactive& i) { return *i.object().getComponent<AudioSource>(); }
  static bool sounding(Interactive& i, const std::shared_ptr<AudioClip>& c) {
    return source(i).isPlaying() && source(i).clip == c;
  }
};

}  // namespace interactions_test
