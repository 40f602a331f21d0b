#include "platform/render/Sprite.h"

#include <stdexcept>

#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteLibrary.h"

namespace platform {

static const Registration<Sprite> spriteType("Sprite", [](auto&) {});

static constexpr int kChannels = 4;

Sprite::Sprite(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
    : m_path(std::move(path)), m_width(width), m_height(height), m_rgba(std::move(rgba)) {
  if (width < 0 || height < 0 || m_rgba.size() != static_cast<std::size_t>(width) * height * kChannels)
    throw std::invalid_argument("sprite \"" + m_path + "\": pixel data does not match " + std::to_string(width) + "x" +
                                std::to_string(height));
}

std::shared_ptr<Sprite> Sprite::loadAsset(const std::string& path) { return engine().system<SpriteLibrary>().load(path); }

Color Sprite::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
  const std::uint8_t* p = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * kChannels];
  return Color::bytes(p[0], p[1], p[2], p[3]);
}

}  // namespace platform
