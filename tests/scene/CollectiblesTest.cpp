/*
 * Tests collectible pieces and their counters: what a piece stores when it is taken, how
 * ShowCollected raises and shows the stored total, and when a piece or counter is hidden. The
 * first fixture loads a level from files and runs several engines one after another over one
 * preference file, so state passes between them only through that file. The second builds a
 * counter in code to watch its sound and its Unlock event. A last test covers what a piece does
 * when its stored key and its preset flag disagree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/ui/TextLabel.h"
#include "scene/CounterFish.h"
#include "scene/CounterGift.h"
#include "scene/Fish_Item.h"
#include "scene/Gift_Item.h"
#include "scene/SceneHooksFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestEngine.h"

using namespace platform;
using scene_test::callByName;
using testing_support::ScratchFolder;
using testing_support::TestEngine;

namespace {

// A level with two fish and the fish counter, played in separate runs of the game that share
// one preference file, as a player's sessions do.
class CollectiblesAcrossSessionsTest : public ::testing::Test {
 protected:
  // The files are written once per test, before any session, and the sessions of that test then
  // read the same level.
  void SetUp() override {
    std::filesystem::create_directories(folder / "data/levels");
    std::ofstream(folder / "data/build.json") << R"({"levels": ["Pond"]})";
    std::ofstream(folder / "data/levels/Pond.json") << R"({"objects": [
      {"name": "Fish 1", "components": [{"type": "Fish_Item", "numGift": 1}]},
      {"name": "Fish 2", "components": [{"type": "Fish_Item", "numGift": 2}]},
      {"name": "Counter", "components": [{"type": "TextLabel"}, {"type": "CounterFish", "counter": "."}]}]})";
  }

  // One run of the game: the level loads, `play` runs in it, the game quits.
  void session(const std::function<void()>& play) {
    // Each call builds a new engine, which is destroyed on return, so nothing in memory carries
    // over to the next session. The preference file lies outside it and stays.
    EngineOptions options;
    options.seed = 1;
    options.dataRoot = folder / "data";
    options.preferencesFile = folder / "prefs.json";
    options.persistentDataPath = folder / "persistent";
    std::unique_ptr<Engine> game = EngineComposition::create(options);
    ASSERT_TRUE(game->levels().readBuildList());
    ASSERT_TRUE(game->levels().load("Pond"));
    // One frame is stepped before `play`, so that it sees the level after the components have had
    // their first update.
    game->step(1.0f / 60);
    play();
  }
  // An object counts as active when the scene's find returns it; a hidden piece is expected not to
  // be found.
  static bool active(const std::string& name) { return engine().scene().find(name) != nullptr; }
  static std::string counterText() { return engine().scene().find("Counter")->getComponent<TextLabel>()->text; }
  nlohmann::json preferenceFile() const { return nlohmann::json::parse(std::ifstream(folder / "prefs.json")); }

  ScratchFolder folder{"collectibles"};
};

TEST_F(CollectiblesAcrossSessionsTest, ATakenPieceStaysGoneAndTheTotalCountsOnInTheNextSession) {
  session([] {
    // Take and ShowCollected are separate steps: Take marks the piece, and ShowCollected adds one
    // to the total. Each is called once per piece, which gives 1 here and 2 after the next
    // session.
    callByName("Fish 1", "Fish_Item", "Take");
    callByName("Counter", "CounterFish", "ShowCollected");
    EXPECT_FALSE(active("Fish 1"));
    EXPECT_EQ(counterText(), "1");
  });
  session([] {
    EXPECT_FALSE(active("Fish 1"));
    EXPECT_TRUE(active("Fish 2"));
    callByName("Fish 2", "Fish_Item", "Take");
    callByName("Counter", "CounterFish", "ShowCollected");
    EXPECT_EQ(counterText(), "2");
  });
  // Read only after both sessions have ended, so the file holds what the engines left behind.
  const nlohmann::json prefs = preferenceFile();
  EXPECT_EQ(prefs["CountFish"], 2);
  EXPECT_EQ(prefs["Fish_Item_1"], 1);
  EXPECT_EQ(prefs["Fish_Item_2"], 1);
}

TEST_F(CollectiblesAcrossSessionsTest, ACompletedSetHidesItsCounter) {
  // The key is set in one session and checked in the next, because the counter must find it when
  // its level starts.
  session([] { engine().preferences().setInt("Fish", 1); });
  session([] { EXPECT_FALSE(active("Counter")); });
}

// Counters and pieces built in code, with a take sound that can be heard playing.
class CollectiblesTest : public ::testing::Test {
 protected:
  // The engine member already exists when this body runs, so its data root is known. The sound has
  // to be in place before fishCounter loads it by its name without extension.
  CollectiblesTest() {
    std::filesystem::create_directories(t.dataRoot() / "resources/Sounds");
    std::filesystem::copy_file(std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_mono.wav",
                               t.dataRoot() / "resources/Sounds/take.wav");
  }
  // Wires up by hand what a level file would supply: label, sound and event. Call it before
  // stepping the engine.
  CounterFish& fishCounter() {
    SceneObject& o = t->scene().createObject("Fish counter");
    auto& counter = o.addComponent<CounterFish>();
    counter.counter = &o.addComponent<TextLabel>();
    auto& sound = o.addComponent<AudioSource>();
    sound.clip = t->resources().load<AudioClip>("Sounds/take");
    counter.sourceTake = &sound;
    counter.Unlock.addListener([this](const HookArg&) { ++unlocks; });
    return counter;
  }
  PreferenceStore& prefs() { return t->preferences(); }

  TestEngine t;
  int unlocks = 0;
};

TEST_F(CollectiblesTest, TheTwentiethPieceUnlocksWithoutThePickupAndTheTwentyFirstPlaysItAgain) {
  prefs().setInt("CountFish", 18);
  CounterFish& counter = fishCounter();
  t.step();
  struct Case {
    int total;
    bool unlocked, pickupPlays;
  };
  // The cases depend on their order, because the total carries on from the 18 stored above.
  // `unlocked` means unlocked by now: the expected count stays 1 at 21, so the event is raised
  // once, at 20, and the pickup sound is silent only there.
  for (const Case& c : {Case{19, false, true}, Case{20, true, false}, Case{21, true, true}}) {
    SCOPED_TRACE(c.total);
    // Silences the sound of the previous case, so isPlaying tells only about this call.
    counter.sourceTake->stop();
    counter.ShowCollected();
    EXPECT_EQ(prefs().getInt("CountFish"), c.total);
    EXPECT_EQ(counter.counter->text, std::to_string(c.total));
    EXPECT_EQ(unlocks, c.unlocked ? 1 : 0);
    EXPECT_EQ(counter.sourceTake->isPlaying(), c.pickupPlays);
  }
}

TEST_F(CollectiblesTest, AStoredTotalAtTheTopOfTheRangeDoesNotOverflow) {
  // Adding one to the largest int is undefined behaviour in C++, so the total must stay where it
  // is.
  prefs().setInt("CountFish", std::numeric_limits<int>::max());
  CounterFish& counter = fishCounter();
  t.step();
  counter.ShowCollected();
  EXPECT_EQ(prefs().getInt("CountFish"), std::numeric_limits<int>::max());
}

TEST(CollectiblePieceTest, TheStoredKeyDecidesOverThePresetTakenFlag) {
  struct Case {
    const char* name;
    int stored;  // -1: no key
    bool preset;
    bool staysInLevel;
  };
  // A stored 0 wins over the preset flag: the piece stays and `taked` is cleared. The flag counts
  // only when there is no key, and then the piece is hidden.
  for (const Case& c : {Case{"key holds 0, preset taken", 0, true, true}, Case{"key holds 1", 1, false, false},
                        Case{"no key, preset taken", -1, true, false}, Case{"no key", -1, false, true}}) {
    SCOPED_TRACE(c.name);
    // A new engine per case, so a key written by one case cannot decide the next.
    TestEngine run;
    if (c.stored >= 0) run->preferences().setInt("Gift_Item_4", c.stored);
    SceneObject& o = run->scene().createObject("Gift");
    auto& gift = o.addComponent<Gift_Item>();
    gift.numGift = 4;
    gift.taked = c.preset;
    run.step();
    EXPECT_EQ(o.activeSelf(), c.staysInLevel);
    EXPECT_EQ(gift.taked, !c.staysInLevel);
    // With no key, a preset piece writes one as it is hidden, while a piece that stays writes
    // none.
    EXPECT_EQ(run->preferences().hasKey("Gift_Item_4"), c.stored >= 0 || !c.staysInLevel);
  }
}

}  // namespace
