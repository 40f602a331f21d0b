// The engine object: owns the clock, the stepped poses, the scene, sequences and scheduled
// operations, the log, the random source and the subsystems (physics, navigation, animation,
// audio, input, interface, render state), and runs one frame in a fixed order. Resources,
// preferences, level management, the application services and adverts belong to the layers
// above; the composition that makes the engine installs them into its service slot
// (platform/compose/EngineComposition.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/SteppedPoses.h"

namespace platform {

class Resources;
class PreferenceStore;
class LevelManager;
class AppServices;
class AdvertService;
class Engine;

// A server behind a narrow interface, called by the engine at its stage of the frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Lower runs first within a stage (input before interface routing).
  virtual int order() const { return 0; }
  virtual void beginFrame(float dt) {}      // 1: input is polled
  virtual void physicsStep(float dt) {}     // 2: after the components' physics ticks
  virtual void animate(float dt) {}         // 5: controllers, clips, timelines
  virtual void endFrame(float dt) {}        // 8: audio output
  virtual void levelLoaded(const std::string& level) {}
  virtual void levelUnloaded(const std::string& level) {}
};

// The service slot: what the layers above core add to an engine, reached through
// engine().resources() and the other accessors.
class EngineServices {
 public:
  virtual ~EngineServices() = default;
  virtual Resources& resources() = 0;
  virtual PreferenceStore& preferences() = 0;
  virtual LevelManager& levels() = 0;
  virtual AppServices& app() = 0;
  virtual AdvertService& adverts() = 0;
  // End of every frame, after deferred destruction and before the subsystems' endFrame.
  virtual void endOfFrame() {}
  // Shutting down: the scene is gone; the subsystems are still there.
  virtual void shutDown() {}
};

struct EngineOptions {
  bool headless = true;
  std::uint64_t seed = 0x5eed;
  std::filesystem::path dataRoot = "data";
  std::filesystem::path preferencesFile;  // empty: the user's configuration folder
  std::filesystem::path persistentDataPath;  // empty: the user's data folder
  std::filesystem::path inputScript;  // headless runs: scripted input instead of devices
  bool echoLog = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return m_options; }
  bool headless() const { return m_options.headless; }
  Clock& clock() { return m_clock; }
  // The poses of physics-moved objects at the last two steps, for drawing between them.
  SteppedPoses& steppedPoses() { return m_steppedPoses; }
  Log& log() { return m_log; }
  Random& random() { return m_random; }
  Scene& scene() { return *m_scene; }
  SequenceRunner& sequences() { return m_sequences; }
  Scheduler& scheduler() { return m_scheduler; }
  Resources& resources() { return services().resources(); }
  PreferenceStore& preferences() { return services().preferences(); }
  LevelManager& levels() { return services().levels(); }
  AppServices& app() { return services().app(); }
  AdvertService& adverts() { return services().adverts(); }
  // Throws std::logic_error while none are installed.
  EngineServices& services();
  void installServices(std::unique_ptr<EngineServices> services);

  // The subsystem of type T, created on first use (by its maker, when one is set).
  template <class T>
  T& system() {
    if (Subsystem* s = findSystem(typeid(T))) return static_cast<T&>(*s);
    return static_cast<T&>(addSystem(typeid(T), makeSystem<T>()));
  }
  // How the subsystem of type T is made when it is first used; lets the composition give a
  // subsystem what only the layers above core know.
  template <class T>
  void setSystemMaker(std::function<std::unique_ptr<T>()> maker) {
    m_makers.emplace_back(typeid(T), [maker = std::move(maker)]() -> std::unique_ptr<Subsystem> { return maker(); });
  }
  template <class T>
  T* findSystem() {
    return static_cast<T*>(findSystem(typeid(T)));
  }
  template <class T>
  T& installSystem(std::unique_ptr<T> s) {
    return static_cast<T&>(addSystem(typeid(T), std::move(s)));
  }
  // A subsystem that stands in for another (a windowed renderer for the headless one).
  Subsystem& addSystem(std::type_index key, std::unique_ptr<Subsystem> system);
  const std::vector<Subsystem*>& systems() const { return m_ordered; }

  // One frame that took `realSeconds` of wall-clock time.
  void step(float realSeconds);
  bool inFrame() const { return m_inFrame; }
  // True while the fixed physics steps of a frame run (physics ticks and physics steps).
  bool inPhysicsStep() const { return m_inPhysicsStep; }
  void requestQuit() { m_quitRequested = true; }
  bool quitRequested() const { return m_quitRequested; }

 private:
  using SystemMaker = std::function<std::unique_ptr<Subsystem>()>;

  Subsystem* findSystem(std::type_index key) const;
  const SystemMaker* findMaker(std::type_index key) const;
  template <class T>
  std::unique_ptr<Subsystem> makeSystem() {
    if (const SystemMaker* maker = findMaker(typeid(T))) return (*maker)();
    return std::make_unique<T>();
  }
  void runPhysics();
  template <class F>
  void eachTicking(TickStage stage, F&& fn);

  EngineOptions m_options;
  Clock m_clock;
  SteppedPoses m_steppedPoses{m_clock};
  Log m_log;
  Random m_random;
  SequenceRunner m_sequences;
  Scheduler m_scheduler;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> m_systems;
  std::vector<Subsystem*> m_ordered;
  std::vector<std::pair<std::type_index, SystemMaker>> m_makers;
  std::unique_ptr<Scene> m_scene;
  std::unique_ptr<EngineServices> m_services;
  bool m_inFrame = false;
  bool m_inPhysicsStep = false;
  bool m_quitRequested = false;
  Engine* m_previous = nullptr;
};

// The running engine; there is exactly one while the game or a test runs.
Engine& engine();
bool hasEngine();

}  // namespace platform
