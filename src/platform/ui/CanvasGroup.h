// Fades and locks a whole part of the interface: its alpha multiplies into every widget
// below it, `interactable` false makes buttons, sliders, toggles and fields below it ignore
// the player, and `blocksHitTesting` false lets pointers pass through everything below it
// (an invisible look pad keeps alpha 0 and still takes the finger).
#pragma once

#include "platform/core/Component.h"

namespace platform {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksHitTesting = true;

  void setAlpha(float value);

  // The product of the alphas of the enabled groups on an object and its parents.
  static float alphaOf(const SceneObject& object);
  static bool allowsInteraction(const SceneObject& object);
  static bool allowsHitTesting(const SceneObject& object);
};

}  // namespace platform
