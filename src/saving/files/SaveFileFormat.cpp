#include "saving/files/SaveFileFormat.h"

#include <memory>

#include "saving/StoredForm.h"

namespace Grimhold::SavingSystem {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;

const std::string SaveFileFormat::kSaveDataClass = "Grimhold.SavingSystem.SaveData";

namespace {

const std::string kDictionary = "System.Collections.Generic.Dictionary`2";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1";
constexpr std::int32_t kSmallestHashSize = 3;

std::string typeArguments() {
  return "[[System.String, " + kRuntimeLibrary + "],[" + SaveFileFormat::kSaveDataClass + ", " + kGameLibrary + "]]";
}
std::string pairClass() { return kPair + typeArguments(); }

bool isPrime(std::int32_t n) {
  for (std::int32_t d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return n >= 2;
}

// The bucket count the runtime gives a dictionary of that many entries: a prime at least as large.
std::int32_t hashSizeFor(std::size_t count) {
  std::int32_t n = std::max<std::int32_t>(kSmallestHashSize, static_cast<std::int32_t>(count));
  while (!isPrime(n)) ++n;
  return n;
}

template <class T>
std::shared_ptr<const T> share(T&& v) {
  return std::make_shared<const T>(std::forward<T>(v));
}

nrbf::Value saveDataObject(const SaveData& d) {
  ClassObject c;
  c.name = SaveFileFormat::kSaveDataClass;
  c.library = kGameLibrary;
  c.members = {{"FieldName", TypeSpec::string(), nrbf::Value(d.FieldName)}, {"Data", TypeSpec::object(), d.Data}};
  return share(std::move(c));
}

nrbf::Value pairObject(const std::string& key, const SaveData& d) {
  ClassObject c;
  c.name = pairClass();
  c.inlined = true;
  c.members = {{"key", TypeSpec::string(), nrbf::Value(key)},
               {"value", TypeSpec::gameClass(SaveFileFormat::kSaveDataClass, kGameLibrary), saveDataObject(d)}};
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
  if (std::string e = StoredForm<std::string>::load(name->value, d.FieldName); !e.empty()) refuse(where + "FieldName: " + e);
  d.Data = data->value;
  return d;
}

}  // namespace

std::string SaveFileFormat::dictionaryClass() { return kDictionary + typeArguments(); }

nrbf::Value SaveFileFormat::toGraph(const SaveStore& store) {
  ArrayObject pairs;
  pairs.element = TypeSpec::systemClass(pairClass());
  for (const auto& [guid, data] : store.entries()) pairs.items.push_back(pairObject(guid, data));
  const std::string comparerClass = kComparer + "[[System.String, " + kRuntimeLibrary + "]]";
  ClassObject comparer;
  comparer.name = comparerClass;
  ClassObject dictionary;
  dictionary.name = dictionaryClass();
  dictionary.members = {
      {"Version", TypeSpec::of(PrimitiveType::Int32), nrbf::Primitive::int32(static_cast<std::int32_t>(store.size()))},
      {"Comparer", TypeSpec::systemClass(comparerClass), nrbf::Value(share(std::move(comparer)))},
      {"HashSize", TypeSpec::of(PrimitiveType::Int32), nrbf::Primitive::int32(hashSizeFor(store.size()))},
      {"KeyValuePairs", TypeSpec::systemClass(pairClass() + "[]"), nrbf::Value(share(std::move(pairs)))}};
  return share(std::move(dictionary));
}

SaveStore SaveFileFormat::fromGraph(const nrbf::Value& root) {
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
