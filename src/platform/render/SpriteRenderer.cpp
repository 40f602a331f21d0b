/*
 * Registers the sprite's fields, keeps the component in the render world's list while enabled, and
 * converts the picture's pixel size to metres.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

static const Registration<SpriteRenderer> spriteRendererType("SpriteRenderer", [](auto& t) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color);
  t.field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
});

void SpriteRenderer::onEnable() { RenderWorld::enlist(*this); }

void SpriteRenderer::onDisable() { RenderWorld::delist(*this); }

Vec2 SpriteRenderer::worldSize() const {
  // Rules out a division by zero and negative sizes. A 250 x 100 picture at 100 pixels per unit
  // measures 2.5 x 1.
  if (!sprite || pixelsPerUnit <= 0) return {};
  return sprite->size() / pixelsPerUnit;
}

}  // namespace platform
