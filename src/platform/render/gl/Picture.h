// RGBA pixels with rows from the top: the frame just drawn, read back for
// `grimhold --screenshot`, the drawing tests and the README's picture, or an image file
// loaded for a texture.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::gl {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The `width` x `height` pixels at the bottom-left of the bound framebuffer.
  static Picture capture(int width, int height);
  // A PNG (or any image stb reads) as RGBA; nullopt with `error` naming the file.
  static std::optional<Picture> load(const std::filesystem::path& file, std::string& error);

  // Pixel (x, y) from the top-left; all zero outside the picture.
  std::array<std::uint8_t, 4> pixel(int x, int y) const;
  bool writePng(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace platform::gl
