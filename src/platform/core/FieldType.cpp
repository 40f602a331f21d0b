/*
 * Names field types for messages and converts enumerations and references to and from Value,
 * looking registered names up in TypeRegistry at each call. The functions that read a Value report
 * a refusal as a ValueError and leave the destination untouched, which the all-or-nothing field
 * writers rely on.
 */
#include "platform/core/FieldType.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

std::string registeredName(std::type_index type) {
  auto& r = TypeRegistry::instance();
  if (const TypeInfo* t = r.find(type)) return t->name;
  if (const EnumInfo* e = r.findEnum(type)) return e->name;
  return type.name();
}

// Nested types recurse through element, so a list of arrays of three floats reads
// "List<Array<float, 3>>". The default covers kinds whose descriptor already carries its full
// name.
std::string describeFieldType(const FieldType& type) {
  switch (type.kind) {
    case FieldKind::Enum: return registeredName(type.enumType);
    case FieldKind::ObjectRef: return "Ref<SceneObject>";
    case FieldKind::ComponentRef: return "Ref<" + registeredName(type.recordType) + ">";
    case FieldKind::Array: return "Array<" + describeFieldType(*type.element) + ", " + std::to_string(type.length) + ">";
    case FieldKind::List: return "List<" + describeFieldType(*type.element) + ">";
    case FieldKind::Record: return registeredName(type.recordType);
    case FieldKind::Asset: return "Asset<" + registeredName(type.recordType) + ">";
    default: return type.name;
  }
}

Value enumToValue(const FieldType& type, int value) {
  const EnumInfo* info = TypeRegistry::instance().findEnum(type.enumType);
  const std::string* name = info ? info->nameOf(value) : nullptr;
  // A value with no registered name is given as its number; enumFromValue accepts only numbers
  // that have a name.
  return name ? Value(*name) : Value(value);
}

ValueError enumFromValue(const FieldType& type, const Value& v, int& out) {
  const EnumInfo* info = TypeRegistry::instance().findEnum(type.enumType);
  if (!info) return {ValueError::Reason::Malformed, "enumeration type is not registered"};
  if (const std::string* name = v.getIf<std::string>()) {
    // Text is matched only by name: an unknown name goes on to the error below and is not tried as
    // a number.
    if (const int* value = info->valueOf(*name)) return out = *value, ValueError{};
  } else if (std::optional<int> number = v.to<int>(); number && info->nameOf(*number)) {
    return out = *number, ValueError{};
  }
  std::string names;
  for (auto& [n, _] : info->values) names += (names.empty() ? "" : ", ") + n;
  return ValueError::notAccepted("one of " + info->name + " (" + names + ")", v);
}

ValueError refFromValue(const FieldType& type, void* address, const Value& v) {
  Object* target = nullptr;
  if (auto* o = v.getIf<Ref<SceneObject>>()) {
    SceneObject* object = o->get();
    target = object;
    if (object && type.kind == FieldKind::ComponentRef) {
      target = type.findOn(*object);
      if (!target) return {ValueError::Reason::Malformed, v.describe() + " has no " + registeredName(type.recordType)};
    }
  } else if (auto* c = v.getIf<Ref<Component>>()) {
    target = c->get();
  } else if (!v.isNone()) {
    return ValueError::wrongKind(type.kind == FieldKind::ObjectRef ? "an object or null" : "a component or null",
                                 v.kindName());
  }
  // target is still null for an empty value or a reference that yields no object, and setRef then
  // clears the field. A component given to an object field is refused here by the type check in
  // setRef.
  if (!type.setRef(address, target))
    return {ValueError::Reason::WrongKind, v.describe() + " is not a " + describeFieldType(type)};
  return {};
}

ValueError elementError(std::size_t index, const ValueError& e) {
  std::string message = std::to_string(index);
  // Nested lists stack their indexes: index 2 around "[0]: text" gives "[2]: [0]: text".
  message.insert(message.begin(), '[');
  return {e.reason, message.append("]: ").append(e.message)};
}

ValueError listExpected(const FieldType& element, const Value& v) {
  return ValueError::wrongKind("a list of " + describeFieldType(element), v.kindName());
}

}  // namespace platform
