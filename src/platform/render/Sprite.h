// A picture for interface images and sprite renderers: RGBA pixels loaded from an image file
// under data/resources ("Icons/Key"), shared by every field that names the same path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Sprite {
 public:
  Sprite(std::string path, int width, int height, std::vector<std::uint8_t> rgba);

  // The sprite at a resource path, loaded once per engine; null (error logged) when missing.
  static std::shared_ptr<Sprite> loadAsset(const std::string& path);

  const std::string& assetPath() const { return m_path; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  Vec2 size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
  // Rows from the top of the picture, four bytes per pixel.
  const std::vector<std::uint8_t>& pixels() const { return m_rgba; }
  // The pixel at (x, y) from the top-left corner; transparent black outside the picture.
  Color pixel(int x, int y) const;

 private:
  std::string m_path;
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_rgba;
};

}  // namespace platform
