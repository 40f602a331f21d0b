// The classic maniac on a flat yard for his tests: the game's own template parts (controller,
// clips, voice lines), a player whose head stands where a test puts it, the managers he talks
// to, and makers of the objects, volumes and timelines his level rules look at.
#pragma once

#include <memory>
#include <string>

#include "../../platform/physics/PhysicsScene.h"
#include "classic/interactions/Interactive.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/animation/Animator.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/data/Resources.h"
#include "platform/navigation/NavAgent.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "support/TestEngine.h"

namespace maniac_test {

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

inline constexpr float kHeadHeight = 1.6f;
inline constexpr const char* kTimelines = "Timelines/Sandbox_Maniac/";

// The maniac from the game's own template parts (controller, clips, voice lines) on a flat
// yard, a player whose head stands where a test puts it, and the managers he talks to.
struct ManiacScene {
  ManiacScene() {
    SceneObject& floor = makeBox("Floor", {0, -0.5f, 0}, {80, 1, 80});
    floor.getComponent<BoxCollider>()->navigation = NavigationRole::Walkable;
    player = &t->scene().createObject("Player");
    head = &t->scene().createObject("Head", player).addComponent<PlayerHead>();
    head->transform().setLocalPosition({0, kHeadHeight, 0});
    managers = &t->scene().createObject("Managers");
    playerManager = &managers->addComponent<PlayerManager>();
    playerManager->StartWithFadeOut = false;
    loseWindow = &t->scene().createObject("LoseWindow");
    loseWindow->setActive(false);
    playerManager->LooseWindow = loseWindow;
    noise = &managers->addComponent<Noise>();
    managers->addComponent<Subtitles>();

    maniacObject = &t->scene().createObject("Maniac");
    maniacObject->tag = "Maniac";
    maniacObject->transform().setPosition(kStart);
    agent = &maniacObject->addComponent<NavAgent>();
    agent->setEnabled(false);
    animator = &maniacObject->addComponent<Animator>();
    animator->setController(engine().resources().load<AnimatorController>("Animations/Maniac/Maniac"));
    mouth = &t->scene().createObject("Mouth", maniacObject).addComponent<AudioSource>();
    killCamera = &t->scene().createObject("KillCamera", maniacObject);
    killCamera->setActive(false);
    maniac = &maniacObject->addComponent<ManiacLogic>();
    maniac->Mouth = mouth;
    maniac->CamPlaceForKilling = killCamera;
    maniac->GotchaClip = voice("M_Gotcha");
    maniac->ChaseClip = voice("M_Chase");
    t.step();
  }

  std::shared_ptr<AudioClip> voice(const std::string& name) {
    return engine().resources().load<AudioClip>("Voice acting/Maniac/Rus/" + name);
  }
  TimelinePlayer* timeline(const std::string& name) {
    auto& player = t->scene().createObject(name).addComponent<TimelinePlayer>();
    player.timeline = engine().resources().load<TimelineAsset>(kTimelines + name);
    for (const TimelineTrack& track : player.timeline->tracks()) player.bind(track.name, maniacObject);
    return &player;
  }
  // A timeline of its own (ten seconds of nothing, the maniac left where he stands), told apart by its object.
  TimelinePlayer* lasting(const std::string& name) {
    auto& player = t->scene().createObject(name).addComponent<TimelinePlayer>();
    player.timeline = engine().resources().load<TimelineAsset>("Timelines/Long");
    return &player;
  }
  // A usable object that the player may use and un-use again (a door, a lamp, a lever).
  Interactive& usable(const std::string& name) {
    auto& i = t->scene().createObject(name).addComponent<Interactive>();
    i.SingleUse = false;
    return i;
  }
  TriggerSpace& volume(const std::string& name) { return t->scene().createObject(name).addComponent<TriggerSpace>(); }
  // The rules of a level are chosen by its name; the yard is named after the level a test plays.
  void inLevel(const char* level) {
    maniac->LevelName = level;
    noise->LevelName = level;
  }
  void hide(bool hidden) {
    if (hidden) noise->InSafePlace();
    else noise->NotInSafePlace();
  }
  std::string chosen() const { return maniac->ChoosedTimeline ? maniac->ChoosedTimeline->object().name : ""; }
  std::string said() const { return mouth->isPlaying() && mouth->clip ? mouth->clip->name() : ""; }
  void putPlayer(Vec3 feet) { player->transform().setPosition(feet); }
  Vec3 maniacAt() const { return maniacObject->transform().position(); }
  bool caught() const { return head->IsDisabledPlayer && animator->isInState("Maniac_Kill"); }
  int logged(const std::string& text) const {
    int n = 0;
    for (auto& line : engine().log().lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  // A chase that starts after its second, the maniac standing still so distances stay as a
  // test set them; returns once he is chasing or has caught the player.
  void chaseStandingStill() {
    agent->speed = 0;
    maniac->HardChase();
    for (int frame = 0; frame < 90 && !maniac->IsChasing && !caught(); ++frame) t.step();
    ASSERT_TRUE(maniac->IsChasing || caught());
  }

  static constexpr Vec3 kStart{0, 0, -15};
  TestEngine t{true};
  SceneObject* player = nullptr;
  PlayerHead* head = nullptr;
  SceneObject* managers = nullptr;
  PlayerManager* playerManager = nullptr;
  SceneObject* loseWindow = nullptr;
  Noise* noise = nullptr;
  SceneObject* maniacObject = nullptr;
  NavAgent* agent = nullptr;
  Animator* animator = nullptr;
  AudioSource* mouth = nullptr;
  SceneObject* killCamera = nullptr;
  ManiacLogic* maniac = nullptr;
};

}  // namespace maniac_test
