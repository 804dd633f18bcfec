// The stream is parsed in one pass with an explicit stack of objects whose
// member or element slots are still being filled, so nesting never recurses.
// References are collected while parsing and resolved once every record is
// known (they may point forward). Every buffer the parse grows is charged to
// a memory budget first (memory_budget.h).
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "platform/nrbf/byte_io.h"
#include "platform/nrbf/id_table.h"
#include "platform/nrbf/memory_budget.h"
#include "platform/nrbf/nrbf.h"
#include "platform/nrbf/records.h"

namespace vk::nrbf {

namespace {

// An object whose slots are still being filled. `next` counts the slots already dealt with, and
// run() pops the frame once it equals `count`. The object is held by index, since g_.objects may
// move while nested records are read.
struct Frame {
    uint32_t object;
    uint32_t next;
    uint32_t count;
    uint32_t classIndex;  // class objects; kNone for arrays
    BinaryType arrayType;  // arrays: declared type of every element
    bool nullRunsAllowed;
};

// A multiply-and-xor hash in the FNV-1a manner. It only brings equal names together for sorting;
// classRecord() compares the strings where hashes meet, so a collision costs time and never a
// wrong verdict.
uint64_t nameHash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A reference waiting for resolve(). The slot is an index because g_.values may be reallocated
// before then.
struct PendingRef {
    uint32_t slot;    // index into Graph::values
    int32_t id;
    uint32_t offset;  // where the reference was read, for the message
};

// Working storage that outlives a single read, so repeated reads on a thread need few allocations.
struct Scratch {
    IdTable ids;
    std::vector<Frame> stack;
    std::vector<PendingRef> pending;
    std::vector<std::pair<uint64_t, uint32_t>> nameHashes;  // (hash, member index)
    // Class metadata of the previous read, reused so that its strings and
    // vectors keep their storage (save files have the same classes every time).
    std::vector<ClassInfo> classPool;
    // The next pool entry to hand out. Class records take entries in stream order, so reading the
    // same file again meets the same class at the same position.
    size_t poolNext = 0;
    // Whether the pool holds the classes of this thread's last successful
    // read, every one of them already checked: a class record equal to its
    // pooled entry needs no second check for duplicate member names.
    bool poolChecked = false;
    // Address and size of the class vector filled by the last successful read. read() treats the
    // pool as checked only if the graph passed in still shows both.
    const ClassInfo* checkedData = nullptr;
    size_t checkedCount = 0;
};

// Parses one stream into g_. The order is start(), run(), finish(): the first charges and reserves
// the initial buffers, the last cuts the reused vectors to what this read filled.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, Graph& g, const Limits& limits, Scratch& s)
        : p_(bytes.data()), size_(bytes.size()), g_(g), limits_(limits), s_(s), budget_(limits) {
        const size_t allowance = 4096;
        // Saturates instead of overflowing. With the default of 16 slots per byte, a 100-byte
        // stream may use 100 * 16 + 4096 = 5696 slots.
        slotBudget_ = size_ > (SIZE_MAX - allowance) / std::max<size_t>(limits.maxSlotsPerInputByte, 1)
                          ? SIZE_MAX
                          : size_ * limits.maxSlotsPerInputByte + allowance;
    }

    void run();
    ReadStats stats() const { return {pos_, budget_.held()}; }

private:
    [[noreturn]] void fail(size_t at, std::string_view what) const {
        throw Error(fmt::format("nrbf: {} at byte {}", what, at));
    }
    size_t left() const { return size_ - pos_; }
    // Compares with the bytes left rather than adding n to pos_, so a huge n cannot wrap around.
    // pos_ never passes size_, which keeps left() from wrapping as well.
    void need(size_t n, std::string_view what) const {
        if (n > left()) fail(pos_, fmt::format("stream ends inside {}", what));
    }

    // The allowance grows with pos_, so a charge refused early in a stream could pass later on.
    // ahead_ adds bytes already known to be present but not yet consumed.
    void spend(size_t oldBytes, size_t newBytes) {
        const size_t read = pos_ + ahead_;
        if (!budget_.grow(oldBytes, newBytes, read))
            fail(pos_, fmt::format("the stream needs more memory than the {} bytes its first {} bytes allow",
                                   memoryBound(limits_, read), read));
    }
    void spendString(size_t n) { spend(0, MemoryBudget::stringBytes(n)); }
    // Makes room for `needed` elements in `v`, charging growth the way a
    // vector doubles.
    template <class T> void room(std::vector<T>& v, Granted& granted, size_t needed) {
        if (needed > granted.elements) {
            const size_t next = std::max(needed, granted.elements * 2);
            // With 32 elements granted and 33 needed, `next` is 64: the budget must have room for
            // 64 on top of the 32 still held, and afterwards 64 are counted.
            spend(granted.elements * sizeof(T), next * sizeof(T));
            granted.elements = next;
        }
        // A vector left from an earlier read may have the capacity already. The charge above is
        // made all the same, so the grant does not depend on leftover storage.
        if (v.capacity() < needed) v.reserve(granted.elements);
    }

