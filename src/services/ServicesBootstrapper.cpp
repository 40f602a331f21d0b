/*
 * Fills the ServiceLocator when the first bootstrapper is created and ties the registry's life to
 * that object. Creation runs Bootstrap and then subscribes to level unloading; each unload is
 * passed on as a clean-up, and destruction empties the registry. Two flags tell onDestroy how far
 * onCreate got, so a duplicate undoes nothing that belongs to the live instance.
 */
#include "services/ServicesBootstrapper.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "services/DefaultImplementation.h"
#include "services/ServiceLocator.h"

using namespace platform;

namespace Velmora::ServiceLocator {

void ServicesBootstrapper::describe(TypeBuilder<ServicesBootstrapper>& t) {
  t.field("m_Config", &ServicesBootstrapper::m_Config);
}

static const Registration<ServicesBootstrapper> bootstrapperType("Velmora.ServiceLocator.ServicesBootstrapper");

void ServicesBootstrapper::onCreate() {
  if (m_Instance && m_Instance.get() != this) {
    // Cleared before destruction is requested, because the duplicate's onDestroy would otherwise
    // dispose the services of the live bootstrapper.
    m_IsDisposing = false;
    engine().scene().destroy(object());
    return;
  }
  m_Instance = this;
  // Detached first, so that the object kept across levels does not hang under a parent belonging
  // to this level.
  transform().setParent(nullptr);
  object().keepAcrossLevels();
  Bootstrap();
  engine().levels().levelUnloaded.subscribe(this, &ServicesBootstrapper::OnSceneUnloaded);
  // Set last: if Bootstrap throws, or this is a duplicate, onDestroy has no subscription to
  // remove.
  m_subscribed = true;
}

void ServicesBootstrapper::onDestroy() {
  if (m_subscribed) engine().levels().levelUnloaded.unsubscribe(this, &ServicesBootstrapper::OnSceneUnloaded);
  if (m_IsDisposing) ServiceLocator::Dispose();
}

// Defaults are added with replace off and give way to what is already there, so the configured
// pairs must come first. Init waits for both, since InitDeps may look up a service from either
// group.
void ServicesBootstrapper::Bootstrap() {
  AddCustomImplementations();
  AddDefaultImplementations();
  ServiceLocator::Init();
}

// A type that does not implement the interface stops the start-up with an exception; one that
// merely cannot be constructed is logged by Add and the start-up goes on.
void ServicesBootstrapper::Create(std::type_index interfaceType, const TypeInfo& implementationType, bool replace) {
  if (!implementationType.implements(interfaceType))
    throw std::runtime_error("[ServicesBootstrapper.Create] " + implementationType.name + " does not implement " +
                             registeredName(interfaceType));
  ServiceLocator::Add(interfaceType, implementationType, replace);
}

const TypeInfo* ServicesBootstrapper::ByName(const std::string& name) { return TypeRegistry::instance().find(name); }

void ServicesBootstrapper::AddCustomImplementations() {
  if (!m_Config) return;
  const auto lookUp = [&](const std::string& name, std::size_t index) -> const TypeInfo& {
    const TypeInfo* type = ByName(name);
    if (!type)
      throw std::runtime_error("[ServicesBootstrapper.AddCustomImplementations] " + m_Config->assetPath() + ", Entries[" +
                               std::to_string(index) + "]: no type is named \"" + name + "\"");
    return *type;
  };
  for (std::size_t i = 0; i < m_Config->Entries.size(); ++i) {
    const BSConfigEntry& entry = m_Config->Entries[i];
    const TypeInfo& interfaceType = lookUp(entry.m_Interface, i);
    // With replace on, the last entry for a repeated interface wins but keeps the first one's
    // place in the order.
    Create(interfaceType.type, lookUp(entry.m_Implementation, i), true);
  }
}

void ServicesBootstrapper::AddDefaultImplementations() {
  for (const TypeInfo* type : TypeRegistry::instance().all()) {
    for (const std::string& marker : type->markers) {
      if (!marker.starts_with(kDefaultImplementationMarker)) continue;
      // What follows the prefix is the interface's full name:
      // "DefaultImplementation:Grimhold.FileSystem.IFileManager" gives
      // "Grimhold.FileSystem.IFileManager".
      const std::string interfaceName = marker.substr(kDefaultImplementationMarker.size());
      const TypeInfo* interfaceType = ByName(interfaceName);
      if (!interfaceType)
        throw std::runtime_error("[ServicesBootstrapper.AddDefaultImplementations] " + type->name +
                                 " is marked as the default of \"" + interfaceName + "\", which is no registered type");
      Create(interfaceType->type, *type, false);
    }
  }
}

void ServicesBootstrapper::OnSceneUnloaded(const std::string&) { ServiceLocator::CleanUp(); }

}  // namespace Velmora::ServiceLocator
