// Descriptions of the declared types of registered fields, so that level data, templates and
// saves can read and write any field by name without knowing the C++ type.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace platform {

class SceneObject;
struct TypeInfo;

enum class FieldKind {
  Bool, Char, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, String,
  Vec2, Vec3, Quat, Color,
  Enum,          // stored as its names
  ObjectRef,     // Ref<SceneObject>
  ComponentRef,  // Ref<SomeComponent>
  Array,         // std::array<Element, length>
  List,          // std::vector<Element>
  Record,        // a registered plain data type
  Asset,         // std::shared_ptr<T> loaded from packaged resources by path
  Hook           // EventHook
};

struct FieldType {
  FieldType(FieldKind k, std::string n) : kind(k), name(std::move(n)) {}

  FieldKind kind;
  std::string name;  // declared type as designers read it: "float", "Ref<AudioSource>", "List<Footsteps>"

  // Plain copy of a value (every kind but references, arrays, lists and records, which copy
  // through the accessors below so that references can be remapped).
  std::function<void(void*, const void*)> assign;

  // The field as a Value, and a Value stored into it with type and range checks (all or
  // nothing: a refused value leaves the field as it was). Every kind but Record and Hook has
  // them: enumerations read as their value name, assets as their resource path, arrays and
  // lists as lists. `check` tells whether `set` would take a value without storing it.
  std::function<Value(const void*)> get;
  std::function<ValueError(void*, const Value&)> set;
  std::function<ValueError(const Value&)> check;

  // Enum
  std::type_index enumType = typeid(void);
  std::function<int(const void*)> getEnum;
  std::function<void(void*, int)> setEnum;

  // ObjectRef / ComponentRef
  std::function<Object*(const void*)> getRef;
  std::function<bool(void*, Object*)> setRef;        // false when the object is not of the declared type
  std::function<Component*(SceneObject&)> findOn;    // ComponentRef: the first matching component

  // Array and List
  const FieldType* element = nullptr;
  std::size_t length = 0;                            // Array: its fixed length
  std::function<std::size_t(const void*)> size;
  std::function<void(void*, std::size_t)> resize;    // List only
  std::function<void*(void*, std::size_t)> at;

  // Record, Asset and ComponentRef: the type held or referred to
  std::type_index recordType = typeid(void);

  // Asset
  std::function<std::string(void*, const std::string&)> loadAsset;  // what went wrong; empty when loaded
  std::function<std::string(const void*)> assetPath;

  // Whether fields of this type can be read and written as a Value.
  bool holdsValue() const { return static_cast<bool>(set); }
};

template <class T, class = void>
struct FieldTraits;

template <class T>
struct IsWrapperField : std::false_type {};
template <class T>
struct IsWrapperField<Ref<T>> : std::true_type {};
template <class T>
struct IsWrapperField<std::vector<T>> : std::true_type {};
template <class T, std::size_t N>
struct IsWrapperField<std::array<T, N>> : std::true_type {};
template <class T>
struct IsWrapperField<std::shared_ptr<T>> : std::true_type {};

// Deferred so that SceneObject need only be complete where a field is registered.
template <class T, class O>
Component* firstComponentOn(O& object) {
  return object.template getComponent<T>();
}

template <class T>
void assignValue(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// Gives a field type its Value access from a typed reader and an all-or-nothing writer.
template <class T, class Get, class Set>
void giveValueAccess(FieldType& f, Get get, Set set) {
  f.get = [get](const void* p) { return Value(get(*static_cast<const T*>(p))); };
  f.set = [set](void* p, const Value& v) { return set(*static_cast<T*>(p), v); };
  f.check = [set](const Value& v) {
    T scratch{};
    return set(scratch, v);
  };
}

template <class T>
constexpr FieldKind plainKind() {
  if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<T, char>) return FieldKind::Char;
  else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<T, double>) return FieldKind::Double;
  else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<T, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<T, Quat>) return FieldKind::Quat;
  else if constexpr (std::is_same_v<T, Color>) return FieldKind::Color;
  else {
    static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
    constexpr FieldKind bySize[2][4] = {{FieldKind::UInt8, FieldKind::UInt16, FieldKind::UInt32, FieldKind::UInt64},
                                        {FieldKind::Int8, FieldKind::Int16, FieldKind::Int32, FieldKind::Int64}};
    return bySize[std::is_signed_v<T>][sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3];
  }
}

// bool, char, every integer width, float, double, string and the vectors: one mechanism.
template <class T>
struct FieldTraits<T, std::enable_if_t<isPlainValue<T> && !std::is_same_v<T, long double>>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{plainKind<T>(), primitiveName<T>()};
      f.assign = assignValue<T>;
      giveValueAccess<T>(f, [](const T& x) { return x; }, [](T& x, const Value& v) { return v.convertTo(x); });
      return f;
    }();
    return t;
  }
};

template <>
struct FieldTraits<EventHook> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Hook, "EventHook"};
      f.assign = assignValue<EventHook>;
      return f;
    }();
    return t;
  }
};

// Registered name of a C++ type, or its mangled name before registration.
std::string registeredName(std::type_index type);

