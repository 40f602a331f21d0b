/*
 * Keeps the descriptions that registrations add and answers lookups by dotted name or C++ type.
 * m_byName owns each TypeInfo, while m_names leads from a C++ type to that name. Adding a type
 * only marks the registry as unlinked; the next find() of a registered type, or all(), merges base
 * members into the derived types. Field access by name walks a dotted path to an address, then
 * leaves reading or writing to the FieldType found there.
 */
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace platform {

std::string argKindName(const FieldType* parameter) {
  return parameter ? describeFieldType(*parameter) : "nothing";
}

// The first entry wins when several names share a value. The pointer refers into this EnumInfo and
// lives no longer than its entry.
const std::string* EnumInfo::nameOf(int value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const int* EnumInfo::valueOf(std::string_view name) const {
  for (auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

// Searches forwards, and bases come first in the list, so a base's field is found before an own
// field of the same name.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
  // Own operations come last and win over a base's of the same name.
  for (auto it = operations.rbegin(); it != operations.rend(); ++it)
    if (it->name == operationName) return &*it;
  return nullptr;
}

// One pass is enough for indirect bases too, because linking has already flattened them into
// `interfaces`.
bool TypeInfo::implements(std::type_index other) const {
  if (other == type) return true;
  for (auto& i : interfaces)
    if (i.type == other) return true;
  return false;
}

// Components have no createPlain, so they give an empty Instance here; they are made through
// createComponent.
Instance TypeInfo::create() const {
  if (!createPlain) return {};
  return {createPlain(), this};
}

// `self` must point to exactly this type, since the stored upcasts begin with a static_cast from
// it. The result may be a different address under multiple inheritance.
void* TypeInfo::cast(void* self, std::type_index target) const {
  if (!self) return nullptr;
  if (target == type) return self;
  for (auto& i : interfaces)
    if (i.type == target) return i.upcast(self);
  return nullptr;
}

// The field a dotted path names and its address; every step but the last is a record.
std::pair<const FieldType*, void*> TypeInfo::locate(void* self, std::string_view path, std::string& problem) const {
  // For "settings.radius" the first round finds "settings" and its address, then `holder` becomes
  // the record's type, `self` that address and `path` "radius". The second round has no dot and
  // returns. An empty step, as in "settings.", fails as an unknown field.
  const TypeInfo* holder = this;
  for (;;) {
    const std::size_t dot = path.find('.');
    const std::string_view step = path.substr(0, dot);
    const FieldInfo* f = holder->field(step);
    if (!f) {
      problem = "no field \"" + std::string(step) + "\" in " + holder->name;
      return {nullptr, nullptr};
    }
    void* address = f->address(self);
    if (dot == std::string_view::npos) return {f->type, address};
    holder = f->type->kind == FieldKind::Record ? TypeRegistry::instance().find(f->type->recordType) : nullptr;
    if (!holder) {
      problem = "field \"" + std::string(step) + "\" of " + this->name + " is not a registered record";
      return {nullptr, nullptr};
    }
    self = address;
    path = path.substr(dot + 1);
  }
}

// The const_cast is needed because field addresses are computed from a plain void*. The problem
// text is dropped, so an unknown field and one without a getter both give an empty Value.
Value TypeInfo::getField(const void* self, std::string_view path) const {
  std::string problem;
  auto [fieldType, address] = locate(const_cast<void*>(self), path, problem);
  return fieldType && fieldType->get ? fieldType->get(address) : Value();
}

ValueError TypeInfo::setField(void* self, std::string_view path, const Value& value) const {
  std::string problem;
  auto [fieldType, address] = locate(self, path, problem);
  if (!fieldType) return {ValueError::Reason::UnknownField, problem};
  // A type without a setter is refused here, before the call below would use an empty one.
  if (!fieldType->set)
    return {ValueError::Reason::WrongKind, "field \"" + std::string(path) + "\" (" + describeFieldType(*fieldType) +
                                               ") is not set as a whole; set its own fields by name"};
  return fieldType->set(address, value);
}

static ValueError unregistered(const std::string& what) {
  return {ValueError::Reason::UnknownField, what + " is not of a registered type"};
}

Value getField(const Component& component, std::string_view path) {
  const TypeInfo* type = component.typeInfo();
  // self() first turns the component into a pointer to its registered type, because field
  // addresses are relative to that type and not to the Component base.
  return type ? type->getField(type->self(const_cast<Component&>(component)), path) : Value();
}

ValueError setField(Component& component, std::string_view path, const Value& value) {
  const TypeInfo* type = component.typeInfo();
  return type ? type->setField(type->self(component), path, value) : unregistered(component.describe());
}

Value getField(const Instance& instance, std::string_view path) {
  return instance.type ? instance.type->getField(instance.object.get(), path) : Value();
}

ValueError setField(Instance& instance, std::string_view path, const Value& value) {
  return instance.type ? instance.type->setField(instance.object.get(), path, value) : unregistered("an empty instance");
}

TypeRegistry& TypeRegistry::instance() {
  // Built on first use, so registrations in other source files can reach it during static
  // initialisation whatever order they run in.
  static TypeRegistry registry;
  return registry;
}

static std::string cppName(std::type_index type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer that the caller must free. The text is copied into
  // `out` first, and the raw type name is used when demangling fails.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return out;
}

// Runs during static initialisation, before any log exists: the clash is kept for the engine's
// start-up check and also printed at once.
void TypeRegistry::add(TypeInfo info) {
  std::string conflict;
  if (auto it = m_byName.find(info.name); it != m_byName.end())
    conflict = "type name \"" + info.name + "\" is registered twice: by " + cppName(it->second.type) + " and by " +
               cppName(info.type);
  else if (auto named = m_names.find(info.type); named != m_names.end())
    conflict = cppName(info.type) + " is registered twice: as \"" + named->second + "\" and as \"" + info.name + "\"";
  if (!conflict.empty()) {
    std::fprintf(stderr, "Type registry: %s\n", conflict.c_str());
    m_conflicts.push_back(std::move(conflict));
    // The earlier registration stays in force and the clashing one is dropped, leaving both maps
    // in agreement.
    return;
  }
  m_names[info.type] = info.name;
  // The key is copied out before `info` is moved into the map.
  std::string name = info.name;
  m_byName.emplace(std::move(name), std::move(info));
  // A new type may be the base of one already linked, so everything is linked again at the next
  // lookup.
  m_linked = false;
}

void TypeRegistry::requireNoConflicts(Log& log) const {
  if (m_conflicts.empty()) return;
  std::string text = "conflicting type registrations:";
  for (const std::string& c : m_conflicts) {
    log.error("Type registry: " + c);
    text += "\n  " + c;
  }
  throw std::runtime_error(text);
}

// A second registration of the same enumeration replaces the first and records no conflict, unlike
// add().
void TypeRegistry::addEnum(std::type_index type, EnumInfo info) { m_enums[type] = std::move(info); }

// Gives every type the fields, operations and casts of its registered bases, bases first.
void TypeRegistry::linkIfNeeded() const {
  if (m_linked) return;
  m_linked = true;
  // Names already handled, so a base shared by several types is linked once per pass.
  std::set<std::string> done;
  std::function<void(TypeInfo&)> link = [&](TypeInfo& t) {
    if (!done.insert(t.name).second) return;
    // Merged lists are rebuilt from the own* lists, so linking again adds no duplicates. Pointers
    // to a TypeInfo survive this, as std::map nodes do not move, but pointers to its merged fields
    // or operations do not.
    t.fields.clear();
    t.operations.clear();
    t.interfaces = t.ownInterfaces;
    for (auto& base : t.bases) {
      t.interfaces.push_back(base);
      auto nameIt = m_names.find(base.type);
      // An unregistered base can still be cast to, but has no fields or operations to pass on.
      if (nameIt == m_names.end()) continue;
      TypeInfo& b = m_byName.find(nameIt->second)->second;
      // The map runs in name order, so a derived type can come up before its base; the base must
      // be complete before its lists are copied.
      link(b);
      // The copied accessor upcasts to the base before applying the base's own accessor. With base
      // fields [x] and own fields [y], the merged list is [x, y].
      for (const FieldInfo& f : b.fields)
        t.fields.push_back({f.name, f.type, [up = base.upcast, addr = f.address](void* p) { return addr(up(p)); }, f.keysOf, f.shownText});
      for (const OperationInfo& op : b.operations) {
        OperationInfo copy = op;
        copy.invoke = [up = base.upcast, inv = op.invoke](void* p, const Value& a) { inv(up(p), a); };
        t.operations.push_back(std::move(copy));
      }
      // Chains the two upcasts, so a grandparent or a base's interface is reached in one call.
      for (const TypeInfo::Cast& c : b.interfaces)
        t.interfaces.push_back({c.type, [up = base.upcast, inner = c.upcast](void* p) { return inner(up(p)); }});
    }
    t.fields.insert(t.fields.end(), t.ownFields.begin(), t.ownFields.end());
    t.operations.insert(t.operations.end(), t.ownOperations.begin(), t.ownOperations.end());
  };
  for (auto& [name, info] : m_byName) link(info);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  linkIfNeeded();
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  // An unknown C++ type returns null without linking; a known one goes through the lookup by name,
  // which links first.
  auto it = m_names.find(type);
  return it == m_names.end() ? nullptr : find(it->second);
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
  auto it = m_enums.find(type);
  return it == m_enums.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  linkIfNeeded();
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : m_byName) out.push_back(&info);
  return out;
}

std::vector<const TypeInfo*> TypeRegistry::implementers(std::type_index type) const {
  std::vector<const TypeInfo*> out;
  // implements() reads the merged `interfaces`, which all() has brought up to date.
  for (const TypeInfo* t : all())
    if (t->implements(type)) out.push_back(t);
  return out;
}

}  // namespace platform
