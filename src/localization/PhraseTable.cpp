/*
 * Parses the phrase text into rows and answers lookups on them. The constructor splits lines into
 * cells and indexes each cell, lower-cased, by the first row that holds it. translate and knows
 * both go through searchText and find, so they agree on which phrases are known. Line breaks stay
 * escaped in the rows and in the search text, and only a translated cell gets them back.
 */
#include "localization/PhraseTable.h"

#include <charconv>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/data/AssetType.h"
#include "platform/data/Resources.h"

using platform::LoadError;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEscapedLineBreak = "\\n";

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(from, at);
    // On the last piece next is npos, so the length is huge and substr cuts it at the end of the
    // text.
    out.append(text.substr(at, next - at));
    if (next == std::string_view::npos) return out;
    out.append(to);
    // Continues after the match, so inserted text is not searched again. An empty "from" would
    // never advance.
    at = next + from.size();
  }
}

// Empty cells are kept, so positions stay true: "key||Text" gives three cells with an empty second
// one, and a line without a bar gives one.
std::vector<std::string> splitCells(std::string_view line) {
  std::vector<std::string> cells;
  for (std::size_t at = 0;;) {
    const std::size_t bar = line.find('|', at);
    cells.emplace_back(line.substr(at, bar - at));
    if (bar == std::string_view::npos) return cells;
    at = bar + 1;
  }
}

// Bytes of the first UTF-8 character, so dropping the mark never leaves half a letter.
std::size_t firstCharacterLength(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character: "#" has length 1, a Cyrillic letter 2. The
  // text must not be empty, or the result would exceed its size.
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::shared_ptr<PhraseTable> readTable(const platform::AssetFile& file, std::vector<LoadError>& malformed) {
  auto text = platform::readFile(file.file);
  if (!text) return nullptr;
  return std::make_shared<PhraseTable>(file.path, *text, file.where(), malformed);
}

// A row of the wrong width loses no other row: it is logged and the table is used.
std::shared_ptr<PhraseTable> loadTable(const platform::AssetFile& file, std::vector<LoadError>& errors) {
  std::vector<LoadError> malformed;
  auto table = readTable(file, malformed);
  for (const LoadError& e : malformed) platform::engine().log().error(e.text());
  return table;
}

const platform::AssetType<PhraseTable> phraseTableAsset(
    {.name = "PhraseTable",
     .extensions = {".txt"},
     .parse = loadTable,
     .check = [](const platform::AssetFile& file, std::vector<LoadError>& errors) { readTable(file, errors); },
     .hasKey = [](const PhraseTable& table, std::string_view key) { return table.knows(key); }});

}  // namespace

PhraseTable::PhraseTable(std::string path, std::string_view text, const std::string& where,
                         std::vector<LoadError>& malformed)
    : m_path(std::move(path)) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int line = 0;
  // A last line without a line feed sets at to size + 1, which ends the loop. After a final line
  // feed there is one more pass, with empty content that is skipped.
  for (std::size_t at = 0; at <= text.size();) {
    ++line;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(at, end - at);
    at = end + 1;
    if (content.ends_with('\r')) content.remove_suffix(1);
    if (content.empty()) continue;
    Row row{splitCells(content), line};
    if (row.cells.size() != kCellsPerRow)
      malformed.push_back({where, "", "line " + std::to_string(line),
                           "expected 3 cells (key|Russian|English), found " + std::to_string(row.cells.size())});
    // m_rows.size() is the index this row is about to get, so indexing must come before push_back.
    // try_emplace leaves an existing entry alone, which makes the first row win.
    for (const std::string& cell : row.cells) m_firstRowOf.try_emplace(platform::lowercased(cell), m_rows.size());
    m_rows.push_back(std::move(row));
  }
}

std::string PhraseTable::searchText(std::string_view phrase) {
  // Also undoes the mark translate adds: a label showing "#MENU_X" is looked up as "MENU_X" next
  // time.
  if (phrase.find('#') != std::string_view::npos) phrase.remove_prefix(firstCharacterLength(phrase));
  return replaceAll(phrase, "\n", kEscapedLineBreak);
}

bool PhraseTable::isCanonicalInteger(std::string_view text) {
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing with to_string turns away forms that from_chars accepts, such as "007" and "-0";
  // 2147483648 already fails as out of range.
  return error == std::errc() && end == text.data() + text.size() && std::to_string(value) == text;
}

const PhraseTable::Row* PhraseTable::find(const std::string& search) const {
  auto it = m_firstRowOf.find(platform::lowercased(search));
  return it == m_firstRowOf.end() ? nullptr : &m_rows[it->second];
}

std::string PhraseTable::translate(std::string_view phrase, int language, bool markMissing) const {
  if (phrase.empty()) return {};
  std::string search = searchText(phrase);
  if (search.empty()) return {};
  // Tested before the lookup, so a cell that holds a plain integer is never matched.
  if (isCanonicalInteger(search)) return search;
  const Row* row = find(search);
  if (!row) return markMissing ? "#" + search : search;
  const std::size_t cell = static_cast<std::size_t>(language) + 1;
  // The sign needs its own test: language -1 wraps round to cell 0 and would return the key.
  if (language < 0 || cell >= row->cells.size()) return {};
  return replaceAll(row->cells[cell], kEscapedLineBreak, "\n");
}

bool PhraseTable::knows(std::string_view phrase) const {
  std::string search = searchText(phrase);
  return search.empty() || isCanonicalInteger(search) || find(search) != nullptr;
}
