// Builds small NRBF byte streams by hand for the reader tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace nrbf_test {

struct Stream {
    std::vector<uint8_t> bytes;

    Stream& u8(int v) {
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Stream& raw(std::initializer_list<int> vs) {
        for (int v : vs) bytes.push_back(uint8_t(v));
        return *this;
    }
    Stream& i32(int64_t v) {
        const uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(u >> (8 * i)));
        return *this;
    }
    Stream& str(std::string_view s) {
        uint32_t n = uint32_t(s.size());
        while (n >= 0x80) {
            bytes.push_back(uint8_t(n | 0x80));
            n >>= 7;
        }
        bytes.push_back(uint8_t(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& append(const Stream& other) {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }

    // The fixed header: root id, header id -1, version 1.0.
    Stream& header(int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    Stream& library(int32_t id, std::string_view name = "Lib") { return u8(12).i32(id).str(name); }
    Stream& end() { return u8(11); }
    // Class "Tag" { string name; int weight; } in library `lib`; the values follow.
    Stream& tagClass(int32_t id, int32_t lib) {
        return u8(5).i32(id).str("Tag").i32(2).str("name").str("weight").raw({1, 0, 8}).i32(lib);
    }
    Stream& string(int32_t id, std::string_view s) { return u8(6).i32(id).str(s); }
    Stream& ref(int32_t id) { return u8(9).i32(id); }
};

}  // namespace nrbf_test
