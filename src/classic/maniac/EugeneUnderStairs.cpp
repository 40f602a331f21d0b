/*
 * Polls the trigger volume on its own object and speaks a line once the conditions are met.
 * Trigger needs the item RopeID in the inventory and a Noise that currently takes none; Said then
 * blocks repeats.
 */
#include "classic/maniac/EugeneUnderStairs.h"

#include "classic/interactions/TriggerSpace.h"
#include "classic/inventory/Inventory.h"
#include "classic/maniac/Noise.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "player/FP_Controller.h"

using namespace platform;

static const Registration<EugeneUnderStairs> eugeneUnderStairsType("EugeneUnderStairs", [](auto& t) {
  t.field("RopeID", &EugeneUnderStairs::RopeID);
  t.field("Clip", &EugeneUnderStairs::Clip);
  t.field("Said", &EugeneUnderStairs::Said);
  t.operation("Trigger", &EugeneUnderStairs::Trigger);
});

void EugeneUnderStairs::onCreate() { m_volume = object().getComponent<TriggerSpace>(); }

void EugeneUnderStairs::tick(float) {
  if (m_volume && m_volume->Used) Trigger();
}

void EugeneUnderStairs::Trigger() {
  if (Said) return;
  const bool holdsRope = Inventory::instance && Inventory::instance->HaveItem(RopeID);
  // Noise is not heard while the maniac is in the house.
  const bool maniacVisiting = Noise::instance && !Noise::instance->CanNoise;
  // Returning before Said is set keeps the line available, so tick tries again on later frames
  // while the volume is used.
  if (!holdsRope || !maniacVisiting) return;
  Said = true;
  if (FP_Controller::instance) FP_Controller::instance->Say(Clip);
}
