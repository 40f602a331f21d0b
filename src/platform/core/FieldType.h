// Descriptions of the declared types of registered fields, so that level data, templates and
// saves can read and write any field by name without knowing the C++ type.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Component;
struct TypeInfo;

enum class FieldKind {
  Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color,
  Enum,          // stored as its names
  ObjectRef,     // Ref<SceneObject>
  ComponentRef,  // Ref<SomeComponent>
  List,          // std::vector<Element>
  Record,        // a registered plain data type
  Asset,         // std::shared_ptr<T> loaded from packaged resources by path
  Hook           // EventHook
};

struct FieldType {
  FieldType(FieldKind k, std::string n) : kind(k), name(std::move(n)) {}

  FieldKind kind;
  std::string name;  // declared type as designers read it: "float", "Ref<AudioSource>", "List<Footsteps>"

  // Plain copy of a value (every kind but references, lists and records, which copy through
  // the accessors below so that references can be remapped).
  std::function<void(void*, const void*)> assign;

  // Enum
  std::type_index enumType = typeid(void);
  std::function<int(const void*)> getEnum;
  std::function<void(void*, int)> setEnum;

  // ObjectRef / ComponentRef
  std::function<Object*(const void*)> getRef;
  std::function<bool(void*, Object*)> setRef;        // false when the object is not of the declared type
  std::function<Component*(SceneObject&)> findOn;    // ComponentRef: the first matching component

  // List
  const FieldType* element = nullptr;
  std::function<std::size_t(const void*)> size;
  std::function<void(void*, std::size_t)> resize;
  std::function<void*(void*, std::size_t)> at;

  // Record, Asset and ComponentRef: the type held or referred to
  std::type_index recordType = typeid(void);

  // Asset
  std::function<bool(void*, const std::string&)> loadAsset;  // false when the resource is missing
  std::function<std::string(const void*)> assetPath;
};

template <class T, class = void>
struct FieldTraits;

template <class T>
struct IsWrapperField : std::false_type {};
template <class T>
struct IsWrapperField<Ref<T>> : std::true_type {};
template <class T>
struct IsWrapperField<std::vector<T>> : std::true_type {};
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

#define GRIMHOLD_SIMPLE_FIELD(CppType, Kind, Name)                 \
  template <>                                                       \
  struct FieldTraits<CppType> {                                     \
    static const FieldType& type() {                                \
      static const FieldType t = [] {                               \
        FieldType f{FieldKind::Kind, Name};                         \
        f.assign = assignValue<CppType>;                            \
        return f;                                                   \
      }();                                                          \
      return t;                                                     \
    }                                                               \
  };
GRIMHOLD_SIMPLE_FIELD(bool, Bool, "bool")
GRIMHOLD_SIMPLE_FIELD(int, Int, "int")
GRIMHOLD_SIMPLE_FIELD(float, Float, "float")
GRIMHOLD_SIMPLE_FIELD(double, Double, "double")
GRIMHOLD_SIMPLE_FIELD(std::string, String, "string")
GRIMHOLD_SIMPLE_FIELD(Vec2, Vec2, "Vec2")
GRIMHOLD_SIMPLE_FIELD(Vec3, Vec3, "Vec3")
GRIMHOLD_SIMPLE_FIELD(Quat, Quat, "Quat")
GRIMHOLD_SIMPLE_FIELD(Color, Color, "Color")
GRIMHOLD_SIMPLE_FIELD(EventHook, Hook, "EventHook")
#undef GRIMHOLD_SIMPLE_FIELD

// Registered name of a C++ type, or its mangled name before registration.
std::string registeredName(std::type_index type);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Enum, "enum"};
      f.enumType = typeid(E);
      f.assign = assignValue<E>;
      f.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
      f.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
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
      return f;
    }();
    return t;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::List, ""};
      f.element = &FieldTraits<T>::type();
      f.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
      f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
      f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
      return f;
    }();
    return t;
  }
};

// Assets: T offers `static std::shared_ptr<T> loadAsset(const std::string& path)` and
// `const std::string& assetPath() const`.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Asset, ""};
      f.recordType = typeid(T);
      f.assign = assignValue<std::shared_ptr<T>>;
      f.loadAsset = [](void* p, const std::string& path) {
        auto asset = T::loadAsset(path);
        *static_cast<std::shared_ptr<T>*>(p) = asset;
        return asset != nullptr;
      };
      f.assetPath = [](const void* p) {
        auto& a = *static_cast<const std::shared_ptr<T>*>(p);
        return a ? a->assetPath() : std::string{};
      };
      return f;
    }();
    return t;
  }
};

// Any other class is a registered record.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && !IsWrapperField<T>::value>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Record, ""};
      f.recordType = typeid(T);
      return f;
    }();
    return t;
  }
};

// "List<Footsteps>", "Ref<AudioSource>" and so on, resolved against the registry.
std::string describeFieldType(const FieldType& type);

}  // namespace platform
