#include "platform/core/TickStages.h"

#include <unordered_map>

namespace platform {

// Filled by registrations during static initialisation, hence the function-local map.
static std::unordered_map<std::type_index, TickStages>& recorded() {
  static std::unordered_map<std::type_index, TickStages> stages;
  return stages;
}

void recordTickStages(std::type_index type, TickStages stages) { recorded()[type] = stages; }

TickStages recordedTickStages(std::type_index type) {
  auto it = recorded().find(type);
  return it == recorded().end() ? kEveryTickStage : it->second;
}

}  // namespace platform
