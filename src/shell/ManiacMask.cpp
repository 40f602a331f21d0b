/*
 * Registers ManiacMask under its CosmeticChooser base so level data can fill MaskName.
 */
#include "shell/ManiacMask.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<ManiacMask> maniacMaskType("ManiacMask", [](auto& t) {
  t.template base<CosmeticChooser>();
  t.field("MaskName", &ManiacMask::MaskName);
});
