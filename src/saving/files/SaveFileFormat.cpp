/*
 * Turns a save store into a graph shaped like the runtime's dictionary and back. Writing builds
 * from the inside out: each entry becomes a SaveData object, then a key and value pair, and the
 * pairs go into an array beside the dictionary's bookkeeping members. Reading walks the same
 * nesting from the outside in, checks each level before using it and throws on the first thing
 * that does not fit, so a caller gets a whole store or none.
 */
#include "saving/files/SaveFileFormat.h"

#include <memory>

#include "saving/StoredForm.h"

namespace Grimhold::SavingSystem {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::PrimitiveType;
using nrbf::MemberType;

const std::string SaveFileFormat::kSaveDataClass = "Grimhold.SavingSystem.SaveData";

namespace {

const std::string kDictionary = "System.Collections.Generic.Dictionary`2";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1";

// The type arguments are part of the class names, each with its library in its own brackets inside
// an outer pair. The dictionary, pair and pair array names are built from this one text so that
// they agree.
std::string typeArguments() {
  return "[[System.String, " + kRuntimeLibrary + "],[" + SaveFileFormat::kSaveDataClass + ", " + kGameLibrary + "]]";
}
std::string pairClass() { return kPair + typeArguments(); }

// The bucket counts the runtime's dictionary grows through: it starts at the first, and
// adding an entry to a full table moves it to the first of these at least twice as large
// (past the end, the next odd prime p with (p - 1) % 101 != 0).
constexpr std::int32_t kBucketPrimes[] = {
    3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521, 631, 761, 919, 1103,
    1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591, 17519, 21023, 25229,
    30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307, 270371, 324449,
    389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249,
    3471899, 4166287, 4999559, 5999471, 7199369};
constexpr std::int64_t kHashPrime = 101;

bool isPrime(std::int64_t n) {
  // The bound must include d * d == n: for 25 the divisor 5 is reached only because 25 <= 25
  // holds.
  for (std::int64_t d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return n >= 2;
}

std::int64_t bucketPrimeAtLeast(std::int64_t least) {
  for (std::int32_t p : kBucketPrimes)
    if (p >= least) return p;
  std::int64_t n = least | 1;
  while (!isPrime(n) || (n - 1) % kHashPrime == 0) n += 2;
  return n;
}

// The bucket count of a dictionary that had `count` entries added to it, as the runtime
// writes it (so that the game's file matches the runtime's byte for byte).
std::int32_t hashSizeFor(std::size_t count) {
  // Eight entries go from 3 to 7 (the first prime from 6 up) and then to 17 (the first from 14
  // up), passing over 11. Up to three entries, and an empty store too, stay at 3.
  std::int64_t size = kBucketPrimes[0];
  while (static_cast<std::int64_t>(count) > size) size = bucketPrimeAtLeast(2 * size);
  return static_cast<std::int32_t>(size);
}

// Takes temporaries or moved objects: for a plain lvalue T would deduce to a reference and the
// call would not compile.
template <class T>
std::shared_ptr<const T> share(T&& v) {
  return std::make_shared<const T>(std::forward<T>(v));
}

nrbf::Value saveDataObject(const SaveData& d) {
  ClassObject c;
  c.name = SaveFileFormat::kSaveDataClass;
  c.library = kGameLibrary;
  c.members = {{"FieldName", MemberType::string(), nrbf::Value(d.FieldName)}, {"Data", MemberType::object(), d.Data}};
  return share(std::move(c));
}

nrbf::Value pairObject(const std::string& key, const SaveData& d) {
  ClassObject c;
  c.name = pairClass();
  // The runtime's pair is a value type, held inside its array instead of standing as an object of
  // its own. The nrbf reader sets the same flag on class objects with a negative id.
  c.inlined = true;
  c.members = {{"key", MemberType::string(), nrbf::Value(key)},
               {"value", MemberType::gameClass(SaveFileFormat::kSaveDataClass, kGameLibrary), saveDataObject(d)}};
  return share(std::move(c));
}

[[noreturn]] void refuse(const std::string& what) { throw std::runtime_error("the file holds no saved values: " + what); }

SaveData readSaveData(const nrbf::Value& v, std::size_t index) {
  const std::string where = "pair " + std::to_string(index) + ": ";
  const ClassObject* c = v.classObject();
  if (!c || c->name != SaveFileFormat::kSaveDataClass) refuse(where + expectedButFound("a SaveData", v));
  const nrbf::Member* name = c->member("FieldName");
  const nrbf::Member* data = c->member("Data");
  if (!name || !data) refuse(where + "a SaveData lacks FieldName or Data");
  SaveData d;
  // A null FieldName loads as an empty string. Data is taken as it stands, since its type is not
  // known here.
  if (std::string e = StoredForm<std::string>::load(name->value, d.FieldName); !e.empty()) refuse(where + "FieldName: " + e);
  d.Data = data->value;
  return d;
}

}  // namespace

std::string SaveFileFormat::dictionaryClass() { return kDictionary + typeArguments(); }

nrbf::Value SaveFileFormat::toGraph(const SaveStore& store) {
  ArrayObject pairs;
  pairs.element = MemberType::systemClass(pairClass());
  for (const auto& [guid, data] : store.entries()) pairs.items.push_back(pairObject(guid, data));
  const std::string comparerClass = kComparer + "[[System.String, " + kRuntimeLibrary + "]]";
  ClassObject comparer;
  comparer.name = comparerClass;
  ClassObject dictionary;
  dictionary.name = dictionaryClass();
  // Version stands at one change per entry, as if each had been added once: a store of 8 entries
  // gets Version 8 and HashSize 17.
  dictionary.members = {
      {"Version", MemberType::of(PrimitiveType::Int32), nrbf::Primitive::int32(static_cast<std::int32_t>(store.size()))},
      {"Comparer", MemberType::systemClass(comparerClass), nrbf::Value(share(std::move(comparer)))},
      {"HashSize", MemberType::of(PrimitiveType::Int32), nrbf::Primitive::int32(hashSizeFor(store.size()))},
      {"KeyValuePairs", MemberType::systemClass(pairClass() + "[]"), nrbf::Value(share(std::move(pairs)))}};
  return share(std::move(dictionary));
}

SaveStore SaveFileFormat::fromGraph(const nrbf::Value& root) {
  // The name is matched only up to the key type, so the SaveData argument may carry another
  // library text. Version, Comparer and HashSize are not read back.
  const ClassObject* dictionary = root.classObject();
  if (!dictionary || !dictionary->name.starts_with(kDictionary + "[[System.String,"))
    refuse(expectedButFound("a dictionary keyed by string", root));
  SaveStore store;
  const nrbf::Member* pairs = dictionary->member("KeyValuePairs");
  if (!pairs || pairs->value.isNull()) return store;  // an empty dictionary may have no pairs
  const ArrayObject* array = pairs->value.array();
  if (!array) refuse("KeyValuePairs: " + expectedButFound("an array", pairs->value));
  for (std::size_t i = 0; i < array->items.size(); ++i) {
    const ClassObject* pair = array->items[i].classObject();
    const nrbf::Member* key = pair ? pair->member("key") : nullptr;
    const nrbf::Member* value = pair ? pair->member("value") : nullptr;
    if (!key || !value || !key->value.string()) refuse("pair " + std::to_string(i) + " is no key and value");
    store.put(*key->value.string(), readSaveData(value->value, i));
  }
  return store;
}

}  // namespace Grimhold::SavingSystem
