// Picks, when RandomVariation() is called, one of a level's layouts and for each of its
// items one of the candidate places; the item's hint marker moves to the chosen place and
// follows it, and the hint manager learns which variation's steps apply.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "scene/HintManager.h"

struct ItemsData {
  platform::Ref<platform::SceneObject> marker;
  std::vector<platform::Ref<platform::SceneObject>> Item;  // the candidates
};

struct RandomSpawnItemsData {
  std::string name;
  std::vector<ItemsData> Items;
};

class RandomSpawnItems : public platform::Component {
 public:
  platform::Ref<HintManager> scriptHintManager;
  std::vector<RandomSpawnItemsData> Variations;

  // Without variations nothing changes; an item without candidates is passed over.
  void RandomVariation();

 private:
  static void placeItem(const ItemsData& item);
};
