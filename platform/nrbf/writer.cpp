// The writer reproduces the runtime formatter's id numbering exactly: one
// counter advances on every id look-up (objects met again included, except
// the object looked up just before), value types take the negated counter, a
// library takes the counter the first time it is needed. Libraries are needed
// when an object is taken from the queue (its own type) and, before a class
// record, by each reference-typed member in member order.
//
// What the writer emits must read back: every string, name, array, class and
// the record count is checked against the reader's limits as it is written,
// and a stream large enough that the reader's memory budget could matter is
// read back once before it is handed out.
#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "platform/nrbf/byte_io.h"
#include "platform/nrbf/nrbf.h"
#include "platform/nrbf/records.h"

namespace vk::nrbf {

namespace {

constexpr size_t kMaxInlineDepth = 64;

// Where a value sits, for messages: a class member, or an array element.
struct Where {
    const ClassInfo* owner = nullptr;
    size_t member = 0;
    bool name = false;  // the member's name itself rather than its value
};

std::string describe(Where w) {
    if (!w.owner) return "an array element";
    if (w.name) return fmt::format("class '{}' member name {}", w.owner->name, w.member);
    return fmt::format("{}.{}", w.owner->name, w.owner->memberNames[w.member]);
}

struct WriterScratch {
    std::vector<int32_t> ids;        // per object, 0 until first met
    std::vector<int32_t> libraryIds; // per library, 0 until written
    std::vector<int32_t> metadata;   // per class, id of the record that described it
    std::vector<uint32_t> described; // classes written in full, in order
    std::vector<uint32_t> queue;
};

// What the writer counts of its own output to hold it against the reader's
// limits.
struct Tally {
    size_t records = 0;      // objects (inline copies each) and libraries
    size_t slots = 0;        // member and element slots
    size_t members = 0;      // member entries of the classes described
    size_t classes = 0;
    size_t strings = 0;
    size_t stringBytes = 0;
    size_t depth = 0;
};

class Emitter {
public:
    Emitter(const Graph& g, std::vector<uint8_t>& out, WriterScratch& s, const Limits& limits)
        : g_(g), sink_(out), s_(s), limits_(limits) {}
    void run();
    const Tally& tally() const { return tally_; }

private:
    [[noreturn]] static void fail(std::string_view what) { throw Error(fmt::format("nrbf write: {}", what)); }
    [[noreturn]] static void refuse(std::string_view what) { throw LimitError(fmt::format("nrbf write: {}", what)); }

    // A string the reader will check: no longer than its limit, valid UTF-8.
    // Strings are most of what a save writes, so the message is built out of
    // line, only when one fails.
    void text(std::string_view s, const char* what, const ClassInfo* owner = nullptr, size_t member = 0,
              bool name = false) {
        if (s.size() > limits_.maxStringBytes || !io::validUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size()))
            refuseText(s, what, Where{owner, member, name});
        ++tally_.strings;
        tally_.stringBytes += s.size();
    }
    [[noreturn, gnu::cold, gnu::noinline]] void refuseText(std::string_view s, const char* what, Where where) const {
        const std::string name = what ? std::string(what) : describe(where);
        if (s.size() > limits_.maxStringBytes)
            refuse(fmt::format("{}: string of {} bytes is over the limit of {}", name, s.size(), limits_.maxStringBytes));
        refuse(fmt::format("{}: invalid UTF-8", name));
    }
    void record() {
        if (++tally_.records > limits_.maxObjects)
            refuse(fmt::format("more than {} records", limits_.maxObjects));
    }
    void slots(size_t n, uint32_t length, const char* what) {
        if (what && length > limits_.maxArrayLength)
            refuse(fmt::format("{} of {} elements is over the limit of {}", what, length, limits_.maxArrayLength));
        tally_.slots += n;
    }
    void checkMembers(const ClassInfo& c);

    const Object& object(uint32_t index) const {
        if (index >= g_.objects.size()) fail(fmt::format("reference to object {} of {}", index, g_.objects.size()));
        return g_.objects[index];
    }
    std::span<const Value> valuesOf(const Object& o) const {
        if (size_t(o.first) + o.count > g_.values.size()) fail("object values outside the value pool");
        return g_.valuesOf(o);
    }

