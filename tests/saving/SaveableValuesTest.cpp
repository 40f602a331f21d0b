/*
 * Sends sample values of the saveable types through Save, a SaveStore, the file format and the
 * file manager, then loads them into fresh objects and compares. Save turns Value into an nrbf
 * stored form; Load checks a stored form, sets Value and raises OnDataLoaded, or returns a message
 * and leaves Value alone. The remaining tests work in memory: the save hooks and their order, the
 * exact refusal messages, and the arithmetic operators on the vector and rotation types.
 */
#include "saving/SaveableValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "saving/SaveableParameters.h"
#include "saving/files/SaveFileFormat.h"
#include "saving/files/StandaloneFileManager.h"
#include "support/TestEngine.h"

using namespace Grimhold::SavingSystem;
using namespace Grimhold::SavingSystem::Data;
using Grimhold::InventorySystem::ItemState;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

// Holds one case with its type erased: each case needs another S, so the typed work sits behind
// `run` and the cases fit in one vector. `type` only labels failures.
struct RoundTrip {
  const char* type;
  std::string stored;  // the stored form, as the file holds it
  std::function<void(const std::string& file, const std::string& stored)> run;
};

// Saves one value with `value` through the save file, loads it into a fresh one and compares.
template <class S>
RoundTrip roundTrip(const char* type, typename S::ValueType value, std::string stored) {
  // `value` is captured by copy because the lambda runs long after roundTrip has returned.
  return {type, std::move(stored), [value](const std::string& file, const std::string& expected) {
            S out;
            out.Value = value;
            SaveStore store;
            store.put("guid", {"Object.field", out.Save()});
            Grimhold::FileSystem::StandaloneFileManager files;
            // ASSERT macros return from the lambda only, so a case that stops here does not keep
            // the later cases from running.
            ASSERT_TRUE(files.SaveFile(file, SaveFileFormat::toGraph(store)));
            const auto graph = files.LoadFile(file);
            ASSERT_TRUE(graph);
            const SaveStore back = SaveFileFormat::fromGraph(*graph);
            ASSERT_NE(back.find("guid"), nullptr);
            // The stored type is checked apart from the value, since a number kept in the wrong
            // width could still compare equal after loading.
            EXPECT_EQ(describeStored(back.find("guid")->Data), expected);
            S in;
            typename S::ValueType loaded{};
            // The handler must be subscribed before Load, which raises the event while it runs.
            in.OnDataLoaded.subscribe([&](const typename S::ValueType& v) { loaded = v; });
            // An empty string from Load means success; anything else is the reason for the
            // refusal.
            EXPECT_EQ(in.Load(back.find("guid")->Data), "");
            EXPECT_EQ(in.Value, value);
            EXPECT_EQ(loaded, value);  // raised after Value was set, with the new value
          }};
}

TEST(SaveableValues, EveryKindRoundTripsThroughTheFile) {
  testing_support::TestEngine t;
  const std::string file = (t.folder() / "SomeData/d.snap").string();
  // Many values sit where a lossy path would show. -9007199254740993 is -(2^53 + 1), which a
  // double cannot hold, and the unsigned cases use the largest value of their type. The smallest
  // int is written as -2147483647 - 1 because 2147483648 does not fit an int. The arrays include a
  // zero UsageCount and an empty string, and one list is empty.
  const std::vector<RoundTrip> cases = {
      roundTrip<SaveableBoolean>("SaveableBoolean", true, "Boolean"),
      roundTrip<SaveableChar>("SaveableChar", u'\u0416', "Char"),
      roundTrip<SaveableShort>("SaveableShort", -32768, "Int16"),
      roundTrip<SaveableInt>("SaveableInt", -2147483647 - 1, "Int32"),
      roundTrip<SaveableUInt>("SaveableUInt", 4294967295u, "UInt32"),
      roundTrip<SaveableLong>("SaveableLong", -9007199254740993LL, "Int64"),
      roundTrip<SaveableULong>("SaveableULong", 18446744073709551615ull, "UInt64"),
      roundTrip<SaveableFloat>("SaveableFloat", 0.1f, "Single"),
      roundTrip<SaveableDouble>("SaveableDouble", 0.1, "Double"),
      roundTrip<SaveableString>("SaveableString", "Ключ от подвала", "a string"),
      roundTrip<SaveableVector2>("SaveableVector2", Vec2{1.5f, -2}, "an array of 2 Single"),
      roundTrip<SaveableVector3>("SaveableVector3", Vec3{1, 2, 3}, "an array of 3 Single"),
      roundTrip<SaveableQuaternion>("SaveableQuaternion", Quat{0, 0.7071068f, 0, 0.7071068f}, "an array of 4 Single"),
      roundTrip<SaveableArray<ItemState>>("SaveableArray<ItemState>", {{"E_Key", "E-key-1", 2}, {"E_Bottle", "E-b", 0}},
                                          "an array of 2 Grimhold.InventorySystem.ItemState"),
      roundTrip<SaveableArray<std::int32_t>>("SaveableArray<int>", {3, 1, 4}, "an array of 3 Int32"),
      roundTrip<SaveableArray<std::string>>("SaveableArray<string>", {"a", "", "c"}, "an array of 3 String"),
      roundTrip<SaveableList<std::int32_t>>("SaveableList<int>", {5, 6},
                                            "an object of System.Collections.Generic.List`1[[System.Int32, mscorlib, "
                                            "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]"),
      roundTrip<SaveableList<std::string>>("SaveableList<string>", {},
                                           "an object of System.Collections.Generic.List`1[[System.String, mscorlib, "
                                           "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]"),
  };
  // The cases share one path, so each save must also fully replace the one before it.
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.type);
    c.run(file, c.stored);
  }
}

