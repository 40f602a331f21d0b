/*
 * Exercises readGraph, which turns the bytes of a .NET binary serialisation stream into a tree of
 * Values, and writeGraph, which turns the tree back into bytes. Checked-in payloads are decoded
 * and written again; small streams built by hand each break one rule and must raise a ReadError
 * with a telling message. Limits on depth, object count and array size are tested next, and seeded
 * random damage to the checked-in files comes last. The contract throughout is that bad bytes lead
 * to a ReadError and to no other failure.
 */
#include "saving/nrbf/NrbfReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "saving/nrbf/NrbfWriter.h"

using namespace nrbf;

namespace {

const std::filesystem::path kVectors = std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "tests/data/nrbf";

std::vector<std::uint8_t> bytesOf(const std::string& name) {
  std::ifstream in(kVectors / name, std::ios::binary);
  // EXPECT is used because ASSERT returns void and would not compile in a function that returns a
  // value. The name in the message points to a missing file.
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Value read(const std::string& name) { return readGraph(bytesOf(name)); }

// The null check is repeated after EXPECT_NE, which does not stop the test, so a Value that is no
// primitive gives T{} instead of a null dereference. std::get throws if the primitive holds
// another C++ type, so each call also checks the type.
template <class T>
T prim(const Value& v) {
  EXPECT_NE(v.primitive(), nullptr);
  return v.primitive() ? std::get<T>(v.primitive()->value) : T{};
}

// The Value must be a class object, since classObject() is used unchecked. A missing member is
// reported by name and gives a null Value.
const Value& memberOf(const Value& v, const std::string& name) {
  const Member* m = v.classObject()->member(name);
  EXPECT_NE(m, nullptr) << name;
  // Static because the function returns a reference, which would dangle if it named a local
  // object.
  static const Value none;
  return m ? m->value : none;
}

TEST(NrbfReader, ReadsTheRuntimesOwnPayloads) {
  EXPECT_EQ(*read("hello_world_string.nrbf").string(), "Hello World!");

  const Value ints = read("int32_array_1_2_3.nrbf");
  ASSERT_NE(ints.array(), nullptr);
  EXPECT_EQ(ints.array()->element, MemberType::of(PrimitiveType::Int32));
  ASSERT_EQ(ints.array()->items.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(prim<std::int32_t>(ints.array()->items[i]), i + 1);

  const Value jagged = read("jagged_string_array.nrbf");
  ASSERT_EQ(jagged.array()->items.size(), 2u);
  std::vector<std::string> words;
  // Flattens the inner arrays in order, so one comparison covers both the nesting and the order of
  // the strings.
  for (const Value& inner : jagged.array()->items)
    for (const Value& s : inner.array()->items) words.push_back(*s.string());
  EXPECT_EQ(words, (std::vector<std::string>{"jagged", "array", "of", "strings"}));

  const Value mixed = read("object_array_mixed.nrbf");
  ASSERT_EQ(mixed.array()->items.size(), 3u);
  EXPECT_EQ(prim<std::int32_t>(mixed.array()->items[0]), 2147483647);
  EXPECT_EQ(*mixed.array()->items[1].string(), "string");
  // A null in the array is an item of its own, which is why the size above is 3.
  EXPECT_TRUE(mixed.array()->items[2].isNull());

  const Value complex = read("class_with_members_and_types.nrbf");
  ASSERT_NE(complex.classObject(), nullptr);
  EXPECT_EQ(complex.classObject()->name, "BfDemo.ComplexType2D");
  EXPECT_EQ(complex.classObject()->library, "BfDemo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(prim<std::int32_t>(memberOf(complex, "I")), 1);
  EXPECT_EQ(prim<std::int32_t>(memberOf(complex, "J")), 2);

  const Value date = read("datetime_2024_02_29.nrbf");
  EXPECT_EQ(date.classObject()->name, "System.DateTime");
  // For this date both members hold the same number, one signed and one unsigned, so each must be
  // read as its own declared type for std::get to succeed.
  EXPECT_EQ(prim<std::int64_t>(memberOf(date, "ticks")), 0x08DC38B95F600000);
  EXPECT_EQ(prim<std::uint64_t>(memberOf(date, "dateData")), 0x08DC38B95F600000u);
}

TEST(NrbfReader, ReadsADictionaryWithItsComparerAndPairs) {
  const Value dictionary = read("dictionary_string_bool.nrbf");
  ASSERT_NE(dictionary.classObject(), nullptr);
  EXPECT_TRUE(dictionary.classObject()->name.starts_with("System.Collections.Generic.Dictionary`2[[System.String"));
  EXPECT_EQ(prim<std::int32_t>(memberOf(dictionary, "Version")), 2);
  EXPECT_EQ(prim<std::int32_t>(memberOf(dictionary, "HashSize")), 3);
  // A class with no members is valid and must be read as an object, not as null.
  EXPECT_TRUE(memberOf(dictionary, "Comparer").classObject()->members.empty());
  const ArrayObject* pairs = memberOf(dictionary, "KeyValuePairs").array();
  ASSERT_NE(pairs, nullptr);
  ASSERT_EQ(pairs->items.size(), 2u);
  // KeyValuePair is a struct in .NET, so each pair stands inside the array instead of being a
  // separate object reached by reference. The reader records this as `inlined`.
  EXPECT_TRUE(pairs->items[0].classObject()->inlined);
  EXPECT_EQ(*memberOf(pairs->items[0], "key").string(), "1");
  EXPECT_TRUE(prim<bool>(memberOf(pairs->items[0], "value")));
  EXPECT_EQ(*memberOf(pairs->items[1], "key").string(), "2");
  EXPECT_FALSE(prim<bool>(memberOf(pairs->items[1], "value")));
}

// The writer lays a graph out as the runtime does: what it reads it writes back byte for byte
// (the jagged array's outer record names its kind, which the writer does not keep).
TEST(NrbfWriter, WritesTheRuntimesLayout) {
  for (const char* name : {"hello_world_string.nrbf", "int32_array_1_2_3.nrbf", "object_array_mixed.nrbf",
                           "class_with_members_and_types.nrbf", "datetime_2024_02_29.nrbf", "dictionary_string_bool.nrbf"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> original = bytesOf(name);
    EXPECT_EQ(writeGraph(readGraph(original)), original);
  }
  // The first write may differ from the checked-in file, so the test asks for a stable result
  // instead: reading and writing the output again must change nothing.
  const std::vector<std::uint8_t> jagged = writeGraph(read("jagged_string_array.nrbf"));
  EXPECT_EQ(writeGraph(readGraph(jagged)), jagged);
}

TEST(NrbfReader, StopsAtTheEndRecord) {
  std::vector<std::uint8_t> bytes = bytesOf("hello_world_string.nrbf");
  // The added bytes look like the start of a string record that is cut short, so reading on past
  // the end record would fail as truncated.
  bytes.insert(bytes.end(), {0x06, 0x02, 0xff, 0xff});
  EXPECT_EQ(*readGraph(bytes).string(), "Hello World!");
}

// The stream header is a zero byte and four little-endian 32-bit numbers: root id, header id -1,
// major version 1 and minor version 0. That makes 1 + 4 * 4 = 17 bytes, so the first record after
// it starts at offset 17.
std::vector<std::uint8_t> header(std::int32_t root = 1) {
  std::vector<std::uint8_t> b = {0x00};
  for (std::int32_t v : {root, -1, 1, 0})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  return b;
}

// Takes the left side by value, so a chain such as header() + record + end appends to a temporary
// and changes no named vector.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// `message` is only a part of the expected error text, so a case can pin the offset, the reason or
// both.
struct Hostile {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

TEST(NrbfReader, RefusesHostileGraphsNamingTheOffset) {
  // Offsets count from the start of the stream. With no end record, the 17 header bytes and a
  // 7-byte string record lead to offset 24, where the next record is missing. In "reference to
  // nothing" the array record takes 9 bytes, so the reference stands at 17 + 9 = 26. String
  // lengths use 7 bits per byte: ff ff ff 7f declares 268,435,455 bytes, while a prefix whose
  // fifth byte still says that more follows is malformed. The primitive array declares 268,435,456
  // items with one byte left.
  const std::vector<Hostile> cases = {
      {"empty", {}, "offset 0: truncated"},
      {"no header", {0x0b}, "offset 0: not a serialised object graph"},
      {"other version", {0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 0, 0, 0, 0, 0, 0}, "is not 1.0"},
      {"no end record", header() + std::vector<std::uint8_t>{0x06, 1, 0, 0, 0, 1, 'x'}, "offset 24: truncated"},
      {"string longer than the file", header() + std::vector<std::uint8_t>{0x06, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}, "truncated: a string"},
      {"length prefix too long", header() + std::vector<std::uint8_t>{0x06, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, "malformed"},
      {"unknown record", header() + std::vector<std::uint8_t>{0x15, 0x0b}, "offset 17: record type 21"},
      {"class without member types", header() + std::vector<std::uint8_t>{0x03, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x0b}, "record type 3"},
      {"negative length", header() + std::vector<std::uint8_t>{0x0f, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 8, 0x0b}, "is negative"},
      {"primitive array past the end", header() + std::vector<std::uint8_t>{0x0f, 1, 0, 0, 0, 0, 0, 0, 0x10, 8, 0x0b}, "bytes left can hold"},
      {"member count past the end", header() + std::vector<std::uint8_t>{0x04, 1, 0, 0, 0, 1, 'C', 0xff, 0xff, 0, 0}, "member count"},
      {"unknown primitive", header() + std::vector<std::uint8_t>{0x0f, 1, 0, 0, 0, 1, 0, 0, 0, 17, 0, 0x0b}, "primitive type 17"},
      {"bad boolean", header() + std::vector<std::uint8_t>{0x0f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 0x0b}, "a boolean of 7"},
      {"reference to nothing", header() + std::vector<std::uint8_t>{0x10, 1, 0, 0, 0, 1, 0, 0, 0, 0x09, 9, 0, 0, 0, 0x0b},
       "offset 26: reference to object id 9, which is not defined"},
      {"root never defined", header(5) + std::vector<std::uint8_t>{0x06, 1, 0, 0, 0, 0, 0x0b}, "object id 5"},
      {"cycle", header() + std::vector<std::uint8_t>{0x10, 1, 0, 0, 0, 1, 0, 0, 0, 0x09, 1, 0, 0, 0, 0x0b}, "makes a cycle"},
      {"id defined twice", header() + std::vector<std::uint8_t>{0x06, 1, 0, 0, 0, 0, 0x06, 1, 0, 0, 0, 0, 0x0b}, "defined twice"},
      {"nulls overrun the array", header() + std::vector<std::uint8_t>{0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0d, 3, 0x0b}, "overrun"},
      {"unknown library", header() + std::vector<std::uint8_t>{0x05, 1, 0, 0, 0, 1, 'C', 0, 0, 0, 0, 7, 0, 0, 0, 0x0b}, "library id 7"},
      {"unknown metadata", header() + std::vector<std::uint8_t>{0x01, 1, 0, 0, 0, 4, 0, 0, 0, 0x0b}, "metadata id 4"},
      {"two dimensions", header() + std::vector<std::uint8_t>{0x07, 1, 0, 0, 0, 0, 2, 0, 0, 0}, "more than one dimension"},
      {"rectangular", header() + std::vector<std::uint8_t>{0x07, 1, 0, 0, 0, 2, 2, 0, 0, 0}, "array kind 2"},
      {"null at the top", header() + std::vector<std::uint8_t>{0x0a, 0x0b}, "cannot stand at the top level"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      readGraph(c.bytes);
      // readGraph returning at all is the failure here. Exceptions other than ReadError are not
      // caught and fail the test too.
      ADD_FAILURE() << "read";
    } catch (const ReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Object arrays nested in object arrays: each level is one record deeper.
std::vector<std::uint8_t> nestedArrays(int depth) {
  std::vector<std::uint8_t> b = header();
  // Each 9-byte record is an object array of length 1 whose single item is the next record; the
  // innermost holds a null. Ids run from 1 in a single byte, so depth must stay at or below 255
  // for them to be unique.
  for (int i = 0; i < depth; ++i) b = b + std::vector<std::uint8_t>{0x10, static_cast<std::uint8_t>(i + 1), 0, 0, 0, 1, 0, 0, 0};
  return b + std::vector<std::uint8_t>{0x0a, 0x0b};
}

TEST(NrbfReader, BoundsNestingObjectsAndElements) {
  ReadLimits limits;
  limits.maxDepth = 8;
  // Eight levels under a limit of 8 must still read, so the limit itself is allowed.
  EXPECT_NO_THROW(readGraph(nestedArrays(8), limits));
  EXPECT_THROW(readGraph(nestedArrays(40), limits), ReadError);

  // Back to the defaults, so that the depth limit of 8 plays no part in the next check.
  limits = {};
  limits.maxObjects = 2;
  // An array and the two strings in it make three objects, one more than the limit of 2.
  const auto three = header() + std::vector<std::uint8_t>{0x11, 1, 0, 0, 0, 2, 0, 0, 0, 0x06, 2, 0, 0, 0, 0, 0x06, 3, 0, 0, 0, 0, 0x0b};
  EXPECT_THROW(readGraph(three, limits), ReadError);

  // A few bytes may declare a vast array of nulls: the element budget, which grows with the
  // file, refuses it unallocated, while a list's spare capacity of a few thousand nulls reads.
  const auto nulls = [](std::uint32_t n) {
    std::vector<std::uint8_t> length;
    for (int i = 0; i < 4; ++i) length.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    // The array length and the run of nulls that fills it are the same number, so the stream is
    // well formed and only its size can be the reason to refuse it. It is 32 bytes long whatever n
    // is.
    return header() + std::vector<std::uint8_t>{0x10, 1, 0, 0, 0} + length + std::vector<std::uint8_t>{0x0e} + length +
           std::vector<std::uint8_t>{0x0b};
  };
  EXPECT_EQ(readGraph(nulls(3000)).array()->items.size(), 3000u);
  // 0x7fffffff is the largest positive 32-bit length, so the check for negative lengths does not
  // catch it.
  for (std::uint32_t vast : {100'000u, 4'000'000u, 0x7fffffffu}) {
    SCOPED_TRACE(vast);
    EXPECT_THROW(readGraph(nulls(vast)), ReadError);
  }
}

// Seeded mutations of every test vector and of a save the game wrote: each either reads or
// is refused with a ReadError; the sanitizers catch anything else. Inputs that once crashed
// the reader are kept under regressions/.
TEST(NrbfReader, SurvivesMutatedInput) {
  constexpr int kMutationsPerFile = 3000;
  // A fixed seed gives the same number sequence in each run. The numbers are reduced with %
  // because the results of the standard distributions differ between libraries.
  std::mt19937 random(20261224);
  std::vector<std::vector<std::uint8_t>> seeds;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kVectors))
    if (entry.is_regular_file()) seeds.push_back(bytesOf(std::filesystem::relative(entry.path(), kVectors).string()));
  // Without this check a folder that lost its files would let the test pass with little or nothing
  // tried.
  ASSERT_GE(seeds.size(), 8u);
  for (const auto& seed : seeds) {
    for (int i = 0; i < kMutationsPerFile; ++i) {
      std::vector<std::uint8_t> b = seed;
      const int edits = 1 + static_cast<int>(random() % 4);
      // An erase, or a resize to 0, can empty the vector, and random() % b.size() would then
      // divide by zero.
      for (int e = 0; e < edits && !b.empty(); ++e) {
        const std::size_t at = random() % b.size();
        switch (random() % 5) {
          case 0: b[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
          case 1: b[at] = static_cast<std::uint8_t>(random()); break;
          case 2: b.insert(b.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random())); break;
          case 3: b.erase(b.begin() + static_cast<long>(at)); break;
          // `at` is below the size, so this cuts off the tail and never grows the vector.
          case 4: b.resize(at); break;
        }
      }
      try {
        readGraph(b);
      } catch (const ReadError&) {
      }
    }
  }
}

}  // namespace
