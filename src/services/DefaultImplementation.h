// The default-implementation marker: a service type registered with
// `t.marker(defaultImplementationOf("Full.Interface.Name"))` is created by the bootstrapper
// for that interface unless the configuration names another.
#pragma once

#include <string>
#include <string_view>

namespace Velmora::ServiceLocator {

inline constexpr std::string_view kDefaultImplementationMarker = "DefaultImplementation:";

inline std::string defaultImplementationOf(std::string_view interfaceName) {
  return std::string(kDefaultImplementationMarker) + std::string(interfaceName);
}

}  // namespace Velmora::ServiceLocator
