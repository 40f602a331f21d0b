// One value of any kind a field, a hook argument, a saved entry or a blackboard slot can
// hold, with typed access, checked conversions to C++ primitives and a readable kind name.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Component;

enum class ValueKind { None, Bool, Int, UInt, Float, Double, String, Vec2, Vec3, Quat, Color, Object, Component, List };

const char* valueKindName(ValueKind kind);

class Value;

// Why a value was not taken; `ok()` when it was.
struct ValueError {
  enum class Reason { None, WrongKind, OutOfRange, Malformed, UnknownField };
  Reason reason = Reason::None;
  std::string message;   // "expected int, got string", "300 is outside the uint8 range (0 to 255)"
  std::string expected;  // what would have been taken ("int", "[x, y, z]"), when the message says it

  bool ok() const { return reason == Reason::None; }
  // "expected int, got string": a value of the wrong kind.
  static ValueError wrongKind(std::string_view expected, std::string_view gotKind);
  // "expected one of Mood (Calm, Angry), got \"Sleepy\"": the right kind, but not a value taken.
  static ValueError notAccepted(std::string_view expected, const Value& got);
};

using ValueList = std::vector<Value>;

class Value {
 public:
  Value() = default;
  Value(bool b) : m_data(b) {}
  // A character is a one-character string, the way level data writes it.
  Value(char c) : m_data(std::string(1, c)) {}
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  Value(I i) {
    if constexpr (std::is_signed_v<I>) m_data = static_cast<std::int64_t>(i);
    else m_data = static_cast<std::uint64_t>(i);
  }
  Value(float f) : m_data(f) {}
  Value(double d) : m_data(d) {}
  Value(std::string s) : m_data(std::move(s)) {}
  Value(std::string_view s) : m_data(std::string(s)) {}
  Value(const char* s) : m_data(std::string(s)) {}
  Value(Vec2 v) : m_data(v) {}
  Value(Vec3 v) : m_data(v) {}
  Value(Quat q) : m_data(q) {}
  Value(Color c) : m_data(c) {}
  Value(Ref<SceneObject> o) : m_data(std::move(o)) {}
  Value(Ref<Component> c) : m_data(std::move(c)) {}
  template <class C>
    requires(std::derived_from<C, Component> && !std::same_as<C, Component>)
  Value(const Ref<C>& c) : m_data(Ref<Component>(c.get())) {}
  Value(ValueList list) : m_data(std::move(list)) {}

  ValueKind kind() const { return static_cast<ValueKind>(m_data.index()); }
  const char* kindName() const { return valueKindName(kind()); }
  bool isNone() const { return kind() == ValueKind::None; }
  bool isNumber() const;

  // Exact access: `is<T>()` when the value holds a T (one of the held types: bool, std::int64_t,
  // std::uint64_t, float, double, std::string, Vec2, Vec3, Quat, Color, Ref<SceneObject>,
  // Ref<Component>, ValueList); `get<T>()` throws std::bad_variant_access otherwise.
  template <class T>
  bool is() const { return std::holds_alternative<T>(m_data); }
  template <class T>
  const T& get() const { return std::get<T>(m_data); }
  template <class T>
  const T* getIf() const { return std::get_if<T>(&m_data); }

  // Checked conversion to a plain value type (bool, char, any integer, float, double, string,
  // Vec2, Vec3, Quat, Color): an integer must fit T, a number for an integer must be whole, a
  // number for a float must lie in the float range; anything else is refused with the reason.
  // Vectors also come from a list of numbers ([x, y, z]; a Quat from Euler degrees [x, y, z]
  // or [x, y, z, w]), a Color from [r, g, b(, a)] or "#RRGGBB" / "#RRGGBBAA".
  template <class T>
  ValueError convertTo(T& out) const;
  // The same, for callers that need no reason.
  template <class T>
  std::optional<T> to() const {
    T out{};
    if (!convertTo(out).ok()) return std::nullopt;
    return out;
  }

