/*
 * Registers the common component base under its name, adding no fields or operations.
 */
#include "saving/SaveableMonobehaviour.h"

#include "platform/core/TypeRegistry.h"

namespace Grimhold::SavingSystem {

static const platform::Registration<SaveableMonobehaviour> saveableType("Grimhold.SavingSystem.SaveableMonobehaviour", [](auto&) {});

}  // namespace Grimhold::SavingSystem
