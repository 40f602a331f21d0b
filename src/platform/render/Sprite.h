// A picture for interface images and sprite renderers: RGBA pixels of a PNG or JPEG file under
// data/resources ("Icons/Key"), an asset shared by every field that names the same path.
// Pictures larger than kMostPixels are refused from their header, before any decoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Sprite {
 public:
  // 4096 x 4096: a small file can claim a picture that decodes to gigabytes.
  static constexpr std::int64_t kMostPixels = std::int64_t{4096} * 4096;

  Sprite(std::string path, int width, int height, std::vector<std::uint8_t> rgba);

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