    int32_t idOf(uint32_t index, bool& isNew) {
        if (index == prevObject_) {
            isNew = false;
            return prevId_;
        }
        int32_t id = counter_++;
        isNew = s_.ids[index] == 0;
        if (isNew) {
            record();
            s_.ids[index] = id;
        } else {
            id = s_.ids[index];
        }
        prevObject_ = index;
        prevId_ = id;
        return id;
    }

    int32_t libraryId(uint32_t library) {
        if (library >= g_.libraries.size()) fail(fmt::format("unknown library {}", library));
        if (s_.libraryIds[library] != 0) return s_.libraryIds[library];
        const int32_t id = counter_++;
        prevObject_ = kNone;
        s_.libraryIds[library] = id;
        record();
        text(g_.libraries[library], "library name");
        sink_.u8(uint8_t(Record::BinaryLibrary));
        sink_.i32(id);
        sink_.string(g_.libraries[library]);
        return id;
    }

    void needLibrary(uint32_t library) {
        if (library != kNone) libraryId(library);
    }

    uint32_t libraryOf(const Object& o) const {
        if (o.kind == Object::Kind::Class) return g_.classes[o.classIndex].library;
        if (o.kind == Object::Kind::BinaryArray && o.elementType.binaryType == BinaryType::Class)
            return o.elementType.library;
        return kNone;
    }

    void writeTop(uint32_t index);
    void writeClass(const Object& o, int32_t id, size_t depth);
    void writeClassHeader(const Object& o, int32_t id);
    void writeTypeInfo(const TypeInfo& t);
    void writeRaw(PrimitiveType t, const Value& v);
    void writePrimitiveElements(PrimitiveType t, std::span<const Value> elements);
    // `owner` and `member` say where the slot is, for messages (no owner: an array element).
    void writeSlot(const Value& v, BinaryType declared, size_t depth, const ClassInfo* owner, size_t member);
    void writeElements(std::span<const Value> elements, BinaryType declared, size_t depth);
    void writeArrayHeader(Record r, int32_t id, uint32_t length);

