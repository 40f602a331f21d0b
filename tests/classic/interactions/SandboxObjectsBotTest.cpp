/*
 * Checks one fixture level, Sandbox_Objects, in two ways. The first test starts the whole program
 * headless with a bot script as input, reads the log lines back from the trace file and looks for
 * the expected events in order. The touch tests load the same level inside the test process, stand
 * the player at a spot, turn a point on the door into screen coordinates and feed a press there,
 * then read the door's Used and RequiereItem fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classic/interactions/Interactive.h"
#include "classic/inventory/Inventory.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/kit/InputProvider.h"
#include "platform/render/Camera.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::quoted;
using testing_support::runGrimhold;
using testing_support::ScratchFolder;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// The log lines of a headless run of the fixture with a bot script, in order.
std::vector<std::string> runBot(const std::string& script) {
  ScratchFolder folder("objects-bot");
  const fs::path source = GRIMHOLD_SOURCE_DIR;
  const auto result = runGrimhold("--headless --level Sandbox_Objects --frames 1200 --data " + quoted(source / "data") +
                                      " --prefs " + quoted(folder / "prefs.json") + " --input " +
                                      quoted(source / "tests/data/bots" / script) + " --trace " +
                                      quoted(folder / "trace.jsonl"),
                                  folder);
  // An ASSERT cannot be used in a function that returns a value, so a failed run is only recorded
  // here and reading goes on. With no trace file the result is empty, and the caller then reports
  // its first step as missing.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<std::string> lines;
  std::ifstream in(folder / "trace.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json frame = nlohmann::json::parse(line);
    // The frame is const, so [] cannot add a missing key: each trace line must carry a log array
    // of strings.
    for (const auto& entry : frame["log"]) lines.push_back(entry.get<std::string>());
  }
  return lines;
}

long count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// Where `line` first appears, or past the end.
std::size_t at(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(SandboxObjectsBotTest, KeyDoorDrawerTorchPaneNailsAndTheWayOut) {
  const std::vector<std::string> log = runBot("sandbox_objects.txt");
  // rfind with position 0 matches only at the start, so a line is rejected when it begins with
  // "error", not when the word turns up later.
  for (const std::string& line : log) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;

  // In the order the bot does them: each happened, and after the one before.
  const std::vector<std::string> steps = {
      "info: [Interactive] Interactive on Key_Hall: Item, used",
      "info: [Interactive] Interactive on Door_Study/Leaf: PlayAnim, used",
      "info: [Interactive] Interactive on Drawer_Desk/Box: PlayAnimAndActiveObj, used",
      "info: [Interactive] Interactive on Fuel: Item, used",
      "info: [Interactive] Interactive on Rag: Item, used",
      "info: [Interactive] Interactive on Spot_Fuel: DropItem, used",
      "info: [Interactive] Interactive on Spot_Rag: DropItem, used",
      "info: [Craft] Craft on Torch_Craft: crafted",
      "info: [BreakGlass] BreakGlass on Window_Study: broken, noise made",
      "info: [TriggerSpace] TriggerSpace on Nails: Damage, entered",
      "info: [TriggerSpace] TriggerSpace on Nails: Damage, left",
      "info: [TriggerSpace] TriggerSpace on Exit: EndGame, entered",
  };
  // Each step is looked up by its first appearance, from the top of the log. If Fuel were found at
  // 7 and Rag at 5, Rag would be reported as out of order. Repeats do not enter into it, which is
  // why the nails are counted separately below.
  std::size_t previous = 0;
  for (const std::string& step : steps) {
    const std::size_t found = at(log, step);
    ASSERT_LT(found, log.size()) << "missing: " << step;
    EXPECT_GE(found, previous) << step;
    previous = found;
  }
  EXPECT_EQ(count(log, "info: [TriggerSpace] TriggerSpace on Nails: Damage, entered"), 2);
  EXPECT_EQ(count(log, "info: [TriggerSpace] TriggerSpace on Nails: Damage, left"), 2);
}

// The fixture level as a person plays it on a phone: taps on the screen reach the objects
// through the interface's routing and the world picker.
class SandboxObjectsTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_Objects"));
    t.step(10);
    player = t->scene().find("Player");
    ASSERT_NE(player, nullptr);
    player->getComponent<InputProvider>()->setTouchInUse(true);
    door = t->scene().find("Door_Study/Leaf")->getComponent<Interactive>();
  }

  void standAt(Vec3 position) {
    player->transform().setPosition(position);
    t.step(2);
  }

  // A press of `seconds` on the screen point where `world` is seen.
  void pressAt(Vec3 world, float seconds) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The point is projected through the camera as it stands now, so standAt has to run its frames
    // first. Down and Up use the same screen point, which keeps the press from becoming a drag.
    const Vec3 screen = camera->worldToScreenPoint(world);
    Input::current().feedTouch(0, TouchEvent::Down, {screen.x, screen.y});
    t.stepSeconds(seconds);
    Input::current().feedTouch(0, TouchEvent::Up, {screen.x, screen.y});
    t.step(2);
  }

  // Left of the screen's middle: the right half is the look pad's.
  static constexpr Vec3 kDoorPoint{-0.3f, 1.3f, 0};
  static constexpr float kQuickTap = 0.05f;

  TestEngine t{true};
  SceneObject* player = nullptr;
  Interactive* door = nullptr;
};

TEST_F(SandboxObjectsTouchTest, ATapOnTheLockedDoorAsksForTheKeyAndWithItOpensIt) {
  standAt({0, 0.15f, -1.3f});
  pressAt(kDoorPoint, kQuickTap);
  EXPECT_FALSE(door->Used);
  EXPECT_EQ(door->RequiereItem, 4);

  Inventory& inventory = *Inventory::instance;
  ASSERT_TRUE(inventory.TakeItem(4));
  // The first cell holds the key only as long as the inventory was empty before TakeItem.
  inventory.ChooseItem(inventory.Cells.at(0).get());
  pressAt(kDoorPoint, kQuickTap);
  EXPECT_TRUE(door->Used);
  EXPECT_EQ(door->RequiereItem, -1);
}

TEST_F(SandboxObjectsTouchTest, AHeldPressOrATapFromTooFarDoesNothing) {
  Inventory& inventory = *Inventory::instance;
  ASSERT_TRUE(inventory.TakeItem(4));
  inventory.ChooseItem(inventory.Cells.at(0).get());  // so only the press decides
  standAt({0, 0.15f, -1.3f});
  pressAt(kDoorPoint, 0.5f);
  // With the key chosen, a tap that reached the door would turn RequiereItem into -1, as the test
  // above shows, so a value still at 4 means the press was ignored.
  EXPECT_EQ(door->RequiereItem, 4);

  standAt({0, 0.15f, -2.6f});  // the door is 2.6 units from the head
  pressAt(kDoorPoint, kQuickTap);
  EXPECT_EQ(door->RequiereItem, 4);
}

}  // namespace
