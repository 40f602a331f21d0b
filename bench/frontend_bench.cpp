// Front-end costs, drawn offscreen with the software GL driver: a frame of the Sandbox,
// Sandbox_House and Sandbox_Maniac levels and of the farmhouse (Level_A) and the lodge (Level_D) during a chase (engine
// step, scene and interface; all but the first with shadows off and on), the drawing alone, a room full of
// boxes to show what batching by material saves, an interface with one long label, and
// collecting one frame of a big level. Counters give the draw calls of one frame.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/HeadlessRun.h"
#include "BenchEngine.h"
#include "LevelChase.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/ForwardRenderer.h"
#include "platform/render/gl/FrameDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/window/Window.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// One offscreen window for the whole program.
Window& window() {
  static std::unique_ptr<Window> w = [] {
    WindowSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.offscreen = true;
    s.vsync = false;
    std::string error;
    auto opened = Window::open(s, error);
    if (!opened) {
      std::fprintf(stderr, "frontend_bench: %s\n", error.c_str());
      std::exit(1);
    }
    return opened;
  }();
  return *w;
}

// An engine on the project's data, with `level` loaded (none when empty), ready to step and draw.
struct LevelView {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<gl::FrameDrawer> drawer;

  explicit LevelView(const std::string& level) {
    window();
    EngineOptions o = bench::scratchEngineOptions("frontend");
    o.dataRoot = fs::path(GRIMHOLD_SOURCE_DIR) / "data";
    engine = EngineComposition::create(o);
    Screen::current().setSize(kWidth, kHeight);
    app::startServices(*engine);
    if (!level.empty() && (!engine->levels().readBuildList() || !engine->levels().load(level))) {
      std::fprintf(stderr, "frontend_bench: the %s level does not load\n", level.c_str());
      std::exit(1);
    }
    drawer = std::make_unique<gl::FrameDrawer>();
    for (int i = 0; i < 10; ++i) frame();
  }

  gl::FrameStats frame() {
    engine->step(kFrame);
    gl::FrameStats stats = drawer->draw(kWidth, kHeight, kFrame);
    glFinish();
    return stats;
  }
};

void report(benchmark::State& state, const gl::FrameStats& stats) {
  state.counters["draw_calls"] = stats.drawCalls();
  state.counters["scene_calls"] = stats.scene.drawCalls;
  state.counters["shadow_calls"] = stats.scene.shadowDrawCalls;
  state.counters["items"] = stats.scene.itemsDrawn;
}

void levelFrame(benchmark::State& state, const std::string& level) {
  LevelView view(level);
  gl::FrameStats stats;
  for (auto _ : state) stats = view.frame();
  report(state, stats);
}

void drawingOnly(benchmark::State& state, LevelView& view) {
  gl::FrameStats stats;
  for (auto _ : state) {
    stats = view.drawer->draw(kWidth, kHeight, kFrame);
    glFinish();
  }
  report(state, stats);
}