    const Graph& g_;
    io::Sink sink_;
    WriterScratch& s_;
    const Limits& limits_;
    Tally tally_;
    int32_t counter_ = 1;
    uint32_t prevObject_ = kNone;
    int32_t prevId_ = 0;
};

// The first and last eight bytes and the length, mixed: enough to tell
// member names apart, without reading all of a long one.
uint64_t nameHash(const std::string& s) {
    uint64_t head = 0, tail = 0;
    if (s.size() >= 8) {
        std::memcpy(&head, s.data(), 8);
        std::memcpy(&tail, s.data() + s.size() - 8, 8);
    } else {
        for (size_t i = 0; i < s.size(); ++i) head |= uint64_t(uint8_t(s[i])) << (8 * i);
    }
    return (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (s.size() * 0x165667B19E3779F9ull);
}

bool sameType(const TypeInfo& a, const TypeInfo& b) {
    return a.binaryType == b.binaryType && a.primitive == b.primitive && a.className == b.className &&
           a.library == b.library;
}

bool sameShape(const ClassInfo& a, const ClassInfo& b) {
    if (a.name != b.name || a.library != b.library || a.memberNames != b.memberNames) return false;
    if (a.memberTypes.size() != b.memberTypes.size()) return false;
    for (size_t i = 0; i < a.memberTypes.size(); ++i) {
        if (!sameType(a.memberTypes[i], b.memberTypes[i])) return false;
    }
    return true;
}

void Emitter::writeRaw(PrimitiveType t, const Value& v) {
    if (v.kind != Value::Kind::Primitive || v.type != t)
        fail(fmt::format("a value where a primitive of type {} is declared", int(t)));
    switch (t) {
        case PrimitiveType::Boolean: sink_.u8(v.v.b ? 1 : 0); break;
        case PrimitiveType::Byte: sink_.u8(uint8_t(v.v.u)); break;
        case PrimitiveType::SByte: sink_.u8(uint8_t(int8_t(v.v.i))); break;
        case PrimitiveType::Int16: sink_.u16(uint16_t(int16_t(v.v.i))); break;
        case PrimitiveType::UInt16: sink_.u16(uint16_t(v.v.u)); break;
        case PrimitiveType::Int32: sink_.i32(int32_t(v.v.i)); break;
        case PrimitiveType::UInt32: sink_.u32(uint32_t(v.v.u)); break;
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: sink_.u64(uint64_t(v.v.i)); break;
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime: sink_.u64(v.v.u); break;
        case PrimitiveType::Single: sink_.u32(std::bit_cast<uint32_t>(v.v.f)); break;
        case PrimitiveType::Double: sink_.u64(std::bit_cast<uint64_t>(v.v.d)); break;
        case PrimitiveType::Char:
            if (v.v.u > 0x10FFFF || (v.v.u >= 0xD800 && v.v.u <= 0xDFFF)) fail("a Char that is no Unicode scalar value");
            sink_.utf8(uint32_t(v.v.u));
            break;
        case PrimitiveType::Decimal:
            if (v.index >= g_.texts.size()) fail("a Decimal without its text");
            text(g_.texts[v.index], "a Decimal");
            sink_.string(g_.texts[v.index]);
            break;
        case PrimitiveType::Null:
        case PrimitiveType::String: fail("a primitive value of type Null or String");
        default: fail(fmt::format("a primitive value of the unknown type {}", int(t)));
    }
}

void Emitter::writePrimitiveElements(PrimitiveType t, std::span<const Value> elements) {
    // Lists of numbers are most of a save file's elements: 4-byte types go
    // straight into one block.
    if (t == PrimitiveType::Int32 || t == PrimitiveType::Single || t == PrimitiveType::UInt32) {
        uint8_t* p = sink_.room(elements.size() * 4);
        for (const Value& v : elements) {
            if (v.kind != Value::Kind::Primitive || v.type != t)
                fail(fmt::format("an array element where a primitive of type {} is declared", int(t)));
            const uint32_t bits = t == PrimitiveType::Single ? std::bit_cast<uint32_t>(v.v.f) : uint32_t(v.v.u);
            p[0] = uint8_t(bits), p[1] = uint8_t(bits >> 8), p[2] = uint8_t(bits >> 16), p[3] = uint8_t(bits >> 24);
            p += 4;
        }
        return;
    }
    for (const Value& v : elements) writeRaw(t, v);
}

void Emitter::writeTypeInfo(const TypeInfo& t) {
    switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!isValuePrimitive(uint8_t(t.primitive))) fail(fmt::format("a declared primitive type {}", int(t.primitive)));
            sink_.u8(uint8_t(t.primitive));
            break;
        case BinaryType::SystemClass:
            text(t.className, "type name");
            sink_.string(t.className);
            break;
        case BinaryType::Class:
            text(t.className, "type name");
            sink_.string(t.className);
            sink_.i32(libraryId(t.library));
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: break;
        default: fail(fmt::format("a declared member type {}", int(t.binaryType)));
    }
}

void Emitter::checkMembers(const ClassInfo& c) {
    text(c.name, "class name");
    if (c.memberNames.size() > limits_.maxMembers)
        refuse(fmt::format("class '{}' has {} members, over the limit of {}", c.name, c.memberNames.size(),
                           limits_.maxMembers));
    // Duplicate names: a 256-bit filter of name hashes tells almost every
    // name apart from those before it, and only a name whose bit is taken is
    // compared with them (this runs for every class on every save).
    uint64_t seen[4] = {};
    for (size_t i = 0; i < c.memberNames.size(); ++i) {
        const std::string& name = c.memberNames[i];
        text(name, nullptr, &c, i, true);
        const unsigned bit = unsigned(nameHash(name) >> 56);
        uint64_t& word = seen[bit >> 6];
        const uint64_t mask = uint64_t(1) << (bit & 63);
        if (word & mask) {
            for (size_t j = 0; j < i; ++j)
                if (c.memberNames[j] == name)
                    refuse(fmt::format("duplicate member name '{}' in class '{}'", name, c.name));
        }
        word |= mask;
    }
    tally_.members += c.memberNames.size();
    ++tally_.classes;
}

