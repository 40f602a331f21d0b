// The save file with 5,000 saveable values: a save (the walk, the encoding and the safe write
// with its flushes), the encoding alone, reading the file back into a store, the decoding
// alone, and pushing the stored forms back into the values.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchEngine.h"

#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "saving/SaveSystem.h"
#include "saving/SaveTest.h"
#include "saving/files/SaveFileFormat.h"
#include "saving/files/StandaloneFileManager.h"
#include "saving/nrbf/NrbfReader.h"
#include "saving/nrbf/NrbfWriter.h"
#include "services/ServiceLocator.h"

using namespace platform;
using namespace Grimhold::SavingSystem;
using Grimhold::FileSystem::IFileManager;
using Grimhold::FileSystem::StandaloneFileManager;
using Velmora::ServiceLocator::ServiceLocator;

namespace {

// The count is rounded up to whole testers. The loop runs while i * 9 < 5000, so the last i is 555
// (4995) and 556 testers carry 5004 values, the number that values() reports.
constexpr int kValues = 5000;
// Must match the nine fields given a Guid in the constructor and the nine listed in
// BM_SavePushBack. A tenth field has to be added in all three places, or the item counts come out
// wrong.
constexpr int kValuesPerTester = 9;

// A scene of SaveTest components holding at least kValues values, and the two services.
struct SaveScene {
  // Declared first and so destroyed last: the destructor body disposes the services while the
  // engine and the components behind testers still exist.
  std::unique_ptr<Engine> engine = EngineComposition::create(bench::scratchEngineOptions("save"));
  std::vector<SaveTest*> testers;
  SaveSystem* saves = nullptr;

  SaveScene() {
    for (int i = 0; i * kValuesPerTester < kValues; ++i) {
      SaveTest& t = engine->scene().createObject("Tester_" + std::to_string(i)).addComponent<SaveTest>();
      // Tester index and field name together keep every Guid distinct, as in B-12-float and
      // B-12-int for tester 12.
      const std::string g = "B-" + std::to_string(i) + "-";
      t.floatValue.Guid = g + "float";
      t.doubleValue.Guid = g + "double";
      t.intValue.Guid = g + "int";
      t.uintValue.Guid = g + "uint";
      t.longValue.Guid = g + "long";
      t.ulongValue.Guid = g + "ulong";
      t.boolValue.Guid = g + "bool";
      t.charValue.Guid = g + "char";
      t.vectorValue.Guid = g + "vector";
      t.intValue.Value = i;
      t.vectorValue.Value = {static_cast<float>(i), 1, 2};
      testers.push_back(&t);
    }
    // The locator is reached through static calls and so is shared by the whole process. Each
    // scene clears it before adding its own two services.
    ServiceLocator::Dispose();
    ServiceLocator::Add(typeid(IFileManager), std::make_shared<StandaloneFileManager>(), false);
    auto system = std::make_shared<SaveSystem>();
    // A plain pointer that owns nothing. The local shared_ptr ends with the constructor, so saves
    // is good only as long as the locator holds the registration, and must not be used after
    // Dispose.
    saves = system.get();
    ServiceLocator::Add(typeid(ISaveSystem), system, false);
    ServiceLocator::Init();
    // One frame is stepped here, outside the timed loops, so first-frame work does not count in a
    // measurement.
    engine->step(1.0f / 60);
  }
  ~SaveScene() { ServiceLocator::Dispose(); }
  double values() const { return static_cast<double>(testers.size() * kValuesPerTester); }
};

void report(benchmark::State& state, const SaveScene& scene) {
  // Counts values, not saves: 10 iterations report 50,040 items, which makes the rate one of
  // values per second.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.values()));
  state.counters["values"] = scene.values();
  // file_size throws when the file does not exist, so a benchmark must have saved at least once
  // before it calls report.
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(SaveSystem::SaveFilePath()));
}

void BM_SaveWrite(benchmark::State& state) {
  SaveScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.saves->Save());
  report(state, scene);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);

void BM_SaveEncode(benchmark::State& state) {
  SaveScene scene;
  // Saving before the loop keeps the walk and the disk write out of the timing and leaves a file
  // for report to measure.
  scene.saves->Save();
  // The graph is rebuilt from the dictionary on each pass, so the time covers toGraph as well as
  // writeGraph.
  for (auto _ : state) benchmark::DoNotOptimize(nrbf::writeGraph(SaveFileFormat::toGraph(scene.saves->dataDictionary())));
  report(state, scene);
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMillisecond);

void BM_SaveRead(benchmark::State& state) {
  SaveScene scene;
  scene.saves->Save();
  StandaloneFileManager files;
  // The result of LoadFile is dereferenced directly, which relies on the Save above having written
  // the file. Disk read, decoding and conversion to a store are all timed.
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::fromGraph(*files.LoadFile(SaveSystem::SaveFilePath())));
  report(state, scene);
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMillisecond);

void BM_SaveDecode(benchmark::State& state) {
  SaveScene scene;
  scene.saves->Save();
  // Encoded once in memory, so the loop times readGraph alone, with neither file access nor
  // fromGraph.
  const std::vector<std::uint8_t> bytes = nrbf::writeGraph(SaveFileFormat::toGraph(scene.saves->dataDictionary()));
  for (auto _ : state) benchmark::DoNotOptimize(nrbf::readGraph(bytes));
  report(state, scene);
}
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kMillisecond);

void BM_SavePushBack(benchmark::State& state) {
  SaveScene scene;
  scene.saves->Save();
  for (auto _ : state) {
    // Each pass marks the values as loaded again, so the flags are cleared with the clock stopped
    // and every pass starts from the same state.
    state.PauseTiming();
    for (SaveTest* t : scene.testers)
      for (ISaveable* v : std::initializer_list<ISaveable*>{&t->floatValue, &t->doubleValue, &t->intValue, &t->uintValue,
                                                           &t->longValue, &t->ulongValue, &t->boolValue, &t->charValue,
                                                           &t->vectorValue})
        v->SetIsLoaded(false);
    state.ResumeTiming();
    for (SaveTest* t : scene.testers) scene.saves->LoadObject(*t);
  }
  report(state, scene);
}
BENCHMARK(BM_SavePushBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
