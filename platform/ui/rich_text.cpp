/*
 * Splits marked-up text into spans of one style each. Plain bytes gather in `run`; a recognised
 * tag flushes them under the style in force so far and only then changes it. Each opening tag
 * saves the style it replaces on a stack, and its closing tag brings that back. Anything that does
 * not parse as a known tag stays in the text as written.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vk::ui {

namespace {

enum class Tag { Color, Bold, Size };

struct Style {
    Color32 color;
    float size;
    bool bold;
};

struct Open {
    Tag tag;
    Style before;
};

std::string_view unquote(std::string_view v) {
    // The length check stops a single quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> parseSize(std::string_view v) {
    float out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be a positive, finite number: "20" passes, while "20px", "0", "inf" and
    // an empty value are refused.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out) || out <= 0.0f) return std::nullopt;
    return out;
}

}  // namespace

std::vector<TextSpan> parseRichText(std::string_view text, const TextSpan& base) {
    std::vector<TextSpan> spans;
    std::vector<Open> open;
    Style style{base.color, base.size, base.bold};
    std::string run;

    auto flush = [&] {
        if (run.empty()) return;
        spans.push_back({std::move(run), style.size, style.bold, style.color});
        // A moved-from string has unspecified contents, so it is cleared before it is filled
        // again.
        run.clear();
    };

    // Applies the tag between '<' and '>' (exclusive); false when it is not one we know.
    auto apply = [&](std::string_view body) -> bool {
        if (!body.empty() && body[0] == '/') {
            std::string_view name = body.substr(1);
            Tag tag;
            if (name == "color") tag = Tag::Color;
            else if (name == "b") tag = Tag::Bold;
            else if (name == "size") tag = Tag::Size;
            else return false;
            // Finds the innermost open tag of this kind and also drops those opened inside it. In
            // "<b>x<size=20>y</b>z" the z returns to the base style, and a later "</size>" finds
            // nothing open and remains as text.
            for (size_t i = open.size(); i > 0; --i) {
                if (open[i - 1].tag != tag) continue;
                flush();
                style = open[i - 1].before;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(i - 1), open.end());
                return true;
            }
            return false;
        }
        if (body == "b") {
            flush();
            open.push_back({Tag::Bold, style});
            style.bold = true;
            return true;
        }
        size_t eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = body.substr(0, eq);
        std::string_view value = unquote(body.substr(eq + 1));
        if (name == "color") {
            auto c = parseColor(value);
            // Refused before anything is flushed or pushed, so a bad value leaves the style and
            // the stack untouched.
            if (!c) return false;
            flush();
            open.push_back({Tag::Color, style});
            style.color = *c;
            return true;
        }
        if (name == "size") {
            auto s = parseSize(value);
            if (!s) return false;
            flush();
            open.push_back({Tag::Size, style});
            style.size = *s;
            return true;
        }
        return false;
    };

    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            // Another '<' before the '>' means this one opens no tag: in "a < <b>c" the first is
            // kept as text and "<b>" still works.
            size_t nextOpen = text.find('<', i + 1);
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // Copying single bytes keeps UTF-8 intact, because '<' and '>' never occur inside a
        // multi-byte character.
        run += text[i++];
    }
    flush();
    return spans;
}

}  // namespace vk::ui
