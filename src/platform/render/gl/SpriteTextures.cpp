#include "platform/render/gl/SpriteTextures.h"

namespace platform::gl {

const Texture* SpriteTextures::get(const std::shared_ptr<Sprite>& sprite, TextureFormat format) {
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return nullptr;
  Entry& entry = m_textures[{sprite.get(), format}];
  // A new sprite may sit where a freed one was: the weak pointer tells them apart.
  if (!entry.texture || entry.sprite.lock() != sprite) {
    entry.sprite = sprite;
    entry.texture = std::make_unique<Texture>(sprite->width(), sprite->height(), format, sprite->pixels().data());
  }
  return entry.texture.get();
}

void SpriteTextures::forgetUnused() {
  std::erase_if(m_textures, [](const auto& item) { return item.second.sprite.expired(); });
}

}  // namespace platform::gl
