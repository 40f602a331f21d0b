// Text helpers shared by every message that quotes data: names and values in a file can be
// megabytes long, and a log line must stay readable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Longest piece of data a message quotes.
inline constexpr std::size_t kMaxQuotedChars = 80;

// `text` cut to at most `limit` bytes at a whole UTF-8 character, with "..." when cut.
std::string shortened(std::string_view text, std::size_t limit = kMaxQuotedChars);

}  // namespace platform
