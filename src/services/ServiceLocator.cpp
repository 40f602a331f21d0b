/*
 * Keeps the services in one static list that adding, starting, cleaning and disposal all share.
 * Loops that call into services run over a copy of the list, so a service may add others meanwhile
 * without invalidating the iteration.
 */
#include "services/ServiceLocator.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldType.h"

namespace Velmora::ServiceLocator {

std::vector<ServiceLocator::Entry>& ServiceLocator::entries() {
  static std::vector<Entry> registered;
  return registered;
}

std::vector<std::shared_ptr<IService>> ServiceLocator::snapshot() {
  std::vector<std::shared_ptr<IService>> out;
  for (const Entry& e : entries()) out.push_back(e.service);
  return out;
}

// The object is constructed before the list is consulted, so with replace off a type whose
// interface is already taken is still constructed, then dropped by the other Add.
bool ServiceLocator::Add(std::type_index interfaceType, const platform::TypeInfo& implementationType, bool replace) {
  platform::Instance instance = implementationType.create();
  IService* service = instance ? instance.as<IService>() : nullptr;
  if (!service) {
    platform::engine().log().error("[ServiceLocator.Add] " + implementationType.name +
                                   " cannot be created as a service (no default constructor, or not an IService)");
    return false;
  }
  // Shares ownership with the instance, whatever its address as an IService.
  Add(interfaceType, std::shared_ptr<IService>(instance.object, service), replace);
  return true;
}

void ServiceLocator::Add(std::type_index interfaceType, std::shared_ptr<IService> implementation, bool replace) {
  for (Entry& e : entries()) {
    if (e.interfaceType != interfaceType) continue;
    // Replacing keeps the entry's position, and with it the service's turn in Init and CleanUp.
    if (replace) e.service = std::move(implementation);
    else platform::engine().log().info("[ServiceLocator.Add] " + platform::registeredName(interfaceType) + " is already created");
    return;
  }
  entries().push_back({interfaceType, std::move(implementation)});
}

void ServiceLocator::Init() {
  // A service added during InitDeps or Start is missing from this copy and gets neither call from
  // this run.
  const auto services = snapshot();
  for (const auto& s : services) s->InitDeps();
  for (const auto& s : services) s->Start();
}

void ServiceLocator::CleanUp() {
  for (const auto& s : snapshot()) s->Clean();
}

void ServiceLocator::Dispose() { entries().clear(); }

}  // namespace Velmora::ServiceLocator
