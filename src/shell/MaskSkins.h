// Puts the chosen mask and skin on a level's maniac: of each list, only the object of the
// stored choice is shown when the level starts.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

struct Masks {
  std::string Name;
  platform::Ref<platform::SceneObject> Target;
};

struct Skins {
  std::string Name;
  platform::Ref<platform::SceneObject> Target;
};

class MaskSkins : public platform::Component {
 public:
  std::vector<Masks> AllMasks;
  std::vector<Skins> AllSkins;

  // Shows the stored mask and skin of these lists and hides the others (the maniac's own lists
  // use it too).
  static void ShowChosen(const std::vector<Masks>& masks, const std::vector<Skins>& skins);

  void onLevelStart() override;
};