void Emitter::writeClassHeader(const Object& o, int32_t id) {
    const uint32_t ci = o.classIndex;
    const ClassInfo& c = g_.classes[ci];
    if (s_.metadata[ci] == 0) {
        for (uint32_t other : s_.described) {
            if (sameShape(g_.classes[other], c)) {
                s_.metadata[ci] = s_.metadata[other];
                break;
            }
        }
    }
    if (s_.metadata[ci] != 0) {
        sink_.u8(uint8_t(Record::ClassWithId));
        sink_.i32(id);
        sink_.i32(s_.metadata[ci]);
        return;
    }
    // Member types naming a library not met yet (a member declared with one
    // class and holding another) still need that library first.
    for (const TypeInfo& t : c.memberTypes) {
        if (t.binaryType == BinaryType::Class) needLibrary(t.library);
    }
    checkMembers(c);
    s_.metadata[ci] = id;
    s_.described.push_back(ci);
    const bool system = c.library == kNone;
    sink_.u8(uint8_t(system ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes));
    sink_.i32(id);
    sink_.string(c.name);
    sink_.i32(int32_t(c.memberNames.size()));
    for (const std::string& name : c.memberNames) sink_.string(name);
    for (const TypeInfo& t : c.memberTypes) sink_.u8(uint8_t(t.binaryType));
    for (const TypeInfo& t : c.memberTypes) writeTypeInfo(t);
    if (!system) sink_.i32(libraryId(c.library));
}

void Emitter::writeClass(const Object& o, int32_t id, size_t depth) {
    if (o.classIndex >= g_.classes.size()) fail(fmt::format("object of unknown class {}", o.classIndex));
    const ClassInfo& c = g_.classes[o.classIndex];
    needLibrary(c.library);
    const std::span<const Value> members = valuesOf(o);
    if (members.size() != c.memberNames.size() || c.memberTypes.size() != c.memberNames.size())
        fail(fmt::format("object of class '{}' has {} values for {} members", c.name, members.size(),
                         c.memberNames.size()));
    // The reader keeps one frame per object whose slots it is filling.
    if (!members.empty() && depth >= limits_.maxDepth)
        refuse(fmt::format("class '{}' nested deeper than {}", c.name, limits_.maxDepth));
    tally_.depth = std::max(tally_.depth, depth + 1);
    slots(members.size(), 0, nullptr);
    for (size_t i = 0; i < members.size(); ++i) {
        const Value& v = members[i];
        const BinaryType bt = c.memberTypes[i].binaryType;
        if (bt == BinaryType::Primitive || bt == BinaryType::String) continue;
        if (v.isRef()) {
            const Object& target = object(v.index);
            if (target.kind != Object::Kind::String) needLibrary(libraryOf(target));
        } else if (v.isNull() && bt == BinaryType::Class) {
            needLibrary(c.memberTypes[i].library);
        }
    }
    writeClassHeader(o, id);
    for (size_t i = 0; i < members.size(); ++i) {
        const TypeInfo& t = c.memberTypes[i];
        if (t.binaryType == BinaryType::Primitive) {
            writeRaw(t.primitive, members[i]);
        } else {
            writeSlot(members[i], t.binaryType, depth, &c, i);
        }
    }
}

