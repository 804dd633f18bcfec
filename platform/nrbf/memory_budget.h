// The reader's account of the heap it takes. Every buffer the reader grows is
// charged here before it is allocated, at the capacity it will have, with the
// old buffer still counted while the contents move; nothing is given back
// until the read is over. Each charge must fit what the record bytes read so
// far allow, so a small stream cannot claim a huge graph.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/nrbf/nrbf.h"

namespace vk::nrbf {

class MemoryBudget {
public:
    explicit MemoryBudget(const Limits& limits) : limits_(limits) {}

    // Accounts a buffer growing from `oldBytes` to `newBytes` once
    // `recordBytes` are read; false when the budget does not allow it.
    bool grow(size_t oldBytes, size_t newBytes, size_t recordBytes) {
        const size_t allowed = memoryBound(limits_, recordBytes);
        if (newBytes > allowed || held_ > allowed - newBytes) return false;
        held_ += newBytes - oldBytes;
        return true;
    }

    // A string of `n` bytes assigned over another: the library's growth rule
    // gives it at most twice that, and short ones live inside the string.
    static size_t stringBytes(size_t n) { return n < 16 ? 0 : 2 * n + 1; }

    size_t held() const { return held_; }

private:
    const Limits& limits_;
    size_t held_ = 0;
};

// The capacity the budget has granted one vector. The vector itself may hold
// more from an earlier read (then it does not grow at all); when it must
// grow it is reserved to exactly this, so it never holds more than was
// charged.
struct Granted {
    size_t elements = 0;
};

}  // namespace vk::nrbf
