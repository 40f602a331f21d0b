// Level loading costs as levels grow: flat levels whose objects refer to one another (load and
// the data check should grow linearly with the object count), a level of many copies of one
// template, copies of a template spawned one by one while the game runs, and the one frame in
// which a loading screen lets in a level loaded behind it (the only part of a held load that
// runs on the main thread), and the farmhouse (Level_A) and the lodge (Level_D) from their data to their first frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchEngine.h"

#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelLoader.h"
#include "platform/data/LevelManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class Link : public Component {
 public:
  Ref<SceneObject> target;
};
const Registration<Link> linkType("Bench.Link", [](auto& t) { t.field("target", &Link::target); });

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A level of `count` top-level objects, each naming the next one in a reference field.
void writeFlatLevel(const fs::path& dataRoot, int count) {
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < count; ++i)
    objects.push_back({{"name", "Object_" + std::to_string(i)},
                       {"position", {i, 0, 0}},
                       {"components", {{{"type", "Bench.Link"}, {"target", "Object_" + std::to_string((i + 1) % count)}}}}});
  writeFile(dataRoot / "levels" / "Flat.json", nlohmann::json{{"objects", objects}}.dump());
  writeFile(dataRoot / "build.json", R"({"levels": ["Flat"]})");
}

void setObjectCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["objects"] = static_cast<double>(state.range(0));
}

void BM_LoadFlatLevel(benchmark::State& state) {
  const EngineOptions options = bench::scratchEngineOptions("flat-load");
  writeFlatLevel(options.dataRoot, static_cast<int>(state.range(0)));
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  engine.levels().readBuildList();
  for (auto _ : state)
    if (!engine.levels().load("Flat")) state.SkipWithError("level did not load");
  setObjectCounters(state);
}
BENCHMARK(BM_LoadFlatLevel)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_CheckFlatLevel(benchmark::State& state) {
  const EngineOptions options = bench::scratchEngineOptions("flat-check");
  writeFlatLevel(options.dataRoot, static_cast<int>(state.range(0)));
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  engine.levels().readBuildList();
  for (auto _ : state)
    if (!engine.levels().checkAll().empty()) state.SkipWithError("data check failed");
  setObjectCounters(state);
}
BENCHMARK(BM_CheckFlatLevel)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A crate of four objects whose parts refer to each other, as props in a house are.
void writeCrateTemplate(const fs::path& dataRoot) {
  writeFile(dataRoot / "templates" / "Props" / "Crate.json", R"({"name": "Crate",
    "components": [{"type": "Bench.Link", "target": "Crate/Lid"}],
    "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Bench.Link", "target": "Crate"}]},
                 {"name": "Side", "components": [{"type": "Bench.Link", "target": "../Lid"}]},
                 {"name": "Label", "components": [{"type": "Bench.Link", "target": "Crate/Side"}]}]})");
}

void BM_LoadTemplateCopies(benchmark::State& state) {
  const EngineOptions options = bench::scratchEngineOptions("template-copies");
  writeCrateTemplate(options.dataRoot);
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < state.range(0); ++i)
    objects.push_back({{"template", "Props/Crate"}, {"name", "Crate_" + std::to_string(i)}, {"position", {i, 0, 0}}});
  writeFile(options.dataRoot / "levels" / "Store.json", nlohmann::json{{"objects", objects}}.dump());
  writeFile(options.dataRoot / "build.json", R"({"levels": ["Store"]})");
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  engine.levels().readBuildList();
  for (auto _ : state)
    if (!engine.levels().load("Store")) state.SkipWithError("level did not load");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["copies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadTemplateCopies)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SpawnTemplateCopies(benchmark::State& state) {
  const EngineOptions options = bench::scratchEngineOptions("template-spawns");
  writeCrateTemplate(options.dataRoot);
  writeFile(options.dataRoot / "levels" / "Empty.json", R"({"objects": []})");
  writeFile(options.dataRoot / "build.json", R"({"levels": ["Empty"]})");
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  engine.levels().readBuildList();
  for (auto _ : state) {
    engine.levels().load("Empty");
    for (int i = 0; i < state.range(0); ++i)
      if (!spawnTemplate("Props/Crate")) state.SkipWithError("template did not spawn");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["copies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SpawnTemplateCopies)->Arg(5000)->Unit(benchmark::kMillisecond);

// The project's own levels: the menu letting in the house, the house going back to the menu.
void BM_LetInHeldLevel(benchmark::State& state, const char* from, const char* level) {
  EngineOptions options = bench::scratchEngineOptions("held-load");
  options.dataRoot = fs::path(GRIMHOLD_SOURCE_DIR) / "data";
  const std::unique_ptr<Engine> composed = EngineComposition::create(options);
  Engine& engine = *composed;
  if (!engine.levels().readBuildList()) state.SkipWithError("no level list");
  for (auto _ : state) {
    state.PauseTiming();
    engine.levels().load(from);
    auto held = engine.levels().loadInBackground(level);
    if (!held) {
      state.SkipWithError("level refused");
      break;
    }
    held->allowActivation = false;
    while (held->progress() < 0.9f) engine.step(1.0f / 60);
    held->allowActivation = true;
    state.ResumeTiming();
    engine.step(1.0f / 60);
    if (engine.levels().activeLevel() != level) state.SkipWithError("level not let in");
  }
}
BENCHMARK_CAPTURE(BM_LetInHeldLevel, house_from_menu, "MainMenu", "Sandbox_House")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LetInHeldLevel, menu_from_house, "Sandbox_House", "MainMenu")->Unit(benchmark::kMillisecond);

}  // namespace

// A classic level from its files to its first frame, as the game loads it: each iteration is a
// new engine, so no template or asset is kept from the one before.
void BM_LoadLevelToFirstFrame(benchmark::State& state, const char* level) {
  EngineOptions options = bench::scratchEngineOptions("level-load");
  options.dataRoot = fs::path(GRIMHOLD_SOURCE_DIR) / "data";
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> composed = EngineComposition::create(options);
    Engine& engine = *composed;
    engine.levels().readBuildList();
    state.ResumeTiming();
    if (!engine.levels().load(level)) state.SkipWithError("the level did not load");
    engine.step(1.0f / 60.0f);
    state.PauseTiming();
    objects = engine.scene().objectCount();
    composed.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK_CAPTURE(BM_LoadLevelToFirstFrame, Level_A, "Level_A")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevelToFirstFrame, Level_D, "Level_D")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
