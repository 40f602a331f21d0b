// Cost of loading assets through the resource loader: N assets read and parsed from files
// (cold: nothing cached) and the same N found again (warm: cache hits), for JSON clips, PNG
// sprites and WAV clip headers (headless, so no samples are decoded).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "BenchEngine.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Times Resources::load on generated files. AssetFolder writes them and composes an engine over
// them, pathsUnder names the first few of one kind, and loadAll turns the names into shared
// pointers. Cold and warm runs differ in who holds those pointers: the cold one drops them and
// trims the cache between rounds, the warm one keeps a second set throughout.
constexpr int kMostAssets = 512;
constexpr int kSpriteSide = 32;
// A tenth of a second at 44100 Hz.
constexpr int kWavFrames = 4410;

const char* kClip = R"({"kind": "AnimationClip", "length": 1, "loop": true,
  "tracks": [{"path": "Hinge", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, -90, 0]}]}]})";

// Writes a 44-byte header and then silence, as 16-bit mono PCM. For 4410 frames dataBytes is 8820,
// the size after RIFF is 36 + 8820 = 8856, and the file is 8 bytes longer than that, 8864.
void writeWav(const fs::path& file) {
  // Puts the low byte first on any host, as WAV requires: 44100 is 0xAC44, so four bytes come out
  // as 44 AC 00 00.
  auto word = [](std::ostream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream out(file, std::ios::binary);
  const std::uint32_t dataBytes = kWavFrames * 2;
  out << "RIFF";
  word(out, 36 + dataBytes, 4);
  out << "WAVEfmt ";
  word(out, 16, 4);
  word(out, 1, 2);
  word(out, 1, 2);
  word(out, 44100, 4);
  word(out, 44100 * 2, 4);
  word(out, 2, 2);
  word(out, 16, 2);
  out << "data";
  word(out, dataBytes, 4);
  // The string is written by its length, so the zero bytes do not end it early.
  out << std::string(dataBytes, '\0');
}

// A headless engine whose resources hold kMostAssets assets of each kind.
class AssetFolder {
 public:
  AssetFolder() : m_options(bench::scratchEngineOptions("asset-loader")) {
    const fs::path root = m_options.dataRoot / "resources";
    for (const char* folder : {"Clips", "Sprites", "Sounds"}) fs::create_directories(root / folder);
    std::vector<unsigned char> rgba(kSpriteSide * kSpriteSide * 4, 200);
    for (int i = 0; i < kMostAssets; ++i) {
      const std::string name = std::to_string(i);
      std::ofstream(root / "Clips" / (name + ".json")) << kClip;
      stbi_write_png((root / "Sprites" / (name + ".png")).c_str(), kSpriteSide, kSpriteSide, 4, rgba.data(), kSpriteSide * 4);
      writeWav(root / "Sounds" / (name + ".wav"));
    }
    m_engine = EngineComposition::create(m_options);
  }
  ~AssetFolder() {
    // Released first, so the engine is gone before the files it was reading from.
    m_engine.reset();
    std::error_code ec;
    fs::remove_all(m_options.dataRoot.parent_path(), ec);
  }
  Resources& resources() { return m_engine->resources(); }

 private:
  EngineOptions m_options;
  std::unique_ptr<Engine> m_engine;
};

// The caller decides how long the returned pointers live, and with that whether trim can drop the
// assets.
template <class T>
std::vector<std::shared_ptr<T>> loadAll(Resources& resources, const std::vector<std::string>& paths) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(paths.size());
  for (const std::string& path : paths) out.push_back(resources.load<T>(path));
  return out;
}

// A path leaves out the resources folder and the extension: Clips/7 stands for
// resources/Clips/7.json. The range must not exceed kMostAssets, or the paths would name files
// that were not written.
std::vector<std::string> pathsUnder(const char* folder, benchmark::State& state) {
  std::vector<std::string> paths;
  for (int i = 0; i < state.range(0); ++i) paths.push_back(std::string(folder) + "/" + std::to_string(i));
  return paths;
}

// Cold refers to the loader's cache; the operating system may still serve the freshly written
// files from memory.
template <class T>
void BM_LoadCold(benchmark::State& state, const char* folder) {
  AssetFolder assets;
  const auto paths = pathsUnder(folder, state);
  for (auto _ : state) {
    auto loaded = loadAll<T>(assets.resources(), paths);
    benchmark::DoNotOptimize(loaded.data());
    // Freeing the assets is kept out of the timing. The clear has to come before the trim, since a
    // pointer left in loaded would keep its asset cached and turn the next load into a hit.
    state.PauseTiming();
    loaded.clear();
    assets.resources().trim();  // nothing holds them now: the next round reads every file again
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class T>
void BM_LoadWarm(benchmark::State& state, const char* folder) {
  AssetFolder assets;
  const auto paths = pathsUnder(folder, state);
  // Loaded before timing starts. These references outlast every round, so the end of loaded frees
  // no asset.
  auto held = loadAll<T>(assets.resources(), paths);
  for (auto _ : state) {
    auto loaded = loadAll<T>(assets.resources(), paths);
    benchmark::DoNotOptimize(loaded.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The lambdas run after this function has returned, so they copy the folder pointer, and its text
// must live until then, as a literal does. The kind goes into the name alone, as in
// BM_LoadCold/PngSprites/64.
template <class T>
void registerLoads(const std::string& kind, const char* folder) {
  benchmark::RegisterBenchmark(("BM_LoadCold/" + kind).c_str(), [folder](benchmark::State& s) { BM_LoadCold<T>(s, folder); })
      ->Arg(64)
      ->Arg(kMostAssets)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_LoadWarm/" + kind).c_str(), [folder](benchmark::State& s) { BM_LoadWarm<T>(s, folder); })
      ->Arg(64)
      ->Arg(kMostAssets)
      ->Unit(benchmark::kMicrosecond);
}

// The initialiser runs before main, so the benchmarks are registered when BENCHMARK_MAIN looks for
// them. Three kinds, two benchmarks and two sizes give 12 runs.
const bool registered = [] {
  registerLoads<AnimationClip>("JsonClips", "Clips");
  registerLoads<Sprite>("PngSprites", "Sprites");
  registerLoads<AudioClip>("WavHeaders", "Sounds");
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
