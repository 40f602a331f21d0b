// A GL texture: the level's and the interface's sprites, the white texture that untextured
// quads sample, and the glyph atlas pages (one channel, coverage only).
// Texture coordinates follow GL: v = 0 is the bottom row of the image.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::gl {

enum class TextureFormat {
  Srgb,           // a colour image in sRGB, sampled as linear light (the lit level)
  Rgba,           // a colour image sampled as stored (the interface, which blends screen values)
  Coverage,       // one channel
  SurfaceColour,  // a material's colour picture: sRGB, repeated and filtered over its distance
  SurfaceData     // a material's normal or roughness picture: as stored, repeated and filtered
};

class Texture {
 public:
  // `pixels` holds rows from the top of the image, 4 bytes (Srgb, Rgba) or 1 byte (Coverage) each.
  Texture(int width, int height, TextureFormat format, const std::uint8_t* pixels);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::unique_ptr<Texture> white();

  // Replaces every pixel (same size and format).
  void update(const std::uint8_t* pixels);
  void bind(int unit) const;
  int width() const { return m_width; }
  int height() const { return m_height; }
  TextureFormat format() const { return m_format; }

 private:
  void upload(const std::uint8_t* pixels, bool allocate);

  unsigned m_id = 0;
  int m_width = 0;
  int m_height = 0;
  TextureFormat m_format;
};

}  // namespace platform::gl