// An enumeration field as its value name, and stored from a name or a named number.
Value enumToValue(const FieldType& type, int value);
ValueError enumFromValue(const FieldType& type, const Value& v, int& out);
// A reference field stored from an object, a component or nothing; a component reference
// given an object takes its first component of the declared type.
ValueError refFromValue(const FieldType& type, void* address, const Value& v);
// A list stored element by element; the first refusal names its index.
ValueError elementError(std::size_t index, const ValueError& e);
ValueError listExpected(const FieldType& element, const Value& v);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Enum, "enum"};
      f.enumType = typeid(E);
      f.assign = assignValue<E>;
      f.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
      f.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
      giveValueAccess<E>(
          f, [](const E& e) { return enumToValue(FieldTraits::type(), static_cast<int>(e)); },
          [](E& e, const Value& v) {
            int n = 0;
            ValueError error = enumFromValue(FieldTraits::type(), v, n);
            if (error.ok()) e = static_cast<E>(n);
            return error;
          });
      return f;
    }();
    return t;
  }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      constexpr bool isObject = std::is_same_v<T, SceneObject>;
      FieldType f{isObject ? FieldKind::ObjectRef : FieldKind::ComponentRef, ""};
      f.recordType = typeid(T);
      f.getRef = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->get(); };
      f.setRef = [](void* p, Object* o) {
        T* typed = o ? dynamic_cast<T*>(o) : nullptr;
        if (o && !typed) return false;
        static_cast<Ref<T>*>(p)->reset(typed);
        return true;
      };
      if constexpr (!isObject) {
        f.findOn = [](SceneObject& o) { return firstComponentOn<T>(o); };
      }
      giveValueAccess<Ref<T>>(
          f, [](const Ref<T>& r) { return r; },
          [](Ref<T>& r, const Value& v) { return refFromValue(FieldTraits::type(), &r, v); });
      return f;
    }();
    return t;
  }
};

// Reads and writes a sequence's elements as a list of values (an array keeps its length).
template <class Seq, class T>
void giveSequenceValueAccess(FieldType& f) {
  giveValueAccess<Seq>(
      f,
      [](const Seq& seq) {
        ValueList out;
        for (const T& item : seq) out.push_back(FieldTraits<T>::type().get(&item));
        return out;
      },
      [](Seq& seq, const Value& v) {
        const FieldType& element = FieldTraits<T>::type();
        const ValueList* list = v.getIf<ValueList>();
        if (!list) return listExpected(element, v);
        Seq scratch{};
        if constexpr (std::is_same_v<Seq, std::vector<T>>) {
          scratch.resize(list->size());
        } else if (list->size() != scratch.size()) {
          return ValueError{ValueError::Reason::Malformed, "expected " + std::to_string(scratch.size()) +
                                                               " values, got " + std::to_string(list->size())};
        }
        for (std::size_t i = 0; i < list->size(); ++i)
          if (ValueError e = element.set(&scratch[i], (*list)[i]); !e.ok()) return elementError(i, e);
        seq = std::move(scratch);
        return ValueError{};
      });
}

template <class T>
struct FieldTraits<std::vector<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::List, ""};
      f.element = &FieldTraits<T>::type();
      f.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
      f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
      f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
      if (f.element->holdsValue()) giveSequenceValueAccess<std::vector<T>, T>(f);
      return f;
    }();
    return t;
  }
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Array, ""};
      f.element = &FieldTraits<T>::type();
      f.length = N;
      f.size = [](const void*) { return N; };
      f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::array<T, N>*>(p))[i]; };
      if (f.element->holdsValue()) giveSequenceValueAccess<std::array<T, N>, T>(f);
      return f;
    }();
    return t;
  }
};

// The engine's resource loader (data/Resources.cpp): the asset of a registered asset type, or
// null with `problem` naming the file and what is wrong with it.
std::shared_ptr<void> loadAssetField(std::type_index type, const std::string& path, std::string& problem);

// Assets: T is a registered asset type (data/AssetType.h) and offers
// `const std::string& assetPath() const`.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Asset, ""};
      f.recordType = typeid(T);
      f.assign = assignValue<std::shared_ptr<T>>;
      f.loadAsset = [](void* p, const std::string& path) {
        std::string problem;
        *static_cast<std::shared_ptr<T>*>(p) = std::static_pointer_cast<T>(loadAssetField(typeid(T), path, problem));
        return problem;
      };
      f.assetPath = [](const void* p) {
        auto& a = *static_cast<const std::shared_ptr<T>*>(p);
        return a ? a->assetPath() : std::string{};
      };
      f.get = [](const void* p) {
        auto& a = *static_cast<const std::shared_ptr<T>*>(p);
        return a ? Value(a->assetPath()) : Value();
      };
      f.set = [](void* p, const Value& v) {
        auto& a = *static_cast<std::shared_ptr<T>*>(p);
        if (v.isNone()) return a.reset(), ValueError{};
        const std::string* path = v.getIf<std::string>();
        if (!path) return ValueError::wrongKind("a resource path", v.kindName());
        std::string problem;
        auto asset = std::static_pointer_cast<T>(loadAssetField(typeid(T), *path, problem));
        if (!asset) return ValueError{ValueError::Reason::Malformed, problem};
        a = std::move(asset);
        return ValueError{};
      };
      return f;
    }();
    return t;
  }
};

// Any other class is a registered record.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && !IsWrapperField<T>::value && !isPlainValue<T> &&
                                       !std::is_same_v<T, EventHook>>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Record, ""};
      f.recordType = typeid(T);
      return f;
    }();
    return t;
  }
};

// "List<Footsteps>", "Array<float, 3>", "Ref<AudioSource>" and so on, resolved against the registry.
std::string describeFieldType(const FieldType& type);

}  // namespace platform
