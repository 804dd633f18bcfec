// Little-endian and length-prefix helpers shared by the reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace vk::nrbf::io {

// Writes a code point as UTF-8 (the encoding of a Char value) to p, which has
// room for 4 bytes; returns the length.
inline size_t encodeUtf8(uint8_t* p, uint32_t cp) {
    if (cp < 0x80) {
        p[0] = uint8_t(cp);
        return 1;
    }
    if (cp < 0x800) {
        p[0] = uint8_t(0xC0 | (cp >> 6));
        p[1] = uint8_t(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        p[0] = uint8_t(0xE0 | (cp >> 12));
        p[1] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
        p[2] = uint8_t(0x80 | (cp & 0x3F));
        return 3;
    }
    p[0] = uint8_t(0xF0 | (cp >> 18));
    p[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
    p[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
    p[3] = uint8_t(0x80 | (cp & 0x3F));
    return 4;
}

// Appends to a byte vector through a raw cursor: the vector grows in large
// steps and is cut to the written length by finish(), so small writes cost a
// bounds check and a store rather than a vector insert.
class Sink {
public:
    explicit Sink(std::vector<uint8_t>& v) : v_(v), cur_(v.data() + v.size()), end_(cur_) {}

    uint8_t* room(size_t n) {
        if (size_t(end_ - cur_) < n) grow(n);
        uint8_t* p = cur_;
        cur_ += n;
        return p;
    }
    void u8(uint8_t v) { *room(1) = v; }
    void u16(uint16_t v) {
        uint8_t* p = room(2);
        p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
    }
    void u32(uint32_t v) {
        uint8_t* p = room(4);
        p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) {
        uint8_t* p = room(8);
        for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
    }
    void bytes(const void* data, size_t n) {
        if (n) std::memcpy(room(n), data, n);
    }
    void string(std::string_view s) {
        uint8_t* p = room(5 + s.size());
        size_t n = 0;
        uint32_t len = static_cast<uint32_t>(s.size());
        while (len >= 0x80) {
            p[n++] = uint8_t(len | 0x80);
            len >>= 7;
        }
        p[n++] = uint8_t(len);
        if (!s.empty()) std::memcpy(p + n, s.data(), s.size());
        cur_ -= 5 - n;
    }
    void utf8(uint32_t cp) {
        const size_t n = encodeUtf8(room(4), cp);
        cur_ -= 4 - n;
    }
    // Cuts the vector to what was written.
    void finish() { v_.resize(size_t(cur_ - v_.data())); }

private:
    void grow(size_t n) {
        const size_t used = size_t(cur_ - v_.data());
        v_.resize(std::max({v_.size() * 2, used + n + 4096, v_.capacity()}));
        cur_ = v_.data() + used;
        end_ = v_.data() + v_.size();
    }

    std::vector<uint8_t>& v_;
    uint8_t* cur_;
    uint8_t* end_;
};

// Length of the well-formed UTF-8 sequence starting at p (at most n bytes
// available) and its code point; 0 when the bytes are not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
inline size_t decodeUtf8(const uint8_t* p, size_t n, uint32_t& cp) {
    if (n == 0) return 0;
    const uint8_t b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

inline bool validUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Names and ids are almost always ASCII: skip eight such bytes at a time.
        if (n - i >= 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        uint32_t cp;
        const size_t len = decodeUtf8(p + i, n - i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace vk::nrbf::io