void Emitter::writeSlot(const Value& v, BinaryType declared, size_t depth, const ClassInfo* owner, size_t member) {
    switch (v.kind) {
        case Value::Kind::Null: sink_.u8(uint8_t(Record::ObjectNull)); return;
        case Value::Kind::Primitive:
            sink_.u8(uint8_t(Record::MemberPrimitiveTyped));
            sink_.u8(uint8_t(v.type));
            writeRaw(v.type, v);
            return;
        case Value::Kind::Ref: break;
    }
    const Object& target = object(v.index);
    bool isNew = false;
    if (target.kind == Object::Kind::String) {
        const int32_t id = idOf(v.index, isNew);
        if (isNew) {
            text(target.text, nullptr, owner, member);
            sink_.u8(uint8_t(Record::ObjectString));
            sink_.i32(id);
            sink_.string(target.text);
        } else {
            sink_.u8(uint8_t(Record::MemberReference));
            sink_.i32(id);
        }
        return;
    }
    if (target.valueType && target.kind == Object::Kind::Class && declared != BinaryType::Object) {
        if (depth >= kMaxInlineDepth) fail("value types nested too deeply (a value type containing itself?)");
        record();
        writeClass(target, -(counter_++), depth + 1);
        return;
    }
    const int32_t id = idOf(v.index, isNew);
    if (isNew) s_.queue.push_back(v.index);
    sink_.u8(uint8_t(Record::MemberReference));
    sink_.i32(id);
}

void Emitter::writeElements(std::span<const Value> elements, BinaryType declared, size_t depth) {
    uint32_t nulls = 0;
    auto flush = [&] {
        if (nulls == 1) {
            sink_.u8(uint8_t(Record::ObjectNull));
        } else if (nulls > 1 && nulls < 256) {
            sink_.u8(uint8_t(Record::ObjectNullMultiple256));
            sink_.u8(uint8_t(nulls));
        } else if (nulls >= 256) {
            sink_.u8(uint8_t(Record::ObjectNullMultiple));
            sink_.u32(nulls);
        }
        nulls = 0;
    };
    for (const Value& v : elements) {
        if (v.isNull()) {
            ++nulls;
            continue;
        }
        flush();
        writeSlot(v, declared, depth, nullptr, 0);
    }
    flush();
}

void Emitter::writeArrayHeader(Record r, int32_t id, uint32_t length) {
    sink_.u8(uint8_t(r));
    sink_.i32(id);
    sink_.i32(int32_t(length));
}

void Emitter::writeTop(uint32_t index) {
    const Object& o = object(index);
    const int32_t id = s_.ids[index];
    if (o.kind == Object::Kind::Class && o.classIndex >= g_.classes.size())
        fail(fmt::format("object of unknown class {}", o.classIndex));
    needLibrary(libraryOf(o));
    switch (o.kind) {
        case Object::Kind::Class: writeClass(o, id, 0); return;
        case Object::Kind::String:
            text(o.text, "a string");
            sink_.u8(uint8_t(Record::ObjectString));
            sink_.i32(id);
            sink_.string(o.text);
            return;
        case Object::Kind::PrimitiveArray: {
            const auto elements = valuesOf(o);
            slots(elements.size(), o.count, "an array");
            sink_.u8(uint8_t(Record::ArraySinglePrimitive));
            sink_.i32(id);
            sink_.i32(int32_t(elements.size()));
            sink_.u8(uint8_t(o.elementPrimitive));
            writePrimitiveElements(o.elementPrimitive, elements);
            return;
        }
        case Object::Kind::ObjectArray:
            slots(o.count, o.count, "an object array");
            writeArrayHeader(Record::ArraySingleObject, id, o.count);
            writeElements(valuesOf(o), BinaryType::Object, 0);
            return;
        case Object::Kind::StringArray:
            slots(o.count, o.count, "a string array");
            writeArrayHeader(Record::ArraySingleString, id, o.count);
            writeElements(valuesOf(o), BinaryType::String, 0);
            return;
        case Object::Kind::BinaryArray: {
            const TypeInfo& t = o.elementType;
            const auto elements = valuesOf(o);
            slots(elements.size(), o.count, "an array");
            if (t.binaryType != BinaryType::Primitive) needLibrary(t.binaryType == BinaryType::Class ? t.library : kNone);
            const bool jagged = t.binaryType == BinaryType::ObjectArray || t.binaryType == BinaryType::StringArray ||
                                t.binaryType == BinaryType::PrimitiveArray;
            sink_.u8(uint8_t(Record::BinaryArray));
            sink_.i32(id);
            sink_.u8(uint8_t(jagged ? ArrayShape::Jagged : ArrayShape::Single));
            sink_.i32(1);
            sink_.i32(int32_t(elements.size()));
            sink_.u8(uint8_t(t.binaryType));
            writeTypeInfo(t);
            if (t.binaryType == BinaryType::Primitive) {
                writePrimitiveElements(t.primitive, elements);
            } else {
                writeElements(elements, t.binaryType, 0);
            }
            return;
        }
    }
}

