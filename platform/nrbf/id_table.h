// The reader's id -> entry map. Small ids (the formatter numbers records from
// 1 upwards, value types downwards from -1) sit in a direct table stamped with
// a generation, so a reset costs nothing; any other id goes to open addressing
// over a power-of-two table, hashed with a per-process random seed so that a
// crafted file cannot pick ids that all land in one chain. Storage is kept
// between reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk::nrbf {

class IdTable {
public:
    enum class Kind : uint8_t { Empty, Object, Library };
    struct Entry {
        int32_t id = 0;
        Kind kind = Kind::Empty;
        uint32_t index = 0;
    };

    void reset();
    // False when the id is already present.
    bool insert(int32_t id, Kind kind, uint32_t index);
    const Entry* find(int32_t id) const;
    // Gives back a large hashed table once a read is done with it.
    void trim();

    static bool direct(int32_t id) { return id > -kDirect && id < kDirect; }

private:
    static constexpr int32_t kDirect = 2048;  // ids in (-kDirect, kDirect) are direct
    struct DirectSlot {
        Entry entry;
        uint32_t generation = 0;
    };

public:
    // What the reader's memory budget charges for the table: the direct part
    // once, and the hashed part starting at kHashedSlots and doubling when
    // half full, as insert() grows it. reset() never keeps more than
    // kKeptSlots, so the table only grows when the charged one does.
    static constexpr size_t kDirectBytes = 2 * size_t(kDirect) * sizeof(DirectSlot);
    static constexpr size_t kHashedSlots = 64;
    static constexpr size_t kKeptSlots = 4096;
    static constexpr size_t kSlotBytes = sizeof(Entry);

private:

    size_t slotOf(int32_t id) const;
    void grow();

    std::vector<DirectSlot> direct_;
    uint32_t generation_ = 0;
    std::vector<Entry> slots_;
    size_t used_ = 0;
};

}  // namespace vk::nrbf
