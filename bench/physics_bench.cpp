// Physics figures: ray casts in a level of 500 boxes and character capsule moves through it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "BenchEngine.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

constexpr int kBoxes = 500;
constexpr int kOperations = 10000;
constexpr float kLevelHalfSize = 40;

// A headless engine over a level of scattered boxes on a floor, the same for every run.
class BoxLevel {
 public:
  BoxLevel() {
    m_engine = EngineComposition::create(bench::scratchEngineOptions("physics"));
    addBox({0, -0.5f, 0}, {2 * kLevelHalfSize, 1, 2 * kLevelHalfSize});
    std::uniform_real_distribution<float> place(-kLevelHalfSize, kLevelHalfSize);
    std::uniform_real_distribution<float> size(0.3f, 3);
    for (int i = 1; i < kBoxes; ++i) {
      const Vec3 extent{size(random), size(random), size(random)};
      addBox({place(random), extent.y / 2, place(random)}, extent);
    }
    m_engine->step(Clock::kFixedDeltaTime);
  }
  Engine& engine() { return *m_engine; }
  PhysicsWorld& world() { return m_engine->system<PhysicsWorld>(); }
  std::mt19937 random{20240611};

 private:
  void addBox(Vec3 position, Vec3 size) {
    SceneObject& o = m_engine->scene().createObject("Box");
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().size = size;
  }
  std::unique_ptr<Engine> m_engine;
};

void BM_Raycasts(benchmark::State& state) {
  BoxLevel level;
  PhysicsWorld& world = level.world();
  std::uniform_real_distribution<float> coordinate(-kLevelHalfSize, kLevelHalfSize);
  std::uniform_real_distribution<float> height(0.2f, 3);
  std::uniform_real_distribution<float> unit(-1, 1);
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      const Vec3 origin{coordinate(level.random), height(level.random), coordinate(level.random)};
      const Vec3 direction{unit(level.random), unit(level.random) * 0.3f, unit(level.random)};
      hits += world.raycast(origin, direction, 30).has_value();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMillisecond);

void BM_CapsuleMoves(benchmark::State& state) {
  BoxLevel level;
  SceneObject& player = level.engine().scene().createObject("Player");
  player.transform().setPosition({0, 1.1f, 0});
  CharacterCapsule& capsule = player.addComponent<CharacterCapsule>();
  std::uniform_real_distribution<float> coordinate(-kLevelHalfSize, kLevelHalfSize);
  std::uniform_real_distribution<float> turn(-0.3f, 0.3f);
  float heading = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      heading += turn(level.random);
      const Vec3 step{std::sin(heading) * 0.06f, -0.05f, std::cos(heading) * 0.06f};
      capsule.Move(step);
      const Vec3 p = player.transform().position();
      // Walked off the floor or climbed onto a box: start again somewhere else.
      if (std::fabs(p.x) > kLevelHalfSize - 1 || std::fabs(p.z) > kLevelHalfSize - 1 || p.y < 0)
        player.transform().setPosition({coordinate(level.random) * 0.5f, 4, coordinate(level.random) * 0.5f});
    }
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_CapsuleMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