void BM_SandboxFrame(benchmark::State& state) { levelFrame(state, "Sandbox"); }
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SandboxDrawingOnly(benchmark::State& state) {
  LevelView view("Sandbox");
  drawingOnly(state, view);
}
BENCHMARK(BM_SandboxDrawingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level's frame with shadows off (0) or on (1), as the player's option sets them.
void shadedLevelFrame(benchmark::State& state, const std::string& level) {
  LevelView view(level);
  RenderSettings::current().shadows = state.range(0) != 0;
  gl::FrameStats stats;
  for (auto _ : state) stats = view.frame();
  report(state, stats);
}

// The dim house: textured walls and floors under three lamps (the nearest two cast shadows),
// the moon and fog.
void BM_HouseFrame(benchmark::State& state) { shadedLevelFrame(state, "Sandbox_House"); }
BENCHMARK(BM_HouseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The maniac's house: two storeys, five lamps, the maniac and his timelines.
void BM_ManiacFrame(benchmark::State& state) { shadedLevelFrame(state, "Sandbox_Maniac"); }
BENCHMARK(BM_ManiacFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A classic level during a chase, drawn: the farmhouse with the player on the landing and the
// maniac at the stairs, the lodge with the player in the trophy room and the maniac in the hall.
void BM_LevelChaseFrame(benchmark::State& state, const bench::ChaseStage& stage) {
  LevelView view(stage.level);
  RenderSettings::current().shadows = state.range(0) != 0;
  bench::LevelChase chase(stage);
  if (!chase.start(*view.engine)) {
    state.SkipWithError("no chase started in the level");
    return;
  }
  gl::FrameStats stats;
  for (auto _ : state) {
    chase.step(*view.engine);
    stats = view.drawer->draw(kWidth, kHeight, kFrame);
    glFinish();
  }
  if (!chase.chasing()) state.SkipWithError("the chase ended during the run");
  report(state, stats);
}
BENCHMARK_CAPTURE(BM_LevelChaseFrame, Level_A, bench::kFarmhouseChase)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelChaseFrame, Level_D, bench::kLodgeChase)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// No level, only a canvas with a label of `range(0)` characters filling the screen: what
// the interface spends on text each frame.
void BM_LongLabelFrame(benchmark::State& state) {
  LevelView view("");
  SceneObject& canvas = view.engine->scene().createObject("Canvas");
  canvas.addComponent<Canvas>();
  SceneObject& o = view.engine->scene().createObject("Long label", &canvas);
  auto& rect = o.addComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& label = o.addComponent<TextLabel>();
  label.fontSize = 20;
  label.alignment = TextAlignment::TopLeft;
  const std::string words = "The cellar door creaks open and cold air climbs the stairs. ";
  while (label.text.size() < static_cast<std::size_t>(state.range(0))) label.text += words;
  label.text.resize(static_cast<std::size_t>(state.range(0)));
  drawingOnly(state, view);
}
BENCHMARK(BM_LongLabelFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A storeroom of crates in a few materials under eight lamps, seen from its door.
void BM_ManyBoxesBatched(benchmark::State& state) {
  window();
  gl::ForwardRenderer renderer;
  gl::SceneFrame f;
  f.camera.view = Mat4::trs({0, 6, -14}, Quat::euler(25, 0, 0), Vec3::one()).inverse();
  f.camera.projection = Mat4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100);
  f.camera.position = {0, 6, -14};
  const int boxes = static_cast<int>(state.range(0));
  const Color colours[] = {Color::bytes(120, 90, 60), Color::bytes(90, 90, 95), Color::bytes(60, 70, 50), Color::bytes(140, 130, 110)};
  for (int i = 0; i < boxes; ++i) {
    gl::DrawItem item;
    item.world = Mat4::trs({static_cast<float>(i % 25) - 12, 0.5f, static_cast<float>(i / 25)}, Quat::euler(0, i * 7.0f, 0),
                           Vec3{0.8f, 0.8f, 0.8f});
    item.material.color = colours[i % 4];
    f.items.push_back(item);
  }
  for (int i = 0; i < 8; ++i) {
    gl::LocalLight l;
    l.position = {static_cast<float>(i % 4) * 7 - 10.5f, 3, static_cast<float>(i / 4) * 20 + 5};
    l.range = 12;
    l.color = Color::bytes(255, 200, 140);
    f.lights.push_back(l);
  }
  gl::RenderStats stats;
  for (auto _ : state) {
    stats = renderer.render(f, kWidth, kHeight);
    glFinish();
  }
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["items"] = stats.itemsDrawn;
}
BENCHMARK(BM_ManyBoxesBatched)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the scene renderer gathers each frame from a big level: of every ten objects one is
// drawn, one in fifty a lamp, the rest hold components that draw nothing.
class Marker : public Component {};

void BM_CollectBigScene(benchmark::State& state) {
  window();
  auto composed = EngineComposition::create(bench::scratchEngineOptions("collect"));
  Engine& engine = *composed;
  Screen::current().setSize(kWidth, kHeight);
  SceneObject& eye = engine.scene().createObject("Eye");
  eye.tag = Camera::kMainCameraTag;
  eye.addComponent<Camera>();
  Material wood;
  wood.name = "Wood";
  auto material = engine.resources().store("Bench/Wood", std::make_shared<Material>(wood));
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    SceneObject& o = engine.scene().createObject("Prop");
    o.transform().setPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    if (i % 10 == 0) {
      o.addComponent<MeshShape>();
      o.addComponent<Renderer>().materials = {material};
    } else if (i % 50 == 1) {
      o.addComponent<Light>();
    } else {
      o.addComponent<Marker>();
      o.addComponent<Marker>();
    }
  }
  engine.step(kFrame);
  gl::SpriteTextures sprites;
  gl::SceneRenderer renderer(sprites);
  std::size_t items = 0;
  for (auto _ : state) {
    gl::SceneFrame frame = renderer.collect();
    items = frame.items.size();
    benchmark::DoNotOptimize(frame);
  }
  state.counters["objects"] = objects;
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_CollectBigScene)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
