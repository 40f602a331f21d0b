// Saves the placement and life state of any scene object: world position and rotation, its
// own active flag, whether this component is enabled, whether it has a parent, and whether
// this component was destroyed. Each value refreshes itself from the live object just
// before it is saved, and the loaded state is applied after the level's load.
#pragma once

#include "platform/core/TypeRegistry.h"
#include "saving/SaveableMonobehaviour.h"
#include "saving/SaveableParameters.h"

namespace Grimhold::SavingSystem {

class SaveableObject : public SaveableMonobehaviour {
 public:
  static void describe(platform::TypeBuilder<SaveableObject>& t);

  const std::string& ObjectGuid() const { return saveableParameters.Guid; }

  void SubscribeForSaving(ISaveSystem& saveSystem) override;
  void OnObjectLoaded() override;
  void onDestroy() override;

  Data::SaveableParameters saveableParameters;

 private:
  void OnLevelLoaded();
  void applyActive();
  void applyRotation();
  void applyPosition();
  void applyEnabled();
  void applyParented();
  void applyDestroyed();

  bool m_hooksAttached = false;
};

}  // namespace Grimhold::SavingSystem
