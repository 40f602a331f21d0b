#include "platform/compose/EngineComposition.h"

#include "platform/ads/AdvertService.h"
#include "platform/ads/OfflineAdvertSdk.h"
#include "platform/data/AppServices.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// A tap into the level lands on the first collider along the camera's ray, trigger volumes
// included: an object may be made tappable by a trigger around it.
static SceneObject* pickWithPhysics(Vec3 origin, Vec3 direction) {
  auto hit = engine().system<PhysicsWorld>().raycast(origin, direction);
  return hit ? hit->object : nullptr;
}

std::unique_ptr<Engine> EngineComposition::create(EngineOptions options) {
  if (options.preferencesFile.empty()) options.preferencesFile = AppServices::defaultPreferencesFile();
  if (options.persistentDataPath.empty()) options.persistentDataPath = AppServices::defaultPersistentDataPath();
  auto engine = std::make_unique<Engine>(std::move(options));
  engine->installServices(std::make_unique<EngineComposition>(*engine));
  engine->setSystemMaker<UiSystem>([] {
    auto ui = std::make_unique<UiSystem>();
    ui->setWorldPicker(pickWithPhysics);
    return ui;
  });
  return engine;
}

EngineComposition::EngineComposition(Engine& engine)
    : m_resources(std::make_unique<Resources>(engine.options().dataRoot, engine.log())),
      m_preferences(std::make_unique<PreferenceStore>(engine.options().preferencesFile, engine.log())),
      m_app(std::make_unique<AppServices>(engine, engine.options().persistentDataPath)),
      m_adverts(std::make_unique<AdvertService>(std::make_unique<OfflineAdvertSdk>(engine.log()), engine.log())),
      m_levels(std::make_unique<LevelManager>(engine)) {}

EngineComposition::~EngineComposition() {
  // The file is written on every exit, changed or not.
  m_preferences->flush();
}

// Advert reports reach the level that asked for them, before a level change replaces it.
void EngineComposition::endOfFrame() {
  m_adverts->deliverReports();
  m_levels->endOfFrame();
}

// Background level parses finish before the subsystems go.
void EngineComposition::shutDown() { m_levels.reset(); }

}  // namespace platform
