/*
 * Holds the non-template half of the stored forms: the checks and messages the header's templates
 * call, plus the string and item state forms. A load answers with an error text, empty for
 * success, and callers put their own context in front of it as it travels outwards. Composite
 * readers first narrow the graph to an object or array of the right kind and then hand each part
 * to the reader of its own type.
 */
#include "saving/StoredForm.h"

#include <cmath>

namespace Grimhold::SavingSystem {

namespace {

std::string elementName(const nrbf::MemberType& e) {
  if (e.kind == nrbf::BinaryType::Primitive) return nrbf::primitiveTypeName(e.primitive);
  if (e.kind == nrbf::BinaryType::String) return "String";
  return e.className.empty() ? "Object" : e.className;
}

}  // namespace

// The array branch is what remains after the other kinds are ruled out, so a new kind of Value
// needs its own test above it.
std::string describeStored(const nrbf::Value& v) {
  if (v.isNull()) return "null";
  if (const nrbf::Primitive* p = v.primitive()) return nrbf::primitiveTypeName(p->type);
  if (v.string()) return "a string";
  if (const nrbf::ClassObject* c = v.classObject()) return "an object of " + c->name;
  const nrbf::ArrayObject* a = v.array();
  return "an array of " + std::to_string(a->items.size()) + " " + elementName(a->element);
}

std::string expectedButFound(const std::string& expected, const nrbf::Value& found) {
  return "expected " + expected + ", found " + describeStored(found);
}

std::string StoredForm<std::string>::load(const nrbf::Value& stored, std::string& out) {
  if (stored.isNull()) {
    out.clear();  // a reference that held nothing
    return {};
  }
  const std::string* s = stored.string();
  if (!s) return expectedButFound("a string", stored);
  out = *s;
  return {};
}

// The declared element type must match too, so an Int32 array offered as floats is refused even
// when it is empty. The pointer is borrowed from the stored graph.
const nrbf::ArrayObject* arrayOf(const nrbf::Value& stored, const nrbf::MemberType& element, std::string& error) {
  const nrbf::ArrayObject* a = stored.array();
  if (a && a->element == element) return a;
  error = expectedButFound("an array of " + elementName(element), stored);
  return nullptr;
}

std::string loadFloats(const nrbf::Value& stored, float* out, std::size_t count) {
  std::string error;
  const nrbf::ArrayObject* a = arrayOf(stored, nrbf::MemberType::of(nrbf::PrimitiveType::Single), error);
  if (!a) return error;
  if (a->items.size() < count)
    return "expected at least " + std::to_string(count) + " floats, found " + std::to_string(a->items.size());
  for (std::size_t i = 0; i < count; ++i) {
    const float f = std::get<float>(a->items[i].primitive()->value);
    if (!std::isfinite(f)) return "float " + std::to_string(i) + " is " + nrbf::primitiveText(nrbf::Primitive::single(f));
    // Items before a bad one are already written by then, which is why FloatArrayForm::load passes
    // a local vector and copies it out after success.
    out[i] = f;
  }
  return {};
}

std::string checkRotation(const platform::Quat& q) {
  // Compared with the squared length, so the limit is a length of 1e-6: (0, 0, 0, 1e-7) squares to
  // 1e-14 and is refused, while 1e-5 gives 1e-10 and passes.
  constexpr float kLeastSquaredLength = 1e-12f;
  const float squared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return squared < kLeastSquaredLength ? "a rotation of no length" : "";
}

nrbf::Value StoredForm<InventorySystem::ItemState>::save(const InventorySystem::ItemState& v) {
  auto c = std::make_shared<nrbf::ClassObject>();
  c->name = kClass;
  c->library = kGameLibrary;
  c->members = {{"Id", nrbf::MemberType::string(), nrbf::Value(v.Id)},
                {"ItemGuid", nrbf::MemberType::string(), nrbf::Value(v.ItemGuid)},
                {"UsageCount", nrbf::MemberType::of(nrbf::PrimitiveType::Int32), nrbf::Primitive::int32(v.UsageCount)}};
  return nrbf::Value(std::shared_ptr<const nrbf::ClassObject>(std::move(c)));
}

std::string StoredForm<InventorySystem::ItemState>::load(const nrbf::Value& stored, InventorySystem::ItemState& out) {
  if (stored.isNull()) {
    out = {};  // an array slot that held nothing: an empty slot
    return {};
  }
  const nrbf::ClassObject* c = stored.classObject();
  if (!c || c->name != kClass) return expectedButFound(std::string("an object of ") + kClass, stored);
  // Filled apart from out, so a failure in UsageCount does not leave the caller with a new Id and
  // an old count.
  InventorySystem::ItemState item;
  const nrbf::Member* id = c->member("Id");
  const nrbf::Member* guid = c->member("ItemGuid");
  const nrbf::Member* count = c->member("UsageCount");
  if (!id || !guid || !count) return std::string(kClass) + " lacks one of Id, ItemGuid and UsageCount";
  if (std::string e = StoredForm<std::string>::load(id->value, item.Id); !e.empty()) return "Id: " + e;
  if (std::string e = StoredForm<std::string>::load(guid->value, item.ItemGuid); !e.empty()) return "ItemGuid: " + e;
  if (std::string e = StoredForm<std::int32_t>::load(count->value, item.UsageCount); !e.empty()) return "UsageCount: " + e;
  out = std::move(item);
  return {};
}

// Does the part of ListForm<T>::load that needs no template. The outputs count only when the
// returned text is empty, since items is set before _size is checked.
std::string listParts(const nrbf::Value& stored, const std::string& className, const nrbf::MemberType& element,
                      const nrbf::ArrayObject*& items, std::size_t& size) {
  const nrbf::ClassObject* c = stored.classObject();
  if (!c || c->name != className) return expectedButFound("an object of " + className, stored);
  const nrbf::Member* itemsMember = c->member("_items");
  const nrbf::Member* sizeMember = c->member("_size");
  std::int32_t count = 0;
  if (!itemsMember || !sizeMember || !StoredForm<std::int32_t>::load(sizeMember->value, count).empty())
    return className + " lacks its _items or its Int32 _size";
  std::string error;
  items = arrayOf(itemsMember->value, element, error);
  if (!items) return "_items: " + error;
  // The items array may be longer than the list: with 4 items, a _size of 3 loads three of them,
  // and 5 is refused because loadElements indexes without a bounds check.
  if (count < 0 || static_cast<std::size_t>(count) > items->items.size())
    return "_size " + std::to_string(count) + " is outside the " + std::to_string(items->items.size()) + " items";
  size = static_cast<std::size_t>(count);
  return {};
}

}  // namespace Grimhold::SavingSystem
