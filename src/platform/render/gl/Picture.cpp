/*
 * Moves RGBA pictures between the framebuffer, image files and memory, using stb for the files.
 * Pictures are held as four bytes a pixel, rows from the top and no padding, which is what pixel()
 * and writePng() count on. The stb code is compiled here with static linkage, so its functions
 * stay private to this source.
 */
#include "platform/render/gl/Picture.h"

#include <GL/glew.h>

#include <algorithm>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace platform::gl {

namespace {

constexpr int kChannels = 4;

}  // namespace

Picture Picture::capture(int width, int height) {
  Picture shot;
  if (width <= 0 || height <= 0) return shot;
  shot.width = width;
  shot.height = height;
  const auto rowBytes = static_cast<std::size_t>(width) * kChannels;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
  // Rows are packed without padding, to match rowBytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  shot.rgba.resize(bottomUp.size());
  // OpenGL returns the bottom row first, so rows are reversed: at height 3, row 0 comes from row
  // 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * rowBytes), rowBytes,
                shot.rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
  // The back buffer's alpha is whatever blending left there; a picture is opaque.
  for (std::size_t i = kChannels - 1; i < shot.rgba.size(); i += kChannels) shot.rgba[i] = 255;
  return shot;
}

std::optional<Picture> Picture::load(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb deliver four channels whatever the file holds; the file's own
  // count is not used.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, kChannels);
  if (!pixels) {
    error = file.string() + ": cannot read the image (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Picture picture{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * kChannels)};
  stbi_image_free(pixels);
  return picture;
}

std::array<std::uint8_t, 4> Picture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In a picture 10 wide, pixel (3, 2) is number 23 and starts at byte 92.
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * kChannels;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Picture::writePng(const std::filesystem::path& file, std::string& error) const {
  // The fields are public and can disagree, so the size is checked before stb reads that many
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels) {
    error = file.string() + ": no picture to write";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), width, height, kChannels, rgba.data(), width * kChannels)) {
    error = file.string() + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace platform::gl
