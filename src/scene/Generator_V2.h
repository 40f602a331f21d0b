// Picks the layout of a level when it starts: of several prepared sets of objects, exactly
// one is active afterwards. The in-game help reads `ChoosedIndex` to know which of its
// marker lists applies. One per level.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"

struct ListItems {
  std::vector<platform::Ref<platform::SceneObject>> Items;
};

class Generator_V2 : public platform::Component, public platform::SingleInstance<Generator_V2> {
 public:
  std::vector<ListItems> Variants;
  int ChoosedIndex = -1;  // -1 until a variant is chosen

  void onCreate() override { claimInstance(this, "More than one Generator_V2"); }
  void onLevelStart() override;
  void onDestroy() override { releaseInstance(this); }

 private:
  void setVariantActive(const ListItems& variant, bool active) const;
};
