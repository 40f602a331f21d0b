// The registry of the newer code's services, one per interface, in the order the interfaces
// were first registered. Static, so that scene components reach it anywhere; emptied by the
// live bootstrapper's destruction (and by tests) so that nothing leaks from one run to the next.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "services/IService.h"

namespace Velmora::ServiceLocator {

class ServiceLocator {
 public:
  ServiceLocator() = delete;

  // The service registered under T, or null: callers test for it.
  template <class T>
  static T* Get() {
    for (const Entry& e : entries())
      if (e.interfaceType == typeid(T)) return dynamic_cast<T*>(e.service.get());
    return nullptr;
  }

  // Creates the registered type with its default constructor and adds it (below). False
  // (with the reason logged) when it cannot be created or is no IService.
  static bool Add(std::type_index interfaceType, const platform::TypeInfo& implementationType, bool replace);
  static void Add(std::type_index interfaceType, std::shared_ptr<IService> implementation, bool replace);

  // Every InitDeps in registry order, then every Start.
  static void Init();
  // Clean on a snapshot of the services, in registry order.
  static void CleanUp();
  // Drops every service; nothing is found afterwards.
  static void Dispose();

 private:
  struct Entry {
    std::type_index interfaceType;
    std::shared_ptr<IService> service;
  };
  static std::vector<Entry>& entries();
  static std::vector<std::shared_ptr<IService>> snapshot();
};

}  // namespace Velmora::ServiceLocator
