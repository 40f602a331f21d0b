// The phrase table every on-screen text, message and subtitle is translated through: the
// packaged text "Localization/Localization" (data/resources/Localization/Localization.txt).
//
// Format, one row a line:
//
//   key|Russian text|English text
//
// - UTF-8; a byte-order mark at the start is allowed. Lines end in LF or CRLF (the CR is not
//   part of the last cell).
// - Cells are separated by "|" (code 124) with no quoting or escaping, so no cell holds a "|".
// - Every row has exactly three cells: the key ("SUB_P_Alert_1", "MENU_Options"), the text of
//   language 0 (Russian) and the text of language 1 (English); a language's text is cell
//   language + 1. A line break inside a text is written as the two characters "\n".
// - Empty lines are allowed and match nothing. A row with another number of cells is
//   reported with the file and line (by `grimhold --check`, and in the log when the table
//   is loaded); it stays in the table, and a cell it lacks translates to the empty text.
// - Every cell of a row is matched, capitals not counting, so a label written in either
//   language, or holding the key, finds its row; the first matching row wins. A key must not
//   be a plain integer: integers are never translated.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/LevelLoader.h"

class PhraseTable {
 public:
  static constexpr const char* kResourcePath = "Localization/Localization";
  static constexpr int kLanguages = 2;
  static constexpr std::size_t kCellsPerRow = 1 + kLanguages;

  struct Row {
    std::vector<std::string> cells;
    int line = 0;  // in the file, from 1
  };

  PhraseTable() = default;
  // Rows of `text`; each row of the wrong width is added to `malformed`, naming `where` and its line.
  PhraseTable(std::string path, std::string_view text, const std::string& where, std::vector<platform::LoadError>& malformed);

  const std::string& assetPath() const { return m_path; }
  const std::vector<Row>& rows() const { return m_rows; }

  // `phrase` in `language` (0 Russian, 1 English):
  // - empty gives empty; a phrase holding "#" anywhere loses its first character (the mark
  //   is expected in front);
  // - a 32-bit integer in its canonical decimal form comes back unchanged;
  // - otherwise the first row with a cell equal to it (line breaks written as "\n",
  //   capitals not counting) gives its cell language + 1, "\n" turned back into line breaks,
  //   or the empty text when the row lacks that cell;
  // - found nowhere: the phrase with line breaks written as "\n", and "#" in front when
  //   `markMissing` is set.
  std::string translate(std::string_view phrase, int language, bool markMissing) const;
  // Whether translate() finds the phrase (or leaves it as a number): what the check asks of
  // every phrase key in level data.
  bool knows(std::string_view phrase) const;

 private:
  // The phrase as it is looked up (mark dropped, line breaks escaped); empty for an empty phrase.
  static std::string searchText(std::string_view phrase);
  static bool isCanonicalInteger(std::string_view text);
  const Row* find(const std::string& search) const;

  std::string m_path;
  std::vector<Row> m_rows;
  std::unordered_map<std::string, std::size_t> m_firstRowOf;  // lower-cased cell -> first row holding it
};
