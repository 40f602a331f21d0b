/*
 * Packs bitmaps left to right on shelves stacked down square pages. Adding tries only the newest
 * page and opens another when that has no room, so gaps on earlier pages are not revisited. Pixels
 * are copied once a region is reserved, and the page's revision then rises to signal the change.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::gl {

namespace {

// Empty pixels around each glyph so filtering never bleeds a neighbour in.
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : m_pageSize(pageSize) {
  if (pageSize <= 2 * kPadding) throw std::invalid_argument("glyph atlas page size " + std::to_string(pageSize) + " is too small");
}

std::optional<AtlasRegion> GlyphAtlas::place(Page& page, int pageIndex, int width, int height) {
  // A cell is one padding pixel followed by the glyph; the next cell's padding guards the far
  // side. On an empty page a 10 x 12 glyph lands at (1, 1) and moves the cursor to 11, so its
  // neighbour starts at x 12.
  const int w = width + kPadding, h = height + kPadding;
  if (page.cursorX + w > m_pageSize) {
    // Start a new shelf under the current one.
    page.shelfTop += page.shelfHeight;
    page.shelfHeight = 0;
    page.cursorX = 0;
  }
  if (page.shelfTop + h > m_pageSize) return std::nullopt;
  AtlasRegion r{pageIndex, page.cursorX + kPadding, page.shelfTop + kPadding, width, height};
  page.cursorX += w;
  page.shelfHeight = std::max(page.shelfHeight, h);
  return r;
}

std::optional<AtlasRegion> GlyphAtlas::add(int width, int height, const std::uint8_t* rows, int pitch) {
  if (width <= 0 || height <= 0 || !rows || width + 2 * kPadding > m_pageSize || height + 2 * kPadding > m_pageSize)
    return std::nullopt;
  std::optional<AtlasRegion> region;
  if (!m_pages.empty()) region = place(m_pages.back(), pageCount() - 1, width, height);
  if (!region) {
    if (pageCount() >= kMaxPages) return std::nullopt;
    const auto side = static_cast<std::size_t>(m_pageSize);
    m_pages.push_back(Page{std::vector<std::uint8_t>(side * side, 0)});
    // An empty page fits any size that passed the check at the top, so region is set from here on.
    region = place(m_pages.back(), pageCount() - 1, width, height);
  }
  Page& page = m_pages[static_cast<std::size_t>(region->page)];
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = rows + static_cast<std::ptrdiff_t>(y) * pitch;
    std::copy(src, src + width,
              page.pixels.begin() + static_cast<std::ptrdiff_t>(region->y + y) * m_pageSize + region->x);
  }
  ++page.revision;
  return region;
}

}  // namespace platform::gl
