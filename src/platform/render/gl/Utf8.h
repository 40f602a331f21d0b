// UTF-8 to code points for text drawing: labels and phrases come as UTF-8 (Russian and
// English); a broken byte sequence shows as one replacement character instead of garbage.
#pragma once

#include <string>
#include <string_view>

namespace platform::gl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

}  // namespace platform::gl
