/*
 * Checks UTF-8 decoding, counting and cutting against one table of valid and broken byte strings.
 * The decoder's expected output also serves as the reference for the other two functions.
 */
#include <gtest/gtest.h>

#include "platform/render/gl/Utf8.h"

using platform::gl::decodeUtf8;
using platform::gl::kReplacementCharacter;
using platform::gl::utf8Length;
using platform::gl::utf8Prefix;

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

constexpr char32_t R = kReplacementCharacter;

// A broken sequence gives one replacement character for its bytes together, not one per byte, and
// decoding goes on with the next character. Literals such as "\xD0" "A" are split because a hex
// escape takes in every hex digit that follows it.
const Utf8Case kCases[] = {
    {"ascii", "Door 1", U"Door 1"},
    {"cyrillic", "\xD0\x94\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C", U"\u0414\u0432\u0435\u0440\u044C"},  // "Дверь"
    {"three bytes", "\xE2\x80\x94", U"\u2014"},
    {"four bytes", "\xF0\x9F\x94\x91", U"\U0001F511"},
    {"lone continuation byte", "a\x80z", {U'a', R, U'z'}},
    {"truncated at the end", "ok\xD0", {U'o', U'k', R}},
    {"lead byte before ascii", "\xD0" "A", {R, U'A'}},
    {"overlong slash", "\xC0\xAF", {R}},
    {"surrogate half", "\xED\xA0\x80", {R}},
    {"past the last code point", "\xF4\x90\x80\x80", {R}},
    {"byte that never leads", "\xFF" "b", {R, U'b'}},
    {"empty", "", U""},
};

TEST(Utf8Test, DecodesAndReplacesBrokenSequences) {
  for (const Utf8Case& c : kCases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
}

// Counting and cutting agree with decoding: a prefix of k characters decodes to the first k
// characters, whole sequences only.
TEST(Utf8Test, CountsAndCutsWholeCharacters) {
  for (const Utf8Case& c : kCases) {
    EXPECT_EQ(utf8Length(c.bytes), c.expected.size()) << c.name;
    // Goes one past the length, where the prefix must be the whole text, just as substr() stops at
    // the end.
    for (std::size_t k = 0; k <= c.expected.size() + 1; ++k)
      EXPECT_EQ(decodeUtf8(utf8Prefix(c.bytes, k)), c.expected.substr(0, k)) << c.name << " " << k;
  }
}

}  // namespace
