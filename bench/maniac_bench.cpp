// One frame of a chase: in the maniac's fixture level, the farmhouse (Level_A) and the lodge (Level_D).
// The fixture: one frame of the maniac's fixture level during a chase: his navigation agent steered at a
// player who keeps moving, the catch ray cast every frame (a pane from wall to wall between
// them blocks it, so the chase goes on), his animator running the chase state and a search timeline playing on a
// stand-in figure beside them; everything else of the level's frame comes with it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "BenchEngine.h"
#include "LevelChase.h"

#include "classic/maniac/ManiacLogic.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "player/FP_Controller.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPlayerSwayMetres = 2.5f;
constexpr float kPlayerSwaySeconds = 4.0f;

void BM_ManiacChaseFrame(benchmark::State& state) {
  EngineOptions options = bench::scratchEngineOptions("maniac-chase");
  options.dataRoot = fs::path(GRIMHOLD_SOURCE_DIR) / "data";
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  engine.levels().readBuildList();
  if (!engine.levels().load("Sandbox_Maniac") || !ManiacLogic::instance || !FP_Controller::instance) {
    state.SkipWithError("the fixture did not load");
    return;
  }
  engine.step(kFrame);
  ManiacLogic& maniac = *ManiacLogic::instance;
  Transform& player = FP_Controller::instance->transform();
  const Vec3 playerHome{0, 0.15f, -1.6f};
  player.setPosition(playerHome);
  maniac.transform().setPosition({0, 0, -3.2f});
  SceneObject& pane = engine.scene().createObject("Pane");
  pane.transform().setPosition({0, 1.5f, -2.2f});
  pane.addComponent<BoxCollider>().size = {12, 3, 0.05f};
  // Wall to wall: the player is out of his reach, so he follows along the pane.
  if (auto* navigation = engine.scene().findComponent<NavMeshSettings>()) navigation->rebuild();
  SceneObject& figure = engine.scene().createObject("Figure");
  auto& search = figure.addComponent<TimelinePlayer>();
  search.timeline = engine.resources().load<TimelineAsset>("Timelines/Sandbox_Maniac/Search");
  for (const char* track : {"Maniac", "ManiacBody"}) search.bind(track, &figure);
  search.play();
  maniac.StartChaseForSmoothPunch();
  engine.step(kFrame);
  double time = 0;
  for (auto _ : state) {
    time += kFrame;
    const float sway = kPlayerSwayMetres * std::sin(static_cast<float>(time) * 6.2831853f / kPlayerSwaySeconds);
    player.setPosition(playerHome + Vec3{sway, 0, 0});
    if (!search.isPlaying()) search.play();
    engine.step(kFrame);
  }
  if (!maniac.IsChasing) state.SkipWithError("the chase ended during the run");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ManiacChaseFrame)->Unit(benchmark::kMicrosecond);

// One headless frame of a classic level during a chase: the whole level steps (its lamps,
// volumes, props and timelines) while he runs after the player.
void BM_LevelChaseFrame(benchmark::State& state, const bench::ChaseStage& stage) {
  EngineOptions options = bench::scratchEngineOptions("level-chase");
  options.dataRoot = fs::path(GRIMHOLD_SOURCE_DIR) / "data";
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  bench::LevelChase chase(stage);
  if (!engine.levels().readBuildList() || !engine.levels().load(stage.level) || !chase.start(engine)) {
    state.SkipWithError("the level did not load or no chase started");
    return;
  }
  for (auto _ : state) chase.step(engine);
  if (!chase.chasing()) state.SkipWithError("the chase ended during the run");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_LevelChaseFrame, Level_A, bench::kFarmhouseChase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelChaseFrame, Level_D, bench::kLodgeChase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
