/*
 * Compares the renderer's current material name with the "on" name at each check and turns a
 * difference from `isOpened` into one hook call.
 */
#include "scene/IfMaterial.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<IfMaterial> ifMaterialType("IfMaterial", [](auto& t) {
  t.field("meshRenderer", &IfMaterial::meshRenderer);
  t.field("EventHeater", &IfMaterial::EventHeater);
  t.field("EventHeaterClose", &IfMaterial::EventHeaterClose);
  t.field("currentMaterialName", &IfMaterial::currentMaterialName);
  t.field("isOpened", &IfMaterial::isOpened);
  t.operation("CheckMaterialName", &IfMaterial::CheckMaterialName);
});

void IfMaterial::CheckMaterialName() {
  if (!meshRenderer) return;
  const Material* current = meshRenderer->material();
  // A renderer without a material gives an empty name, which counts as off.
  currentMaterialName = current ? current->name : std::string();
  const bool heaterOn = currentMaterialName == kHeaterOnMaterial;
  if (heaterOn == isOpened) return;
  // Stored before the hook runs, so a hook that calls back into this check with the same material
  // finds no change and does not fire again.
  isOpened = heaterOn;
  (heaterOn ? EventHeaterClose : EventHeater).invoke();
}
