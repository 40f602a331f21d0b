// Engine core costs: the frame loop over many ticking components, a level where few of them
// tick, and loading a large level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "BenchEngine.h"

#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/data/LevelManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class Spin : public Component {
 public:
  float angle = 0;
  void tick(float dt) override {
    angle += 90.0f * dt;
    transform().setLocalEulerAngles({0, angle, 0});
  }
};

void BM_FrameWithTickingComponents(benchmark::State& state) {
  auto composed = EngineComposition::create(bench::scratchEngineOptions("tick"));
  Engine& engine = *composed;
  for (int i = 0; i < state.range(0); ++i) engine.scene().createObject("Spinner").addComponent<Spin>();
  engine.step(1.0f / 60);
  for (auto _ : state) engine.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Components that only hold state (a door's settings, a pickup's name) and a few that tick.
class Idle : public Component {};
class Settle : public Component {
 public:
  int steps = 0;
  void physicsTick(float) override { ++steps; }
};
class Follow : public Component {
 public:
  int frames = 0;
  void lateTick(float) override { ++frames; }
};

// As a level is made: of every hundred components ten tick, one has a physics tick, one a
// late tick and the rest none.
void BM_FrameWithFewTickingComponents(benchmark::State& state) {
  auto composed = EngineComposition::create(bench::scratchEngineOptions("few-tick"));
  Engine& engine = *composed;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = engine.scene().createObject("Prop");
    switch (i % 100) {
      case 0: o.addComponent<Settle>(); break;
      case 1: o.addComponent<Follow>(); break;
      default:
        if (i % 10 == 2) o.addComponent<Spin>();
        else o.addComponent<Idle>();
    }
  }
  engine.step(1.0f / 60);
  for (auto _ : state) engine.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithFewTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state) {
  const EngineOptions options = bench::scratchEngineOptions("load");
  const fs::path folder = options.dataRoot;
  const int count = static_cast<int>(state.range(0));
  nlohmann::json objects = nlohmann::json::array();
  // Rooms of ten objects, each with a mesh shape, as a house is built.
  for (int room = 0; room < count / 10; ++room) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 9; ++i)
      children.push_back({{"name", "Prop_" + std::to_string(i)},
                          {"position", {i, 0, room}},
                          {"components", {{{"type", "MeshShape"}, {"shape", "Box"}, {"size", {0.5, 0.5, 0.5}}}}}});
    objects.push_back({{"name", "Room_" + std::to_string(room)}, {"children", children}});
  }
  std::ofstream(folder / "levels" / "Big.json") << nlohmann::json{{"objects", objects}}.dump();
  std::ofstream(folder / "build.json") << R"({"levels": ["Big"]})";
  auto composed = EngineComposition::create(options);
  Engine& engine = *composed;
  engine.levels().readBuildList();
  for (auto _ : state) {
    if (!engine.levels().load("Big")) state.SkipWithError("level did not load");
  }
  state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_LoadLevel)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
