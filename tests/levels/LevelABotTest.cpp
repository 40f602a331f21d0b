#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LevelBot.h"

namespace {

using nlohmann::json;

// The farmhouse played headless by a bot script, once per layout of its variant generator
// (the hook pole, the cutters and the hammer lie elsewhere in each): the seed picks the layout.
struct Layout {
  int seed;
  int variant;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << "variant " << l.variant; }

const Layout kLayouts[] = {{2, 0}, {1, 1}, {12, 2}};

struct BotRun {
  std::vector<json> frames;
  json prefs;

  // The first frame from `from` on that satisfies `pred`; a run that never gets there fails.
  template <class P>
  std::size_t first(P pred, const std::string& what, std::size_t from = 0) const {
    for (std::size_t i = from; i < frames.size(); ++i)
      if (pred(frames[i])) return i;
    throw std::runtime_error("the run never reached " + what + " after frame " + std::to_string(from));
  }
  template <class P>
  bool any(P pred, std::size_t from = 0, std::size_t to = SIZE_MAX) const {
    for (std::size_t i = from; i < frames.size() && i < to; ++i)
      if (pred(frames[i])) return true;
    return false;
  }
};

BotRun runBot(const std::string& script, const Layout& layout, int frames) {
  testing_support::LevelRun run =
      testing_support::playLevel({"Level_A", script, frames, layout.seed, json{{"LanguageNum", 1}}});
  return BotRun{std::move(run.frames), std::move(run.prefs)};
}

void expectCleanFarmhouse(const BotRun& run, const Layout& layout) {
  ASSERT_FALSE(run.frames.empty());
  EXPECT_EQ(run.frames.front()["level"], "Level_A");
  EXPECT_EQ(run.frames.front()["variant"], layout.variant);
  testing_support::expectNoErrors(run.frames);
}

bool chasing(const json& f) { return f["maniac"].is_object() && f["maniac"]["chasing"].get<bool>(); }
bool searching(const json& f) { return f["maniac"].is_object() && f["maniac"]["searching"].get<bool>(); }
bool dead(const json& f) { return f["player"].is_object() && f["player"]["IsDead"].get<bool>(); }

class LevelABotTest : public ::testing::TestWithParam<Layout> {};


TEST_P(LevelABotTest, HiddenInTheWardrobeThePlayerOutlastsTheDeliveryWithoutAChase) {
  const BotRun run = runBot("level_a_hide.txt", GetParam(), 3800);
  expectCleanFarmhouse(run, GetParam());
  const auto alert = run.first([](const json& f) { return f["alert"]["running"].get<bool>(); }, "the bell's alert");
  const auto search = run.first(searching, "the search", alert);
  const json& start = run.frames[search];
  EXPECT_EQ(start["alert"]["outcome"], "Search");
  EXPECT_TRUE(start["alert"]["safe"].get<bool>());
  // The hand bell called him: the first search is the delivery, played once.
  EXPECT_EQ(start["maniac"]["timeline"], "TL_A_DeliverySuccess");
  EXPECT_TRUE(start["maniac"]["delivered"].get<bool>());
  const auto over = run.first([](const json& f) { return !searching(f); }, "the end of the search", search);
  EXPECT_FALSE(run.any(chasing));
  EXPECT_FALSE(run.any(dead));
  // He is back at the barn door, and the player may use things again.
  const json& after = run.frames[over + 1];
  EXPECT_NEAR(after["Maniac"][0][0].get<double>(), -8.6, 0.3);
  EXPECT_NEAR(after["Maniac"][0][2].get<double>(), 9.0, 0.3);
  EXPECT_FALSE(run.frames.back()["maniac"]["rage"].get<bool>());
}

TEST_P(LevelABotTest, CaughtInTheOpenThePlayerDiesAndTheLoseWindowsRestartBringsTheFarmhouseBack) {
  const BotRun run = runBot("level_a_caught.txt", GetParam(), 3000);
  expectCleanFarmhouse(run, GetParam());
  const auto chase = run.first(chasing, "the chase");
  EXPECT_EQ(run.frames[chase]["alert"]["outcome"], "Chase");
  EXPECT_FALSE(run.any(searching, 0, chase));
  const auto death = run.first(dead, "the death", chase);
  const auto lose = run.first([](const json& f) { return f["windows"].is_object() && f["windows"]["lose"].get<bool>(); },
                              "the lose window", death);
  bool restartOffered = false;
  for (const json& b : run.frames[lose]["Buttons"])
    restartOffered |= b["path"] == "Player/Player Canvas/Lose/Restart" && b["label"] == "Restart";
  EXPECT_TRUE(restartOffered);
  const auto restart = run.first([](const json& f) { return f["level"] == "Restart"; }, "the restart screen", lose);
  const auto again = run.first([](const json& f) { return f["level"] == "Level_A"; }, "the farmhouse again", restart);
  const json& fresh = run.frames[again];
  EXPECT_FALSE(fresh["player"]["IsDead"].get<bool>());
  EXPECT_FALSE(fresh["windows"]["lose"].get<bool>());
  EXPECT_FALSE(fresh["maniac"]["chasing"].get<bool>());
  EXPECT_EQ(run.prefs.value("LoadLevel", ""), "Level_A");
  EXPECT_EQ(run.prefs.value("WinLevelA", 0), 0);
}

// The loud way: the cutters gathered from every layout's place (the squeaky pantry door's alert
// sat out in its cupboard: nothing open, nothing taken, so his search finds nothing), then the
// hammer, the kitchen window broken and the run through the hedge's gap to the wire and the marsh
// before he comes. The script's path was laid out in the third layout; in the other two the
// items it passes lie elsewhere and its timed walk drifts off them, so it runs in that one.
TEST(LevelABotOneLayout, TheLoudWayThroughTheKitchenWindowEndsInTheMarsh) {
  const Layout& layout = kLayouts[2];
  const BotRun run = runBot("level_a_marsh.txt", layout, 8400);
  expectCleanFarmhouse(run, layout);
  const auto pantry = run.first(searching, "the search after the pantry door's squeak");
  EXPECT_EQ(run.frames[pantry]["maniac"]["timeline"], "TL_A_Success");
  EXPECT_TRUE(run.frames[pantry]["alert"]["safe"].get<bool>());
  EXPECT_FALSE(run.any(chasing));
  EXPECT_FALSE(run.any(dead));
  const auto won = run.first([](const json& f) { return f["windows"]["win"].get<bool>(); }, "the win window", pantry);
  const json& end = run.frames[won];
  EXPECT_EQ(end["windows"]["ending"], "bad");
  EXPECT_TRUE(end["player"]["FinishedGame"].get<bool>());
  // The cutters and the hammer were both in hand, and each went with its one use.
  EXPECT_TRUE(run.any([](const json& f) { return f["items"] == json::array({6, 7}); }, pantry, won));
  EXPECT_EQ(end["items"], json::array());
  EXPECT_LT(end["time"].get<double>(), 420.0);
  EXPECT_EQ(run.prefs.value("WinLevelA", 0), 1);
  EXPECT_EQ(run.prefs.value("Mask_Hockey", 0), 1);  // within the reward's time
}

INSTANTIATE_TEST_SUITE_P(Layouts, LevelABotTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "variant_" + std::to_string(info.param.variant); });

}  // namespace
