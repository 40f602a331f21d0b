#include "platform/core/TypeRegistry.h"

#include <cstdio>
#include <functional>

namespace platform {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    case ArgKind::Component: return "component";
  }
  return "?";
}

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

bool TypeInfo::implements(std::type_index other) const {
  if (other == type) return true;
  for (auto& i : interfaces)
    if (i == other) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(TypeInfo info) {
  if (m_byName.count(info.name)) {
    std::fprintf(stderr, "Type %s registered twice; the first registration stays\n", info.name.c_str());
    return;
  }
  m_names[info.type] = info.name;
  std::string name = info.name;
  m_byName.emplace(std::move(name), std::move(info));
  m_linked = false;
}

void TypeRegistry::addEnum(std::type_index type, EnumInfo info) { m_enums[type] = std::move(info); }

// Gives every type the fields and operations of its registered bases, bases first.
void TypeRegistry::linkIfNeeded() const {
  if (m_linked) return;
  m_linked = true;
  std::set<std::string> done;
  std::function<void(TypeInfo&)> link = [&](TypeInfo& t) {
    if (!done.insert(t.name).second) return;
    t.fields.clear();
    t.operations.clear();
    for (auto& base : t.bases) {
      auto nameIt = m_names.find(base.type);
      if (nameIt == m_names.end()) continue;
      TypeInfo& b = m_byName.find(nameIt->second)->second;
      link(b);
      for (const FieldInfo& f : b.fields)
        t.fields.push_back({f.name, f.type, [up = base.upcast, addr = f.address](void* p) { return addr(up(p)); }});
      for (const OperationInfo& op : b.operations) {
        OperationInfo copy = op;
        copy.invoke = [up = base.upcast, inv = op.invoke](void* p, const HookArg& a) { inv(up(p), a); };
        t.operations.push_back(std::move(copy));
      }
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

std::string registeredName(std::type_index type) {
  auto& r = TypeRegistry::instance();
  if (const TypeInfo* t = r.find(type)) return t->name;
  if (const EnumInfo* e = r.findEnum(type)) return e->name;
  return type.name();
}

std::string describeFieldType(const FieldType& type) {
  switch (type.kind) {
    case FieldKind::Enum: return registeredName(type.enumType);
    case FieldKind::ObjectRef: return "Ref<SceneObject>";
    case FieldKind::ComponentRef: return "Ref<" + registeredName(type.recordType) + ">";
    case FieldKind::List: return "List<" + describeFieldType(*type.element) + ">";
    case FieldKind::Record: return registeredName(type.recordType);
    case FieldKind::Asset: return "Asset<" + registeredName(type.recordType) + ">";
    default: return type.name;
  }
}

}  // namespace platform
