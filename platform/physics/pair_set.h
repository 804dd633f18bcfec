// A set of collider pairs packed into 64-bit keys, open addressing with
// linear probing. The ignore rules live here: a level registers a rule for
// every new bullet against every body already in play, so inserts, erases
// and the broadphase's lookups run by the thousand per frame and must not
// allocate or chase list nodes. Erasing shifts the following run back, so
// there are no tombstones and lookups stay short however many keys come
// and go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vk::physics::detail {

class PairSet {
public:
    // Slots are below 2^31, so no real key has every bit set.
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    bool contains(uint64_t key) const {
        if (count_ == 0) return false;
        for (size_t i = home(key);; i = next(i)) {
            if (slots_[i] == key) return true;
            if (slots_[i] == kEmpty) return false;
        }
    }

    // True when the key was not there before.
    bool insert(uint64_t key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        for (; slots_[i] != kEmpty; i = next(i))
            if (slots_[i] == key) return false;
        slots_[i] = key;
        ++count_;
        return true;
    }

    // True when the key was there.
    bool erase(uint64_t key) {
        if (count_ == 0) return false;
        size_t i = home(key);
        for (; slots_[i] != key; i = next(i))
            if (slots_[i] == kEmpty) return false;
        // Move back every later key of the run whose home does not lie
        // between the hole and itself, so each stays reachable from its home.
        size_t hole = i;
        for (size_t j = next(hole); slots_[j] != kEmpty; j = next(j)) {
            size_t h = home(slots_[j]);
            bool stays = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            hole = j;
        }
        slots_[hole] = kEmpty;
        --count_;
        return true;
    }

    size_t size() const { return count_; }

    void clear() {
        slots_.clear();
        count_ = 0;
    }

private:
    size_t home(uint64_t key) const {
        // Pair keys differ mostly in their low halves; mixing spreads them.
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & (slots_.size() - 1);
    }
    size_t next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void grow() {
        std::vector<uint64_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, kEmpty);
        count_ = 0;
        for (uint64_t k : old)
            if (k != kEmpty) insert(k);
    }

    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

}  // namespace vk::physics::detail
