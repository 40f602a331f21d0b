/*
 * Renders characters with FreeType, copies their bitmaps into m_atlas and caches the results by
 * character, style and pixel size. The constructor opens a face for each style or falls back to
 * the regular one; glyph() then clamps the size, tries the cache, and renders on a miss. A face
 * holds one current size and one glyph slot, so the size is set before each use that depends on
 * it, and the slot is read before anything else is loaded.
 */
#include "platform/render/gl/FontSet.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace platform::gl {

namespace {

// The order must follow FontStyle's values, because face() indexes by them. The first entry is the
// fallback for the rest.
constexpr std::array<const char*, 4> kStyleFiles = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                                    "DejaVuSans-BoldOblique.ttf"};
constexpr float kFixedPointScale = 1.0f / 64.0f;  // FreeType's 26.6 fixed point

bool isBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldItalic; }
bool isItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldItalic; }

// The character takes the low 21 bits, enough for all of Unicode, the size the next 11 and the
// style those from 32 up. A size must therefore stay below 2048. 'A' at size 16 gives 65 + 16 *
// 2097152 = 33554497 in the low half.
std::uint64_t glyphKey(char32_t cp, FontStyle style, int size) {
  return static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(size) << 21) |
         (static_cast<std::uint64_t>(style) << 32);
}

}  // namespace

struct FontSet::Impl {
  FT_Library library = nullptr;
  // One face per style; a style without its own file shares the regular face and is
  // emboldened or slanted when drawn.
  std::array<FT_Face, 4> faces{};
  std::array<bool, 4> synthetic{};
  std::unordered_map<std::uint64_t, Glyph> glyphs;

  // A synthetic style borrows the regular face, so releasing it here too would free that face
  // twice. Faces go before the library that owns them.
  ~Impl() {
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i] && !synthetic[i]) FT_Done_Face(faces[i]);
    if (library) FT_Done_FreeType(library);
  }

  FT_Face face(FontStyle style) const { return faces[static_cast<std::size_t>(style)]; }

  FT_Face sized(FontStyle style, int pixelSize) const {
    FT_Face f = face(style);
    // Styles may share a face, so the size left by an earlier call cannot be relied on. A width of
    // 0 means the same as the height.
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    return f;
  }

  // Loads and renders the glyph into the face's slot; false when FreeType refuses it.
  bool render(char32_t cp, FontStyle style, int pixelSize) const {
    FT_Face f = sized(style, pixelSize);
    if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT) != 0) return false;
    // The outline is changed before rendering, so that the bitmap shows the bolder or slanted
    // shape.
    if (synthetic[static_cast<std::size_t>(style)]) {
      if (isBold(style)) FT_GlyphSlot_Embolden(f->glyph);
      if (isItalic(style)) FT_GlyphSlot_Oblique(f->glyph);
    }
    return FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0;
  }
};

FontSet::FontSet(const std::filesystem::path& folder) : m_impl(std::make_unique<Impl>()) {
  // When this constructor throws, m_impl is already built, so ~Impl still releases what was
  // opened.
  if (FT_Init_FreeType(&m_impl->library) != 0) throw std::runtime_error("cannot start FreeType");
  for (std::size_t i = 0; i < kStyleFiles.size(); ++i) {
    const std::string file = (folder / kStyleFiles[i]).string();
    if (FT_New_Face(m_impl->library, file.c_str(), 0, &m_impl->faces[i]) == 0) continue;
    m_impl->faces[i] = nullptr;
    // Without the regular face the other styles would have no fallback, so only its absence is
    // fatal.
    if (i == 0) throw std::runtime_error(file + ": cannot read the interface font");
    m_impl->faces[i] = m_impl->faces[0];
    m_impl->synthetic[i] = true;
  }
}

// Defined here because destroying m_impl needs the complete Impl.
FontSet::~FontSet() = default;

const Glyph& FontSet::glyph(char32_t cp, FontStyle style, int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::uint64_t key = glyphKey(cp, style, pixelSize);
  auto it = m_impl->glyphs.find(key);
  if (it != m_impl->glyphs.end()) return it->second;
  Glyph g;
  // A refused character keeps the default Glyph and is cached as well, so it is not tried again.
  if (m_impl->render(cp, style, pixelSize)) {
    FT_GlyphSlot slot = m_impl->face(style)->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) * kFixedPointScale;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    // A negative pitch means the rows are stored bottom first.
    const std::uint8_t* top = bmp.pitch >= 0 ? bmp.buffer : bmp.buffer + static_cast<std::ptrdiff_t>(h - 1) * -bmp.pitch;
    // The pitch keeps its sign: with 3 rows and a pitch of -8, the top row is at byte 16 and the
    // next at 8. When the atlas returns no region, the glyph has no image but keeps its advance.
    if (auto region = m_atlas.add(w, h, top, bmp.pitch)) {
      g.hasImage = true;
      g.image = *region;
    }
  }
  // References into an unordered_map survive later insertions, so the returned glyph stays valid
  // as the cache grows.
  return m_impl->glyphs.emplace(key, g).first->second;
}

FontMetrics FontSet::metrics(FontStyle style, int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  FT_Face f = m_impl->sized(style, pixelSize);
  const FT_Size_Metrics& m = f->size->metrics;
  // FreeType gives the descender as negative below the baseline; the sign is flipped to return a
  // positive depth.
  return {static_cast<float>(m.ascender) * kFixedPointScale, static_cast<float>(-m.descender) * kFixedPointScale,
          static_cast<float>(m.height) * kFixedPointScale};
}

float FontSet::kerning(char32_t left, char32_t right, FontStyle style, int pixelSize) {
  FT_Face f = m_impl->face(style);
  if (!FT_HAS_KERNING(f)) return 0.0f;
  // The default mode returns distances scaled to the face's current size, so it must be set first.
  f = m_impl->sized(style, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize));
  FT_Vector delta{};
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT, &delta) != 0)
    return 0.0f;
  return static_cast<float>(delta.x) * kFixedPointScale;
}

// Index 0 is the font's missing-glyph entry. Only the regular face is asked, whatever style is
// drawn later.
bool FontSet::covers(char32_t cp) const { return FT_Get_Char_Index(m_impl->face(FontStyle::Regular), cp) != 0; }

}  // namespace platform::gl
