#include "platform/render/SpriteRenderer.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<SpriteRenderer> spriteRendererType("SpriteRenderer", [](auto& t) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color);
  t.field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
});

Vec2 SpriteRenderer::worldSize() const {
  if (!sprite || pixelsPerUnit <= 0) return {};
  return sprite->size() / pixelsPerUnit;
}

}  // namespace platform
