// How each kind of saved value becomes the stored form the save file holds and comes back
// from it: primitives as typed primitives, strings as strings, vectors and rotations as new
// float arrays, arrays as arrays of their element's form, lists as the runtime's list class,
// item states as class records. Reading checks the form's kind and length and never casts
// blindly: a form of another kind is refused with what was expected and what was found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "inventory/ItemState.h"
#include "platform/core/Math.h"
#include "saving/nrbf/NrbfValue.h"

namespace Grimhold::SavingSystem {

// The full names the save file gives the runtime's library and the game's own.
inline const std::string kRuntimeLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const std::string kGameLibrary = "Grimhold, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// What a stored form is, for messages: "Int32", "a string", "an array of Single", "null".
std::string describeStored(const nrbf::Value& v);
std::string expectedButFound(const std::string& expected, const nrbf::Value& found);

template <class T>
struct StoredForm;

template <class T, nrbf::PrimitiveType P, const char* Name>
struct PrimitiveForm {
  static nrbf::MemberType memberType() { return nrbf::MemberType::of(P); }
  static std::string qualifiedName() { return std::string("System.") + Name + ", " + kRuntimeLibrary; }
  static nrbf::Value save(const T& v) { return nrbf::Primitive{P, v}; }
  static std::string load(const nrbf::Value& stored, T& out) {
    const nrbf::Primitive* p = stored.primitive();
    if (!p || p->type != P) return expectedButFound(nrbf::primitiveTypeName(P), stored);
    out = std::get<T>(p->value);
    return {};
  }
};

namespace names {
inline constexpr char Boolean[] = "Boolean", Char[] = "Char", Int16[] = "Int16", Int32[] = "Int32", UInt32[] = "UInt32",
                      Int64[] = "Int64", UInt64[] = "UInt64", Single[] = "Single", Double[] = "Double";
}

using nrbf::PrimitiveType;
template <> struct StoredForm<bool> : PrimitiveForm<bool, PrimitiveType::Boolean, names::Boolean> {};
template <> struct StoredForm<char16_t> : PrimitiveForm<char16_t, PrimitiveType::Char, names::Char> {};
template <> struct StoredForm<std::int16_t> : PrimitiveForm<std::int16_t, PrimitiveType::Int16, names::Int16> {};
template <> struct StoredForm<std::int32_t> : PrimitiveForm<std::int32_t, PrimitiveType::Int32, names::Int32> {};
template <> struct StoredForm<std::uint32_t> : PrimitiveForm<std::uint32_t, PrimitiveType::UInt32, names::UInt32> {};
template <> struct StoredForm<std::int64_t> : PrimitiveForm<std::int64_t, PrimitiveType::Int64, names::Int64> {};
template <> struct StoredForm<std::uint64_t> : PrimitiveForm<std::uint64_t, PrimitiveType::UInt64, names::UInt64> {};
template <> struct StoredForm<float> : PrimitiveForm<float, PrimitiveType::Single, names::Single> {};
template <> struct StoredForm<double> : PrimitiveForm<double, PrimitiveType::Double, names::Double> {};

template <>
struct StoredForm<std::string> {
  static nrbf::MemberType memberType() { return nrbf::MemberType::string(); }
  static std::string qualifiedName() { return "System.String, " + kRuntimeLibrary; }
  static nrbf::Value save(const std::string& v) { return nrbf::Value(v); }
  static std::string load(const nrbf::Value& stored, std::string& out);
};

// Vectors and rotations: a new float array of their N components; a longer array gives its
// first N; a shorter one, another kind, a component that is no finite number, or a rotation
// of no length is refused.
template <class V, std::size_t N>
struct FloatArrayForm {
  static nrbf::Value save(const V& v) {
    const float* c = &v.x;
    auto a = std::make_shared<nrbf::ArrayObject>();
    a->element = nrbf::MemberType::of(PrimitiveType::Single);
    for (std::size_t i = 0; i < N; ++i) a->items.push_back(nrbf::Primitive::single(c[i]));
    return nrbf::Value(std::shared_ptr<const nrbf::ArrayObject>(std::move(a)));
  }
  static std::string load(const nrbf::Value& stored, V& out);
};
template <> struct StoredForm<platform::Vec2> : FloatArrayForm<platform::Vec2, 2> {};
template <> struct StoredForm<platform::Vec3> : FloatArrayForm<platform::Vec3, 3> {};
template <> struct StoredForm<platform::Quat> : FloatArrayForm<platform::Quat, 4> {};

std::string loadFloats(const nrbf::Value& stored, float* out, std::size_t count);
std::string checkRotation(const platform::Quat& q);
template <class V, std::size_t N>
std::string FloatArrayForm<V, N>::load(const nrbf::Value& stored, V& out) {
  V v{};
  std::string error = loadFloats(stored, &v.x, N);
  if constexpr (std::is_same_v<V, platform::Quat>)
    if (error.empty()) error = checkRotation(v);
  if (error.empty()) out = v;
  return error;
}

template <>
struct StoredForm<InventorySystem::ItemState> {
  static constexpr const char* kClass = "Grimhold.InventorySystem.ItemState";
  static nrbf::MemberType memberType() { return nrbf::MemberType::gameClass(kClass, kGameLibrary); }
  static std::string qualifiedName() { return std::string(kClass) + ", " + kGameLibrary; }
  static nrbf::Value save(const InventorySystem::ItemState& v);
  static std::string load(const nrbf::Value& stored, InventorySystem::ItemState& out);
};

// The elements of an array or list, each through its element's form; all or nothing.
template <class T>
std::string loadElements(const nrbf::ArrayObject& a, std::size_t count, std::vector<T>& out) {
  std::vector<T> items(count);
  for (std::size_t i = 0; i < count; ++i)
    if (std::string e = StoredForm<T>::load(a.items[i], items[i]); !e.empty()) return "element " + std::to_string(i) + ": " + e;
  out = std::move(items);
  return {};
}

template <class T>
nrbf::Value saveArray(const std::vector<T>& items) {
  auto a = std::make_shared<nrbf::ArrayObject>();
  a->element = StoredForm<T>::memberType();
  for (const T& item : items) a->items.push_back(StoredForm<T>::save(item));
  return nrbf::Value(std::shared_ptr<const nrbf::ArrayObject>(std::move(a)));
}

const nrbf::ArrayObject* arrayOf(const nrbf::Value& stored, const nrbf::MemberType& element, std::string& error);

// Arrays: the array itself.
template <class T>
struct StoredForm<std::vector<T>> {
  static nrbf::Value save(const std::vector<T>& v) { return saveArray(v); }
  static std::string load(const nrbf::Value& stored, std::vector<T>& out) {
    std::string error;
    const nrbf::ArrayObject* a = arrayOf(stored, StoredForm<T>::memberType(), error);
    return a ? loadElements(*a, a->items.size(), out) : error;
  }
};

// A list kept as the runtime's own list class: its items array (as long as its capacity),
// its count and a change counter.
template <class T>
struct ListForm {
  static std::string className() { return "System.Collections.Generic.List`1[[" + StoredForm<T>::qualifiedName() + "]]"; }
  static nrbf::Value save(const std::vector<T>& v) {
    auto list = std::make_shared<nrbf::ClassObject>();
    list->name = className();
    nrbf::MemberType items = StoredForm<T>::memberType();
    items = items.kind == nrbf::BinaryType::Primitive ? nrbf::MemberType::primitiveArray(items.primitive)
            : items.kind == nrbf::BinaryType::String  ? nrbf::MemberType{nrbf::BinaryType::StringArray, {}, {}, {}}
                                                      : nrbf::MemberType{nrbf::BinaryType::ObjectArray, {}, {}, {}};
    list->members.push_back({"_items", items, saveArray(v)});
    list->members.push_back({"_size", nrbf::MemberType::of(PrimitiveType::Int32), nrbf::Primitive::int32(static_cast<std::int32_t>(v.size()))});
    list->members.push_back({"_version", nrbf::MemberType::of(PrimitiveType::Int32), nrbf::Primitive::int32(0)});
    return nrbf::Value(std::shared_ptr<const nrbf::ClassObject>(std::move(list)));
  }
  static std::string load(const nrbf::Value& stored, std::vector<T>& out);
};

std::string listParts(const nrbf::Value& stored, const std::string& className, const nrbf::MemberType& element,
                      const nrbf::ArrayObject*& items, std::size_t& size);
template <class T>
std::string ListForm<T>::load(const nrbf::Value& stored, std::vector<T>& out) {
  const nrbf::ArrayObject* items = nullptr;
  std::size_t size = 0;
  if (std::string e = listParts(stored, className(), StoredForm<T>::memberType(), items, size); !e.empty()) return e;
  return loadElements(*items, size, out);
}

}  // namespace Grimhold::SavingSystem
