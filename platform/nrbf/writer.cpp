// The writer reproduces the runtime formatter's id numbering exactly: one
// counter advances on every id look-up (objects met again included, except
// the object looked up just before), value types take the negated counter, a
// library takes the counter the first time it is needed. Libraries are needed
// when an object is taken from the queue (its own type) and, before a class
// record, by each reference-typed member in member order.
#include <bit>

#include <fmt/format.h>

#include "platform/nrbf/byte_io.h"
#include "platform/nrbf/nrbf.h"
#include "platform/nrbf/records.h"

namespace vk::nrbf {

namespace {

constexpr size_t kMaxInlineDepth = 64;

struct WriterScratch {
    std::vector<int32_t> ids;        // per object, 0 until first met
    std::vector<int32_t> libraryIds; // per library, 0 until written
    std::vector<int32_t> metadata;   // per class, id of the record that described it
    std::vector<uint32_t> described; // classes written in full, in order
    std::vector<uint32_t> queue;
};

class Emitter {
public:
    Emitter(const Graph& g, std::vector<uint8_t>& out, WriterScratch& s) : g_(g), sink_(out), s_(s) {}
    void run();

private:
    [[noreturn]] static void fail(std::string_view what) { throw Error(fmt::format("nrbf write: {}", what)); }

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
    void writeSlot(const Value& v, BinaryType declared, size_t depth);
    void writeElements(std::span<const Value> elements, BinaryType declared, size_t depth);
    void writeArrayHeader(Record r, int32_t id, uint32_t length);

    const Graph& g_;
    io::Sink sink_;
    WriterScratch& s_;
    int32_t counter_ = 1;
    uint32_t prevObject_ = kNone;
    int32_t prevId_ = 0;
};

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
            sink_.string(g_.texts[v.index]);
            break;
        case PrimitiveType::Null:
        case PrimitiveType::String: fail("a primitive value of type Null or String");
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
        case BinaryType::PrimitiveArray: sink_.u8(uint8_t(t.primitive)); break;
        case BinaryType::SystemClass: sink_.string(t.className); break;
        case BinaryType::Class:
            sink_.string(t.className);
            sink_.i32(libraryId(t.library));
            break;
        default: break;
    }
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
            writeSlot(members[i], t.binaryType, depth);
        }
    }
}

void Emitter::writeSlot(const Value& v, BinaryType declared, size_t depth) {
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
        writeSlot(v, declared, depth);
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
            sink_.u8(uint8_t(Record::ObjectString));
            sink_.i32(id);
            sink_.string(o.text);
            return;
        case Object::Kind::PrimitiveArray: {
            const auto elements = valuesOf(o);
            sink_.u8(uint8_t(Record::ArraySinglePrimitive));
            sink_.i32(id);
            sink_.i32(int32_t(elements.size()));
            sink_.u8(uint8_t(o.elementPrimitive));
            writePrimitiveElements(o.elementPrimitive, elements);
            return;
        }
        case Object::Kind::ObjectArray:
            writeArrayHeader(Record::ArraySingleObject, id, o.count);
            writeElements(valuesOf(o), BinaryType::Object, 0);
            return;
        case Object::Kind::StringArray:
            writeArrayHeader(Record::ArraySingleString, id, o.count);
            writeElements(valuesOf(o), BinaryType::String, 0);
            return;
        case Object::Kind::BinaryArray: {
            const TypeInfo& t = o.elementType;
            const auto elements = valuesOf(o);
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

}  // namespace

void write(const Graph& graph, std::vector<uint8_t>& out) {
    const size_t start = out.size();
    try {
        Emitter(graph, out, scratch()).run();
    } catch (...) {
        out.resize(start);
        throw;
    }
}

std::vector<uint8_t> write(const Graph& graph) {
    std::vector<uint8_t> out;
    write(graph, out);
    return out;
}

}  // namespace vk::nrbf
