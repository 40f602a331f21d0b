/*
 * Keeps one laid-out text per owner pointer and lays it out again only when the source differs
 * from the copy stored beside it. layout() marks an entry as used; forgetUnused() drops the
 * entries without that mark and clears it on the rest, so an entry stays only if it was asked for
 * since the previous sweep.
 */
#include "platform/render/gl/TextLayoutCache.h"

namespace platform::gl {

namespace {

std::vector<TextRun> runsOf(const TextSource& source) {
  std::vector<TextRun> runs = source.rich ? parseRichText(source.text, source.style)
                                          : std::vector<TextRun>{{std::string(source.text), source.style}};
  // Scaling comes after parsing, so it reaches every run whatever size the parser gave it: size 32
  // at scale 0.5 is laid out at 16.
  for (TextRun& run : runs) run.style.size *= source.scale;
  return runs;
}

}  // namespace

TextLayoutCache::TextLayoutCache(FontSet& fonts) : m_fonts(fonts) {}

const TextLayout& TextLayoutCache::layout(const void* owner, const TextSource& source) {
  Entry& entry = m_entries[owner];
  entry.used = true;
  if (entry.matches(source)) return entry.layout;
  entry.text = source.text;
  entry.rich = source.rich;
  entry.style = source.style;
  entry.scale = source.scale;
  entry.box = source.box;
  entry.layout = layoutText(m_fonts, runsOf(source), source.box);
  entry.laidOut = true;
  ++m_layoutsMade;
  return entry.layout;
}

const TextLayout* TextLayoutCache::find(const void* owner) const {
  auto it = m_entries.find(owner);
  return it == m_entries.end() ? nullptr : &it->second.layout;
}

void TextLayoutCache::forgetUnused() {
  std::erase_if(m_entries, [](const auto& item) { return !item.second.used; });
  for (auto& [owner, entry] : m_entries) entry.used = false;
}

}  // namespace platform::gl
