// Cost of one frame's animation and audio stages with many animated objects: animators with
// a posed, event-firing looping state, clip players on swinging doors, timelines walking an
// object with call-backs, and audio sources playing and looping (headless, no device).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchEngine.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Steps a scene that is built once per benchmark call and times each step. BenchLevel writes three
// JSON assets into a scratch folder before it composes the engine, and populate loads them and
// fills the scene. The parts meet by name: asset paths, child objects, timeline tracks and the
// registered component must be spelled alike in the JSON and in populate.
constexpr float kFrame = 1.0f / 60.0f;

// Takes the calls that animator events and timeline signals make by name, so each of them ends in
// a real component method.
class Footsteps : public Component {
 public:
  int steps = 0;
  void Step() { ++steps; }
};
// The JSON reaches the component and its method through these strings. The constructor of this
// object does the registering, before main runs and so before an asset is loaded.
const Registration<Footsteps> footstepsType("Bench.Footsteps", [](auto& t) { t.operation("Step", &Footsteps::Step); });

// The pose turns the child named Leg, and its first and last keys agree at -20 degrees, so the
// loop closes without a jump. Events at 0.25 and 0.75 give two calls per second, or two in 60
// frames. Nothing here sets Run, so the walkers have no cause to leave Walk.
const char* kController = R"({"kind": "AnimatorController", "parameters": [{"name": "Run", "type": "bool"}],
  "states": [{"name": "Walk", "length": 1, "loop": true,
              "pose": [{"path": "Leg", "keys": [{"time": 0, "rotation": [-20, 0, 0]}, {"time": 0.5, "rotation": [20, 0, 0]},
                                                 {"time": 1, "rotation": [-20, 0, 0]}]}],
              "events": [{"time": 0.25, "call": "Step"}, {"time": 0.75, "call": "Step"}]},
             {"name": "Running", "length": 0.5, "loop": true}],
  "transitions": [{"from": "Walk", "to": "Running", "conditions": [{"parameter": "Run"}]}]})";

const char* kDoor = R"({"kind": "AnimationClip", "length": 1, "loop": true,
  "tracks": [{"path": "Hinge", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, -90, 0]}]}]})";

// The body is back at its start after 10 seconds, so a restart does not make it jump. A signal
// needs both the object bound to its track and the component named here.
const char* kWalk = R"({"kind": "Timeline", "duration": 10, "tracks": [
  {"name": "Body", "type": "transform", "interpolation": "smooth",
   "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 5, "position": [5, 0, 2]}, {"time": 10, "position": [0, 0, 0]}]},
  {"name": "Calls", "type": "signal", "component": "Bench.Footsteps",
   "signals": [{"time": 1, "call": "Step"}, {"time": 4, "call": "Step"}, {"time": 9, "call": "Step"}]}]})";

// A headless engine with the bench assets in its own data folder.
class BenchLevel {
 public:
  BenchLevel() : m_options(bench::scratchEngineOptions("animation-audio")) {
    write("resources/Bench/Walker.json", kController);
    write("resources/Bench/Door.json", kDoor);
    write("resources/Bench/Walk.json", kWalk);
    m_engine = EngineComposition::create(m_options);
  }
  ~BenchLevel() {
    // The engine has to go before its folder; left to the member destructors, it would outlive its
    // files.
    m_engine.reset();
    std::error_code ec;
    // The parent of dataRoot is the whole scratch folder, preferences and saves included. With the
    // error code, a failed removal is reported there instead of thrown from a destructor.
    fs::remove_all(m_options.dataRoot.parent_path(), ec);
  }
  Engine& operator*() { return *m_engine; }

 private:
  void write(const std::string& file, const char* text) {
    fs::path path = m_options.dataRoot / file;
    // A stream creates a file but not its folders, and scratchEngineOptions makes just
    // data/levels.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  EngineOptions m_options;
  std::unique_ptr<Engine> m_engine;
};

// Each round adds four objects (walker, Leg, door, Hinge), so a count of 10 makes 40. The assets
// are loaded once and shared among them.
void populate(Engine& engine, int count) {
  auto controller = engine.resources().load<AnimatorController>("Bench/Walker");
  auto door = engine.resources().load<AnimationClip>("Bench/Door");
  auto walk = engine.resources().load<TimelineAsset>("Bench/Walk");
  auto hum = std::make_shared<AudioClip>("hum", 44100 * 3, 1, 44100);
  for (int i = 0; i < count; ++i) {
    SceneObject& walker = engine.scene().createObject("Walker" + std::to_string(i));
    engine.scene().createObject("Leg", &walker);
    walker.addComponent<Footsteps>();
    walker.addComponent<Animator>().setController(controller);

    SceneObject& doorObject = engine.scene().createObject("Door" + std::to_string(i));
    engine.scene().createObject("Hinge", &doorObject);
    ClipPlayer& clips = doorObject.addComponent<ClipPlayer>();
    clips.setClip(door);
    clips.play();

    TimelinePlayer& director = doorObject.addComponent<TimelinePlayer>();
    director.timeline = walk;
    director.bind("Body", &walker);
    director.bind("Calls", &walker);
    director.stopped.subscribe([](TimelinePlayer& ended) { ended.play(); });  // keeps walking for the whole run
    director.play();

    AudioSource& source = walker.addComponent<AudioSource>();
    source.clip = hum;
    // Even rounds loop the clip and odd ones play it through once, so both cases are in the mix.
    source.loop = i % 2 == 0;
    source.play();
    source.playOneShot(hum, 0.5f);
  }
}

void BM_AnimationAndAudioFrame(benchmark::State& state) {
  BenchLevel level;
  Engine& engine = *level;
  populate(engine, static_cast<int>(state.range(0)));
  // An untimed step keeps first-frame work out of the figures.
  engine.step(kFrame);
  for (auto _ : state) engine.step(kFrame);
  // An item is one walker and its door for one frame: 500 iterations at a range of 100 count as
  // 50000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationAndAudioFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
