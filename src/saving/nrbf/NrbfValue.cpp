/*
 * Gives callers typed access to the values of a graph and turns primitives into text. The
 * accessors hand out borrowed pointers, null when the value holds another kind, so a caller can
 * try one kind after another. Text conversion goes through a single visitor, which passes
 * characters and floating-point numbers to helpers and prints integers directly.
 */
#include "saving/nrbf/NrbfValue.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace nrbf {

const ClassObject* Value::classObject() const {
  auto* p = std::get_if<std::shared_ptr<const ClassObject>>(&v);
  return p ? p->get() : nullptr;
}

const ArrayObject* Value::array() const {
  auto* p = std::get_if<std::shared_ptr<const ArrayObject>>(&v);
  return p ? p->get() : nullptr;
}

bool MemberType::operator==(const MemberType& o) const {
  if (kind != o.kind) return false;
  // SystemClass leaves the library out of the comparison, and the kinds under default have no
  // detail beyond the kind itself.
  switch (kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return primitive == o.primitive;
    case BinaryType::SystemClass: return className == o.className;
    case BinaryType::Class: return className == o.className && library == o.library;
    default: return true;
  }
}

// With duplicate names the first match wins. The pointer leads into members, so it lasts only
// while that vector is left unchanged.
const Member* ClassObject::member(const std::string& memberName) const {
  for (const Member& m : members)
    if (m.name == memberName) return &m;
  return nullptr;
}

const char* primitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
  }
  return "?";
}

namespace {

// Shortest text that reads back as the same float or double.
template <class F>
std::string floatText(F value, int maxDigits) {
  char buffer[40];
  // For 0.1f one digit already reads back equal, giving "0.1". NaN equals nothing, so it runs
  // through every precision and keeps the last text.
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (static_cast<F>(std::strtod(buffer, nullptr)) == value) break;
  }
  return buffer;
}

std::string charText(char16_t c) {
  if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

}  // namespace

std::string primitiveText(const Primitive& p) {
  return std::visit(
      [](const auto& x) -> std::string {
        using X = std::decay_t<decltype(x)>;
        // The order of these tests matters: bool and char16_t would otherwise print as plain
        // numbers, and float and double count as signed, so they would lose their fraction.
        if constexpr (std::is_same_v<X, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<X, char16_t>) return charText(x);
        else if constexpr (std::is_same_v<X, float>) return floatText(x, 9);
        else if constexpr (std::is_same_v<X, double>) return floatText(x, 17);
        else if constexpr (std::is_same_v<X, std::string>) return x;
        else if constexpr (std::is_signed_v<X>) return std::to_string(static_cast<long long>(x));
        else return std::to_string(static_cast<unsigned long long>(x));
      },
      p.value);
}

}  // namespace nrbf
