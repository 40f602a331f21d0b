// A picture standing in the level (the digits of a code on a wall), facing along its object's
// forward axis, `pixelsPerUnit` pixels to the metre.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace platform {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;
  float pixelsPerUnit = 100;

  // Width and height in metres before the object's scale; zero without a sprite.
  Vec2 worldSize() const;

  // Registers with the render world while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
