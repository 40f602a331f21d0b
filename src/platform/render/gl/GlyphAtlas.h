// Pages of glyph images (coverage, one byte a pixel) packed in shelves, kept in memory so
// text can be laid out and measured without a GL context; the interface renderer uploads a
// page again whenever its revision changes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::gl {

struct AtlasRegion {
  int page = 0;
  int x = 0, y = 0;  // top-left corner in the page, rows counted from the top
  int width = 0, height = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultPageSize = 1024;
  static constexpr int kMaxPages = 8;

  explicit GlyphAtlas(int pageSize = kDefaultPageSize);

  // Copies a `width` x `height` bitmap in (rows `pitch` bytes apart, top first); nullopt
  // when it is larger than a page or every page is full.
  std::optional<AtlasRegion> add(int width, int height, const std::uint8_t* rows, int pitch);

  int pageSize() const { return m_pageSize; }
  int pageCount() const { return static_cast<int>(m_pages.size()); }
  const std::vector<std::uint8_t>& pixels(int page) const { return m_pages.at(static_cast<std::size_t>(page)).pixels; }
  unsigned revision(int page) const { return m_pages.at(static_cast<std::size_t>(page)).revision; }

 private:
  struct Page {
    std::vector<std::uint8_t> pixels;
    int shelfTop = 0;
    int shelfHeight = 0;
    int cursorX = 0;
    unsigned revision = 0;
  };

  std::optional<AtlasRegion> place(Page& page, int pageIndex, int width, int height);

  int m_pageSize;
  std::vector<Page> m_pages;
};

}  // namespace platform::gl