  // As level data and log messages write it: 3, 1.5, "text", [1, 2, 3], null.
  // Long strings and lists are cut, so a message never carries a large value.
  std::string describe() const;

  bool operator==(const Value& other) const = default;

 private:
  void describeTo(std::string& out) const;
  enum class Fit { Ok, NotNumber, NotWhole, TooLarge };
  Fit toSigned(std::int64_t& out) const;
  Fit toUnsigned(std::uint64_t& out) const;
  Fit toDouble(double& out) const;
  ValueError toVector(Vec2& out) const;
  ValueError toVector(Vec3& out) const;
  ValueError toVector(Quat& out) const;
  ValueError toVector(Color& out) const;
  ValueError refusal(Fit fit, std::string_view type, std::string_view range) const;
  template <class T>
  static std::string rangeText() {
    return std::to_string(std::numeric_limits<T>::min()) + " to " + std::to_string(std::numeric_limits<T>::max());
  }

  // In ValueKind order: kind() is the index.
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, Vec2, Vec3, Quat, Color,
               Ref<SceneObject>, Ref<Component>, ValueList>
      m_data;
};

// "#RRGGBB" or "#RRGGBBAA" (hex digits only), or nothing.
std::optional<Color> parseHexColor(std::string_view text);

// Types a Value converts to with convertTo.
template <class T>
inline constexpr bool isPlainValue = std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                                     std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                     std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

// Name of a plain value type as designers read it: "int", "uint8", "float", "Vec3".
template <class T>
constexpr const char* primitiveName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, Vec2>) return "Vec2";
  else if constexpr (std::is_same_v<T, Vec3>) return "Vec3";
  else if constexpr (std::is_same_v<T, Quat>) return "Quat";
  else if constexpr (std::is_same_v<T, Color>) return "Color";
  else if constexpr (std::is_same_v<T, char>) return "char";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_signed_v<T>) {
    constexpr const char* names[] = {"int8", "int16", "int", "int64"};
    return names[sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3];
  } else {
    constexpr const char* names[] = {"uint8", "uint16", "uint", "uint64"};
    return names[sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3];
  }
}

template <class T>
ValueError Value::convertTo(T& out) const {
  if constexpr (std::is_same_v<T, bool>) {
    if (!is<bool>()) return ValueError::wrongKind("bool", kindName());
    out = get<bool>();
  } else if constexpr (std::is_same_v<T, char>) {
    if (!is<std::string>()) return ValueError::wrongKind("char (a one-character string)", kindName());
    if (get<std::string>().size() != 1) return ValueError::notAccepted("one character", *this);
    out = get<std::string>()[0];
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!is<std::string>()) return ValueError::wrongKind("string", kindName());
    out = get<std::string>();
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0;
    if (Fit fit = toDouble(d); fit != Fit::Ok) return refusal(fit, primitiveName<T>(), "");
    if (d < std::numeric_limits<T>::lowest() || d > std::numeric_limits<T>::max())
      return refusal(Fit::TooLarge, primitiveName<T>(), "");
    out = static_cast<T>(d);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t i = 0;
    Fit fit = toSigned(i);
    if (fit == Fit::Ok && (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())) fit = Fit::TooLarge;
    if (fit != Fit::Ok) return refusal(fit, primitiveName<T>(), rangeText<T>());
    out = static_cast<T>(i);
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t u = 0;
    Fit fit = toUnsigned(u);
    if (fit == Fit::Ok && u > std::numeric_limits<T>::max()) fit = Fit::TooLarge;
    if (fit != Fit::Ok) return refusal(fit, primitiveName<T>(), rangeText<T>());
    out = static_cast<T>(u);
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Quat> ||
                       std::is_same_v<T, Color>) {
    return toVector(out);
  } else {
    static_assert(sizeof(T) == 0, "convertTo takes bool, char, an integer, float, double, std::string or a vector");
  }
  return {};
}

}  // namespace platform
