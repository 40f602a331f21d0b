// The interface typeface in its four styles (regular, bold, italic, bold italic) through
// FreeType, with every glyph drawn once per size into the glyph atlas. DejaVu Sans covers
// the Latin and Cyrillic letters the game's texts use.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/gl/GlyphAtlas.h"

namespace platform::gl {

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

inline const std::filesystem::path kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

struct Glyph {
  float advance = 0;      // pixels to the next pen position
  int left = 0;           // from the pen to the image's left edge
  int top = 0;            // from the baseline up to the image's top edge
  bool hasImage = false;  // false for spaces and for glyphs the atlas had no room for
  AtlasRegion image;
};

struct FontMetrics {
  float ascender = 0;     // above the baseline
  float descender = 0;    // below the baseline, positive
  float lineHeight = 0;
};

class FontSet {
 public:
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;

  // Reads DejaVuSans.ttf and its Bold, Oblique and BoldOblique files from `folder`. A style
  // whose file is missing is made from the regular face; throws std::runtime_error naming the
  // file when the regular face cannot be read.
  explicit FontSet(const std::filesystem::path& folder = kSystemFontFolder);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Sizes are clamped to [kMinPixelSize, kMaxPixelSize].
  const Glyph& glyph(char32_t codePoint, FontStyle style, int pixelSize);
  FontMetrics metrics(FontStyle style, int pixelSize);
  float kerning(char32_t left, char32_t right, FontStyle style, int pixelSize);
  // Whether the typeface draws this character (else the missing-glyph box is shown).
  bool covers(char32_t codePoint) const;
  GlyphAtlas& atlas() { return m_atlas; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  GlyphAtlas m_atlas;
};

}  // namespace platform::gl
