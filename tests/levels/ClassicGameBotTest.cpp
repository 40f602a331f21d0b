// The classic game played through in one headless run, as a player goes: the menu, then each
// level by its own win route, on to the next through the win window's Next. The test reads the
// way it went off the traced game state: the levels in turn, the menu's unlocks and the
// preference keys that keep the progress.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LevelBot.h"

namespace {

using nlohmann::json;

// A returning player who has won Level_A and keeps the lodge terminal's code.
const json kReturningPlayer = {{"FirstLanguage", 1}, {"Privacy", 1},          {"LanguageNum", 1},
                               {"WinLevelA", 1},     {"TerminalPassword", "4719"}};

// The first frame from `from` on that satisfies `pred`.
template <class Pred>
std::optional<std::size_t> first(const std::vector<json>& frames, Pred&& pred, std::size_t from = 0) {
  for (std::size_t i = from; i < frames.size(); ++i)
    if (pred(frames[i])) return i;
  return std::nullopt;
}

std::optional<std::size_t> firstIn(const std::vector<json>& frames, const std::string& level, std::size_t from) {
  return first(frames, [&](const json& f) { return f["level"] == level; }, from);
}

// Whether the menu's level list offers `level`: null while the list is not shown.
std::optional<bool> offered(const json& frame, const std::string& level) {
  for (const json& b : frame["Buttons"])
    if (b["path"] == "Menu/PanelStartGame/" + level) return b["interactable"].get<bool>();
  return std::nullopt;
}

struct LevelStep {
  const char* level;
  const char* winKey;
  json progressAfter;  // the progress keys when the menu comes back after the level
};

bool shows(const json& frame, const std::string& button) {
  for (const json& b : frame["Buttons"])
    if (b["path"] == button) return true;
  return false;
}

TEST(ClassicGameBot, FromTheMenuEachLevelsWinRouteLeadsThroughNextToTheNextLevelToTheEnd) {
  const std::vector<json> frames = testing_support::playLevel({"", "classic_game.txt", 20000, 1, kReturningPlayer}).frames;
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front()["level"], "Boot");
  testing_support::expectNoErrors(frames);

  // The level list as the returning player opens it: the second level open, the later ones not.
  const auto list = first(frames, [](const json& f) { return offered(f, "Level_B").has_value(); });
  ASSERT_TRUE(list) << "the menu's level list should have opened";
  EXPECT_EQ(offered(frames[*list], "Level_A"), true);
  EXPECT_EQ(offered(frames[*list], "Level_B"), true);
  EXPECT_EQ(offered(frames[*list], "Level_C"), false);
  EXPECT_EQ(offered(frames[*list], "Level_D"), false);

  const LevelStep steps[] = {
      {"Level_B", "WinLevelB",
       {{"WinLevelA", 1}, {"WinLevelB", 1}, {"WinLevelC", nullptr}, {"WinLevelD", nullptr}, {"EndGame", nullptr},
        {"MaxAlive", 1}}},
      {"Level_C", "WinLevelC",
       {{"WinLevelA", 1}, {"WinLevelB", 1}, {"WinLevelC", 1}, {"WinLevelD", nullptr}, {"EndGame", 1}, {"MaxAlive", 1}}},
      {"Level_D", "WinLevelD",
       {{"WinLevelA", 1}, {"WinLevelB", 1}, {"WinLevelC", 1}, {"WinLevelD", 1}, {"EndGame", 1}, {"MaxAlive", 1}}},
  };
  std::size_t at = *list;
  for (const LevelStep& step : steps) {
    SCOPED_TRACE(step.level);
    const auto start = firstIn(frames, step.level, at);
    ASSERT_TRUE(start) << "the level should have started";
    EXPECT_TRUE(frames[*start]["progress"][step.winKey].is_null()) << "not won before it is played";
    const auto won = first(frames, [](const json& f) { return f["windows"]["win"] == true; }, *start);
    ASSERT_TRUE(won) << "the win route should have won the level";
    for (std::size_t i = *start; i < *won; ++i) ASSERT_EQ(frames[i]["windows"]["lose"], false) << frames[i]["time"];
    const auto menu = firstIn(frames, "MainMenu", *won);
    ASSERT_TRUE(menu) << "Next should have gone through the menu";
    EXPECT_EQ(frames[*menu]["progress"], step.progressAfter);
    at = *menu;
  }
  // Once the game is over the menu thanks the player, and clears EndGame for the next time.
  const auto thanks = first(frames, [](const json& f) { return shows(f, "Menu/PanelDevelopers/Back"); }, at);
  ASSERT_TRUE(thanks) << "the menu should have thanked the player";
  EXPECT_EQ(frames[*thanks]["progress"]["EndGame"], 0);
  // The list once the game is over: every level of the classic game open.
  const auto last = first(frames, [](const json& f) { return offered(f, "Level_D").has_value(); }, at);
  ASSERT_TRUE(last) << "the level list should have opened at the end";
  for (const char* level : {"Level_A", "Level_B", "Level_C", "Level_D"})
    EXPECT_EQ(offered(frames[*last], level), true) << level;
  EXPECT_EQ(frames.back()["level"], "MainMenu");
}

}  // namespace
