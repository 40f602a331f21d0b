// The scene component that fills the ServiceLocator when the game starts: the configured
// interface/implementation pairs first, then every type marked as an interface's default
// implementation; then every service's InitDeps, then every Start. It survives level changes,
// asks the services to clean up whenever a level is unloaded, and empties the registry when
// it is destroyed. A copy in a later level removes itself and leaves the registry alone.
#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"
#include "services/BootstrapperConfig.h"

namespace Velmora::ServiceLocator {

class ServicesBootstrapper : public platform::Component {
 public:
  static void describe(platform::TypeBuilder<ServicesBootstrapper>& t);

  // The live bootstrapper; reads as null once it is destroyed, so a new run starts clean.
  static inline platform::Ref<ServicesBootstrapper> m_Instance;

  std::shared_ptr<BootstrapperConfig> m_Config;

  void onCreate() override;
  void onDestroy() override;

  void Bootstrap();
  void Create(std::type_index interfaceType, const platform::TypeInfo& implementationType, bool replace);
  void AddCustomImplementations();
  void AddDefaultImplementations();
  // The registered type of that full name, or null.
  static const platform::TypeInfo* ByName(const std::string& name);
  void OnSceneUnloaded(const std::string& level);

  bool isDisposing() const { return m_IsDisposing; }

 private:
  bool m_IsDisposing = true;
  bool m_subscribed = false;
};

}  // namespace Velmora::ServiceLocator
