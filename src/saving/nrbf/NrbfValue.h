// The values of an object graph in the .NET binary serialisation format ([MS-NRBF]): primitives,
// strings, class instances with typed members, and single-dimension arrays. A small library of
// its own: it knows records and types by name, nothing of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace nrbf {

// The format's primitive type numbers.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16
};

// How a member or an array element is declared.
enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6,
  PrimitiveArray = 7
};

struct MemberType {
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  std::string className;                           // SystemClass and Class
  std::string library;                             // Class: the library's full name

  static MemberType of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType string() { return {BinaryType::String, {}, {}, {}}; }
  static MemberType object() { return {BinaryType::Object, {}, {}, {}}; }
  static MemberType systemClass(std::string name) { return {BinaryType::SystemClass, {}, std::move(name), {}}; }
  static MemberType gameClass(std::string name, std::string library) {
    return {BinaryType::Class, {}, std::move(name), std::move(library)};
  }
  static MemberType primitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  // Only what the kind uses is compared.
  bool operator==(const MemberType& o) const;
};

// A primitive as its type number and value. Char is one UTF-16 unit; Decimal is its text;
// TimeSpan and DateTime are their 64-bit tick values.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::variant<bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
               std::int64_t, std::uint64_t, float, double, std::string>
      value = std::int32_t{0};

  static Primitive boolean(bool v) { return {PrimitiveType::Boolean, v}; }
  static Primitive int32(std::int32_t v) { return {PrimitiveType::Int32, v}; }
  static Primitive single(float v) { return {PrimitiveType::Single, v}; }
  bool operator==(const Primitive&) const = default;
};

struct ClassObject;
struct ArrayObject;

// A member's or an element's value: null, a primitive, a string, a class instance or an array.
// Objects are shared so that one referenced from two places is read once.
struct Value {
  std::variant<std::monostate, Primitive, std::string, std::shared_ptr<const ClassObject>, std::shared_ptr<const ArrayObject>> v;

  Value() = default;
  Value(Primitive p) : v(std::move(p)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(std::shared_ptr<const ClassObject> c) : v(std::move(c)) {}
  Value(std::shared_ptr<const ArrayObject> a) : v(std::move(a)) {}

  bool isNull() const { return v.index() == 0; }
  const Primitive* primitive() const { return std::get_if<Primitive>(&v); }
  const std::string* string() const { return std::get_if<std::string>(&v); }
  const ClassObject* classObject() const;
  const ArrayObject* array() const;
};

struct Member {
  std::string name;
  MemberType type;
  Value value;
};

struct ClassObject {
  std::string name;     // full type name
  std::string library;  // the library's full name; empty for the runtime's own classes
  std::vector<Member> members;
  // A value type (a key/value pair) is written in place where it is used, not referred to.
  bool inlined = false;

  const Member* member(const std::string& memberName) const;
};

struct ArrayObject {
  MemberType element;
  std::vector<Value> items;
};

// Readable names for messages and the save printer: "Int32", "Single", ...
const char* primitiveTypeName(PrimitiveType type);
// The value of a primitive as text ("42", "true", "0.5", "'x'").
std::string primitiveText(const Primitive& p);

}  // namespace nrbf
