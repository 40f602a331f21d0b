/*
 * Checks how a Value converts to concrete C++ types, and how it names, prints and compares itself.
 * The conversion checks are table driven: each row pairs a source Value with an instance of the
 * `as` template, whose plain function pointer hides the target type, so rows for int, Color and
 * Quat fit in one list. The test body calls that pointer, compares the reason, then compares
 * either the printed result or a piece of the refusal message. Rows share no state, so their order
 * does not matter. A separate plain test covers kinds, text output and equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Value.h"

using namespace platform;
using Reason = ValueError::Reason;

namespace {

struct ConversionCase {
  // Becomes the test's name suffix through the generator at the end of the table, so it must be
  // unique there and a valid identifier part.
  const char* name;
  Value value;
  // Converts `value` to the case's target type; returns the outcome and the result as text.
  std::pair<ValueError, std::string> (*convert)(const Value&);
  // Reason::None marks a row that must succeed; it also decides how `expected` is compared.
  Reason reason;
  const char* expected;  // the converted value as text, or a part of the refusal
  // GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed
  // as raw bytes.
  friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

// Wraps the converted result in a Value again to get its text, so `expected` follows Value's own
// formatting: a char x reads back as "x" with its quotes.
template <class T>
std::pair<ValueError, std::string> as(const Value& v) {
  // Value-initialised, so describing it after a refused conversion does not read an indeterminate
  // scalar.
  T out{};
  ValueError e = v.convertTo(out);
  return {e, Value(out).describe()};
}

class ValueConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversionTest, TakesWhatFitsAndRefusesTheRestWithTheReason) {
  const ConversionCase& c = GetParam();
  auto [error, text] = c.convert(c.value);
  EXPECT_EQ(error.reason, c.reason) << error.message;
  // A success must match the whole text, a refusal only has to contain the piece, so wording
  // around that piece can change without touching the table.
  if (c.reason == Reason::None) EXPECT_EQ(text, c.expected);
  else EXPECT_NE(error.message.find(c.expected), std::string::npos) << error.message;
}

const std::uint64_t kAboveInt = 4294967301ull;  // 2^32 + 5: truncation to 32 bits would read 5

// Several rows sit right at a limit: 255 fits uint8 and 256 does not; 1 << 63 is
// 9223372036854775808, one more than int64 holds. The quaternion [0, 0, 0, 2] has length 2 and so
// comes out as [0, 0, 0, 1]. The hex alpha 80 is 128, and 128 / 255 gives 0.50196. The space, sign
// and 0x colour rows matter because strtol-style parsing would let such characters through.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueConversionTest,
    ::testing::Values(
        ConversionCase{"IntAboveItsRange", Value(kAboveInt), as<int>, Reason::OutOfRange,
                       "4294967301 is outside the int range (-2147483648 to 2147483647)"},
        ConversionCase{"IntFromWholeDouble", Value(3.0), as<int>, Reason::None, "3"},
        ConversionCase{"IntFromFraction", Value(2.5), as<int>, Reason::Malformed, "whole number"},
        ConversionCase{"IntFromString", Value("3"), as<int>, Reason::WrongKind, "expected int, got string"},
        ConversionCase{"Uint8Top", Value(255), as<std::uint8_t>, Reason::None, "255"},
        ConversionCase{"Uint8Above", Value(256), as<std::uint8_t>, Reason::OutOfRange, "(0 to 255)"},
        ConversionCase{"Uint8Negative", Value(-1), as<std::uint8_t>, Reason::OutOfRange, "-1 is outside the uint8"},
        ConversionCase{"Int8Bottom", Value(-128), as<std::int8_t>, Reason::None, "-128"},
        ConversionCase{"Int16Above", Value(40000), as<std::int16_t>, Reason::OutOfRange, "int16"},
        ConversionCase{"Uint16Top", Value(65535u), as<std::uint16_t>, Reason::None, "65535"},
        ConversionCase{"UintAbove", Value(kAboveInt), as<std::uint32_t>, Reason::OutOfRange, "uint range"},
        ConversionCase{"Int64FromUnsignedAbove", Value(std::uint64_t{1} << 63), as<std::int64_t>, Reason::OutOfRange,
                       "int64"},
        ConversionCase{"Int64Bottom", Value(std::numeric_limits<std::int64_t>::min()), as<std::int64_t>, Reason::None,
                       "-9223372036854775808"},
        ConversionCase{"Uint64Top", Value(std::numeric_limits<std::uint64_t>::max()), as<std::uint64_t>, Reason::None,
                       "18446744073709551615"},
        ConversionCase{"Uint64FromHugeDouble", Value(1e20), as<std::uint64_t>, Reason::OutOfRange, "uint64"},
        ConversionCase{"FloatBeyondItsRange", Value(1e39), as<float>, Reason::OutOfRange, "1e+39 is outside the float range"},
        ConversionCase{"FloatFromInteger", Value(7), as<float>, Reason::None, "7"},
        ConversionCase{"DoubleInfinite", Value(std::numeric_limits<double>::infinity()), as<double>, Reason::OutOfRange,
                       "double"},
        ConversionCase{"BoolFromInteger", Value(1), as<bool>, Reason::WrongKind, "expected bool, got int64"},
        ConversionCase{"Char", Value("x"), as<char>, Reason::None, "\"x\""},
        ConversionCase{"CharFromLongerString", Value("xy"), as<char>, Reason::Malformed, "one character"},
        ConversionCase{"Vec3FromNumbers", Value(ValueList{1, 2.5, 3}), as<Vec3>, Reason::None, "[1, 2.5, 3]"},
        ConversionCase{"Vec3WithHugeNumber", Value(ValueList{0, 1e39, 0}), as<Vec3>, Reason::OutOfRange, "float range"},
        ConversionCase{"Vec3FromTwoNumbers", Value(ValueList{1, 2}), as<Vec3>, Reason::Malformed, "expected [x, y, z]"},
        ConversionCase{"Vec2FromVec3", Value(Vec3{1, 2, 3}), as<Vec2>, Reason::WrongKind, "expected [x, y], got Vec3"},
        ConversionCase{"QuatNormalized", Value(ValueList{0, 0, 0, 2}), as<Quat>, Reason::None, "[0, 0, 0, 1]"},
        ConversionCase{"ColorHex", Value("#FF000080"), as<Color>, Reason::None, "[1, 0, 0, 0.501960814]"},
        ConversionCase{"ColorHexLowerCase", Value("#00ff00"), as<Color>, Reason::None, "[0, 1, 0, 1]"},
        ConversionCase{"ColorHexFiveDigits", Value("#12345"), as<Color>, Reason::Malformed, "\"#12345\""},
        ConversionCase{"ColorHexNotDigits", Value("#GG0000"), as<Color>, Reason::Malformed, "\"#GG0000\""},
        ConversionCase{"ColorHexHalfDigit", Value("#0G0000"), as<Color>, Reason::Malformed, "\"#0G0000\""},
        ConversionCase{"ColorHexSpace", Value("#1 3456"), as<Color>, Reason::Malformed, "\"#1 3456\""},
        ConversionCase{"ColorHexSign", Value("#-10000"), as<Color>, Reason::Malformed, "\"#-10000\""},
        ConversionCase{"ColorHexPrefix", Value("#0x0000"), as<Color>, Reason::Malformed, "\"#0x0000\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueTest, KindsFollowTheHeldTypeAndNameThemselves) {
  EXPECT_EQ(Value().kind(), ValueKind::None);
  // Integer widths are folded into one signed and one unsigned kind, while float and double stay
  // apart.
  EXPECT_EQ(Value(std::uint8_t{5}).kind(), ValueKind::UInt);
  EXPECT_EQ(Value(std::int16_t{-5}).kind(), ValueKind::Int);
  EXPECT_EQ(Value(1.5f).kind(), ValueKind::Float);
  EXPECT_EQ(Value(1.5).kind(), ValueKind::Double);
  EXPECT_EQ(Value('c').kind(), ValueKind::String);  // a character is a one-character string
  EXPECT_EQ(Value(Ref<SceneObject>{}).kind(), ValueKind::Object);
  EXPECT_EQ(Value(Color{}).kind(), ValueKind::Color);
  // The name is that of the 64-bit storage, which is why the table expects "got int64" for a plain
  // Value(1).
  EXPECT_STREQ(Value(std::uint64_t{1}).kindName(), "uint64");
  EXPECT_STREQ(Value(ValueList{}).kindName(), "list");
  // Nested lists are described recursively, with strings quoted and an empty Value shown as null.
  EXPECT_EQ(Value(ValueList{1, "a", ValueList{true, Value()}}).describe(), "[1, \"a\", [true, null]]");
  // Messages quote values: a long one is cut.
  std::string cut(1, '"');
  // The cut falls inside the quotes: one quote, 80 characters, three dots and the closing quote
  // make 85 characters for an input of 500.
  cut.append(80, 'x').append("...\"");
  EXPECT_EQ(Value(std::string(500, 'x')).describe(), cut);
  // Uncut, 1000 five-digit numbers with separators and brackets would take 7000 characters, so
  // lists must be shortened as well as strings.
  EXPECT_LT(Value(ValueList(1000, Value(12345))).describe().size(), 100u);
  // Two lists built separately are equal when their contents are, so the comparison goes by
  // element.
  EXPECT_EQ(Value(ValueList{1, "a"}), Value(ValueList{1, "a"}));
  EXPECT_NE(Value(1), Value(1u));  // a different kind is a different value
  // to<T>() gives an optional: a value that does not fit comes back as nullopt, without the reason
  // that convertTo reports.
  EXPECT_EQ(Value(7).to<std::uint8_t>(), std::uint8_t{7});
  EXPECT_EQ(Value(-7).to<std::uint8_t>(), std::nullopt);
}

}  // namespace
