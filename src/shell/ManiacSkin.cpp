/*
 * Registers ManiacSkin under its CosmeticChooser base so level data can fill SkinName.
 */
#include "shell/ManiacSkin.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<ManiacSkin> maniacSkinType("ManiacSkin", [](auto& t) {
  t.template base<CosmeticChooser>();
  t.field("SkinName", &ManiacSkin::SkinName);
});
