/*
 * Copies the fog settings held by this component into the level's Fog when level data calls
 * SetFog().
 */
#include "scene/ChangeFog.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Fog.h"

using namespace platform;

static const Registration<ChangeFog> changeFogType("ChangeFog", [](auto& t) {
  t.field("colorFog", &ChangeFog::colorFog);
  t.field("startFog", &ChangeFog::startFog);
  t.field("EndFog", &ChangeFog::EndFog);
  t.operation("SetFog", &ChangeFog::SetFog);
});

void ChangeFog::SetFog() {
  Fog* fog = Fog::find();
  // Returning here keeps the three writes below from going through a null pointer.
  if (!fog) {
    engine().log().error("[ChangeFog:SetFog] " + describe() + ": the level has no Fog");
    return;
  }
  fog->color = colorFog;
  fog->start = startFog;
  fog->end = EndFog;
}
