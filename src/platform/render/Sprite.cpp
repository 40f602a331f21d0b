/*
 * Turns PNG and JPEG files into RGBA sprites and registers decodeSprite() as the parser for the
 * Sprite asset type. The parser reads the file, checks the dimensions in its header and only then
 * decodes; a failure at any of these steps adds an error and returns null. The constructor insists
 * that the buffer matches the dimensions, which is what lets pixel() index it after checking only
 * the coordinates.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetType.h"
#include "platform/data/Resources.h"

namespace platform {

static constexpr int kChannels = 4;

namespace {

std::shared_ptr<Sprite> decodeSprite(const AssetFile& file, std::vector<LoadError>& errors) {
  auto fail = [&](const std::string& message) -> std::shared_ptr<Sprite> {
    errors.push_back({file.where(), "", "", message});
    return nullptr;
  };
  auto bytes = readFile(file.file);
  if (!bytes) return fail("cannot be read");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  // The decoder takes its length as an int; the clamp keeps a larger size from wrapping to a
  // negative one.
  const int size = static_cast<int>(std::min<std::size_t>(bytes->size(), std::numeric_limits<int>::max()));
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &width, &height, &channels))
    return fail(std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")");
  // Widened before multiplying, since 65536 x 65536 would overflow an int. The limit is on the
  // area, so 8192 x 2048 still passes.
  if (static_cast<std::int64_t>(width) * height > Sprite::kMostPixels)
    return fail(std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
                std::to_string(Sprite::kMostPixels) + " a sprite may have");
  // `channels` receives the file's own count, while the output has kChannels bytes per pixel
  // whatever the file holds.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, kChannels);
  if (!pixels) return fail(std::string("cannot be decoded (") + stbi_failure_reason() + ")");
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * kChannels);
  stbi_image_free(pixels);
  return std::make_shared<Sprite>(file.path, width, height, std::move(rgba));
}

}  // namespace

static const Registration<Sprite> spriteType("Sprite", [](auto&) {});
static const AssetType<Sprite> spriteAsset({.name = "Sprite", .extensions = {".png", ".jpg", ".jpeg"}, .parse = decodeSprite});

Sprite::Sprite(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
    : m_path(std::move(path)), m_width(width), m_height(height), m_rgba(std::move(rgba)) {
  // Negative sizes are tested first, as the cast to size_t would turn them into huge values.
  if (width < 0 || height < 0 || m_rgba.size() != static_cast<std::size_t>(width) * height * kChannels)
    throw std::invalid_argument("sprite \"" + m_path + "\": pixel data does not match " + std::to_string(width) + "x" +
                                std::to_string(height));
}

Color Sprite::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
  // Four bytes per pixel, row by row: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 =
  // 92.
  const std::uint8_t* p = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * kChannels];
  return Color::bytes(p[0], p[1], p[2], p[3]);
}

}  // namespace platform
