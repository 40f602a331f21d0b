/*
 * Loads sprites on first request and keeps them by path for later ones. load() tries the map, then
 * locates, reads and decodes the file. Only successes are stored, so a path that failed is looked
 * up, and its error logged, again on the next call.
 */
#include "platform/render/SpriteLibrary.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include "platform/data/Resources.h"

namespace platform {

// Writes `problem` only when decoding fails.
static std::shared_ptr<Sprite> decode(const std::string& path, const std::string& bytes, std::string& problem) {
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA output whatever the file holds; the copy below relies on that size.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &width, &height, &channels, 4);
  if (!data) {
    problem = stbi_failure_reason();
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
  return std::make_shared<Sprite>(path, width, height, std::move(rgba));
}

std::shared_ptr<Sprite> SpriteLibrary::load(const std::string& path) {
  if (auto it = m_loaded.find(path); it != m_loaded.end()) return it->second;
  Engine& e = engine();
  auto file = e.resources().locate(path, {".png", ".jpg", ".jpeg"});
  if (!file) {
    e.log().error("Sprite \"" + path + "\": no .png or .jpg file under " + e.resources().root().string());
    return nullptr;
  }
  auto bytes = readFile(*file);
  // This text stands when the file cannot be read; decode() overwrites it with its own reason.
  std::string problem = "cannot be read";
  std::shared_ptr<Sprite> sprite = bytes ? decode(path, *bytes, problem) : nullptr;
  if (!sprite) {
    e.log().error("Sprite \"" + path + "\" (" + file->string() + "): " + problem);
    return nullptr;
  }
  m_loaded.emplace(path, sprite);
  return sprite;
}

}  // namespace platform
