#include "platform/core/Value.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Text.h"

namespace platform {

// Doubles at or past these are outside the 64-bit integer ranges (both are powers of two, so exact).
static constexpr double kTwoPow63 = 9223372036854775808.0;
static constexpr double kTwoPow64 = 18446744073709551616.0;

const char* valueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "nothing";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int64";
    case ValueKind::UInt: return "uint64";
    case ValueKind::Float: return "float";
    case ValueKind::Double: return "double";
    case ValueKind::String: return "string";
    case ValueKind::Vec2: return "Vec2";
    case ValueKind::Vec3: return "Vec3";
    case ValueKind::Quat: return "Quat";
    case ValueKind::Color: return "Color";
    case ValueKind::Object: return "object";
    case ValueKind::Component: return "component";
    case ValueKind::List: return "list";
  }
  return "?";
}

ValueError ValueError::wrongKind(std::string_view expected, std::string_view gotKind) {
  return {Reason::WrongKind, "expected " + std::string(expected) + ", got " + std::string(gotKind), std::string(expected)};
}

// Quotes the value itself, where wrongKind names only its kind, because here the content is what
// was refused.
ValueError ValueError::notAccepted(std::string_view expected, const Value& got) {
  return {Reason::Malformed, "expected " + std::string(expected) + ", got " + got.describe(), std::string(expected)};
}

// A bool is not a number here, so true is refused for an int or a float instead of becoming 1.
bool Value::isNumber() const { return is<std::int64_t>() || is<std::uint64_t>() || is<float>() || is<double>(); }

// Writes out even when it answers TooLarge, so callers must look at the Fit first. 64-bit integers
// past 2^53 may be rounded, which is why toSigned and toUnsigned deal with integers before they
// come here.
Value::Fit Value::toDouble(double& out) const {
  if (auto* i = getIf<std::int64_t>()) out = static_cast<double>(*i);
  else if (auto* u = getIf<std::uint64_t>()) out = static_cast<double>(*u);
  else if (auto* f = getIf<float>()) out = *f;
  else if (auto* d = getIf<double>()) out = *d;
  else return Fit::NotNumber;
  // Only a float or double can fail this: infinity and NaN both count as TooLarge.
  return std::isfinite(out) ? Fit::Ok : Fit::TooLarge;
}

Value::Fit Value::toSigned(std::int64_t& out) const {
  if (auto* i = getIf<std::int64_t>()) {
    out = *i;
    return Fit::Ok;
  }
  if (auto* u = getIf<std::uint64_t>()) {
    if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return Fit::TooLarge;
    out = static_cast<std::int64_t>(*u);
    return Fit::Ok;
  }
  // A whole float or double serves: level data may write 3.0 for 3.
  double d = 0;
  if (Fit fit = toDouble(d); fit != Fit::Ok) return fit;
  if (d != std::trunc(d)) return Fit::NotWhole;
  // The bounds differ because -2^63 is itself an int64, while 2^63 is one past the largest.
  // Casting a double from outside the range is undefined behaviour, so the test must come before
  // the cast.
  if (d < -kTwoPow63 || d >= kTwoPow63) return Fit::TooLarge;
  out = static_cast<std::int64_t>(d);
  return Fit::Ok;
}

Value::Fit Value::toUnsigned(std::uint64_t& out) const {
  if (auto* u = getIf<std::uint64_t>()) {
    out = *u;
    return Fit::Ok;
  }
  if (auto* i = getIf<std::int64_t>()) {
    // A negative number counts as out of range, so -1 for a uint8 gives "-1 is outside the uint8
    // range (0 to 255)".
    if (*i < 0) return Fit::TooLarge;
    out = static_cast<std::uint64_t>(*i);
    return Fit::Ok;
  }
  double d = 0;
  if (Fit fit = toDouble(d); fit != Fit::Ok) return fit;
  if (d != std::trunc(d)) return Fit::NotWhole;
  if (d < 0 || d >= kTwoPow64) return Fit::TooLarge;
  out = static_cast<std::uint64_t>(d);
  return Fit::Ok;
}

// convertTo passes an empty range for float and double, which drops the bracketed part: 1e39 for a
// float gives "1e+39 is outside the float range". 2.5 for an int gives "expected a whole number
// for int, got 2.5".
ValueError Value::refusal(Fit fit, std::string_view type, std::string_view range) const {
  const std::string typeName(type);
  switch (fit) {
    case Fit::NotNumber: return ValueError::wrongKind(type, kindName());
    case Fit::NotWhole:
      return ValueError::notAccepted("a whole number for " + typeName, *this);
    case Fit::TooLarge:
      return {ValueError::Reason::OutOfRange,
              describe() + " is outside the " + typeName + " range" + (range.empty() ? "" : " (" + std::string(range) + ")")};
    case Fit::Ok: break;
  }
  return {};
}

// Reads a list of `minCount` to `maxCount` numbers, each within the float range.
static ValueError readFloats(const Value& v, std::size_t minCount, std::size_t maxCount, std::string_view expected,
                             float* out, std::size_t& count) {
  const ValueList* list = v.getIf<ValueList>();
  // A list of the wrong length is Malformed, anything but a list is WrongKind. The upper bound
  // also keeps the loop inside the caller's array, which must have room for maxCount floats.
  if (!list || list->size() < minCount || list->size() > maxCount) {
    if (list) return ValueError::notAccepted(expected, v);
    return ValueError::wrongKind(expected, v.kindName());
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Value& item = (*list)[i];
    if (!item.isNumber()) return ValueError::wrongKind(expected, "a list holding " + std::string(item.kindName()));
    // On failure the earlier items are already in out and count is not set, so callers read into
    // local arrays and copy them only on success.
    if (ValueError e = item.convertTo(out[i]); !e.ok()) return e;
  }
  count = list->size();
  return {};
}

