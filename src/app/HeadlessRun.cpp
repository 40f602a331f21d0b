/*
 * Runs the game without a window, to check the data folder or to step a level, and holds the
 * start-up steps the windowed run shares. A run turns the command line into engine options,
 * creates the engine, starts the services, loads the level and only then steps frames. runCheck
 * starts from the same options but redirects what would be written, and asks the level manager for
 * mistakes instead of starting a level. Both run functions return an exit code, 1 for a failure.
 */
#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/Trace.h"
#include "platform/compose/EngineComposition.h"
#include "platform/data/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace app {

static constexpr float kDefaultFixedDt = 1.0f / 60.0f;

// `headless` is a parameter of its own because a screenshot run needs it set without --headless on
// the command line.
platform::EngineOptions engineOptions(const CommandLine& cl, bool headless) {
  platform::EngineOptions o;
  o.headless = headless;
  o.seed = cl.seed;
  o.dataRoot = cl.dataDir;
  o.preferencesFile = cl.prefsFile;
  o.inputScript = cl.inputScript;
  o.echoLog = true;
  return o;
}

bool startServices(platform::Engine& engine) {
  // Input reads the --input script and routing delivers it even in levels with no widget.
  const platform::Input& input = engine.system<platform::Input>();
  platform::UiSystem::current();
  // A run without a script passes; one whose script was refused must stop, or it would play on
  // without the input it was meant to have.
  return engine.options().inputScript.empty() || input.scriptLoaded();
}

bool startLevel(platform::Engine& engine, const CommandLine& cl) {
  auto& levels = engine.levels();
  if (!levels.readBuildList()) return false;
  if (levels.buildList().empty()) {
    engine.log().error("The level list in " + (cl.dataDir / "build.json").string() + " is empty");
    return false;
  }
  // An empty name means the first entry of the list, which is why an empty list is refused above.
  return cl.level.empty() ? levels.load(0) : levels.load(cl.level);
}

namespace {

// A folder only this run can have made (mkdtemp), removed with everything in it at the end.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "grimhold-check-XXXXXX").string();
    // mkdtemp replaces the six X's in `name` itself, so the path is copied only after it succeeds.
    // On failure m_path stays empty, which callers must test.
    if (::mkdtemp(name.data())) m_path = name;
  }
  ~PrivateFolder() {
    // The error code keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  // A copy would delete the folder while the other object still used it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace

int runCheck(const CommandLine& cl) {
  // The check reads data only: the player's preferences and saves stay untouched.
  PrivateFolder scratch;
  if (scratch.path().empty()) {
    std::cerr << "grimhold: cannot make a private folder in " << std::filesystem::temp_directory_path() << "\n";
    return 1;
  }
  platform::EngineOptions o = engineOptions(cl, true);
  o.echoLog = false;
  o.preferencesFile = scratch.path() / "preferences.json";
  o.persistentDataPath = scratch.path() / "persistent";
  // A script given with --input has no part in a check.
  o.inputScript.clear();
  // Created after `scratch`, so the engine is gone before its folder is removed.
  auto composed = platform::EngineComposition::create(o);
  platform::Engine& engine = *composed;
  bool listOk = engine.levels().readBuildList();
  // The echo is off, so what reading the list logged is printed here, before the mistakes checkAll
  // returns.
  for (auto& line : engine.log().lines()) std::cerr << line.text << "\n";
  auto errors = engine.levels().checkAll();
  for (auto& e : errors) std::cerr << e.text() << "\n";
  if (!listOk || !errors.empty()) {
    // An unreadable list counts as one more mistake: with two from checkAll the total is 3.
    std::cerr << "data check failed: " << errors.size() + (listOk ? 0 : 1) << " mistakes\n";
    return 1;
  }
  std::cout << "data check passed: " << engine.levels().buildList().size() << " levels in the level list\n";
  return 0;
}

int runHeadless(const CommandLine& cl) {
  auto composed = platform::EngineComposition::create(engineOptions(cl, true));
  platform::Engine& engine = *composed;
  if (!startServices(engine)) return 1;
  if (!startLevel(engine, cl)) return 1;
  std::optional<Trace> trace;
  if (!cl.traceFile.empty()) {
    trace.emplace(cl.traceFile);
    if (!trace->ok()) {
      std::cerr << "cannot write the trace file " << cl.traceFile << "\n";
      return 1;
    }
  }
  const float dt = cl.fixedDt.value_or(kDefaultFixedDt);
  const long frames = cl.frames.value_or(kDefaultHeadlessFrames);
  auto start = std::chrono::steady_clock::now();
  long ran = 0;
  // A quit request ends the loop only after the frame that made it has been traced and counted.
  for (; ran < frames && !engine.quitRequested(); ++ran) {
    engine.step(dt);
    if (trace) trace->writeFrame(engine);
  }
  // The time includes writing the trace, so a traced run shows more per frame.
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("level %s: %ld frames, %zu objects, %.3f ms per frame\n", engine.levels().activeLevel().c_str(), ran,
              engine.scene().objectCount(), ran ? ms / static_cast<double>(ran) : 0.0);
  return 0;
}

}  // namespace app
