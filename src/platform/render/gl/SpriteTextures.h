// The GPU copies of the sprites the level and the interface show, made the first time each
// sprite is drawn in a format and let go once the sprite itself is gone. The level samples
// sprites as linear light (Srgb), the interface as stored (Rgba).
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/render/Sprite.h"
#include "platform/render/gl/Texture.h"

namespace platform::gl {

class SpriteTextures {
 public:
  // Null for a null or empty sprite.
  const Texture* get(const std::shared_ptr<Sprite>& sprite, TextureFormat format = TextureFormat::Srgb);
  // Drops the copies of sprites nobody holds any more.
  void forgetUnused();
  std::size_t size() const { return m_textures.size(); }

 private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;
    std::unique_ptr<Texture> texture;
  };
  std::map<std::pair<const Sprite*, TextureFormat>, Entry> m_textures;
};

}  // namespace platform::gl