static constexpr std::size_t kHexDigitsRgb = 6;
static constexpr std::size_t kHexDigitsRgba = 8;

static int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA", hex digits only.
std::optional<Color> parseHexColor(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::size_t digits = text.size() - 1;
  if (digits != kHexDigitsRgb && digits != kHexDigitsRgba) return std::nullopt;
  // Six digits leave the last channel at 255, fully opaque. "#FF8000" gives 15 * 16 + 15 = 255,
  // then 8 * 16 + 0 = 128, then 0.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < digits / 2; ++i) {
    const int high = hexDigit(text[1 + i * 2]), low = hexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color::bytes(channels[0], channels[1], channels[2], channels[3]);
}

ValueError Value::toVector(Vec2& out) const {
  if (auto* v = getIf<Vec2>()) return out = *v, ValueError{};
  float n[2];
  std::size_t count = 0;
  if (ValueError e = readFloats(*this, 2, 2, "[x, y]", n, count); !e.ok()) return e;
  out = {n[0], n[1]};
  return {};
}

ValueError Value::toVector(Vec3& out) const {
  if (auto* v = getIf<Vec3>()) return out = *v, ValueError{};
  float n[3];
  std::size_t count = 0;
  if (ValueError e = readFloats(*this, 3, 3, "[x, y, z]", n, count); !e.ok()) return e;
  out = {n[0], n[1], n[2]};
  return {};
}

ValueError Value::toVector(Quat& out) const {
  if (auto* q = getIf<Quat>()) return out = *q, ValueError{};
  float n[4];
  std::size_t count = 0;
  if (ValueError e = readFloats(*this, 3, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]", n, count); !e.ok())
    return e;
  // The count decides the meaning: three numbers are Euler degrees, four are x, y, z, w scaled to
  // unit length.
  out = count == 3 ? Quat::euler(n[0], n[1], n[2]) : Quat{n[0], n[1], n[2], n[3]}.normalized();
  return {};
}

ValueError Value::toVector(Color& out) const {
  static constexpr const char* kForms = "[r, g, b, a] or \"#RRGGBB\"";
  if (auto* c = getIf<Color>()) return out = *c, ValueError{};
  if (auto* s = getIf<std::string>()) {
    std::optional<Color> parsed = parseHexColor(*s);
    if (!parsed) return ValueError::notAccepted("\"#RRGGBB\" or \"#RRGGBBAA\"", *this);
    out = *parsed;
    return {};
  }
  // The last 1 is the alpha that stays when the list has three numbers: [1, 0.5, 0] becomes 1,
  // 0.5, 0, 1.
  float n[4] = {1, 1, 1, 1};
  std::size_t count = 0;
  if (ValueError e = readFloats(*this, 3, 4, kForms, n, count); !e.ok()) return e;
  out = {n[0], n[1], n[2], n[3]};
  return {};
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on `"\"" + text`.
static std::string quoted(const std::string& text) {
  std::string out(1, '"');
  out.append(shortened(text)).push_back('"');
  return out;
}

static std::string numberText(double d) {
  char text[32];
  // Nine significant digits tell any two floats apart, but a double may be rounded in the text.
  // The longest results, such as -1.23456789e-308, have 16 characters and fit the buffer.
  std::snprintf(text, sizeof text, "%.9g", d);
  return text;
}

static std::string floatsText(std::initializer_list<float> values) {
  std::string out = "[";
  for (float f : values) out += (out.size() > 1 ? ", " : "") + numberText(f);
  return out + "]";
}

std::string Value::describe() const {
  std::string out;
  describeTo(out);
  return out;
}

// Appends to one text for the whole value, so that nested lists share the length bound.
void Value::describeTo(std::string& out) const {
  switch (kind()) {
    case ValueKind::None: out += "null"; return;
    case ValueKind::Bool: out += get<bool>() ? "true" : "false"; return;
    case ValueKind::Int: out += std::to_string(get<std::int64_t>()); return;
    case ValueKind::UInt: out += std::to_string(get<std::uint64_t>()); return;
    case ValueKind::Float: out += numberText(get<float>()); return;
    case ValueKind::Double: out += numberText(get<double>()); return;
    case ValueKind::String: out += quoted(get<std::string>()); return;
    case ValueKind::Vec2: out += floatsText({get<Vec2>().x, get<Vec2>().y}); return;
    case ValueKind::Vec3: out += floatsText({get<Vec3>().x, get<Vec3>().y, get<Vec3>().z}); return;
    case ValueKind::Quat: out += floatsText({get<Quat>().x, get<Quat>().y, get<Quat>().z, get<Quat>().w}); return;
    case ValueKind::Color: out += floatsText({get<Color>().r, get<Color>().g, get<Color>().b, get<Color>().a}); return;
    case ValueKind::Object: {
      SceneObject* o = get<Ref<SceneObject>>().get();
      out += o ? quoted(o->path()) : "null";
      return;
    }
    case ValueKind::Component: {
      Component* c = get<Ref<Component>>().get();
      out += c ? c->describe() : "null";
      return;
    }
    case ValueKind::List: {
      out += '[';
      bool first = true;
      for (const Value& v : get<ValueList>()) {
        // Tests all the text so far, including that of enclosing lists, before each item. The
        // bound is soft: an item begun below it can run past it, and then each open list with
        // items left adds an ellipsis and closes.
        if (out.size() > kMaxQuotedChars) {
          out += first ? "..." : ", ...";
          break;
        }
        if (!first) out += ", ";
        first = false;
        v.describeTo(out);
      }
      out += ']';
      return;
    }
  }
}

}  // namespace platform
