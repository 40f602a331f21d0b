// The type registry: every component and data type registered once under its dotted full
// name, with a factory, its fields in declaration order (readable and writable by name as
// Values), its operations callable by name, the interfaces it can be cast to and its
// markers. Level loading, hooks, saving and the service locator read it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldType.h"
#include "platform/core/Log.h"
#include "platform/core/TickStages.h"
#include "platform/core/Value.h"

namespace platform {

struct TypeInfo;

// A table asset whose keys a string field holds: `grimhold --check` looks every value up in it.
struct KeyTable {
  std::type_index asset = typeid(void);
  std::string path;  // resource path of the table
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(void*)> address;  // from a pointer to the registered type
  std::optional<KeyTable> keysOf;       // set by TypeBuilder::keysIn
  bool shownText = false;               // set by TypeBuilder::shownText
};

struct OperationInfo {
  std::string name;
  const FieldType* arg = nullptr;  // the parameter's declared type; null when it takes none
  // Converts the argument to the parameter's type (std::invalid_argument when it does not
  // convert) and calls the operation.
  std::function<void(void*, const Value&)> invoke;
};

// "nothing" for an operation without a parameter, else the parameter's type ("int", "Ref<Door>").
std::string argKindName(const FieldType* parameter);

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* nameOf(int value) const;
  const int* valueOf(std::string_view name) const;
};

// An owning handle to one created instance of a registered plain type.
struct Instance {
  std::shared_ptr<void> object;
  const TypeInfo* type = nullptr;

  explicit operator bool() const { return object != nullptr; }
  // The instance as an I (its own type, a registered base or an interface), or null.
  template <class I>
  I* as() const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::shared_ptr<void>()> createPlain;  // plain types with a default constructor
  std::function<void*(Component&)> self;         // the component as a pointer to this type, or null
  std::vector<FieldInfo> fields;                   // bases first, then own, in declaration order
  std::vector<OperationInfo> operations;
  std::set<std::string> markers;
  // Set by TypeBuilder::textsUnderItAreKeysIn: the shown texts of the component's object and
  // of everything under it are keys of this table.
  std::optional<KeyTable> textsUnderItAreKeysOf;

  // A pointer to this type turned into a pointer to another (a base or an interface), by the
  // compiler's own upcast so that multiple inheritance shifts the address correctly.
  struct Cast {
    std::type_index type;
    std::function<void*(void*)> upcast;
  };
  std::vector<Cast> bases;
  std::vector<Cast> interfaces;  // own `implements<I>()`, then the bases and their interfaces
  std::vector<Cast> ownInterfaces;
  std::vector<FieldInfo> ownFields;
  std::vector<OperationInfo> ownOperations;

  const FieldInfo* field(std::string_view fieldName) const;
  const OperationInfo* operation(std::string_view operationName) const;
  bool hasMarker(std::string_view marker) const { return markers.count(std::string(marker)) > 0; }
  bool implements(std::type_index other) const;
  bool isInstance(const Component& c) const { return self && self(const_cast<Component&>(c)) != nullptr; }

  // A new instance of a plain type; empty for components and types without a default constructor.
  Instance create() const;
  // `self` (a pointer to this type) as a pointer to `target`, or null when it is not one.
  void* cast(void* self, std::type_index target) const;
  void* cast(const Instance& instance, std::type_index target) const { return cast(instance.object.get(), target); }

  // A field by name as a Value: "radius", or "settings.radius" inside a record field. Nothing
  // when there is no such field or it holds no value (a record or a hook itself).
  Value getField(const void* self, std::string_view path) const;
  // Stores `value` into the named field with the checks of its type; on refusal the field is unchanged.
  ValueError setField(void* self, std::string_view path, const Value& value) const;

 private:
  std::pair<const FieldType*, void*> locate(void* self, std::string_view path, std::string& problem) const;
};

template <class I>
I* Instance::as() const {
  return type ? static_cast<I*>(type->cast(object.get(), typeid(I))) : nullptr;
}

// Fields of a registered component or plain instance by name (see TypeInfo::getField).
Value getField(const Component& component, std::string_view path);
ValueError setField(Component& component, std::string_view path, const Value& value);
Value getField(const Instance& instance, std::string_view path);
ValueError setField(Instance& instance, std::string_view path, const Value& value);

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
  // Every registered type that can be used as `type` (itself, a derived type or an implementer).
  std::vector<const TypeInfo*> implementers(std::type_index type) const;

  // Registrations that clash: one dotted name given twice, or one C++ type under two names.
  // Each names both sides; the engine refuses to start while there is any.
  const std::vector<std::string>& conflicts() const { return m_conflicts; }
  // Logs every conflict as an error and throws std::runtime_error listing them all.
  void requireNoConflicts(Log& log) const;

 private:
  void linkIfNeeded() const;

  mutable bool m_linked = false;
  mutable std::map<std::string, TypeInfo, std::less<>> m_byName;
  std::unordered_map<std::type_index, std::string> m_names;
  std::unordered_map<std::type_index, EnumInfo> m_enums;
  std::vector<std::string> m_conflicts;
};