TEST(SaveableValues, SaveRunsTheHooksAroundAFreshStoredForm) {
  SaveableVector3 v;
  std::vector<std::string> order;
  // The handler changes Value while Save is running. Finding 6 in the third stored item shows that
  // the stored form is built after this hook, so a late update still reaches the file.
  v.OnBeforeDataSaved.subscribe([&] {
    order.push_back("before");
    v.Value = {4, 5, 6};
  });
  v.OnAfterDataSaved.subscribe([&] { order.push_back("after"); });
  const nrbf::Value first = v.Save();
  EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(std::get<float>(first.array()->items[2].primitive()->value), 6.0f);
  // `first` keeps the first array alive, so its address cannot be reused and differing pointers do
  // prove a second array.
  EXPECT_NE(v.Save().array(), first.array());  // a new array each time
}

// A stored form is checked before it is used: another kind, or too few elements, is refused
// and the value keeps what it had.
TEST(SaveableValues, AStoredFormThatDoesNotFitIsRefused) {
  // Builds a Single array of any length, so that the tests can pass too few, too many or
  // non-finite floats.
  auto floats = [](std::initializer_list<float> f) {
    auto a = std::make_shared<nrbf::ArrayObject>();
    a->element = nrbf::MemberType::of(nrbf::PrimitiveType::Single);
    for (float x : f) a->items.push_back(nrbf::Primitive::single(x));
    return nrbf::Value(std::shared_ptr<const nrbf::ArrayObject>(a));
  };
  SaveableInt i;
  i.Value = 3;
  // Load converts nothing: the text "12" is not parsed, and an Int64 of 12 is refused although the
  // number would fit an Int32.
  EXPECT_EQ(i.Load(nrbf::Value(std::string("12"))), "expected Int32, found a string");
  EXPECT_EQ(i.Load(nrbf::Primitive{nrbf::PrimitiveType::Int64, std::int64_t{12}}), "expected Int32, found Int64");
  EXPECT_EQ(i.Load(nrbf::Value()), "expected Int32, found null");
  EXPECT_EQ(i.Value, 3);

  SaveableVector3 v;
  v.Value = {9, 9, 9};
  // Length and kind are separate checks: two floats are the right kind but too short, while a lone
  // Single is no array at all.
  EXPECT_EQ(v.Load(floats({1, 2})), "expected at least 3 floats, found 2");
  EXPECT_EQ(v.Load(nrbf::Primitive::single(1)), "expected an array of Single, found Single");
  EXPECT_EQ(v.Value, (Vec3{9, 9, 9}));
  EXPECT_EQ(v.Load(floats({1, 2, 3, 4})), "");  // a longer array gives its first three
  EXPECT_EQ(v.Value, (Vec3{1, 2, 3}));

  // The index in the message counts from 0. The vector holds 1, 2, 3 at this point, and z is still
  // 3 after the -inf in the last place is refused, so the elements are checked before Value
  // changes.
  EXPECT_EQ(v.Load(floats({1, std::numeric_limits<float>::quiet_NaN(), 3})), "float 1 is nan");
  EXPECT_EQ(v.Load(floats({1, 2, -std::numeric_limits<float>::infinity()})), "float 2 is -inf");
  EXPECT_EQ(v.Value, (Vec3{1, 2, 3}));

  SaveableQuaternion q;
  EXPECT_EQ(q.Load(floats({})), "expected at least 4 floats, found 0");
  // Four finite floats pass the length and number checks, but a quaternion of length 0 describes
  // no rotation and cannot be normalised.
  EXPECT_EQ(q.Load(floats({0, 0, 0, 0})), "a rotation of no length");

  SaveableArray<ItemState> items;
  // The element type counts as well as being an array: Single items are refused where ItemState is
  // expected, and the message names both.
  EXPECT_EQ(items.Load(floats({1})), "expected an array of Grimhold.InventorySystem.ItemState, found an array of 1 Single");
  // The runtime lets an item array hold nulls: each reads as an empty slot.
  auto slots = std::make_shared<nrbf::ArrayObject>();
  slots->element = StoredForm<ItemState>::memberType();
  // The second item is a null Value, which must come back as a default ItemState and keep its
  // place, so that later slots would not shift.
  slots->items = {StoredForm<ItemState>::save({"E_Key", "E-key-1", 2}), nrbf::Value()};
  EXPECT_EQ(items.Load(nrbf::Value(std::shared_ptr<const nrbf::ArrayObject>(slots))), "");
  EXPECT_EQ(items.Value, (std::vector<ItemState>{{"E_Key", "E-key-1", 2}, {}}));
}

TEST(SaveableValues, VectorArithmetic) {
  SaveableVector3 v;
  v.Value = {1, 2, 3};
  // The operators work on the wrapper itself without reading Value, and the scalar may stand on
  // either side.
  EXPECT_EQ(v * 2.0f, (Vec3{2, 4, 6}));
  EXPECT_EQ(2.0f * v, (Vec3{2, 4, 6}));
  SaveableVector2 w;
  w.Value = {1, -1};
  EXPECT_EQ(w * 3.0f, (Vec2{3, -3}));
  SaveableQuaternion q;
  // A quarter turn about y takes (0, 0, 1) to (1, 0, 0). The comparison allows 1e-5 because the
  // sine and cosine are rounded.
  q.Value = Quat::euler({0, 90, 0});
  const Vec3 turned = q * Vec3{0, 0, 1};
  EXPECT_NEAR(turned.x, 1, 1e-5f);
  EXPECT_NEAR(turned.z, 0, 1e-5f);
  // Relies on the implicit conversion from the saveable to a plain Quat.
  const Quat asRotation = q;
  EXPECT_EQ(asRotation.y, q.Value.y);
}

}  // namespace
