#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/data/AppServices.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"

namespace platform {

static Engine* s_engine = nullptr;
static constexpr double kPhysicsSlack = 1e-5;

Engine& engine() {
  if (!s_engine) throw std::logic_error("no engine is running");
  return *s_engine;
}

bool hasEngine() { return s_engine != nullptr; }

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_random(m_options.seed), m_previous(s_engine) {
  s_engine = this;
  m_log.setEcho(m_options.echoLog);
  if (m_options.preferencesFile.empty()) m_options.preferencesFile = AppServices::defaultPreferencesFile();
  if (m_options.persistentDataPath.empty()) m_options.persistentDataPath = AppServices::defaultPersistentDataPath();
  m_resources = std::make_unique<Resources>(m_options.dataRoot, m_log);
  m_preferences = std::make_unique<PreferenceStore>(m_options.preferencesFile, m_log);
  m_app = std::make_unique<AppServices>(*this, m_options.persistentDataPath);
  m_scene = std::make_unique<Scene>();
  m_levels = std::make_unique<LevelManager>(*this);
}

Engine::~Engine() {
  // Components go first, while every service they may call in onDestroy still exists.
  m_scene->destroyEverything();
  m_sequences.clear();
  m_scheduler.clear();
  m_levels.reset();
  m_scene.reset();
  m_ordered.clear();
  m_systems.clear();
  m_preferences->flush();
  s_engine = m_previous;
}

Subsystem* Engine::findSystem(std::type_index key) const {
  for (auto& [k, s] : m_systems)
    if (k == key) return s.get();
  return nullptr;
}

Subsystem& Engine::addSystem(std::type_index key, std::unique_ptr<Subsystem> system) {
  Subsystem& s = *system;
  std::erase_if(m_systems, [&](auto& entry) { return entry.first == key; });
  m_systems.emplace_back(key, std::move(system));
  m_ordered.clear();
  for (auto& [k, sys] : m_systems) m_ordered.push_back(sys.get());
  std::stable_sort(m_ordered.begin(), m_ordered.end(), [](Subsystem* a, Subsystem* b) { return a->order() < b->order(); });
  return s;
}

template <class F>
void Engine::eachTicking(F&& fn) {
  // Index loop over creation order: components added during the loop wait for their start.
  auto& components = m_scene->components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c->m_started && !c->m_destroyPending && c->isActiveAndEnabled()) fn(*c);
  }
}

void Engine::runPhysics() {
  const float fixed = m_clock.fixedDeltaTime();
  m_inPhysicsStep = true;
  // A little slack keeps float drift from dropping a step that is due.
  while (m_clock.physicsTime() + fixed <= m_clock.time() + kPhysicsSlack) {
    m_clock.advancePhysics();
    m_scene->runPendingStarts();
    m_steppedPoses.beginStep();
    eachTicking([&](Component& c) { guarded(c, "physicsTick", [&] { c.physicsTick(fixed); }); });
    for (std::size_t i = 0; i < m_ordered.size(); ++i) m_ordered[i]->physicsStep(fixed);
    m_steppedPoses.endStep();
  }
  m_inPhysicsStep = false;
}

void Engine::step(float realSeconds) {
  m_inFrame = true;
  m_clock.beginFrame(realSeconds);
  const float dt = m_clock.deltaTime();
  for (std::size_t i = 0; i < m_ordered.size(); ++i) m_ordered[i]->beginFrame(dt);
  m_scene->runPendingStarts();
  runPhysics();
  m_scene->runPendingStarts();
  eachTicking([&](Component& c) { guarded(c, "tick", [&] { c.tick(dt); }); });
  m_sequences.update(m_clock.frameCount());
  m_scheduler.update(m_clock.time());
  for (std::size_t i = 0; i < m_ordered.size(); ++i) m_ordered[i]->animate(dt);
  eachTicking([&](Component& c) { guarded(c, "lateTick", [&] { c.lateTick(dt); }); });
  m_scene->flushDestroyed();
  m_inFrame = false;
  m_levels->endOfFrame();
  for (std::size_t i = 0; i < m_ordered.size(); ++i) m_ordered[i]->endFrame(dt);
}

}  // namespace platform
