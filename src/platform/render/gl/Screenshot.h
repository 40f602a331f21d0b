// A picture read back from the frame just drawn, for `grimhold --screenshot`, the tests
// that check what was drawn, and the README's picture. Rows run from the top.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::gl {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The `width` x `height` pixels at the bottom-left of the bound framebuffer.
  static Screenshot capture(int width, int height);

  // Pixel (x, y) from the top-left; all zero outside the picture.
  std::array<std::uint8_t, 4> pixel(int x, int y) const;
  bool writePng(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace platform::gl
