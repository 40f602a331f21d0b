// The voice lines and the phrase table as committed: every clip of tools/voices/lines.txt in
// both languages with its subtitle row, every key the level briefs name, and a table whose
// rows translate back and forth without landing on another row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = GRIMHOLD_SOURCE_DIR;
const fs::path kSources = kRoot / "tools/voices";
const fs::path kResources = kRoot / "data/resources";
const fs::path kTable = kResources / "Localization/Localization.txt";
constexpr std::size_t kCellsPerRow = 3;  // key, Russian, English

using Cells = std::vector<std::string>;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Cells split(const std::string& text, char separator) {
  Cells parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The rows of a source file: no comments ("#" first) and no empty lines.
std::vector<Cells> sourceRows(const fs::path& path) {
  std::vector<Cells> rows;
  for (const std::string& line : split(readFile(path), '\n'))
    if (!line.empty() && line.front() != '#') rows.push_back(split(line, '|'));
  return rows;
}

// What the game reads: every line a row (an empty line matches nothing).
std::vector<Cells> tableRows() {
  std::vector<Cells> rows;
  for (const std::string& line : split(readFile(kTable), '\n'))
    if (!line.empty()) rows.push_back(split(line, '|'));
  return rows;
}

struct Line {
  std::string clip;
  Cells speakers;
  std::string russian, english;
};

std::vector<Line> voiceLines() {
  std::vector<Line> lines;
  for (const Cells& row : sourceRows(kSources / "lines.txt"))
    lines.push_back({row.at(0), split(row.at(1), ','), row.at(2), row.at(3)});  // a short row throws
  return lines;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool isNumber(std::string_view text) { return allDigits(text.substr(text.starts_with('-') ? 1 : 0)); }

// The dialogue manager's numbered phrases (C4_###, E_###) are their own key; every other
// clip's is SUB_ + clip.
std::string subtitleKey(const std::string& clip) {
  for (std::string_view prefix : {"C4_", "E_"}) {
    std::string_view number = std::string_view(clip).substr(std::min(prefix.size(), clip.size()));
    if (clip.starts_with(prefix) && number.size() == 3 && allDigits(number)) return clip;
  }
  return "SUB_" + clip;
}

class VoiceLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTable)) << kTable;
    for (const Cells& row : table)
      if (!row.empty()) byKey.emplace(row[0], row);
  }

  const std::vector<Line> lines = voiceLines();
  const std::vector<Cells> table = tableRows();
  std::map<std::string, Cells> byKey;  // the first row of each key
};

TEST_F(VoiceLinesTest, EveryClipExistsInBothLanguages) {
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> missing;
  for (const Line& line : lines)
    for (const std::string& speaker : line.speakers)
      for (const char* language : {"Rus", "Eng"}) {
        fs::path clip = kResources / "Voice acting" / speaker / language / (line.clip + ".ogg");
        if (!fs::is_regular_file(clip) || fs::file_size(clip) == 0) missing.push_back(clip.string());
      }
  EXPECT_TRUE(missing.empty()) << missing.size() << " clips missing, the first " << missing.front()
                               << " (run tools/make_voices.sh)";
}

// A row that differs from its source means the table was not made again after an edit.
TEST_F(VoiceLinesTest, TableHoldsEverySourceRow) {
  std::vector<Cells> expected = sourceRows(kSources / "phrases.txt");
  for (const Line& line : lines) expected.push_back({subtitleKey(line.clip), line.russian, line.english});
  for (const Cells& row : expected) {
    ASSERT_FALSE(row.empty());
    auto found = byKey.find(row[0]);
    if (found == byKey.end()) {
      ADD_FAILURE() << "no row \"" << row[0] << "\" in " << kTable << " (run tools/make_voices.sh --table)";
      continue;
    }
    EXPECT_EQ(found->second, row) << "row \"" << row[0] << "\" differs from its source";
  }
}

TEST_F(VoiceLinesTest, EveryKeyTheLevelBriefsNameIsARow) {
  std::vector<Cells> keys = sourceRows(kSources / "level_keys.txt");
  ASSERT_FALSE(keys.empty());
  for (const Cells& key : keys) EXPECT_TRUE(byKey.count(key.at(0))) << "no row \"" << key.at(0) << "\"";
}

// How the lookup compares cells: capitals not counting (Latin and Russian letters).
std::string lowered(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(out[k]); };
    if (byte(i) < 0x80) {
      out[i] = static_cast<char>(std::tolower(byte(i)));
    } else if (byte(i) == 0xD0 && i + 1 < out.size()) {
      unsigned char next = byte(i + 1);
      if (next >= 0x90 && next <= 0x9F) out[i + 1] = static_cast<char>(next + 0x20);  // А-П
      else if (next >= 0xA0 && next <= 0xAF) out[i] = '\xD1', out[i + 1] = static_cast<char>(next - 0x20);  // Р-Я
      else if (next == 0x81) out[i] = '\xD1', out[i + 1] = '\x91';  // Ё
      ++i;
    }
  }
  return out;
}

// The lookup takes the first row holding a text in any cell, "#" drops a text's first
// character, and a number is never looked up: each of these would show the wrong line.
TEST_F(VoiceLinesTest, RowsAreWellFormedAndTranslateBackToThemselves) {
  std::map<std::string, const Cells*> firstRowHolding;
  for (const Cells& row : table)
    for (const std::string& cell : row) firstRowHolding.emplace(lowered(cell), &row);
  std::map<std::string, int> keyCount;
  for (const Cells& row : table) {
    ASSERT_EQ(row.size(), kCellsPerRow) << "row \"" << row.front() << "\"";
    EXPECT_EQ(++keyCount[row[0]], 1) << "key \"" << row[0] << "\" twice";
    EXPECT_FALSE(isNumber(row[0])) << "key \"" << row[0] << "\" is a number";
    for (const std::string& cell : row) {
      EXPECT_FALSE(cell.empty()) << "row \"" << row[0] << "\" has an empty cell";
      EXPECT_EQ(cell.find_first_of("#\r\t"), std::string::npos) << "row \"" << row[0] << "\": \"" << cell << "\"";
      const Cells& found = *firstRowHolding.at(lowered(cell));
      EXPECT_TRUE(found[1] == row[1] && found[2] == row[2])
          << "\"" << cell << "\" of row \"" << row[0] << "\" translates through row \"" << found[0] << "\"";
    }
  }
}

}  // namespace
