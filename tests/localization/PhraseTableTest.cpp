/*
 * Checks how a PhraseTable is parsed and searched, and how level checking uses it to find keys
 * that have no row. The first tests build tables straight from text; the next loads one through
 * the engine's resources, where bad rows go to the log. The last two write a level list, level
 * files and a table into a TestEngine, read the build list and compare the complete list of errors
 * from checkAll. A field takes part either because its registration names the table or because it
 * is a label that something translates.
 */
#include <gtest/gtest.h>

#include "localization/PhraseTable.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using platform::LoadError;
using testing_support::TestEngine;

namespace {

// Malformed rows go to the caller's list if one is given, otherwise to a local list that is
// dropped on return.
PhraseTable tableOf(std::string_view text, std::vector<LoadError>* malformed = nullptr) {
  std::vector<LoadError> ignored;
  return PhraseTable("Localization/Localization", text, "Localization.txt", malformed ? *malformed : ignored);
}

// A double backslash puts the two characters \n inside a cell, while a single one ends the row.
// Two rows share "Заперто" to test which one wins, and SHORT has no English cell.
const char* const kTable =
    "OPEN|Открыть|Open\n"
    "TWO_LINES|Первая\\nвторая|First\\nsecond\n"
    "LOCKED|Заперто|Locked\n"
    "SHORT|Коротко\n"
    "LOCKED_AGAIN|Заперто|Shut\n";

TEST(PhraseTableTest, TranslatesByAnyCellAsBothLookupsDo) {
  const PhraseTable table = tableOf(kTable);
  struct Case {
    const char* phrase;
    int language;
    bool markMissing;
    const char* expected;
  };
  // The language number picks the cell to return, 0 Russian and 1 English, whichever cell matched.
  // A real line break in the phrase is escaped before the search, and the answer is unescaped.
  // "O#pen" shows the order of steps: its first character goes, "#pen" matches nothing and comes
  // back as it is. An empty phrase stays empty even when missing ones are marked.
  for (Case c : {
           Case{"Открыть", 1, false, "Open"},
           Case{"Open", 0, false, "Открыть"},
           Case{"open", 0, false, "Открыть"},            // capitals do not count
           Case{"ОТКРЫТЬ", 1, false, "Open"},            // nor do Cyrillic ones
           Case{"OPEN", 1, false, "Open"},
           Case{"#Open", 0, false, "Открыть"},           // the mark is dropped
           Case{"O#pen", 0, false, "#pen"},              // "#" further on costs the first character
           Case{"12", 0, false, "12"},
           Case{"-5", 1, false, "-5"},
           Case{"012", 0, false, "012"},                  // no integer: looked up, not found
           Case{"012", 0, true, "#012"},
           Case{"First\nsecond", 0, false, "Первая\nвторая"},
           Case{"Nowhere", 1, false, "Nowhere"},
           Case{"Nowhere", 1, true, "#Nowhere"},
           Case{"two\nlines", 0, false, "two\\nlines"},  // not found: line breaks stay escaped
           Case{"Заперто", 1, false, "Locked"},          // in two rows: the first wins
           Case{"Коротко", 1, false, ""},                // the row lacks the language's cell
           Case{"", 1, true, ""},
       })
    EXPECT_EQ(table.translate(c.phrase, c.language, c.markMissing), c.expected) << c.phrase << " in " << c.language;
}

TEST(PhraseTableTest, ReadsAnyLineEndingAndAByteOrderMark) {
  // A hex escape takes in all hex digits that follow, so the mark ends properly only because "O"
  // is not one; a first key starting with A to F would need a split literal.
  const PhraseTable table = tableOf("\xEF\xBB\xBFOPEN|Открыть|Open\r\nBACK|Назад|Back\r\n\r\nLAST|Последний|Last");
  ASSERT_EQ(table.rows().size(), 3u);
  EXPECT_EQ(table.rows()[0].cells[0], "OPEN");  // no mark left on the first key
  EXPECT_EQ(table.translate("Назад", 1, false), "Back");  // no carriage return on the last cell
  EXPECT_EQ(table.translate("Back", 0, false), "Назад");
  EXPECT_EQ(table.translate("LAST", 1, false), "Last");
  EXPECT_EQ(table.rows()[2].line, 4);
}

TEST(PhraseTableTest, RowsOfTheWrongWidthAreReportedWithTheirLineAndKept) {
  std::vector<LoadError> malformed;
  const PhraseTable table = tableOf("OK|Да|Yes\nHALF|Половина\n\nWIDE|a|b|c\nbare\n||\n", &malformed);
  std::vector<std::string> texts;
  for (const LoadError& e : malformed) texts.push_back(e.text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Localization.txt, field \"line 2\": expected 3 cells (key|Russian|English), found 2",
                       "Localization.txt, field \"line 4\": expected 3 cells (key|Russian|English), found 4",
                       "Localization.txt, field \"line 5\": expected 3 cells (key|Russian|English), found 1"}));
  // OK, HALF, WIDE, bare and "||".
  EXPECT_EQ(table.rows().size(), 5u);
  EXPECT_EQ(table.translate("Yes", 0, false), "Да");
  // An empty answer shows the short row was kept; had it been dropped, the lookup would have
  // returned "HALF" itself.
  EXPECT_EQ(table.translate("HALF", 1, false), "");
}

TEST(PhraseTableTest, LoadingKeepsEveryGoodRowAndLogsTheBadOnes) {
  TestEngine t;
  t.writeData("resources/Localization/Localization.txt", "OK|Да|Yes\nHALF|Половина\n");
  // One bad row must not make the whole load fail, so the pointer is checked before the good row
  // is read.
  auto table = t->resources().load<PhraseTable>(PhraseTable::kResourcePath);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->translate("OK", 1, false), "Yes");
  EXPECT_TRUE(t->log().contains("Localization.txt, field \"line 2\": expected 3 cells"));
}

