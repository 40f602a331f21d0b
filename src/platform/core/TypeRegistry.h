// The type registry: every component and data type registered once under its dotted full
// name, with a factory, its fields in declaration order, its operations callable by name
// and its markers. Level loading, hooks, saving and the service locator read it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldType.h"
#include "platform/core/HookArg.h"
#include "platform/core/TickStages.h"

namespace platform {

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(void*)> address;  // from a pointer to the registered type
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<bool(Component&)> acceptsComponent;  // ArgKind::Component: the parameter's type
  std::string argTypeName;
  std::function<void(void*, const HookArg&)> invoke;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* nameOf(int value) const;
  const int* valueOf(std::string_view name) const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<void*(Component&)> self;         // the component as a pointer to this type, or null
  std::vector<FieldInfo> fields;                   // bases first, then own, in declaration order
  std::vector<OperationInfo> operations;
  std::set<std::string> markers;
  std::vector<std::type_index> interfaces;         // types this one can be used as

  struct BaseLink {
    std::type_index type;
    std::function<void*(void*)> upcast;
  };
  std::vector<BaseLink> bases;
  std::vector<FieldInfo> ownFields;
  std::vector<OperationInfo> ownOperations;

  const FieldInfo* field(std::string_view fieldName) const;
  const OperationInfo* operation(std::string_view operationName) const;
  bool hasMarker(std::string_view marker) const { return markers.count(std::string(marker)) > 0; }
  bool implements(std::type_index other) const;
  bool isInstance(const Component& c) const { return self && self(const_cast<Component&>(c)) != nullptr; }
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  void add(TypeInfo info);
  void addEnum(std::type_index type, EnumInfo info);

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const EnumInfo* findEnum(std::type_index type) const;
  // Every registered type, in name order.
  std::vector<const TypeInfo*> all() const;

 private:
  void linkIfNeeded() const;

  mutable bool m_linked = false;
  mutable std::map<std::string, TypeInfo, std::less<>> m_byName;
  std::unordered_map<std::type_index, std::string> m_names;
  std::unordered_map<std::type_index, EnumInfo> m_enums;
};

namespace detail {

template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
constexpr ArgKind argKindOf() {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<B, int> || std::is_enum_v<B>) return ArgKind::Int;
  else if constexpr (std::is_same_v<B, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_pointer_v<B> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<B>>, SceneObject>)
    return ArgKind::Object;
  else if constexpr (std::is_pointer_v<B> && std::is_base_of_v<Component, std::remove_pointer_t<B>>)
    return ArgKind::Component;
  else
    static_assert(sizeof(A) == 0, "hook operations take no argument or one bool, int, float, string, object or component");
}

// By value: a `const std::string&` parameter binds to the returned string for the call.
template <class A>
Bare<A> argFrom(const HookArg& arg) {
  using B = Bare<A>;
  constexpr ArgKind kind = argKindOf<A>();
  if constexpr (kind == ArgKind::Bool) return std::get<bool>(arg);
  else if constexpr (kind == ArgKind::Int) return static_cast<B>(std::get<int>(arg));
  else if constexpr (kind == ArgKind::Float) return std::get<float>(arg);
  else if constexpr (kind == ArgKind::String) return B(std::get<std::string>(arg));  // a view stays valid: `arg` outlives the call
  else if constexpr (kind == ArgKind::Object) return std::get<Ref<SceneObject>>(arg).get();
  else return dynamic_cast<B>(std::get<Ref<Component>>(arg).get());
}

}  // namespace detail

// Fluent description of one type, used by Registration<T>.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

  // `C` is T or a plain base of it (a settings record T derives from).
  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    m_info.ownFields.push_back({std::move(name), &FieldTraits<M>::type(),
                                [member](void* p) -> void* { return &(static_cast<T*>(p)->*member); }});
    return *this;
  }

  template <class R, class C>
  TypeBuilder& operation(std::string name, R (C::*fn)()) {
    return addOperation(std::move(name), ArgKind::None, {}, [fn](void* p, const HookArg&) { (static_cast<T*>(p)->*fn)(); });
  }
  template <class R, class C, class A>
  TypeBuilder& operation(std::string name, R (C::*fn)(A)) {
    constexpr ArgKind kind = detail::argKindOf<A>();
    std::function<bool(Component&)> accepts;
    if constexpr (kind == ArgKind::Component) {
      accepts = [](Component& c) { return dynamic_cast<detail::Bare<A>>(&c) != nullptr; };
    }
    return addOperation(std::move(name), kind, std::move(accepts),
                        [fn](void* p, const HookArg& a) { (static_cast<T*>(p)->*fn)(detail::argFrom<A>(a)); });
  }

  template <class R, class C>
  TypeBuilder& operation(std::string name, R (C::*fn)() const) {
    return addOperation(std::move(name), ArgKind::None, {}, [fn](void* p, const HookArg&) { (static_cast<T*>(p)->*fn)(); });
  }

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    m_info.bases.push_back({typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    return *this;
  }
  // T may be found as I (the service locator's interfaces).
  template <class I>
  TypeBuilder& implements() {
    static_assert(std::is_base_of_v<I, T>);
    m_info.interfaces.push_back(typeid(I));
    return *this;
  }
  TypeBuilder& marker(std::string name) {
    m_info.markers.insert(std::move(name));
    return *this;
  }

 private:
  TypeBuilder& addOperation(std::string name, ArgKind kind, std::function<bool(Component&)> accepts,
                            std::function<void(void*, const HookArg&)> invoke) {
    m_info.ownOperations.push_back({std::move(name), kind, std::move(accepts), "", std::move(invoke)});
    return *this;
  }
  TypeInfo& m_info;
};

// Registers T at start-up: `static const Registration<Door> reg("Door", [](auto& t) { t.field(...); });`
template <class T>
struct Registration {
  template <class Describe>
  Registration(std::string name, Describe&& describe) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      info.isComponent = true;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      info.self = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
      recordTickStages(typeid(T), tickStagesOf<T>());
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    TypeRegistry::instance().add(std::move(info));
  }
};

// Registers an enumeration's value names for level data.
template <class E>
struct EnumRegistration {
  EnumRegistration(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo info{std::move(name), {}};
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
    TypeRegistry::instance().addEnum(typeid(E), std::move(info));
  }
};

}  // namespace platform
