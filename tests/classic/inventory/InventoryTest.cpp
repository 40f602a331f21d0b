/*
 * Plays the inventory row as a player meets it: items go into cells by catalogue number, keys,
 * wheel and taps move the selection, and locks use up the item in the selected cell. Most cases
 * spawn the project's row template and compare the cells, the selection and the help line after
 * each action. Input is fed first and takes effect at the next engine step. The last case loads a
 * whole level instead and follows one key from the table to a lock that refuses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "classic/inventory/Inventory.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/LevelLoader.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/kit/InputProvider.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFixture.h"

using namespace platform;

namespace {

// The value ID() reads in a free cell, so an expected row can be written as one list of six
// numbers.
constexpr int kFree = ItemCell::kNoItem;

// The project's inventory row (six cells and the help line) over the project's catalogue.
class InventoryTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  InventoryTest() : ui_test::UiFixture(true) {}

  // The row has to be spawned before the next member, which takes its Inventory by reference;
  // swapping the two would read an unset reference.
  SceneObject& row = *spawnTemplate("UI/Inventory");
  Inventory& inventory = *row.getComponent<Inventory>();

  void SetUp() override {
    // The tests address cells 1 to 6, so a template with another count stops each test here. The
    // step then gives the new row a frame before the first action.
    ASSERT_EQ(inventory.Cells.size(), 6u);
    t.step();
  }
  // Cells by their number on screen, from 1.
  ItemCell& cell(int number) { return *inventory.Cells.at(number - 1); }
  // Reads through every cell pointer, so it suits rows whose cells are all alive.
  std::vector<int> held() const {
    std::vector<int> ids;
    for (auto& c : inventory.Cells) ids.push_back(c->ID());
    return ids;
  }
  std::string helpLine() const { return inventory.Helper->Target->text; }
  // Gives the selection as a number on screen, from 1. The result is 0 both when nothing is
  // selected and when the selected cell is not in Cells, so a test that empties the list has to
  // compare pointers instead.
  int chosen() const {
    if (!inventory.ChoosedItem) return 0;
    for (std::size_t i = 0; i < inventory.Cells.size(); ++i)
      if (inventory.Cells[i] == inventory.ChoosedItem) return static_cast<int>(i) + 1;
    return 0;
  }
  void takeAll(std::initializer_list<int> ids) {
    // A failed ASSERT leaves this helper but not the test that called it; the printed id tells
    // which item was refused.
    for (int id : ids) ASSERT_TRUE(inventory.TakeItem(id)) << id;
  }
  // The key is released and a second frame run, so that a later press of the same key counts as a
  // new one.
  void press(Key key) {
    in.feedKey(key, true);
    t.step();
    in.feedKey(key, false);
    t.step();
  }
  // A positive turn is wheel up and moves towards lower cell numbers; a negative one moves towards
  // higher numbers.
  void wheel(float turn) {
    in.feedWheel({0, turn});
    t.step();
  }
};

TEST_F(InventoryTest, ItemsFillTheFirstFreeCellWithTheirIconAndName) {
  takeAll({4, 5, 6});
  EXPECT_EQ(held(), (std::vector<int>{4, 5, 6, kFree, kFree, kFree}));
  EXPECT_EQ(helpLine(), "ITEM_Cutters");
  // Freeing cell 1 leaves a gap before 5 and 6. The next item must go into that gap and not into
  // cell 4, the first one after them.
  cell(1).FreePlace();
  EXPECT_FALSE(cell(1).Icon->enabled());
  takeAll({7});
  EXPECT_EQ(held(), (std::vector<int>{7, 5, 6, kFree, kFree, kFree}));
  EXPECT_TRUE(cell(1).Icon->enabled());
  EXPECT_EQ(cell(1).Icon->sprite, inventory.GetDBItemByID(7)->Icon);
  EXPECT_EQ(helpLine(), "ITEM_Hammer");
}

TEST_F(InventoryTest, AFullRowRefusesSilentlyAndTheItemStaysInTheLevel) {
  takeAll({1, 2, 3, 4, 5, 6});
  SceneObject& lying = t->scene().createObject("Rag");
  lying.addComponent<Item>().ID = 8;
  EXPECT_FALSE(lying.getComponent<Item>()->TakeItem());
  EXPECT_TRUE(lying.activeSelf());
  EXPECT_EQ(helpLine(), "ITEM_Cutters");
  // The argument is an item number, not a cell number; in this row item 3 happens to lie in cell
  // 3. The rag, number 8, then takes that cell, and its object leaves the level only now that the
  // take has succeeded.
  inventory.DropItem(3);
  EXPECT_TRUE(lying.getComponent<Item>()->TakeItem());
  EXPECT_FALSE(lying.activeSelf());
  EXPECT_EQ(held(), (std::vector<int>{1, 2, 8, 4, 5, 6}));
}

TEST_F(InventoryTest, NumbersOutsideTheCatalogueAreReportedAndNotTaken) {
  // Covers a number above the catalogue, one kept free for locks, zero, the free-cell mark -1 and
  // the smallest int, whose negation does not fit an int. Each has to come back as nullptr and
  // leave the row untouched.
  for (int id : {99, 19, 0, -1, std::numeric_limits<int>::min()}) {
    EXPECT_FALSE(inventory.TakeItem(id)) << id;
    EXPECT_TRUE(t->log().contains("Не найден предмет с id: " + std::to_string(id))) << id;
    EXPECT_EQ(inventory.GetDBItemByID(id), nullptr);
  }
  EXPECT_EQ(held(), std::vector<int>(6, kFree));
}

TEST_F(InventoryTest, AKeyWithTwoUsesOpensTwoLocksAndItsEmptyCellStaysSelected) {
  // The catalogue entry is changed before the item is taken, so that the cell starts with two
  // uses: 2, then 1 after the first lock, then 0, which frees it.
  inventory.GetDBItemByID(4)->QuantityUse = 2;
  takeAll({5, 4});
  inventory.ChooseItem(&cell(2));
  EXPECT_TRUE(inventory.UseRequiereItem(4, "MSG_Locked", nullptr));
  EXPECT_EQ(cell(2).QuantityUse(), 1u);
  EXPECT_TRUE(inventory.UseRequiereItem(4, "MSG_Locked", nullptr));
  EXPECT_TRUE(cell(2).IsFree());
  EXPECT_FALSE(cell(2).Icon->enabled());
  EXPECT_EQ(chosen(), 2);
  // The selection still points at cell 2, which is now empty, so the third lock refuses.
  EXPECT_FALSE(inventory.UseRequiereItem(4, "MSG_Locked", nullptr));
  EXPECT_FALSE(inventory.HaveItem(4));
  EXPECT_TRUE(inventory.HaveItem(5));
}

TEST_F(InventoryTest, AnObjectRefusesUnlessTheSelectedCellHoldsItsItem) {
  struct Case {
    const char* what;
    int choose;  // cell number, 0 for none
  };
  // The order matters: 0 does not clear a selection, it just skips choosing, so the case without
  // one has to run before the others select a cell.
  const Case cases[] = {{"nothing selected", 0}, {"another item selected", 1}, {"an empty cell selected", 3}};
  takeAll({5, 4});
  SceneObject& door = t->scene().createObject("Door");
  AudioSource& failure = door.addComponent<AudioSource>();
  // The source needs a clip, or isPlaying() could not show that the refusal started it.
  failure.clip = engine().resources().load<AudioClip>("Sounds/Player/jump");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.choose) inventory.ChooseItem(&cell(c.choose));
    // Clears what the previous case left behind. Without the stop and the "before" text, the sound
    // and message of an earlier refusal would pass for this one's.
    failure.stop();
    inventory.Helper->ShowText("before");
    EXPECT_FALSE(inventory.UseRequiereItem(4, "MSG_A_FrontLocked", &failure));
    EXPECT_TRUE(failure.isPlaying());
    EXPECT_EQ(helpLine(), "MSG_A_FrontLocked");
    EXPECT_EQ(held(), (std::vector<int>{5, 4, kFree, kFree, kFree, kFree}));
  }
}

TEST_F(InventoryTest, ARefusalWithoutAMessageLeavesTheLineAsItWas) {
  inventory.ShowText("MSG_Before");
  EXPECT_FALSE(inventory.UseRequiereItem(4, "", nullptr));
  EXPECT_EQ(helpLine(), "MSG_Before");
}

TEST_F(InventoryTest, TheSelectedCellIsFramedRedAndNamesItsItem) {
  takeAll({40, 41});
  inventory.ShowText("MSG_Before");
  inventory.ChooseItem(&cell(2));
  EXPECT_EQ(helpLine(), "ITEM_Beam");
  // Checks the whole row, since selecting a cell must also leave the other five in the ordinary
  // border colour.
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(cell(n).Border->color, n == 2 ? ItemCell::kChosenBorder : ItemCell::kOtherBorder) << n;
  inventory.ShowText("MSG_Before");
  inventory.ChooseItem(&cell(5));
  EXPECT_EQ(helpLine(), "MSG_Before");  // an empty cell names nothing
}

TEST_F(InventoryTest, NumberKeysAndTheWheelSelectCells) {
  struct Case {
    int from;  // 0: none selected
    const char* input;
    int to;
  };
  // Up goes one cell back and down one forward, joined at the ends: 1 goes up to 6, and 6 goes
  // down to 1. With nothing selected, either direction starts at cell 1.
  const Case cases[] = {
      {0, "wheel down", 1}, {0, "wheel up", 1}, {1, "wheel up", 6}, {6, "wheel down", 1}, {3, "wheel up", 2},
      {3, "wheel down", 4}, {1, "key 5", 5},    {6, "key 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + ", " + c.input);
    // Set directly and not through ChooseItem, which refuses nullptr and so could not produce the
    // state with no selection.
    inventory.ChoosedItem = c.from ? &cell(c.from) : nullptr;
    const std::string input = c.input;
    if (input == "wheel up") wheel(1);
    else if (input == "wheel down") wheel(-1);
    else press(static_cast<Key>(static_cast<int>(Key::Digit0) + (input.back() - '0')));
    EXPECT_EQ(chosen(), c.to);
  }
}

TEST_F(InventoryTest, ANumberKeyWinsOverAWheelTurnInTheSameFrame) {
  inventory.ChooseItem(&cell(1));
  // press() and wheel() would each run a frame of their own, so both inputs are fed here before a
  // single step. From cell 1 the wheel alone would select 6; the key has to give 4.
  in.feedKey(Key::Digit4, true);
  in.feedWheel({0, 1});
  t.step();
  EXPECT_EQ(chosen(), 4);
}

TEST_F(InventoryTest, ATapOnACellSelectsIt) {
  takeAll({60});
  // Goes through the screen position of the cell's border, so the hit test and the cell's tap
  // handling take part, not just ChooseItem.
  tap(cell(1).Border->rect()->screenBounds().center());
  EXPECT_EQ(chosen(), 1);
  EXPECT_EQ(helpLine(), "ITEM_Fuel");
}

TEST_F(InventoryTest, AShortRowHasNoCellsForTheHigherKeysAndTheWheelWrapsAtItsEnd) {
  // Cells 5 and 6 leave the list, so key 6 finds nothing to select, and wheel up from cell 1 wraps
  // to 4 instead of 6.
  inventory.Cells.resize(4);
  inventory.ChooseItem(&cell(2));
  press(Key::Digit6);
  EXPECT_EQ(chosen(), 2);
  inventory.ChooseItem(&cell(1));
  wheel(1);
  EXPECT_EQ(chosen(), 4);
  // Kept as a pointer because chosen() searches Cells and would read 0 once the list is empty,
  // whatever is selected.
  ItemCell* selected = inventory.ChoosedItem.get();
  inventory.Cells.clear();
  wheel(1);
  press(Key::Digit1);
  EXPECT_EQ(inventory.ChoosedItem, selected);  // no row to move in: the selection stays
  EXPECT_FALSE(inventory.TakeItem(4));
}

TEST_F(InventoryTest, AWheelTurnThatIsNotANumberSelectsNothing) {
  inventory.ChooseItem(&cell(3));
  // NaN is neither above nor below zero, so it gives no direction to move in and cell 3 has to
  // stay.
  wheel(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(chosen(), 3);
}

TEST_F(InventoryTest, ACellOfAnotherRowOrNoCellIsNotSelected) {
  inventory.ChooseItem(&cell(2));
  SceneObject& stray = t->scene().createObject("Stray");
  // This cell is a live one in the same scene but is not listed in Cells, and the list is what
  // decides. The refusal is logged, and cell 2 stays selected here and after nullptr below.
  inventory.ChooseItem(&stray.addComponent<ItemCell>());
  EXPECT_TRUE(t->log().contains("Inventory on Inventory: ChooseItem was given ItemCell on Stray, which is not one of its Cells"));
  inventory.ChooseItem(nullptr);
  EXPECT_TRUE(t->log().contains("Inventory on Inventory: ChooseItem was given no cell, which is not one of its Cells"));
  EXPECT_EQ(chosen(), 2);
}

TEST_F(InventoryTest, ADestroyedCellIsPassedOver) {
  takeAll({1});
  t->scene().destroy(cell(1).object());
  // After this step the first entry of Cells is still in the list but no longer leads to a live
  // cell. The searches for an item, for a free place and for the next cell all have to skip it,
  // and numbering on screen does not shift: the next item lands in cell 2.
  t.step();
  EXPECT_FALSE(inventory.HaveItem(1));
  takeAll({2});
  EXPECT_TRUE(inventory.Cells[1]->ID() == 2);
  // Key 1 still means the first entry, which is gone, so nothing becomes selected; the key does
  // not slide on to cell 2.
  press(Key::Digit1);
  EXPECT_EQ(chosen(), 0);
  wheel(-1);
  EXPECT_EQ(chosen(), 2);  // the first live cell
  wheel(1);
  EXPECT_EQ(chosen(), 6);  // round the row past the destroyed one
}

TEST_F(InventoryTest, DroppingAndRemovingEmptyCellsWhateverTheirUses) {
  // With three uses each, dropping still frees both cells that hold item 4 in one call. It does
  // not take away one use at a time, and item 5 between them stays.
  inventory.GetDBItemByID(4)->QuantityUse = 3;
  takeAll({4, 5, 4});
  inventory.DropItem(4);
  EXPECT_EQ(held(), (std::vector<int>{kFree, 5, kFree, kFree, kFree, kFree}));
  inventory.ChooseItem(&cell(2));
  inventory.RemoveChoosedItem();
  EXPECT_TRUE(cell(2).IsFree());
  EXPECT_FALSE(inventory.HaveItem(kFree));  // a free cell holds no item, whatever its number reads
}

TEST_F(InventoryTest, AnItemWithNoUsesIsUsedUpAtOnceInsteadOfForever) {
  // Counting an unsigned 0 down by one would wrap round to the largest value, and the item would
  // then open locks almost without end. It must work once and free its cell.
  inventory.GetDBItemByID(4)->QuantityUse = 0;
  takeAll({4});
  inventory.ChooseItem(&cell(1));
  EXPECT_TRUE(inventory.UseRequiereItem(4, "", nullptr));
  EXPECT_TRUE(cell(1).IsFree());
}

TEST_F(InventoryTest, ASecondInventoryLeavesTheFirstInCharge) {
  // The second row reports itself in the log, while the shared instance pointer keeps naming the
  // first.
  spawnTemplate("UI/Inventory");
  EXPECT_TRUE(t->log().contains("More than one Inventory"));
  EXPECT_EQ(Inventory::instance, &inventory);
}

}  // namespace

namespace {

// The project's house: the key on the table, taken by a tap as a touch-screen player does.
class SandboxHousePickupTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  SandboxHousePickupTest() : ui_test::UiFixture(true) {}

  // Whether one of the head's one-shot sound copies plays `clip`.
  static bool playing(const std::shared_ptr<AudioClip>& clip) {
    // Searches the camera's object and everything below it, and matches the clip by pointer. A
    // source that has the clip but has finished does not count, so the check has to come soon
    // after the sound starts.
    for (AudioSource* source : Camera::main()->object().getComponentsInChildren<AudioSource>())
      if (source->clip == clip && source->isPlaying()) return true;
    return false;
  }
};

TEST_F(SandboxHousePickupTest, ATapTakesTheKeyIntoTheFirstCellAndItsNumberKeySelectsIt) {
  // Set before the level loads, because the expected help text below is the Russian phrase and not
  // the key.
  t->preferences().setInt("LanguageNum", 0);
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Sandbox_House"));
  t.step();
  SceneObject& player = *t->scene().find("Player");
  player.getComponent<InputProvider>()->setTouchInUse(true);
  player.transform().setPosition({-1.2f, 0.15f, -0.6f});  // in reach, the key left of the look pad
  // The player has just been moved, so the camera gets two frames to follow before the key's
  // position is projected; the tap needs the point where the key is now seen.
  t.step(2);
  SceneObject& key = *t->scene().find("Key_Back");
  const Vec3 onScreen = Camera::main()->worldToScreenPoint(key.transform().position());
  tap({onScreen.x, onScreen.y});
  // This case spawns no row itself; the instance has to come from the loaded level.
  ASSERT_NE(Inventory::instance, nullptr);
  Inventory& inventory = *Inventory::instance;
  EXPECT_FALSE(key.activeSelf());
  EXPECT_EQ(inventory.Cells[0]->ID(), 4);
  EXPECT_EQ(inventory.Helper->Target->text, "Ключ от задней двери");  // the house's options start in Russian
  EXPECT_TRUE(playing(inventory.TakeItemClip));
  in.feedKey(Key::Digit1, true);
  t.step();
  EXPECT_EQ(inventory.ChoosedItem, inventory.Cells[0]);
  EXPECT_TRUE(playing(inventory.ChooseItemClip));
  // A lock without a sound of its own refuses the key with the row's sound.
  EXPECT_FALSE(inventory.UseRequiereItem(21, "MSG_B_Locked", nullptr));
  EXPECT_TRUE(playing(inventory.WrongItemClip));
  // Reads the log from the level's loading to the refusal, so an error in a place no other check
  // looks at fails the case too.
  for (const LogLine& line : t->log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
