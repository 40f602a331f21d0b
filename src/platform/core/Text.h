// Text helpers: shortening for every message that quotes data (names and values in a file can
// be megabytes long, and a log line must stay readable), and counting and case-folding UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Longest piece of data a message quotes.
inline constexpr std::size_t kMaxQuotedChars = 80;

// `text` cut to at most `limit` bytes at a whole UTF-8 character, with "..." when cut.
std::string shortened(std::string_view text, std::size_t limit = kMaxQuotedChars);

// Characters (code points) of UTF-8 text, which is what a reader counts; a stray byte counts as one.
std::size_t codePointCount(std::string_view text);

// UTF-8 text with its Latin and Cyrillic capitals made small; every other byte stays as it is.
std::string lowercased(std::string_view text);

}  // namespace platform