// A level component whose fields hold phrase keys, as the game's do.
struct Caption {
  std::string phrase;
};
// Covers the shapes a key can be stored in: a plain string, a list of strings and a list of
// structs. The last field is registered without a table, so its text must never be reported.
class Sign : public platform::Component {
 public:
  std::string title;
  std::vector<std::string> lines;
  std::vector<Caption> captions;
  std::string notAKey;
};
// The type of t is deduced, so "template" is needed before keysIn for the compiler to read the
// angle bracket as a template argument list.
const platform::Registration<Caption> captionType("PhraseTableTest.Caption", [](auto& t) {
  t.field("phrase", &Caption::phrase).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
});
const platform::Registration<Sign> signType("PhraseTableTest.Sign", [](auto& t) {
  t.field("title", &Sign::title).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("lines", &Sign::lines).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  // The list itself names no table; the keys are found through Caption's own registration, which
  // gives paths such as "captions[1].phrase".
  t.field("captions", &Sign::captions);
  t.field("notAKey", &Sign::notAKey);
});

TEST(PhraseTableTest, CheckReportsKeysTheTableLacksAndBadRows) {
  TestEngine t;
  t.writeLevelList({"Hall"});
  t.writeData("resources/Localization/Localization.txt", "OPEN|Открыть|Open\r\nBROKEN|Сломано\r\n");
  // "CLOSE" and "GONE" are the two bad keys here. "Открыть" matches as a Russian cell, "open"
  // matches without regard to capitals, and the empty string and the number 42 are no keys to look
  // up.
  t.writeData("levels/Hall.json", R"({"objects": [{"name": "Door", "components": [{"type": "PhraseTableTest.Sign",
      "title": "OPEN", "lines": ["Открыть", "CLOSE", "", "42"], "captions": [{"phrase": "open"}, {"phrase": "GONE"}],
      "notAKey": "whatever"}]}]})");
  // The level does not mention this template, yet its key is checked too.
  t.writeData("templates/Plaque.json", R"({"name": "Plaque", "components": [{"type": "PhraseTableTest.Sign", "title": "MISSING"}]})");
  t->levels().readBuildList();
  std::vector<std::string> texts;
  for (const LoadError& e : t->levels().checkAll()) texts.push_back(e.text());
  const std::string level = (t.dataRoot() / "levels/Hall.json").string();
  const std::string plaque = (t.dataRoot() / "templates/Plaque.json").string();
  const std::string table = (t->resources().root() / "Localization/Localization.txt").string();
  // The lists are compared whole, so an extra report or another order fails: first the level, then
  // the template, then the table's own bad row.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       level + ": object \"Door\", field \"PhraseTableTest.Sign.lines[1]\": \"CLOSE\" is not in the PhraseTable \"Localization/Localization\"",
                       level + ": object \"Door\", field \"PhraseTableTest.Sign.captions[1].phrase\": \"GONE\" is not in the PhraseTable \"Localization/Localization\"",
                       plaque + ": object \"Plaque\", field \"PhraseTableTest.Sign.title\": \"MISSING\" is not in the PhraseTable \"Localization/Localization\"",
                       table + ", field \"line 2\": expected 3 cells (key|Russian|English), found 2"}));
}

}  // namespace

namespace {

// Labels are keys only where something translates them: under a root of the settings'
// ForTranslate (not the root's own label) and under a Translator's object (its own included).
TEST(PhraseTableTest, CheckLooksUpTheLabelsThatAreTranslated) {
  TestEngine t;
  t.writeLevelList({"Hall"});
  t.writeData("resources/Localization/Localization.txt", "OPEN|Открыть|Open\n");
  // Deep lies under both roots, "Menu" and "Menu/Inner", but is reported once, with index 0.
  // Menu's own label is skipped as a root's, while Hud's own label counts because a Translator
  // sits on the same object. "12" and the empty label are passed over, and Loose is under nothing
  // that translates.
  t.writeData("levels/Hall.json", R"({"objects": [
      {"name": "Options", "components": [{"type": "Settings", "ForTranslate": ["Menu", "Menu/Inner"]}]},
      {"name": "Menu", "components": [{"type": "TextLabel", "text": "ROOT_ONLY"}], "children": [
        {"name": "Inner", "components": [{"type": "TextLabel", "text": "OPEN"}], "children": [
          {"name": "Deep", "components": [{"type": "RichTextLabel", "text": "TYPO"}]}]},
        {"name": "Count", "components": [{"type": "TextLabel", "text": "12"}]},
        {"name": "Blank", "components": [{"type": "TextLabel", "text": ""}]}]},
      {"name": "Hud", "components": [{"type": "Translator"}, {"type": "TextLabel", "text": "HUD_TITLE"}]},
      {"name": "Loose", "components": [{"type": "TextLabel", "text": "NOT_TRANSLATED"}]}]})");
  t->levels().readBuildList();
  std::vector<std::string> texts;
  for (const LoadError& e : t->levels().checkAll()) texts.push_back(e.text());
  const std::string level = (t.dataRoot() / "levels/Hall.json").string();
  EXPECT_EQ(texts, (std::vector<std::string>{
                       level + ": object \"Menu/Inner/Deep\", field \"RichTextLabel.text (translated by Settings.ForTranslate[0])\": \"TYPO\" is not in the PhraseTable \"Localization/Localization\"",
                       level + ": object \"Hud\", field \"TextLabel.text (translated by Translator)\": \"HUD_TITLE\" is not in the PhraseTable \"Localization/Localization\""}));
}

}  // namespace
