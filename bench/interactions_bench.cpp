// A classic level's usable objects at scale: 500 Interactive objects of mixed kinds and 200
// trigger volumes, with a player walking through the volumes. Figures: loading the level, and
// a frame while the player walks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchEngine.h"

#include "platform/compose/EngineComposition.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/physics/CharacterCapsule.h"

using namespace platform;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Generates a level as JSON, then times either loading it or stepping it while a capsule walks.
// writeLevel lays objects and volumes on one grid, and composedEngine writes that level before it
// creates the engine and reads the build list. The level's name must agree in the file name, the
// build list and the load calls.
constexpr int kInteractives = 500;
constexpr int kVolumes = 200;
constexpr int kRow = 25;          // objects per row of the grid
constexpr float kSpacing = 2.0f;  // units between neighbours

// Dealt out by i % 8: of 500 objects the first four kinds get 63 each and the last four 62.
const char* const kKinds[] = {"PlayAnim", "Item", "SwitchObj", "DropItem", "ActiveObj", "PlaySound", "Trap",
                              "InvokeEvent"};
const char* const kTriggers[] = {"Trigger", "Damage", "SafePlace", "CantStand", "MakeNoise"};

// Fills the grid row by row along x: index 27 is column 27 % 25 = 2 in row 27 / 25 = 1, so x is 4
// and z is 2. The row must be divided as an integer, before the cast.
json gridPosition(int i, float height) {
  return {static_cast<float>(i % kRow) * kSpacing, height, static_cast<float>(i / kRow) * kSpacing};
}

// In these nested braces a list made up of pairs that start with a string becomes a JSON object,
// and other lists become arrays. The extra braces around a single component are what make its list
// an array.
void writeLevel(const fs::path& dataRoot) {
  json objects = json::array();
  objects.push_back({{"name", "Game"}, {"components", {{{"type", "Inventory"}}, {{"type", "Noise"}}}}});
  // The top lies at y = -0.1 + 0.1 = 0. The floor spans -80 to 120 in x and z, well past the grid
  // and the walker's turning point.
  objects.push_back({{"name", "Floor"},
                     {"position", {20, -0.1f, 20}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {200, 0.2f, 200}}}}}});
  for (int i = 0; i < kInteractives; ++i) {
    const std::string name = "Object_" + std::to_string(i);
    json interactive = {{"type", "Interactive"}, {"MethodUse", kKinds[i % std::size(kKinds)]}, {"SingleUse", false}};
    // With eight kinds in turn, an even index is also an even place in kKinds, so PlayAnim,
    // SwitchObj, ActiveObj and Trap get the link and the other four do not.
    if (i % 2 == 0) interactive["ActiveObj"] = name + "/Linked";
    objects.push_back({{"name", name},
                       {"position", gridPosition(i, 1)},
                       {"components",
                        {{{"type", "BoxCollider"}, {"size", {0.5f, 0.5f, 0.5f}}},
                         {{"type", "AudioSource"}},
                         {{"type", "ClipPlayer"}},
                         interactive}},
                       {"children", {{{"name", "Linked"}, {"active", false}}}}});
  }
  // The volumes take the same places as the first 200 objects, eight rows of 25.
  for (int i = 0; i < kVolumes; ++i)
    objects.push_back({{"name", "Volume_" + std::to_string(i)},
                       {"position", gridPosition(i, 1)},
                       {"components",
                        {{{"type", "BoxCollider"}, {"trigger", true}, {"size", {1.5f, 2, 1.5f}}},
                         {{"type", "TriggerSpace"},
                          {"MethodTrigger", kTriggers[i % std::size(kTriggers)]},
                          {"SingleUse", false},
                          {"DelayBetweenDamage", 1}}}}});
  // At z = 1 the capsule stands midway between two rows and covers z from 0.6 to 1.4. That clears
  // the solid boxes, which end at 0.25 and begin again at 1.75, yet reaches into the volumes,
  // which end at 0.75 and begin at 1.25.
  objects.push_back({{"name", "Player"},
                     {"tag", "Player"},
                     {"position", {0, 0.1f, 1}},
                     {"components", {{{"type", "CharacterCapsule"}, {"height", 2}, {"radius", 0.4f}, {"center", {0, 1, 0}}}}}});
  fs::create_directories(dataRoot / "levels");
  std::ofstream(dataRoot / "levels" / "Objects.json") << json{{"objects", objects}}.dump();
  std::ofstream(dataRoot / "build.json") << R"({"levels": ["Objects"]})";
}

std::unique_ptr<Engine> composedEngine(const std::string& name) {
  const EngineOptions options = bench::scratchEngineOptions(name);
  writeLevel(options.dataRoot);
  std::unique_ptr<Engine> engine = EngineComposition::create(options);
  engine->levels().readBuildList();
  return engine;
}

void BM_LoadObjectsLevel(benchmark::State& state) {
  const std::unique_ptr<Engine> engine = composedEngine("objects-load");
  // One engine serves the whole loop, so from the second iteration on a load starts with the level
  // already in place.
  for (auto _ : state)
    if (!engine->levels().load("Objects")) state.SkipWithError("level did not load");
  // Leaves out the Linked children, Game, Floor and Player.
  state.counters["objects"] = kInteractives + kVolumes;
}
BENCHMARK(BM_LoadObjectsLevel)->Unit(benchmark::kMillisecond);

// The player walks along the first row, in and out of its volumes.
void BM_ObjectsLevelFrame(benchmark::State& state) {
  const std::unique_ptr<Engine> engine = composedEngine("objects-frame");
  // Without the level there is no Player to find, so the function has to leave here.
  if (!engine->levels().load("Objects")) return state.SkipWithError("level did not load");
  engine->step(Clock::kFixedDeltaTime);
  auto* capsule = engine->scene().find("Player")->getComponent<CharacterCapsule>();
  constexpr float kWalkSpeed = 3.0f;
  float direction = 1;
  for (auto _ : state) {
    // Turns one spacing past the last column, at 25 * 2 = 50 against 48. The test comes before the
    // move, so the walker may overshoot by one stride.
    if (capsule->transform().position().x > kRow * kSpacing) direction = -1;
    if (capsule->transform().position().x < 0) direction = 1;
    // The downward part brings the capsule to the floor: it starts 0.1 above, which takes about
    // ten moves of 0.01.
    capsule->move({direction * kWalkSpeed * Clock::kFixedDeltaTime, -0.01f, 0});
    engine->step(Clock::kFixedDeltaTime);
  }
}
BENCHMARK(BM_ObjectsLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
