/*
 * Checks how item templates in the Database folder become the catalogue, first with the project's
 * own data and then with small files written for one mistake each. Loading hands back the items it
 * keeps and fills a list of errors, and the two are separate: a mistake may be reported while its
 * item is still kept. The same mistakes also have to appear in the general data check. Errors are
 * joined into one text and searched for the file, object and field they name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "classic/inventory/Item.h"
#include "classic/inventory/ItemCatalogue.h"
#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

std::vector<Item*> loadCatalogue(TestEngine& t, std::vector<LoadError>& errors) {
  SceneObject& holder = t->scene().createObject("Holder");
  // Switched off before loading, since the items are created below it: they are definitions to
  // read from, not things lying active in the scene.
  holder.setActive(false);
  return ItemCatalogue::load(holder, errors);
}

// Puts one error on each line, which serves both as the message of a failed check and as the text
// to search.
std::string joined(const std::vector<LoadError>& errors) {
  std::string all;
  for (const LoadError& e : errors) all += e.text() + "\n";
  return all;
}

struct Entry {
  int id;
  const char* nameKey;
};

// Every classic item the level briefs name, by level block.
const Entry kBriefItems[] = {
    {1, "ITEM_Plank"},   {2, "ITEM_Spoon"},   {3, "ITEM_HookPole"},    {4, "ITEM_BackKey"},   {5, "ITEM_GateKey"},
    {6, "ITEM_Cutters"}, {7, "ITEM_Hammer"},  {8, "ITEM_Rag"},         {20, "ITEM_Crowbar"},  {21, "ITEM_YardKey"},
    {23, "ITEM_ValveHandle"}, {40, "ITEM_Rope"}, {41, "ITEM_Beam"},    {42, "ITEM_SafeHandle"}, {43, "ITEM_ShutterKey"},
    {60, "ITEM_Fuel"},   {61, "ITEM_Pills"},  {62, "ITEM_Photos"},     {63, "ITEM_Ledger"},   {64, "ITEM_IDCards"},
};

TEST(ItemCatalogueTest, TheProjectsCatalogueHoldsEveryItemOfTheBriefsWithItsIconAndNameKey) {
  TestEngine t(true);
  std::vector<LoadError> errors;
  std::vector<Item*> items = loadCatalogue(t, errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  // Equal counts together with the search by number below mean the catalogue holds exactly these
  // entries, because the numbers in the table are all different. An item added to the data needs a
  // row in the table too.
  ASSERT_EQ(items.size(), std::size(kBriefItems));
  for (const Entry& expected : kBriefItems) {
    auto found = std::find_if(items.begin(), items.end(), [&](Item* i) { return i->ID == expected.id; });
    ASSERT_NE(found, items.end()) << "item " << expected.id;
    const Item& item = **found;
    EXPECT_EQ(item.ItemName, expected.nameKey);
    ASSERT_NE(item.Icon, nullptr) << expected.nameKey;
    EXPECT_EQ(item.Icon->size(), (Vec2{64, 64})) << expected.nameKey;
    EXPECT_EQ(item.QuantityUse, 1u) << expected.nameKey;
  }
  // The lock numbers stay free: an object that requires one refuses every item.
  for (int lock : {19, 39, 59, 79})
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [&](Item* i) { return i->ID == lock; })) << lock;
}

TEST(ItemCatalogueTest, TheDataCheckFindsNoMistakeInTheProjectsCatalogue) {
  TestEngine t(true);
  std::vector<LoadError> inCatalogue;
  // The check covers the project's other data as well, so errors are filtered by the folder in
  // their path; a mistake in a level does not fail this case.
  for (const LoadError& e : t->levels().checkAll())
    if (e.file.find("Database") != std::string::npos) inCatalogue.push_back(e);
  EXPECT_TRUE(inCatalogue.empty()) << joined(inCatalogue);
}

class CatalogueMistakeTest : public ::testing::Test {
 protected:
  TestEngine t;

  void SetUp() override {
    std::filesystem::create_directories(t.dataRoot() / "resources/Icons");
    // Gives the test's own data folder one real picture. Without it "Icons/Key" would not resolve,
    // and every definition below would carry an icon error besides the mistake it is meant to
    // show.
    std::filesystem::copy_file(std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "data/resources/Icons/Items/BackKey.png",
                               t.dataRoot() / "resources/Icons/Key.png");
  }
  // The name becomes both the file name and the object name. The fields are raw JSON placed after
  // the component's type, so a caller can leave a field out or give it a wrong value.
  void define(const std::string& name, const std::string& itemFields) {
    t.writeData("resources/Database/" + name + ".json",
                R"({"name": ")" + name + R"(", "components": [{"type": "Item", )" + itemFields + "}]}");
  }
  // Builds the path in the form the errors print it, so that it can be matched as text.
  std::string file(const std::string& name) const {
    return (t.dataRoot() / "resources/Database" / (name + ".json")).string();
  }
};

TEST_F(CatalogueMistakeTest, EachMistakeNamesTheFileAndTheField) {
  struct Case {
    const char* fields;
    const char* mistake;  // after "FILE: object "Holder/Entry", "
    // Whether the item is handed out despite the mistake. A missing icon, an empty name or a use
    // count of 0 leaves it usable under its number; a bad number or a field that cannot be read
    // drops it.
    bool kept;
  };
  // The last two rows stop right after the field's name, because the check looks for this text
  // anywhere in the errors and the reason after it is left open.
  const Case cases[] = {
      {R"("ID": -3, "ItemName": "ITEM_X", "Icon": "Icons/Key")",
       R"(field "Item.ID": item number -3 is negative; -1 marks a free cell)", false},
      {R"("ID": 39, "ItemName": "ITEM_X", "Icon": "Icons/Key")",
       R"(field "Item.ID": item number 39 is kept free as a lock that no item opens)", false},
      {R"("ID": 3, "ItemName": "ITEM_X")", R"(field "Item.Icon": an item needs an icon (a sprite resource path))", true},
      {R"("ID": 3, "ItemName": "", "Icon": "Icons/Key")", R"(field "Item.ItemName": an item needs the phrase key of its name)",
       true},
      {R"("ID": 3, "ItemName": "ITEM_X", "Icon": "Icons/Key", "QuantityUse": 0)",
       R"(field "Item.QuantityUse": an item can be used at least once)", true},
      {R"("ID": 3.5, "ItemName": "ITEM_X", "Icon": "Icons/Key")", R"(field "Item.ID": )", false},
      {R"("ID": 3, "ItemName": "ITEM_X", "Icon": "Icons/Nothing")", R"(field "Item.Icon": )", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The engine is shared by all rows, so the previous row's Entry.json has to go before the next
    // is written and loaded.
    std::filesystem::remove_all(t.dataRoot() / "resources/Database");
    define("Entry", c.fields);
    std::vector<LoadError> errors;
    std::vector<Item*> items = loadCatalogue(t, errors);
    const std::string all = joined(errors);
    EXPECT_NE(all.find(file("Entry") + ": object \"Holder/Entry\", " + c.mistake), std::string::npos) << all;
    EXPECT_EQ(items.size(), c.kept ? 1u : 0u);
  }
}

TEST_F(CatalogueMistakeTest, ASecondDefinitionOfANumberIsLeftOutAndNamesTheFirst) {
  define("A_Key", R"("ID": 4, "ItemName": "ITEM_BackKey", "Icon": "Icons/Key")");
  define("B_Key", R"("ID": 4, "ItemName": "ITEM_GateKey", "Icon": "Icons/Key")");
  std::vector<LoadError> errors;
  // One number may have one definition: A_Key is kept, and the error stands on B_Key while naming
  // A_Key's file, so both places can be found from one message.
  std::vector<Item*> items = loadCatalogue(t, errors);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->ItemName, "ITEM_BackKey");
  EXPECT_NE(joined(errors).find(file("B_Key") + R"(: object "Holder/B_Key", field "Item.ID": item number 4 is already defined in )" +
                                file("A_Key")),
            std::string::npos)
      << joined(errors);
}

TEST_F(CatalogueMistakeTest, TemplatesWithoutAnItemAndOtherFilesAreNoDefinitions) {
  define("Key", R"("ID": 4, "ItemName": "ITEM_BackKey", "Icon": "Icons/Key")");
  // Two things that may lie in the folder without being errors: a valid template with no Item
  // component and a file that is not JSON. Neither may add an item or a message.
  t.writeData("resources/Database/Newer.json", R"({"name": "Newer", "components": []})");
  t.writeData("resources/Database/Notes.txt", "not a template");
  std::vector<LoadError> errors;
  std::vector<Item*> items = loadCatalogue(t, errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->ID, 4);
}

TEST_F(CatalogueMistakeTest, TheDataCheckReportsThem) {
  // An empty level list leaves the check no levels to go through. The object is then named
  // "Database/Key" and not "Holder/Key", as there is no holder made by the test.
  t.writeLevelList({});
  define("Key", R"("ID": 4, "ItemName": "ITEM_BackKey", "Icon": "Icons/Key", "QuantityUse": 0)");
  EXPECT_NE(joined(t->levels().checkAll()).find(file("Key") + R"(: object "Database/Key", field "Item.QuantityUse")"),
            std::string::npos);
}

}  // namespace
