/*
 * Keeps the running engine in a static pointer and drives each frame through fixed stages.
 * m_systems owns the subsystems by type, while m_ordered points at the same objects, sorted for
 * the stage loops. step runs the physics steps that are due, then ticks, sequences, scheduled
 * operations, animation and late ticks, and flushes deferred destruction before the end-of-frame
 * calls. Component ticks run through guarded, so one that throws does not stop its stage.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/TypeRegistry.h"

namespace platform {

static Engine* s_engine = nullptr;
// With a fixed step of 0.02, physicsTime 0.04 and time 0.059995, the test is 0.06 <= 0.060005, so
// the step runs in this frame instead of waiting for the next.
static constexpr double kPhysicsSlack = 1e-5;

Engine& engine() {
  if (!s_engine) throw std::logic_error("no engine is running");
  return *s_engine;
}

bool hasEngine() { return s_engine != nullptr; }

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_random(m_options.seed), m_previous(s_engine) {
  m_log.setEcho(m_options.echoLog);
  // One type name registered twice would make level data and saves ambiguous: refuse to start.
  TypeRegistry::instance().requireNoConflicts(m_log);
  // Set only after the conflict check, since a constructor that throws runs no destructor to put
  // the previous engine back.
  s_engine = this;
  m_scene = std::make_unique<Scene>();
}

Engine::~Engine() {
  // Components go first, while every service they may call in onDestroy still exists.
  m_scene->destroyEverything();
  m_sequences.clear();
  m_scheduler.clear();
  m_scene.reset();
  if (m_services) m_services->shutDown();
  m_ordered.clear();
  m_systems.clear();
  m_services.reset();
  // Restored last, so engine() still reaches this object during the teardown above. Engines that
  // overlap must end in reverse order of creation.
  s_engine = m_previous;
}

EngineServices& Engine::services() {
  if (!m_services) throw std::logic_error("the engine has no services: make it through EngineComposition");
  return *m_services;
}

void Engine::installServices(std::unique_ptr<EngineServices> services) { m_services = std::move(services); }

const Engine::SystemMaker* Engine::findMaker(std::type_index key) const {
  for (auto& [k, maker] : m_makers)
    if (k == key) return &maker;
  return nullptr;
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
  // Stable, so subsystems with equal order() run in the order they were added.
  std::stable_sort(m_ordered.begin(), m_ordered.end(), [](Subsystem* a, Subsystem* b) { return a->order() < b->order(); });
  return s;
}

template <class F>
void Engine::eachTicking(TickStage stage, F&& fn) {
  // Components added during the stage wait for their start; one destroyed or switched off
  // by an earlier one is passed over.
  m_scene->ticking(stage).forEach([&](Component& c) {
    if (c.m_started && !c.m_destroyPending && c.isActiveAndEnabled()) fn(c);
  });
}

void Engine::runPhysics() {
  const float fixed = m_clock.fixedDeltaTime();
  m_inPhysicsStep = true;
  // A little slack keeps float drift from dropping a step that is due.
  while (m_clock.physicsTime() + fixed <= m_clock.time() + kPhysicsSlack) {
    m_clock.advancePhysics();
    // Repeated for each step, because eachTicking passes over components that an earlier step
    // created and that have not started yet.
    m_scene->runPendingStarts();
    m_steppedPoses.beginStep();
    eachTicking(TickStage::Physics, [&](Component& c) { guarded(c, "physicsTick", [&] { c.physicsTick(fixed); }); });
    // Walked by index, because a callback that uses a system for the first time makes addSystem
    // rebuild m_ordered, which would invalidate iterators.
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
  eachTicking(TickStage::Frame, [&](Component& c) { guarded(c, "tick", [&] { c.tick(dt); }); });
  m_sequences.update(m_clock.frameCount());
  m_scheduler.update(m_clock.time());
  for (std::size_t i = 0; i < m_ordered.size(); ++i) m_ordered[i]->animate(dt);
  eachTicking(TickStage::Late, [&](Component& c) { guarded(c, "lateTick", [&] { c.lateTick(dt); }); });
  m_scene->flushDestroyed();
  // Cleared before the end-of-frame calls, so inFrame() is already false inside them.
  m_inFrame = false;
  if (m_services) m_services->endOfFrame();
  for (std::size_t i = 0; i < m_ordered.size(); ++i) m_ordered[i]->endFrame(dt);
}

}  // namespace platform
