// UTF-8 to code points for text drawing: labels and phrases come as UTF-8 (Russian and
// English); a broken byte sequence shows as one replacement character instead of garbage.
#pragma once

#include <string>
#include <string_view>

namespace platform::gl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

// The first `characters` code points of `text` (all of it when shorter), never cutting a
// sequence in two; a broken byte counts as one character, as decodeUtf8 shows it.
std::string_view utf8Prefix(std::string_view text, std::size_t characters);
// Code points in `text`, counted as decodeUtf8 counts them.
std::size_t utf8Length(std::string_view text);

}  // namespace platform::gl
