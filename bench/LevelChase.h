// A classic level during a chase, for the frame benchmarks: the maniac is called in and runs
// after a player who paces a spot of the level; a pane across his way keeps him out of reach,
// so the pursuit goes on for as long as the benchmark runs. Each level names its spot and pane.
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

struct ChaseStage {
  const char* level;
  platform::Vec3 spot;  // the player paces along z about it
  platform::Vec3 paneAt;
  platform::Vec3 paneSize;
};

// The farmhouse: the player on the landing, the maniac up the hall and the stairs.
inline constexpr ChaseStage kFarmhouseChase{"Level_A", {9.7f, 3.1f, 5.85f}, {7.2f, 4.2f, 4.85f}, {0.05f, 2.35f, 1.2f}};
// The lodge: the player in the trophy room, the maniac in through the front door and the hall,
// the pane across the trophy room's arch.
inline constexpr ChaseStage kLodgeChase{"Level_D", {0.0f, 0.12f, 6.0f}, {0.0f, 1.2f, 3.0f}, {2.4f, 2.4f, 0.05f}};

class LevelChase {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit LevelChase(const ChaseStage& stage) : m_stage(stage) {}

  // False when the level holds no maniac or player.
  bool start(platform::Engine& engine) {
    if (!ManiacLogic::instance || !FP_Controller::instance) return false;
    platform::SceneObject& pane = engine.scene().createObject("Pane");
    pane.transform().setPosition(m_stage.paneAt);
    pane.addComponent<platform::BoxCollider>().size = m_stage.paneSize;
    if (auto* navigation = engine.scene().findComponent<platform::NavMeshSettings>()) navigation->rebuild();
    m_player = &FP_Controller::instance->transform();
    m_player->setPosition(m_stage.spot);
    ManiacLogic::instance->ChaseForPlayer();
    // Long enough for the chase to start and bring him to the pane.
    for (int i = 0; i < kRunIn; ++i) step(engine);
    return chasing();
  }

  void step(platform::Engine& engine) {
    m_time += kFrame;
    const float pace = kPaceMetres * std::sin(m_time * 6.2831853f / kPaceSeconds);
    m_player->setPosition(m_stage.spot + platform::Vec3{0, 0, pace});
    engine.step(kFrame);
  }

  bool chasing() const { return ManiacLogic::instance && ManiacLogic::instance->IsChasing; }

 private:
  static constexpr float kPaceMetres = 0.9f;
  static constexpr float kPaceSeconds = 3.0f;
  static constexpr int kRunIn = 600;

  ChaseStage m_stage;
  platform::Transform* m_player = nullptr;
  float m_time = 0;
};

}  // namespace bench
