// The bundle of values a SaveableObject keeps of its scene object: placement and life state.
// The save walk enters it although it is no value itself; its Guid names the bundle only.
#pragma once

#include <string>

#include "saving/SaveableValues.h"

namespace Grimhold::SavingSystem::Data {

struct SaveableParameters {
  std::string Guid;
  SaveableVector3 Position;
  SaveableQuaternion Rotation;
  SaveableBoolean IsActive;
  SaveableBoolean IsEnabled;
  SaveableBoolean IsParented;
  SaveableBoolean WasDestroyed;
};

}  // namespace Grimhold::SavingSystem::Data
