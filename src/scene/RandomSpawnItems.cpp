/*
 * Draws one variation, tells the hint manager its index, then settles each item of that variation
 * through placeItem(). Items of the other variations are left as they are.
 */
#include "scene/RandomSpawnItems.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<ItemsData> itemsDataType("ItemsData", [](auto& t) {
  t.field("marker", &ItemsData::marker);
  t.field("Item", &ItemsData::Item);
});

static const Registration<RandomSpawnItemsData> randomSpawnItemsDataType("RandomSpawnItemsData", [](auto& t) {
  t.field("name", &RandomSpawnItemsData::name);
  t.field("Items", &RandomSpawnItemsData::Items);
});

static const Registration<RandomSpawnItems> randomSpawnItemsType("RandomSpawnItems", [](auto& t) {
  t.field("scriptHintManager", &RandomSpawnItems::scriptHintManager);
  t.field("Variations", &RandomSpawnItems::Variations);
  t.operation("RandomVariation", &RandomSpawnItems::RandomVariation);
});

void RandomSpawnItems::RandomVariation() {
  if (Variations.empty()) return;
  const int pick = engine().random().range(0, static_cast<int>(Variations.size()));
  // The same index selects the hint steps, so the manager's variations must be listed in the same
  // order as the ones here.
  if (scriptHintManager) scriptHintManager->SetVariation(pick);
  for (const ItemsData& item : Variations[static_cast<std::size_t>(pick)].Items) placeItem(item);
}

void RandomSpawnItems::placeItem(const ItemsData& item) {
  if (item.Item.empty()) return;
  const auto chosen = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(item.Item.size())));
  // Every candidate is set, not just the chosen one: with 3 candidates and chosen 1, numbers 0 and
  // 2 go off and 1 goes on.
  for (std::size_t i = 0; i < item.Item.size(); ++i)
    if (item.Item[i]) item.Item[i]->setActive(i == chosen);
  // An empty reference can be drawn too; then the other candidates are off and the marker stays
  // where it was.
  SceneObject* place = item.Item[chosen].get();
  if (!place || !item.marker) return;
  item.marker->transform().setPosition(place->transform().position());
  item.marker->transform().setParent(&place->transform());
}