void Emitter::run() {
    if (g_.root >= g_.objects.size()) fail("the graph has no root");
    s_.ids.assign(g_.objects.size(), 0);
    s_.libraryIds.assign(g_.libraries.size(), 0);
    s_.metadata.assign(g_.classes.size(), 0);
    s_.described.clear();
    s_.queue.clear();

    static constexpr uint8_t kHeader[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    sink_.bytes(kHeader, sizeof kHeader);
    bool isNew = false;
    idOf(g_.root, isNew);
    s_.queue.push_back(g_.root);
    for (size_t head = 0; head < s_.queue.size(); ++head) writeTop(s_.queue[head]);
    sink_.u8(uint8_t(Record::MessageEnd));
    sink_.finish();
}

WriterScratch& scratch() {
    thread_local WriterScratch s;
    return s;
}

// The most the reader's memory budget can charge for a stream with these
// counts, whatever their order: each vector it grows by doubling costs at most
// three times its contents at the moment it grows (old and new buffer), its
// id table four slots an id, a string twice its bytes, plus the buffers every
// read starts with. Above what every stream is allowed, the stream is read
// back instead.
size_t readerMemoryCeiling(const Tally& t) {
    const size_t perRecord = 3 * sizeof(Object) + 6 * 12 + 3 * sizeof(std::string);
    const size_t perSlot = 3 * sizeof(Value) + 3 * 16 + 3 * sizeof(std::string);
    const size_t perMember = sizeof(std::string) + sizeof(TypeInfo) + 3 * 16;
    const size_t perClass = 3 * sizeof(ClassInfo);
    const size_t fixed = (size_t(1) << 17) + 4096 * sizeof(Object) + (size_t(1) << 15) * sizeof(Value) +
                         32 * sizeof(ClassInfo);
    return fixed + t.records * perRecord + t.slots * perSlot + t.members * perMember + t.classes * perClass +
           2 * t.stringBytes + t.strings + t.depth * 3 * 64;
}

void checkReadable(const Tally& t, std::span<const uint8_t> stream, const Limits& limits) {
    const size_t bytes = stream.size();
    const size_t perByte = limits.maxSlotsPerInputByte;
    if (perByte != 0 && bytes <= (SIZE_MAX - 4096) / perByte && t.slots > bytes * perByte + 4096)
        throw LimitError(fmt::format("nrbf write: {} member and element slots in a stream of {} bytes, over the "
                                     "limit of {} a byte",
                                     t.slots, bytes, perByte));
    if (readerMemoryCeiling(t) <= memoryBound(limits, 0)) return;
    try {
        Graph back;
        read(stream, back, limits);
    } catch (const Error& e) {
        throw LimitError(fmt::format("nrbf write: the stream would not read back: {}", e.what()));
    }
}

template <class T> void trim(std::vector<T>& v) {
    if (v.capacity() * sizeof(T) > (size_t(1) << 20)) std::vector<T>().swap(v);
}

}  // namespace

void write(const Graph& graph, std::vector<uint8_t>& out, const Limits& limits) {
    const size_t start = out.size();
    WriterScratch& s = scratch();
    try {
        Emitter emitter(graph, out, s, limits);
        emitter.run();
        checkReadable(emitter.tally(), std::span<const uint8_t>(out).subspan(start), limits);
    } catch (...) {
        out.resize(start);
        trim(s.ids);
        trim(s.queue);
        throw;
    }
    trim(s.ids);
    trim(s.queue);
}

std::vector<uint8_t> write(const Graph& graph, const Limits& limits) {
    std::vector<uint8_t> out;
    write(graph, out, limits);
    return out;
}

}  // namespace vk::nrbf
