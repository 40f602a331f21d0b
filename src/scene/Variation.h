// One layout of a classic level: when its object is activated (a Generator chose it), it moves
// objects under the parents this layout prepares, so they show and hide with it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

struct SetParent {
  platform::Ref<platform::SceneObject> Item;
  platform::Ref<platform::SceneObject> Parent;
};

class Variation : public platform::Component {
 public:
  std::vector<SetParent> ForSetParent;

  // The item keeps its place in the world; a pair missing either side is passed over.
  void onLevelStart() override;
};
