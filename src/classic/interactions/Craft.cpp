/*
 * Polls each tick until the required parts are all active, then swaps them for the made object
 * once and stops looking.
 */
#include "classic/interactions/Craft.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<Craft> craftType("Craft", [](auto& t) {
  t.field("Requiere", &Craft::Requiere);
  t.field("HideAfterCraft", &Craft::HideAfterCraft);
  t.field("ShowAfterCraft", &Craft::ShowAfterCraft);
  t.field("IsCrafted", &Craft::IsCrafted);
});

void Craft::tick(float) {
  if (IsCrafted) return;
  // An unset part counts as missing and blocks the craft, as does a part under an inactive parent.
  // An empty list is complete at once.
  const bool complete =
      std::all_of(Requiere.begin(), Requiere.end(),
                  [](const platform::Ref<platform::SceneObject>& part) { return part && part->activeInHierarchy(); });
  if (!complete) return;
  for (const platform::Ref<platform::SceneObject>& part : HideAfterCraft)
    if (part) part->setActive(false);
  if (ShowAfterCraft) ShowAfterCraft->setActive(true);
  IsCrafted = true;
  platform::engine().log().info("[Craft] " + describe() + ": crafted");
}
