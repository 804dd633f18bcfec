// The rich-text subset of labels: <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name> (quotes around the value allowed), <b>, <size=N> and their
// closing tags, nested. Tags that are not understood, and closing tags with
// nothing open, are shown as written, as is everything after a '<' that
// starts no tag.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/font.h"

namespace vk::ui {

// Splits `text` into spans, starting from the style of `base` (its text is ignored).
std::vector<TextSpan> parseRichText(std::string_view text, const TextSpan& base);

}  // namespace vk::ui
