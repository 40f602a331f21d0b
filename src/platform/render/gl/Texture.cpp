/*
 * Creates a GL texture from 8-bit pixels and refills it in place. The constructor sets filtering
 * and wrapping by format, then hands the pixels to upload(), which update() also uses and which
 * flips the rows before GL gets them. Creating or refilling a texture leaves it bound to whichever
 * texture unit was active.
 */
#include "platform/render/gl/Texture.h"

#include <GL/glew.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::gl {

namespace {

constexpr int kRgbaChannels = 4;

// Rows arrive top first; GL wants the bottom row first.
std::vector<std::uint8_t> flipRows(const std::uint8_t* pixels, int width, int height, int bytesPerPixel) {
  const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
  std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(height));
  // Output row y comes from input row height - 1 - y: with height 4, row 0 is copied from the
  // bytes between 3 * rowBytes and 4 * rowBytes.
  for (int y = 0; y < height; ++y)
    std::copy(pixels + static_cast<std::size_t>(height - 1 - y) * rowBytes,
              pixels + static_cast<std::size_t>(height - y) * rowBytes, out.data() + static_cast<std::size_t>(y) * rowBytes);
  return out;
}

// With sRGB storage GL converts colour to linear light when sampling; normals and roughness must
// come back as stored, so they get plain RGBA8.
GLint storedFormat(TextureFormat f) {
  switch (f) {
    case TextureFormat::Srgb:
    case TextureFormat::SurfaceColour: return GL_SRGB8_ALPHA8;
    case TextureFormat::Rgba:
    case TextureFormat::SurfaceData: return GL_RGBA8;
    case TextureFormat::Coverage: break;
  }
  return GL_R8;
}

bool tiles(TextureFormat f) { return f == TextureFormat::SurfaceColour || f == TextureFormat::SurfaceData; }

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, const std::uint8_t* pixels)
    : m_width(width), m_height(height), m_format(format) {
  // Checked before glGenTextures, because the destructor does not run when the constructor throws
  // and the GL name would leak.
  if (width <= 0 || height <= 0 || !pixels)
    throw std::invalid_argument("a texture needs a positive size and pixels, not " + std::to_string(width) + "x" +
                                std::to_string(height));
  glGenTextures(1, &m_id);
  glBindTexture(GL_TEXTURE_2D, m_id);
  // Surface pictures repeat over walls and floors and shrink with distance without shimmering.
  const GLint wrap = tiles(format) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Only the tiling formats get mipmaps in upload(). A mipmap filter on a larger texture with
  // nothing but level 0 would make it incomplete, and it would not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tiles(format) ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  upload(pixels, true);
}

Texture::~Texture() { glDeleteTextures(1, &m_id); }

void Texture::upload(const std::uint8_t* pixels, bool allocate) {
  const bool colour = m_format != TextureFormat::Coverage;
  const int bytesPerPixel = colour ? kRgbaChannels : 1;
  std::vector<std::uint8_t> rows = flipRows(pixels, m_width, m_height, bytesPerPixel);
  glBindTexture(GL_TEXTURE_2D, m_id);
  // The rows are packed without padding. GL's default alignment of 4 would misread one-channel
  // images: a row 5 bytes wide would be taken as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum layout = colour ? GL_RGBA : GL_RED;
  if (allocate)
    glTexImage2D(GL_TEXTURE_2D, 0, storedFormat(m_format), m_width, m_height, 0, layout, GL_UNSIGNED_BYTE, rows.data());
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, layout, GL_UNSIGNED_BYTE, rows.data());
  // The smaller levels are derived from level 0, so they are rebuilt after each upload; otherwise
  // distant surfaces would keep the old picture.
  if (tiles(m_format)) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::update(const std::uint8_t* pixels) {
  if (pixels) upload(pixels, false);
}

void Texture::bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, m_id);
}

std::unique_ptr<Texture> Texture::white() {
  const std::uint8_t pixel[kRgbaChannels] = {255, 255, 255, 255};
  return std::make_unique<Texture>(1, 1, TextureFormat::Rgba, pixel);
}

}  // namespace platform::gl
