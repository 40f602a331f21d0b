// Crafting by completion: once every required part is in place (active), the parts go and
// the made object appears.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Craft : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> Requiere;
  std::vector<platform::Ref<platform::SceneObject>> HideAfterCraft;
  platform::Ref<platform::SceneObject> ShowAfterCraft;
  bool IsCrafted = false;

  void tick(float dt) override;
};
