/*
 * Turns UTF-8 bytes into code points and back. Counting, trimming and cutting all step through the
 * text with next(), so they agree on where a code point starts, even in malformed text. The byte
 * offset is passed by reference and grows with each step, which ends the scans.
 */
#include "platform/ui/utf8.h"

namespace vk::ui::utf8 {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// `pos` must be below s.size(), since the first byte is read unchecked. E2 82 AC gives 0x2, then
// 0x82, then 0x20AC.
char32_t next(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A cut-off sequence gives up just its lead byte, so what follows is decoded afresh: E2 41
    // yields U+FFFD, then 'A'.
    if (pos + extra >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        if (!continuation(byte(pos + i))) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    // Overlong forms and surrogates are refused after the whole sequence is skipped: C0 80 yields
    // one U+FFFD, not two.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) next(s, pos);
    return n;
}

// Scans from the front so that malformed bytes are split just as next() splits them.
void popBack(std::string& s) {
    if (s.empty()) return;
    size_t start = 0, pos = 0;
    while (pos < s.size()) {
        start = pos;
        next(s, pos);
    }
    s.erase(start);
}

// The result points into the storage of `s`.
std::string_view prefix(std::string_view s, size_t maxCodePoints) {
    size_t pos = 0;
    for (size_t n = 0; n < maxCodePoints && pos < s.size(); ++n) next(s, pos);
    return s.substr(0, pos);
}

}  // namespace vk::ui::utf8
