// Laid-out text kept from frame to frame, one piece per owner (a label, the frame-rate
// display): laying out a long text costs a glyph and kerning lookup per letter, so it is done
// again only when the text, its style, scale or box changes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/gl/TextLayout.h"

namespace platform::gl {

// What a piece of text is laid out from.
struct TextSource {
  std::string_view text;
  bool rich = false;   // reads rich text tags
  TextStyle style;     // the base style; sizes in the text's own units
  float scale = 1.0f;  // layout pixels per unit of size
  TextBox box;         // in layout pixels
};

class TextLayoutCache {
 public:
  // `fonts` must outlive the cache.
  explicit TextLayoutCache(FontSet& fonts);

  // The layout of `source` for `owner`; valid until the next call for the same owner or
  // until forgetUnused().
  const TextLayout& layout(const void* owner, const TextSource& source);
  // Drops the layouts of owners not asked for since the last call.
  void forgetUnused();

  // The layout kept for `owner`; null when there is none.
  const TextLayout* find(const void* owner) const;
  std::size_t size() const { return m_entries.size(); }
  // How many times text was actually laid out.
  int layoutsMade() const { return m_layoutsMade; }

 private:
  struct Entry {
    std::string text;
    bool rich = false;
    TextStyle style;
    float scale = 0;
    TextBox box;
    TextLayout layout;
    bool laidOut = false;
    bool used = false;

    bool matches(const TextSource& s) const {
      return laidOut && text == s.text && rich == s.rich && style == s.style && scale == s.scale && box == s.box;
    }
  };

  FontSet& m_fonts;
  std::unordered_map<const void*, Entry> m_entries;
  int m_layoutsMade = 0;
};

}  // namespace platform::gl
