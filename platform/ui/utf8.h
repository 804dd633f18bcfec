// UTF-8 helpers for text layout and text entry. Malformed input never stops
// anything: a bad byte decodes as U+FFFD and is skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vk::ui::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it.
char32_t next(std::string_view s, size_t& pos);
void append(std::string& out, char32_t cp);
// Number of code points.
size_t length(std::string_view s);
// Removes the last code point (nothing for an empty string).
void popBack(std::string& s);
// The longest prefix holding at most `maxCodePoints` code points.
std::string_view prefix(std::string_view s, size_t maxCodePoints);

}  // namespace vk::ui::utf8