    uint8_t u8(std::string_view what) {
        need(1, what);
        return p_[pos_++];
    }
    uint16_t u16(std::string_view what) {
        need(2, what);
        const uint16_t v = uint16_t(p_[pos_] | (p_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t u32(std::string_view what) {
        need(4, what);
        const uint32_t v = uint32_t(p_[pos_]) | (uint32_t(p_[pos_ + 1]) << 8) | (uint32_t(p_[pos_ + 2]) << 16) |
                           (uint32_t(p_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    int32_t i32(std::string_view what) { return static_cast<int32_t>(u32(what)); }
    uint64_t u64(std::string_view what) {
        need(8, what);
        uint64_t v = 0;
        // Goes from the last byte to the first, so the first ends up lowest whatever the byte
        // order of the host.
        for (int i = 7; i >= 0; --i) v = (v << 8) | p_[pos_ + size_t(i)];
        pos_ += 8;
        return v;
    }

    // A count read from the stream: not negative and not over `max`.
    uint32_t count(std::string_view what, size_t max) {
        const size_t at = pos_;
        const int32_t n = i32(what);
        // Tested before the conversion to size_t. The null run passes SIZE_MAX as `max`, so this
        // is the only test here that can refuse its count.
        if (n < 0) fail(at, fmt::format("negative {} {}", what, n));
        if (size_t(n) > max) fail(at, fmt::format("{} {} is over the limit of {}", what, n, max));
        return uint32_t(n);
    }

    // Seven bits per byte, lowest group first, with the high bit set while more follow: 0xAC 0x02
    // gives 0x2C + (2 << 7) = 300.
    uint32_t varint() {
        const size_t at = pos_;
        uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t b = u8("a string length");
            // The fifth byte supplies bits 28 and up, and only three of them fit a non-negative
            // 32-bit length. A continuation bit also makes it larger than 0x07, so this byte
            // either fails here or ends the number.
            if (i == 4 && b > 0x07) fail(at, "string length prefix over 2^31-1 or longer than 5 bytes");
            v |= uint32_t(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) return v;
        }
        fail(at, "string length prefix longer than 5 bytes");
    }

    // Reads a string into `dst`; true when it equals what `dst` held already
    // (then it was checked before and is left as it is).
    bool stringInto(std::string& dst, std::string_view what) {
        const size_t at = pos_;
        const uint32_t n = varint();
        if (n > limits_.maxStringBytes) fail(at, fmt::format("{} of {} bytes is over the limit", what, n));
        need(n, what);
        const char* s = reinterpret_cast<const char*>(p_ + pos_);
        // An unchanged string costs neither a charge nor an allocation. classRecord() also uses
        // the result to tell whether a class equals its pooled entry.
        if (dst.size() == n && std::memcmp(dst.data(), s, n) == 0) {
            pos_ += n;
            return true;
        }
        if (!io::validUtf8(p_ + pos_, n)) fail(at, fmt::format("invalid UTF-8 in {}", what));
        pos_ += n;
        // Charged only after the bytes are known to be present and well formed, and before
        // assign() can allocate.
        spendString(n);
        dst.assign(s, n);
        return false;
    }

    // The view points into the input and copies nothing, so it lasts as long as the input bytes
    // do. Callers that store the text call spendString() first.
    std::string_view string(std::string_view what) {
        const size_t at = pos_;
        const uint32_t n = varint();
        if (n > limits_.maxStringBytes) fail(at, fmt::format("{} of {} bytes is over the limit", what, n));
        need(n, what);
        const uint8_t* s = p_ + pos_;
        if (!io::validUtf8(s, n)) fail(at, fmt::format("invalid UTF-8 in {}", what));
        pos_ += n;
        return {reinterpret_cast<const char*>(s), n};
    }

    // Negative ids pass, since inline value types carry them; only 0 is refused.
    int32_t objectId(std::string_view what) {
        const size_t at = pos_;
        const int32_t id = i32(what);
        if (id == 0) fail(at, fmt::format("{} id 0 is invalid", what));
        return id;
    }

    PrimitiveType primitiveType() {
        const size_t at = pos_;
        const uint8_t t = u8("a primitive type");
        if (!isValuePrimitive(t)) fail(at, fmt::format("invalid primitive type {}", t));
        return PrimitiveType(t);
    }

    // The library record must come before its first use, unlike the target of a member reference,
    // which may follow later.
    uint32_t libraryIndex() {
        const size_t at = pos_;
        const int32_t id = i32("a library id");
        const IdTable::Entry* e = s_.ids.find(id);
        if (!e || e->kind != IdTable::Kind::Library) fail(at, fmt::format("library id {} names no earlier library record", id));
        return e->index;
    }

    void registerId(int32_t id, IdTable::Kind kind, uint32_t index, size_t at) {
        // Follows the growth of the table's hashed part so that the charge comes before the
        // allocation. Counting starts at 64 slots, so the 33rd hashed id (33 * 2 > 64) pays for
        // the step to 128. Direct ids cost nothing more, as start() paid for their table.
        if (!IdTable::direct(id)) {
            if ((hashedIds_ + 1) * 2 > hashedSlots_) {
                spend(hashedSlots_ * IdTable::kSlotBytes, 2 * hashedSlots_ * IdTable::kSlotBytes);
                hashedSlots_ *= 2;
            }
            ++hashedIds_;
        }
        if (!s_.ids.insert(id, kind, index)) fail(at, fmt::format("duplicate id {}", id));
    }

    uint32_t newObject(Object::Kind kind, int32_t id, size_t at) {
        // Libraries count towards the record limit together with the objects.
        if (used_ + g_.libraries.size() >= limits_.maxObjects) fail(at, "too many records");
        room(g_.objects, objectsGranted_, used_ + 1);
        // Objects left from the previous read are reused in place: resetting
        // one is far cheaper than destroying and building it again.
        Object& o = used_ < g_.objects.size() ? g_.objects[used_] : g_.objects.emplace_back();
        if (used_ < g_.objects.size()) reuse(o);
        o.kind = kind;
        o.id = id;
        const uint32_t index = uint32_t(used_++);
        // The id is entered before any member is read, so a record nested inside this object can
        // already name it as its metadata.
        registerId(id, IdTable::Kind::Object, index, at);
        return index;
    }

    // Reserves `n` value slots for object `index`; the caller has already
    // checked that the stream can hold them.
    void allocateSlots(uint32_t index, uint32_t n, size_t at) {
        // slotsUsed_ never exceeds slotBudget_, so the subtraction cannot wrap, whereas adding n
        // to the used count could.
        if (n > slotBudget_ - slotsUsed_) fail(at, "more member and element slots than the stream can justify");
        slotsUsed_ += n;
        // This may move g_.values, so pointers into it have to be taken after the call.
        room(g_.values, valuesGranted_, valuesUsed_ + n);
        Object& o = g_.objects[index];
        o.first = uint32_t(valuesUsed_);
        o.count = n;
        // Like the objects, the value slots of the last read are reused: grow
        // only when they run out (to the capacity already granted), and null
        // the ones handed out (null runs rely on slots starting null).
        if (valuesUsed_ + n > g_.values.size()) g_.values.resize(g_.values.capacity());
        std::fill_n(g_.values.begin() + std::ptrdiff_t(valuesUsed_), n, Value{});
        valuesUsed_ += n;
    }

    void readPrimitive(PrimitiveType t, Value& v);
    TypeInfo typeInfo(BinaryType bt);
    void typeInfoInto(BinaryType bt, TypeInfo& info);
    BinaryType binaryType();
    uint32_t classRecord(Record r, bool nested, size_t at);
    uint32_t classWithId(bool nested, size_t at);
    uint32_t primitiveArray(size_t at);
    uint32_t singleArray(Record r, size_t at);
    uint32_t binaryArray(size_t at);
    void primitiveElements(uint32_t index, PrimitiveType t);
    uint32_t stringRecord(size_t at);
    void libraryRecord(size_t at);
    uint32_t objectRecord(Record r, bool nested, size_t at);
    void pushFrame(uint32_t index, uint32_t classIndex, BinaryType arrayType, size_t at);
    void fillSlot();
    void resolve();

    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
    Graph& g_;
    const Limits& limits_;
    Scratch& s_;
    MemoryBudget budget_;
    // Bytes known to follow that are part of the record: the raw elements of
    // a primitive array, checked present before its slots are allocated.
    size_t ahead_ = 0;
    // Capacities granted during this read. They start at zero for each Parser, even when the
    // vectors arrive with storage from an earlier graph.
    Granted objectsGranted_, valuesGranted_, classesGranted_, librariesGranted_, textsGranted_;
    Granted stackGranted_, pendingGranted_, hashesGranted_;
    // The size the id table's hashed part would have had it started at its smallest;
    // IdTable::reset() may in fact have kept a larger one.
    size_t hashedSlots_ = IdTable::kHashedSlots;
    size_t hashedIds_ = 0;
    size_t slotBudget_ = 0;
    size_t slotsUsed_ = 0;
    size_t used_ = 0;  // objects of this read; g_.objects may hold more, left from the last one
    size_t valuesUsed_ = 0;  // the same for g_.values

    // Restores the defaults of the fields other than kind and id, which newObject() sets itself. A
    // field added to Object needs a line here, or its value leaks from one read into the next.
    // clear() keeps the storage of the strings.
    static void reuse(Object& o) {
        o.valueType = false;
        o.classIndex = kNone;
        o.first = 0;
        o.count = 0;
        o.elementPrimitive = PrimitiveType::Null;
        o.elementType.binaryType = BinaryType::Object;
        o.elementType.primitive = PrimitiveType::Null;
        o.elementType.className.clear();
        o.elementType.library = kNone;
        o.text.clear();
    }

public:
    // The buffers every read starts with: the id table and a first guess at
    // the graph's size from the input's (a record per ~30 bytes, a value per
    // ~8 in typical save files), which spares most of the regrowth.
    void start() {
        spend(0, IdTable::kDirectBytes + IdTable::kHashedSlots * IdTable::kSlotBytes);
        // A 64,000-byte input starts with room for 2,000 objects and 8,000 values; the caps hold
        // the first guess down for large inputs.
        room(g_.objects, objectsGranted_, std::min({size_ / 32, limits_.maxObjects, size_t(4096)}));
        room(g_.values, valuesGranted_, std::min(size_ / 8, size_t(1) << 15));
        room(g_.classes, classesGranted_, 32);
    }

    // Beyond the used part the vectors may still hold objects and slots of the previous read, or
    // spare nulls, which must not show up in the graph.
    void finish() {
        g_.objects.resize(used_);
        g_.values.resize(valuesUsed_);
    }
};

void Parser::readPrimitive(PrimitiveType t, Value& v) {
    v.kind = Value::Kind::Primitive;
    v.type = t;
    // Clears the whole union first, since the Boolean and Single cases write only part of it.
    v.v.u = 0;
    switch (t) {
        case PrimitiveType::Boolean: v.v.b = u8("a Boolean") != 0; break;
        case PrimitiveType::Byte: v.v.u = u8("a Byte"); break;
        // The cast to int8_t makes the widening extend the sign: byte 0xFF becomes -1, not 255.
        case PrimitiveType::SByte: v.v.i = int8_t(u8("an SByte")); break;
        case PrimitiveType::Int16: v.v.i = int16_t(u16("an Int16")); break;
        case PrimitiveType::UInt16: v.v.u = u16("a UInt16"); break;
        case PrimitiveType::Int32: v.v.i = i32("an Int32"); break;
        case PrimitiveType::UInt32: v.v.u = u32("a UInt32"); break;
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: v.v.i = int64_t(u64("a 64-bit value")); break;
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime: v.v.u = u64("a 64-bit value"); break;
        case PrimitiveType::Single: v.v.f = std::bit_cast<float>(u32("a Single")); break;
        case PrimitiveType::Double: v.v.d = std::bit_cast<double>(u64("a Double")); break;
        case PrimitiveType::Char: {
            // decodeUtf8() returns 0 both for no bytes and for bad ones, so an exhausted stream is
            // reported here under its own message.
            need(1, "a Char");
            uint32_t cp = 0;
            const size_t n = io::decodeUtf8(p_ + pos_, left(), cp);
            if (n == 0) fail(pos_, "invalid UTF-8 in a Char");
            pos_ += n;
            v.v.u = cp;
            break;
        }
        case PrimitiveType::Decimal: {
            const std::string_view text = string("a Decimal");
            room(g_.texts, textsGranted_, g_.texts.size() + 1);
            spendString(text.size());
            // Taken before the append, so it is the index the new text is about to get.
            v.index = uint32_t(g_.texts.size());
            g_.texts.emplace_back(text);
            break;
        }
        case PrimitiveType::Null:
        case PrimitiveType::String: fail(pos_, "invalid primitive type");
    }
}

BinaryType Parser::binaryType() {
    const size_t at = pos_;
    const uint8_t t = u8("a member type");
    // 7 is PrimitiveArray, the last enumerator, and the values from 0 to 7 are all named, so the
    // cast gives a valid BinaryType.
    if (t > 7) fail(at, fmt::format("invalid member type {}", t));
    return BinaryType(t);
}

TypeInfo Parser::typeInfo(BinaryType bt) {
    TypeInfo info;
    typeInfoInto(bt, info);
    return info;
}

// Sets every field, because `info` may come from the class pool with another type's data in it. An
// equal class name is left in place and costs nothing.
void Parser::typeInfoInto(BinaryType bt, TypeInfo& info) {
    info.binaryType = bt;
    info.primitive = PrimitiveType::Null;
    info.library = kNone;
    switch (bt) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            info.className.clear();
            info.primitive = primitiveType();
            break;
        case BinaryType::SystemClass: stringInto(info.className, "a class name"); break;
        case BinaryType::Class:
            stringInto(info.className, "a class name");
            info.library = libraryIndex();
            break;
        // The remaining types have no further bytes in the stream.
        default: info.className.clear(); break;
    }
}

// Takes the metadata in stream order: id, name, member count, member names, type bytes, the
// details of those types, then the library id if the record has one. The object and its class
// enter the graph only after all of that is accepted. The member values are not read here but by
// fillSlot(), through the frame pushed at the end.
uint32_t Parser::classRecord(Record r, bool nested, size_t at) {
    const int32_t id = objectId("an object");
    const bool pooled = s_.poolNext < s_.classPool.size();
    // Takes over the pool entry at the same position, so that names equal to the old ones need no
    // new storage.
    ClassInfo info = pooled ? std::move(s_.classPool[s_.poolNext++]) : ClassInfo{};
    // Stays true only while the class name, the member count and each member name equal those of
    // an already checked entry; then the search for duplicates is skipped.
    bool same = pooled && s_.poolChecked;
    info.library = kNone;
    same &= stringInto(info.name, "a class name");
    // A member name takes at least its length byte, so a count above the bytes left is refused
    // before anything is reserved for it.
    const uint32_t n = count("member count", std::min(limits_.maxMembers, left()));
    // Has to come before the resize() below, which would make the two sizes equal in any case.
    same &= n == info.memberNames.size();
    // Charged in full even when the pooled vectors already have the capacity.
    spend(0, size_t(n) * (sizeof(std::string) + sizeof(TypeInfo)));
    info.memberNames.reserve(n);
    info.memberTypes.reserve(n);
    info.memberNames.resize(n);
    for (uint32_t i = 0; i < n; ++i) same &= stringInto(info.memberNames[i], "a member name");
    // Duplicate names: sort hashes rather than strings (names share long
    // prefixes), and compare the strings only where two hashes meet.
    s_.nameHashes.clear();
    if (!same) room(s_.nameHashes, hashesGranted_, n);
    if (!same)
        for (uint32_t i = 0; i < n; ++i) s_.nameHashes.emplace_back(nameHash(info.memberNames[i]), i);
    // When `same` holds, the list is empty, and the sort and the loop after it do nothing.
    std::sort(s_.nameHashes.begin(), s_.nameHashes.end());
    for (size_t i = 1; i < s_.nameHashes.size(); ++i) {
        if (s_.nameHashes[i].first != s_.nameHashes[i - 1].first) continue;
        const std::string& a = info.memberNames[s_.nameHashes[i].second];
        // Walks back over the whole run of equal hashes. If three names share a hash, the third is
        // compared with the second and then the first, so no pair is missed.
        for (size_t j = i; j-- > 0 && s_.nameHashes[j].first == s_.nameHashes[i].first;)
            if (info.memberNames[s_.nameHashes[j].second] == a)
                fail(at, fmt::format("duplicate member name '{}' in class '{}'", a, info.name));
    }
    need(n, "member types");
    info.memberTypes.resize(n);
    // The type bytes of all members stand together ahead of the details, hence two passes over the
    // members.
    for (uint32_t i = 0; i < n; ++i) info.memberTypes[i].binaryType = binaryType();
    for (uint32_t i = 0; i < n; ++i) typeInfoInto(info.memberTypes[i].binaryType, info.memberTypes[i]);
    if (r == Record::ClassWithMembersAndTypes) info.library = libraryIndex();
    // Null runs are refused among class members, so each member takes at least one byte, and a
    // shorter rest fails before any slot is allocated.
    need(n, "member values");

    const uint32_t index = newObject(Object::Kind::Class, id, at);
    // Reserving here means the push_back in addClass() does not grow the vector on its own,
    // outside the budget.
    room(g_.classes, classesGranted_, g_.classes.size() + 1);
    // A class record met inside a slot rather than at top level counts as a value type, and
    // resolve() refuses references to it.
    g_.objects[index].valueType = nested;
    g_.objects[index].classIndex = g_.addClass(std::move(info));
    allocateSlots(index, n, at);
    // Must follow allocateSlots(), because pushFrame() takes the number of slots from the object.
    pushFrame(index, g_.objects[index].classIndex, BinaryType::Object, at);
    return index;
}

// Adds another object of a class already described. The metadata id names an earlier object of
// that class, not the class itself, and it has to be known by now because the member types decide
// how the following values are parsed.
uint32_t Parser::classWithId(bool nested, size_t at) {
    const int32_t id = objectId("an object");
    const size_t metaAt = pos_;
    const int32_t metadataId = i32("a metadata id");
    const IdTable::Entry* e = s_.ids.find(metadataId);
    if (!e || e->kind != IdTable::Kind::Object || g_.objects[e->index].kind != Object::Kind::Class)
        fail(metaAt, fmt::format("metadata id {} names no earlier class record", metadataId));
    const uint32_t classIndex = g_.objects[e->index].classIndex;
    const uint32_t n = uint32_t(g_.classes[classIndex].memberNames.size());
    need(n, "member values");
    const uint32_t index = newObject(Object::Kind::Class, id, at);
    g_.objects[index].valueType = nested;
    g_.objects[index].classIndex = classIndex;
    allocateSlots(index, n, at);
    pushFrame(index, classIndex, BinaryType::Object, at);
    return index;
}

void Parser::primitiveElements(uint32_t index, PrimitiveType t) {
    const uint32_t n = g_.objects[index].count;
    // Stays valid for the whole loop: of the graph's vectors, readPrimitive() grows only g_.texts,
    // for decimals.
    Value* v = g_.values.data() + g_.objects[index].first;
    // Int32 arrays get one bounds check for all elements instead of one per element; the values
    // come out as readPrimitive() would give them.
    if (t == PrimitiveType::Int32) {
        need(size_t(n) * 4, "array elements");
        for (uint32_t i = 0; i < n; ++i, pos_ += 4) {
            v[i].kind = Value::Kind::Primitive;
            v[i].type = t;
            v[i].v.i = int32_t(uint32_t(p_[pos_]) | (uint32_t(p_[pos_ + 1]) << 8) | (uint32_t(p_[pos_ + 2]) << 16) |
                               (uint32_t(p_[pos_ + 3]) << 24));
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) readPrimitive(t, v[i]);
}

uint32_t Parser::primitiveArray(size_t at) {
    const int32_t id = objectId("an array");
    const uint32_t n = count("array length", limits_.maxArrayLength);
    const PrimitiveType t = primitiveType();
    // Even in their smallest form the elements must fit in the bytes left, so an inflated length
    // fails before any slot is allocated.
    if (size_t(n) * minPrimitiveSize(t) > left()) fail(at, fmt::format("array length {} exceeds the bytes left", n));
    const uint32_t index = newObject(Object::Kind::PrimitiveArray, id, at);
    g_.objects[index].elementPrimitive = t;
    // Lets the slots be justified by elements that are present but still unread. Without it, a
    // large array near the start of a stream would be judged by the few bytes before it and
    // refused.
    ahead_ = size_t(n) * minPrimitiveSize(t);
    allocateSlots(index, n, at);
    // Back to zero before the elements are read, or they would count twice as pos_ moves over
    // them.
    ahead_ = 0;
    primitiveElements(index, t);
    return index;
}

uint32_t Parser::singleArray(Record r, size_t at) {
    const int32_t id = objectId("an array");
    const uint32_t n = count("array length", limits_.maxArrayLength);
    const bool strings = r == Record::ArraySingleString;
    const uint32_t index = newObject(strings ? Object::Kind::StringArray : Object::Kind::ObjectArray, id, at);
    // The length is not compared with the bytes left, since a null run covers many slots in a few
    // bytes. The slot budget bounds it instead.
    allocateSlots(index, n, at);
    pushFrame(index, kNone, strings ? BinaryType::String : BinaryType::Object, at);
    return index;
}

uint32_t Parser::binaryArray(size_t at) {
    const int32_t id = objectId("an array");
    const size_t shapeAt = pos_;
    const uint8_t shape = u8("an array kind");
    if (shape > uint8_t(ArrayShape::RectangularOffset)) fail(shapeAt, fmt::format("invalid array kind {}", shape));
    const size_t rankAt = pos_;
    const int32_t rank = i32("an array rank");
    if (rank != 1) fail(rankAt, fmt::format("arrays of rank {} are not supported (rank 1 only)", rank));
    const uint32_t n = count("array length", limits_.maxArrayLength);
    // The kinds with an offset come last in the enumeration, hence the ordered comparison. At rank
    // 1 there is a single lower bound to read.
    if (shape >= uint8_t(ArrayShape::SingleOffset)) {
        const size_t lbAt = pos_;
        if (i32("a lower bound") != 0) fail(lbAt, "arrays with a non-zero lower bound are not supported");
    }
    TypeInfo element = typeInfo(binaryType());
    const bool primitive = element.binaryType == BinaryType::Primitive;
    // Non-primitive elements pass with any length, because null runs may stand for them;
    // allocateSlots() limits those.
    if (size_t(n) * (primitive ? minPrimitiveSize(element.primitive) : 0) > left())
        fail(at, fmt::format("array length {} exceeds the bytes left", n));
    const uint32_t index = newObject(Object::Kind::BinaryArray, id, at);
    const BinaryType bt = element.binaryType;
    const PrimitiveType pt = element.primitive;
    g_.objects[index].elementType = std::move(element);
    ahead_ = size_t(n) * (primitive ? minPrimitiveSize(pt) : 0);
    allocateSlots(index, n, at);
    ahead_ = 0;
    if (primitive) {
        // Primitive elements are raw bytes without record headers, so they are read on the spot
        // and need no frame.
        primitiveElements(index, pt);
    } else {
        pushFrame(index, kNone, bt, at);
    }
    return index;
}

uint32_t Parser::stringRecord(size_t at) {
    const int32_t id = objectId("a string");
    std::string_view text = string("a string");
    // `text` survives this call, as it points into the input and not into the graph.
    const uint32_t index = newObject(Object::Kind::String, id, at);
    spendString(text.size());
    g_.objects[index].text.assign(text);
    return index;
}

void Parser::libraryRecord(size_t at) {
    const int32_t id = objectId("a library");
    const std::string_view name = string("a library name");
    if (used_ + g_.libraries.size() >= limits_.maxObjects) fail(at, "too many records");
    // Libraries share one id space with the objects, so an id already taken by either is refused.
    // The index is the one emplace_back() below will fill.
    registerId(id, IdTable::Kind::Library, uint32_t(g_.libraries.size()), at);
    room(g_.libraries, librariesGranted_, g_.libraries.size() + 1);
    spendString(name.size());
    g_.libraries.emplace_back(name);
}

// Returns the index of the new object. A class object or non-primitive array that has slots is
// still unfilled at that point: its frame lies on the stack for run() to work off.
uint32_t Parser::objectRecord(Record r, bool nested, size_t at) {
    switch (r) {
        case Record::ClassWithId: return classWithId(nested, at);
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes: return classRecord(r, nested, at);
        case Record::ObjectString: return stringRecord(at);
        case Record::BinaryArray: return binaryArray(at);
        case Record::ArraySinglePrimitive: return primitiveArray(at);
        case Record::ArraySingleObject:
        case Record::ArraySingleString: return singleArray(r, at);
        case Record::SystemClassWithMembers:
        case Record::ClassWithMembers:
            fail(at, "class records without member types are not supported (their values cannot be parsed)");
        default: fail(at, fmt::format("unexpected record type {}", uint8_t(r)));
    }
}

void Parser::pushFrame(uint32_t index, uint32_t classIndex, BinaryType arrayType, size_t at) {
    const uint32_t n = g_.objects[index].count;
    // An object without slots is already complete, so it gets no frame and does not count towards
    // the depth.
    if (n == 0) return;
    if (s_.stack.size() >= limits_.maxDepth) fail(at, fmt::format("records nested deeper than {}", limits_.maxDepth));
    room(s_.stack, stackGranted_, s_.stack.size() + 1);
    // Arrays pass kNone as their class, which is also what permits null runs in them.
    s_.stack.push_back(Frame{index, 0, n, classIndex, arrayType, classIndex == kNone});
}

// Takes one step on the innermost open object: a run of primitive members, a null run, a single
// value, or the start of an inline record. It does not wait for that record's own slots; run()
// fills those first, as their frame is then on top.
void Parser::fillSlot() {
    Frame& f = s_.stack.back();
    const uint32_t slot = g_.objects[f.object].first + f.next;
    const BinaryType declared =
        f.classIndex == kNone ? f.arrayType : g_.classes[f.classIndex].memberTypes[f.next].binaryType;
    if (declared == BinaryType::Primitive && f.classIndex != kNone) {
        // Primitive members are raw bytes in a row: read the whole run here
        // rather than one per trip round the main loop.
        const std::vector<TypeInfo>& types = g_.classes[f.classIndex].memberTypes;
        // Both `values` and `types` hold through the loop, since reading primitives changes
        // neither g_.values nor the classes in size.
        Value* values = g_.values.data() + g_.objects[f.object].first;
        do {
            readPrimitive(types[f.next].primitive, values[f.next]);
            ++f.next;
        } while (f.next < f.count && types[f.next].binaryType == BinaryType::Primitive);
        return;
    }
    size_t at = pos_;
    Record r = Record(u8("a member value"));
    // Library records may stand in front of the value. They use up no slot, and `at` moves along
    // so that messages point at the value's own record.
    while (r == Record::BinaryLibrary) {
        libraryRecord(at);
        at = pos_;
        r = Record(u8("a member value"));
    }
    uint32_t advance = 1;
    switch (r) {
        case Record::ObjectNull: g_.values[slot] = Value::null(); break;
        case Record::ObjectNullMultiple256:
        case Record::ObjectNullMultiple: {
            if (!f.nullRunsAllowed) fail(at, "null run among class members");
            const uint32_t n = r == Record::ObjectNullMultiple256 ? u8("a null count") : count("null count", SIZE_MAX);
            // run() calls this only while next < count, so the subtraction cannot wrap. With 10
            // slots of which 7 are filled, a run of 3 is the longest accepted.
            if (n == 0 || n > f.count - f.next)
                fail(at, fmt::format("null run of {} with {} slots left", n, f.count - f.next));
            advance = n;  // the slots are already null
            break;
        }
        case Record::MemberReference: {
            const int32_t id = objectId("a reference");
            // Marks the slot as a reference with no target yet. resolve() supplies the index, or
            // fails, and then the graph is emptied.
            g_.values[slot] = Value::ref(kNone);
            room(s_.pending, pendingGranted_, s_.pending.size() + 1);
            s_.pending.push_back(PendingRef{slot, id, uint32_t(at)});
            break;
        }
        case Record::MemberPrimitiveTyped: {
            const PrimitiveType t = primitiveType();
            Value v;
            readPrimitive(t, v);
            g_.values[slot] = v;
            break;
        }
        default: {
            // An inline record: its own slots go on the stack above this frame
            // (which may move the stack, so `f` is done with first).
            ++f.next;
            const uint32_t object = objectRecord(r, true, at);
            // Looked up afresh, because reading the record may have moved g_.values; `slot` is an
            // index and still right.
            g_.values[slot] = Value::ref(object);
            // The frame was advanced before the record was read, so the common step at the end
            // must not run again.
            return;
        }
    }
    f.next += advance;
}

void Parser::resolve() {
    for (const PendingRef& r : s_.pending) {
        const IdTable::Entry* e = s_.ids.find(r.id);
        if (!e) fail(r.offset, fmt::format("reference to unknown id {}", r.id));
        if (e->kind != IdTable::Kind::Object) fail(r.offset, fmt::format("reference to library id {}", r.id));
        // An inline (value-type) record belongs to the slot it sits in; the
        // formatter never refers to one, and allowing it would let a small
        // stream describe a graph that copies out exponentially when written.
        if (g_.objects[e->index].valueType)
            fail(r.offset, fmt::format("reference to the inline value-type record {}", r.id));
        // The slot became a Ref when it was read, so only its target is missing.
        g_.values[r.slot].index = e->index;
    }
}

// Reads the header, then loops: while a frame is open its slots are filled, and a top-level record
// is read only when the stack is empty. Inline records nest through that stack, so the depth of
// the data does not use the call stack.
void Parser::run() {
    if (size_ == 0 || p_[0] != uint8_t(Record::Header)) fail(0, "no stream header");
    pos_ = 1;
    const int32_t rootId = i32("the header");
    // The second id in the header is read and dropped, but its four bytes must be there.
    i32("the header");
    const int32_t major = i32("the header");
    const int32_t minor = i32("the header");
    if (major != 1 || minor != 0) fail(1, fmt::format("unsupported format version {}.{}", major, minor));

    for (;;) {
        if (!s_.stack.empty()) {
            // Frames are popped here and not in fillSlot(): a frame whose last slot is an inline
            // record is full at once, but has to wait until that record's own frame above it is
            // gone.
            if (s_.stack.back().next == s_.stack.back().count) {
                s_.stack.pop_back();
            } else {
                fillSlot();
            }
            continue;
        }
        // Guards the direct read of the record byte below, which does not go through u8().
        if (left() == 0) fail(pos_, "missing end record");
        const size_t at = pos_;
        const Record r = Record(p_[pos_++]);
        // Reached only with an empty stack, so an end record cannot cut an object short. Inside a
        // slot, objectRecord() rejects it as unexpected.
        if (r == Record::MessageEnd) break;
        if (r == Record::BinaryLibrary) {
            libraryRecord(at);
            continue;
        }
        objectRecord(r, false, at);
    }

    resolve();
    const IdTable::Entry* root = s_.ids.find(rootId);
    // Looked up after the loop, since the header comes first and the root object may be any later
    // record.
    if (rootId == 0 || !root || root->kind != IdTable::Kind::Object)
        fail(1, fmt::format("root id {} names no object", rootId));
    g_.root = root->index;
}

// One instance per thread, so reads on different threads share no buffers and need no lock.
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Buffers over this size are given back after a read rather than kept for
// the next one: a hostile file must not pin its memory for the whole run.
constexpr size_t kKeptBytes = size_t(1) << 20;

// Swapping with an empty vector releases the storage, which clear() would keep.
template <class T> void trim(std::vector<T>& v) {
    if (v.capacity() * sizeof(T) > kKeptBytes) std::vector<T>().swap(v);
}

void trimScratch(Scratch& s) {
    s.ids.trim();
    trim(s.stack);
    trim(s.pending);
    trim(s.nameHashes);
    // The pool is limited by its number of classes, not by bytes: above 64 entries it is dropped
    // whole.
    if (s.classPool.size() > 64) std::vector<ClassInfo>().swap(s.classPool);
}

}  // namespace

// Reuses what `out` held: its classes become the pool, while its objects and value slots are
// overwritten in place. The parser throws on bad input, and the handler then empties `out` before
// passing the exception on.
ReadStats read(std::span<const uint8_t> bytes, Graph& out, const Limits& limits) {
    Scratch& s = scratch();
    // Has to be worked out before out.classes is moved away below.
    s.poolChecked = s.checkedData && out.classes.data() == s.checkedData && out.classes.size() == s.checkedCount;
    // Forgotten until this read succeeds, so a failed read leaves nothing marked as checked.
    s.checkedData = nullptr;
    // With no classes in `out`, the pool stays as it was: its storage is still of use, but its
    // entries no longer count as checked.
    if (!out.classes.empty()) s.classPool = std::move(out.classes);
    else s.poolChecked = false;
    s.poolNext = 0;
    // Held aside because out.clear() would destroy the old elements, which newObject() and
    // allocateSlots() want to reuse.
    std::vector<Object> objects = std::move(out.objects);
    std::vector<Value> values = std::move(out.values);
    out.clear();
    out.objects = std::move(objects);
    out.values = std::move(values);
    s.ids.reset();
    // Emptied at the start, because a read that failed midway leaves entries behind in both lists.
    s.stack.clear();
    s.pending.clear();
    try {
        Parser parser(bytes, out, limits, s);
        parser.start();
        parser.run();
        parser.finish();
        s.checkedData = out.classes.data();
        s.checkedCount = out.classes.size();
        trimScratch(s);
        return parser.stats();
    } catch (...) {
        // Never hand out a half-resolved graph, nor keep what a refused
        // stream made the reader allocate.
        out.clear();
        // clear() keeps the capacity, so buffers above kKeptBytes are released one by one.
        trim(out.objects);
        trim(out.values);
        trim(out.classes);
        trim(out.libraries);
        trim(out.texts);
        trimScratch(s);
        throw;
    }
}

// Starts from a new graph, so only the thread's scratch storage is reused here, not that of an
// earlier result.
Graph read(std::span<const uint8_t> bytes, const Limits& limits) {
    Graph g;
    read(bytes, g, limits);
    return g;
}

}  // namespace vk::nrbf
