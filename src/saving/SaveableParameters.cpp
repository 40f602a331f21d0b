/*
 * Registers the bundle's fields so that the save walk can enter it and reach each value by name.
 */
#include "saving/SaveableParameters.h"

#include "platform/core/TypeRegistry.h"

namespace Grimhold::SavingSystem::Data {

static const platform::Registration<SaveableParameters> parametersType("Grimhold.SavingSystem.Data.SaveableParameters", [](auto& t) {
  t.field("Guid", &SaveableParameters::Guid);
  // These names become part of the dotted paths, while each value is looked up by its own Guid.
  t.field("Position", &SaveableParameters::Position);
  t.field("Rotation", &SaveableParameters::Rotation);
  t.field("IsActive", &SaveableParameters::IsActive);
  t.field("IsEnabled", &SaveableParameters::IsEnabled);
  t.field("IsParented", &SaveableParameters::IsParented);
  t.field("WasDestroyed", &SaveableParameters::WasDestroyed);
});

}  // namespace Grimhold::SavingSystem::Data