namespace detail {

template <class A>
using Bare = std::remove_cvref_t<A>;

// How an operation's parameter is held while its argument converts: pointers to objects and
// components as references, string views as strings, everything else as itself.
template <class A, class = void>
struct Param {
  using Stored = Bare<A>;
  static Stored& pass(Stored& s) { return s; }
};
template <class A>
struct Param<A, std::enable_if_t<std::is_pointer_v<Bare<A>>>> {
  using Stored = Ref<std::remove_cv_t<std::remove_pointer_t<Bare<A>>>>;
  static auto pass(Stored& s) { return s.get(); }
};
template <class A>
struct Param<A, std::enable_if_t<std::is_same_v<Bare<A>, std::string_view>>> {
  using Stored = std::string;
  static std::string_view pass(Stored& s) { return s; }  // `s` outlives the call
};

template <class T>
struct IsRefField : std::false_type {};
template <class T>
struct IsRefField<Ref<T>> : std::true_type {};

template <class A>
const FieldType& paramType() {
  using S = typename Param<A>::Stored;
  static_assert(isPlainValue<S> || std::is_enum_v<S> || IsRefField<S>::value,
                "hook operations take no argument or one plain value, enumeration, object or component");
  return FieldTraits<S>::type();
}

template <class A, class Call>
void invokeWith(const Value& argument, Call&& call) {
  typename Param<A>::Stored stored{};
  if (ValueError e = paramType<A>().set(&stored, argument); !e.ok()) throw std::invalid_argument(e.message);
  call(Param<A>::pass(stored));
}

// True when T has `static void describe(TypeBuilder<T>&)`.
template <class T, class Builder>
concept DescribesItself = requires(Builder& b) { T::describe(b); };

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

  // The field registered last (a string, or a list or array of them) holds keys of the table
  // asset A at `tablePath`; the check reports a value the table lacks. On an object reference
  // (or a list of them) the keys are the shown texts under the objects it names (their
  // descendants, not the objects themselves), as when those labels are translated.
  template <class A>
  TypeBuilder& keysIn(std::string tablePath) {
    if (m_info.ownFields.empty()) throw std::logic_error("keysIn follows the field it marks");
    m_info.ownFields.back().keysOf = KeyTable{typeid(A), std::move(tablePath)};
    return *this;
  }
  // The field registered last (a string) is text shown to the player, such as a label's.
  TypeBuilder& shownText() {
    if (m_info.ownFields.empty()) throw std::logic_error("shownText follows the field it marks");
    m_info.ownFields.back().shownText = true;
    return *this;
  }
  // The shown texts of this component's object and of everything under it are keys of the
  // table asset A at `tablePath` (a component that translates its own labels).
  template <class A>
  TypeBuilder& textsUnderItAreKeysIn(std::string tablePath) {
    m_info.textsUnderItAreKeysOf = KeyTable{typeid(A), std::move(tablePath)};
    return *this;
  }

  template <class R, class C>
  TypeBuilder& operation(std::string name, R (C::*fn)()) {
    return addOperation(std::move(name), nullptr, [fn](void* p, const Value&) { (static_cast<T*>(p)->*fn)(); });
  }
  template <class R, class C>
  TypeBuilder& operation(std::string name, R (C::*fn)() const) {
    return addOperation(std::move(name), nullptr, [fn](void* p, const Value&) { (static_cast<T*>(p)->*fn)(); });
  }
  template <class R, class C, class A>
  TypeBuilder& operation(std::string name, R (C::*fn)(A)) {
    return addOperation(std::move(name), &detail::paramType<A>(), [fn](void* p, const Value& a) {
      detail::invokeWith<A>(a, [&](auto&& arg) { (static_cast<T*>(p)->*fn)(arg); });
    });
  }
  template <class R, class C, class A>
  TypeBuilder& operation(std::string name, R (C::*fn)(A) const) {
    return addOperation(std::move(name), &detail::paramType<A>(), [fn](void* p, const Value& a) {
      detail::invokeWith<A>(a, [&](auto&& arg) { (static_cast<T*>(p)->*fn)(arg); });
    });
  }

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    m_info.bases.push_back({typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    return *this;
  }
  // T may be found as I (the service locator's interfaces) and cast to it.
  template <class I>
  TypeBuilder& implements() {
    static_assert(std::is_base_of_v<I, T>);
    m_info.ownInterfaces.push_back({typeid(I), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
    return *this;
  }
  TypeBuilder& marker(std::string name) {
    m_info.markers.insert(std::move(name));
    return *this;
  }

 private:
  TypeBuilder& addOperation(std::string name, const FieldType* arg, std::function<void(void*, const Value&)> invoke) {
    m_info.ownOperations.push_back({std::move(name), arg, std::move(invoke)});
    return *this;
  }
  TypeInfo& m_info;
};

// Registers T at start-up, next to its definition:
//
//   static const Registration<Door> reg("Grimhold.Door", [](auto& t) { t.field("openAngle", &Door::openAngle); });
//
// A type whose registered fields are private describes itself instead: it declares
// `static void describe(platform::TypeBuilder<Door>& t);` (a member, so `&Door::m_angle` is
// accessible inside it), defines it in its source file, and registers with the name alone:
//
//   void Door::describe(TypeBuilder<Door>& t) { t.field("openAngle", &Door::m_openAngle); }
//   static const Registration<Door> reg("Grimhold.Door");
template <class T>
struct Registration {
  template <class Describe>
  Registration(std::string name, Describe&& describe) {
    TypeInfo info = start(std::move(name));
    TypeBuilder<T> builder(info);
    describe(builder);
    TypeRegistry::instance().add(std::move(info));
  }

  explicit Registration(std::string name)
    requires detail::DescribesItself<T, TypeBuilder<T>>
      : Registration(std::move(name), [](TypeBuilder<T>& t) { T::describe(t); }) {}

 private:
  static TypeInfo start(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      info.isComponent = true;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      info.self = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
      recordTickStages(typeid(T), tickStagesOf<T>());
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.createPlain = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    return info;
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
