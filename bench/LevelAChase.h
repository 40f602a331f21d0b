// The farmhouse (Level_A) during a chase, for the frame benchmarks: the maniac called in from
// the barn runs the hall and the stairs after a player who paces the landing; a pane across
// the top of the stairs keeps him out of reach, so the pursuit goes on for as long as the
// benchmark runs.
#pragma once

#include <cmath>

#include "classic/interactions/Interactive.h"
#include "classic/maniac/ManiacLogic.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "player/FP_Controller.h"

namespace bench {

class LevelAChase {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // False when the level holds no maniac or player.
  bool start(platform::Engine& engine) {
    if (!ManiacLogic::instance || !FP_Controller::instance) return false;
    platform::SceneObject& pane = engine.scene().createObject("Pane");
    pane.transform().setPosition({7.2f, 4.2f, 4.85f});
    pane.addComponent<platform::BoxCollider>().size = {0.05f, 2.35f, 1.2f};
    if (auto* navigation = engine.scene().findComponent<platform::NavMeshSettings>()) navigation->rebuild();
    m_player = &FP_Controller::instance->transform();
    m_player->setPosition(kLanding);
    ManiacLogic::instance->ChaseForPlayer();
    // Long enough for the chase to start and bring him to the stairs.
    for (int i = 0; i < kRunIn; ++i) step(engine);
    return chasing();
  }

  void step(platform::Engine& engine) {
    m_time += kFrame;
    const float pace = kPaceMetres * std::sin(m_time * 6.2831853f / kPaceSeconds);
    m_player->setPosition(kLanding + platform::Vec3{0, 0, pace});
    engine.step(kFrame);
  }

  bool chasing() const { return ManiacLogic::instance && ManiacLogic::instance->IsChasing; }

 private:
  static constexpr platform::Vec3 kLanding{9.7f, 3.1f, 5.85f};
  static constexpr float kPaceMetres = 0.9f;
  static constexpr float kPaceSeconds = 3.0f;
  static constexpr int kRunIn = 600;

  platform::Transform* m_player = nullptr;
  float m_time = 0;
};

}  // namespace bench
