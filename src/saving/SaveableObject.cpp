/*
 * Ties a scene object's live state to its saveable parameters. Before-save hooks copy the state
 * into the values; after a load the apply methods push it back, first in OnObjectLoaded for this
 * component alone, then in OnLevelLoaded when all components have their values.
 */
#include "saving/SaveableObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterCapsule.h"
#include "saving/ISaveSystem.h"
#include "services/ServiceLocator.h"

using namespace platform;

namespace Grimhold::SavingSystem {

void SaveableObject::describe(TypeBuilder<SaveableObject>& t) {
  t.base<SaveableMonobehaviour>();
  t.field("saveableParameters", &SaveableObject::saveableParameters);
}

static const Registration<SaveableObject> saveableObjectType("Grimhold.SavingSystem.SaveableObject");

// Called again after every load: the load hook is renewed, the before-save hooks stay once.
void SaveableObject::SubscribeForSaving(ISaveSystem& saveSystem) {
  // Removing first leaves one subscription even if the event was not cleared in between.
  saveSystem.OnDataLoaded().unsubscribe(this, &SaveableObject::OnLevelLoaded);
  saveSystem.OnDataLoaded().subscribe(this, &SaveableObject::OnLevelLoaded);
  if (m_hooksAttached) return;
  m_hooksAttached = true;
  Data::SaveableParameters& p = saveableParameters;
  // WasDestroyed gets no such hook, as onDestroy sets it.
  p.Position.OnBeforeDataSaved.subscribe([this] { saveableParameters.Position.Value = transform().position(); });
  p.Rotation.OnBeforeDataSaved.subscribe([this] { saveableParameters.Rotation.Value = transform().rotation(); });
  p.IsActive.OnBeforeDataSaved.subscribe([this] { saveableParameters.IsActive.Value = object().activeSelf(); });
  p.IsEnabled.OnBeforeDataSaved.subscribe([this] { saveableParameters.IsEnabled.Value = enabled(); });
  p.IsParented.OnBeforeDataSaved.subscribe([this] { saveableParameters.IsParented.Value = object().parentObject() != nullptr; });
}

void SaveableObject::OnObjectLoaded() {
  applyEnabled();
  applyActive();
  applyRotation();
  applyPosition();
  applyDestroyed();
}

void SaveableObject::OnLevelLoaded() {
  // Applied a second time because a parent restored after this object may have moved it.
  applyPosition();
  applyRotation();
  applyActive();
  applyEnabled();
  applyParented();
  applyDestroyed();
}

void SaveableObject::applyActive() { object().setActive(saveableParameters.IsActive.Value); }
void SaveableObject::applyRotation() { transform().setRotation(saveableParameters.Rotation.Value); }
void SaveableObject::applyEnabled() { setEnabled(saveableParameters.IsEnabled.Value); }

void SaveableObject::applyPosition() {
  // The capsule would otherwise sweep from where it stands to the stored place.
  CharacterCapsule* capsule = object().getComponent<CharacterCapsule>();
  // Remembered so that a capsule already disabled stays disabled.
  const bool wasEnabled = capsule && capsule->enabled();
  if (wasEnabled) capsule->setEnabled(false);
  transform().setPosition(saveableParameters.Position.Value);
  if (wasEnabled) capsule->setEnabled(true);
}

void SaveableObject::applyParented() {
  // Only detaches: which parent the object had is not stored, so a stored true leaves the level's
  // own parent.
  if (!saveableParameters.IsParented.Value) transform().setParent(nullptr);
}

void SaveableObject::applyDestroyed() {
  // Both load stages get here, so the check keeps the second from destroying again.
  if (saveableParameters.WasDestroyed.Value && !destroyPending()) engine().scene().destroy(*this);
}

void SaveableObject::onDestroy() {
  saveableParameters.WasDestroyed.Value = true;
  // Later saves may no longer find this component, so its state goes into the store now; the file
  // changes at the next Save().
  if (auto* saveSystem = Velmora::ServiceLocator::ServiceLocator::Get<ISaveSystem>()) saveSystem->SaveObject(*this);
}

}  // namespace Grimhold::SavingSystem
