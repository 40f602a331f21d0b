/*
 * At level start, switches every listed variant off, draws one index, stores it in `ChoosedIndex`
 * and switches that variant on. Without variants, `ChoosedIndex` keeps its value.
 */
#include "scene/Generator_V2.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<ListItems> listItemsType("ListItems", [](auto& t) { t.field("Items", &ListItems::Items); });

static const Registration<Generator_V2> generatorV2Type("Generator_V2", [](auto& t) {
  t.field("Variants", &Generator_V2::Variants);
  t.field("ChoosedIndex", &Generator_V2::ChoosedIndex);
});

void Generator_V2::onLevelStart() {
  if (Variants.empty()) return;
  // All variants go off before the chosen one goes on, so an object listed in several variants
  // still ends up active when one of them is drawn.
  for (const ListItems& variant : Variants) setVariantActive(variant, false);
  ChoosedIndex = engine().random().range(0, static_cast<int>(Variants.size()));
  setVariantActive(Variants[static_cast<std::size_t>(ChoosedIndex)], true);
}

void Generator_V2::setVariantActive(const ListItems& variant, bool active) const {
  for (const Ref<SceneObject>& item : variant.Items)
    if (item) item->setActive(active);
}
