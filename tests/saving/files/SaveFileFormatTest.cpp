/*
 * Checks the step between a SaveStore and an nrbf graph in both directions, and the text that
 * describeSave prints from the resulting bytes. gameStore supplies one fixed store that is
 * compared with a checked-in file, read back and printed. Other files from the same folder stand
 * for saves written by the runtime and for graphs that are valid but hold no store. Byte equality
 * is the main measure, so a change in record order or in a stored type fails here even if the
 * values still load.
 */
#include "saving/files/SaveFileFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/SavePrinter.h"
#include "saving/SaveableValues.h"
#include "saving/nrbf/NrbfReader.h"
#include "saving/nrbf/NrbfWriter.h"

using namespace Grimhold::SavingSystem;
using namespace Grimhold::SavingSystem::Data;

namespace {

// Built from the source directory rather than the working directory, so the tests find the files
// wherever they run and the rewrite mode changes the checked-in copy.
const std::filesystem::path kVectors = std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "tests/data/nrbf";

// A file that cannot be opened gives an empty vector, which then fails in the comparison or in the
// reader.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class S>
nrbf::Value stored(typename S::ValueType v) {
  // Goes through Save so that the store holds exactly the forms the saveable types produce, not
  // hand-made ones.
  S s;
  s.Value = std::move(v);
  return s.Save();
}

// A store with every kind of stored form the game writes.
SaveStore gameStore() {
  // Values and order are fixed, so each call gives the same bytes. Changing an entry, or only its
  // place, means writing game_save.nrbf anew; adding one also changes the count of 14 that the
  // printer test expects.
  SaveStore store;
  store.put("E-open", {"Door_Kitchen.isOpen", stored<SaveableBoolean>(true)});
  store.put("E-slot", {"Inventory.selectedSlot", stored<SaveableInt>(41)});
  store.put("E-letter", {"SaveTest.charValue", stored<SaveableChar>(u'\u0416')});
  store.put("E-short", {"SaveTest.shortValue", stored<SaveableShort>(-12)});
  store.put("E-uint", {"SaveTest.uintValue", stored<SaveableUInt>(4000000000u)});
  store.put("E-long", {"SaveTest.longValue", stored<SaveableLong>(-70000000000)});
  store.put("E-ulong", {"SaveTest.ulongValue", stored<SaveableULong>(70000000000u)});
  store.put("E-float", {"SaveTest.floatValue", stored<SaveableFloat>(0.5f)});
  store.put("E-double", {"SaveTest.doubleValue", stored<SaveableDouble>(0.25)});
  store.put("E-name", {"Note.text", stored<SaveableString>("Подвал")});
  // An entry may hold null. It still counts as an entry and prints as null.
  store.put("E-none", {"Note.title", nrbf::Value()});
  store.put("E-bottle", {"Bottle.saveableParameters.Position", stored<SaveableVector3>({1, 2, 3})});
  store.put("E-items", {"Inventory.items", stored<SaveableArray<Grimhold::InventorySystem::ItemState>>({{"E_Key", "E-key-1", 2}})});
  store.put("__level", {"SaveSystem.ActiveLevel", nrbf::Value(std::string("Level_E"))});
  return store;
}

// tests/data/nrbf/game_save.nrbf is what the game writes for gameStore(): the runtime's own
// serializer reads it in the interoperability test. GRIMHOLD_WRITE_VECTORS=1 writes it anew.
TEST(SaveFileFormat, TheGameSaveVectorIsWhatTheGameWrites) {
  const std::vector<std::uint8_t> written = nrbf::writeGraph(SaveFileFormat::toGraph(gameStore()));
  const auto file = kVectors / "game_save.nrbf";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the next line reads the file. With the variable set, the comparison therefore sees the new
  // bytes.
  if (std::getenv("GRIMHOLD_WRITE_VECTORS")) std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
  EXPECT_EQ(bytesOf(file), written);
  const SaveStore back = SaveFileFormat::fromGraph(nrbf::readGraph(written));
  ASSERT_EQ(back.size(), gameStore().size());
  EXPECT_EQ(back.entries()[0].first, "E-open");  // the order the GUIDs were first put in
  EXPECT_EQ(back.find("E-items")->FieldName, "Inventory.items");
}

TEST(SaveFileFormat, ReadsASaveTheRuntimeWroteAndWritesItAgainByteForByte) {
  const std::vector<std::uint8_t> runtime = bytesOf(kVectors / "mono_dictionary_string_savedata.nrbf");
  const SaveStore store = SaveFileFormat::fromGraph(nrbf::readGraph(runtime));
  // Compares bytes before any value is decoded: whatever fromGraph dropped or toGraph ordered
  // differently would show up here.
  EXPECT_EQ(nrbf::writeGraph(SaveFileFormat::toGraph(store)), runtime);
  ASSERT_EQ(store.size(), 5u);
  EXPECT_EQ(store.find("g1")->FieldName, "A.b");
  // The five entries cover a number, a float array, an item array, a string and null. The first
  // three go through Load, so forms written by the runtime must also pass its type checks.
  SaveableInt i;
  EXPECT_EQ(i.Load(store.find("g1")->Data), "");
  EXPECT_EQ(i.Value, 5);
  SaveableVector3 v;
  EXPECT_EQ(v.Load(store.find("g2")->Data), "");
  EXPECT_EQ(v.Value, (platform::Vec3{1, 2, 3}));
  SaveableArray<Grimhold::InventorySystem::ItemState> items;
  EXPECT_EQ(items.Load(store.find("g3")->Data), "");
  EXPECT_EQ(items.Value, (std::vector<Grimhold::InventorySystem::ItemState>{{"x", "y", 2}}));
  EXPECT_EQ(*store.find("g4")->Data.string(), "str");
  EXPECT_TRUE(store.find("g5")->Data.isNull());
}

TEST(SaveFileFormat, RefusesAGraphThatIsNoStore) {
  // The two graphs fail at different depths. An Int32 array is no dictionary at all; the second
  // file is a dictionary with string keys, so it is only refused once the value of pair 0 turns
  // out to be a Boolean.
  EXPECT_THROW(SaveFileFormat::fromGraph(nrbf::readGraph(bytesOf(kVectors / "int32_array_1_2_3.nrbf"))), std::runtime_error);
  try {
    SaveFileFormat::fromGraph(nrbf::readGraph(bytesOf(kVectors / "dictionary_string_bool.nrbf")));
    // Reached only if nothing was thrown; without it the test would pass when the graph is
    // accepted.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the file holds no saved values: pair 0: expected a SaveData, found Boolean");
  }
}

TEST(SavePrinter, PrintsEveryValueWithItsPathAndForm) {
  const std::string text = app::describeSave(nrbf::writeGraph(SaveFileFormat::toGraph(gameStore())));
  // Searches for whole lines up to the newline, so extra text at the end of a value would fail.
  EXPECT_NE(text.find("14 saved values\n"), std::string::npos);
  EXPECT_NE(text.find("E-slot  Inventory.selectedSlot = Int32 41\n"), std::string::npos);
  EXPECT_NE(text.find("E-bottle  Bottle.saveableParameters.Position = [Single 1, Single 2, Single 3]\n"), std::string::npos);
  EXPECT_NE(text.find("E-items  Inventory.items = [Grimhold.InventorySystem.ItemState {Id: \"E_Key\", ItemGuid: "
                      "\"E-key-1\", UsageCount: Int32 2}]\n"),
            std::string::npos);
  EXPECT_NE(text.find("E-none  Note.title = null\n"), std::string::npos);
  EXPECT_NE(text.find("__level  SaveSystem.ActiveLevel = \"Level_E\"\n"), std::string::npos);

  // Control characters from the file never reach the terminal as they are.
  SaveStore odd;
  // The newline in the GUID prints as \x0a, the escape character in the field name as \x1b and the
  // bell in the value as \x07. The backslash in the value is doubled, so a real one cannot be
  // mistaken for the start of an escape.
  odd.put("g\n1", {"Note.\x1b[2Jtext", nrbf::Value(std::string("a\\b\x07"))});
  EXPECT_EQ(app::describeSave(nrbf::writeGraph(SaveFileFormat::toGraph(odd))),
            "1 saved values\ng\\x0a1  Note.\\x1b[2Jtext = \"a\\\\b\\x07\"\n");
}

}  // namespace
