// A reader and writer for the MS-NRBF binary object-graph format, the format
// the save file uses. The graph is kept flat: objects, their member and
// element values and the class metadata live in a few vectors, and references
// between objects are indexes into Graph::objects.
//
// The reader treats its input as untrusted: every length, count, id, nesting
// level and reference is bounded and checked, the heap it takes is bounded by
// the record's size, and a bad stream raises nrbf::Error rather than crashing
// or allocating beyond that.
//
// The writer emits what the runtime's own binary formatter writes for the same
// graph: header, breadth-first objects from the root, strings inline at first
// use, class metadata in full for the first object of each class and by id
// afterwards, libraries just before the first record that needs them, value
// types (enums) inline with negative ids, null runs in arrays, end record.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vk::nrbf {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The writer's refusal of a sound graph that the reader's limits would not
// let back in (a string, array, class or record count over its bound, text
// that is not UTF-8, more memory than the stream's size allows).
class LimitError : public Error {
public:
    using Error::Error;
};

enum class PrimitiveType : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18
};

enum class BinaryType : uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
    ObjectArray = 5, StringArray = 6, PrimitiveArray = 7
};

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

// One member or element value.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Ref };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;  // Primitive only
    uint32_t index = 0;  // Ref: object index; Decimal: index into Graph::texts
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
        float f;
    } v{.i = 0};

    static Value null() { return {}; }
    static Value ref(uint32_t objectIndex) { Value x; x.kind = Kind::Ref; x.index = objectIndex; return x; }
    static Value boolean(bool b) { Value x; x.kind = Kind::Primitive; x.type = PrimitiveType::Boolean; x.v.b = b; return x; }
    static Value int32(int32_t i) { Value x; x.kind = Kind::Primitive; x.type = PrimitiveType::Int32; x.v.i = i; return x; }
    static Value single(float f) { Value x; x.kind = Kind::Primitive; x.type = PrimitiveType::Single; x.v.i = 0; x.v.f = f; return x; }
    static Value signedInt(PrimitiveType t, int64_t i) { Value x; x.kind = Kind::Primitive; x.type = t; x.v.i = i; return x; }
    static Value unsignedInt(PrimitiveType t, uint64_t u) { Value x; x.kind = Kind::Primitive; x.type = t; x.v.u = u; return x; }
    static Value real(double d) { Value x; x.kind = Kind::Primitive; x.type = PrimitiveType::Double; x.v.d = d; return x; }

    bool isNull() const { return kind == Kind::Null; }
    bool isRef() const { return kind == Kind::Ref; }
    bool isPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
};

// The declared type of a class member or of a BinaryArray's elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    uint32_t library = kNone;                       // Class: index into Graph::libraries
};

struct ClassInfo {
    std::string name;
    uint32_t library = kNone;  // kNone: a class of the core library (record 4)
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;

    // Index of the member with that name, or kNone.
    uint32_t memberIndex(std::string_view member) const;
};

struct Object {
    enum class Kind : uint8_t { Class, String, PrimitiveArray, ObjectArray, StringArray, BinaryArray };
    Kind kind = Kind::Class;
    int32_t id = 0;             // id in the stream it was read from (the writer numbers afresh)
    bool valueType = false;     // written inline where referenced, with a negative id (enums, structs)
    uint32_t classIndex = kNone;  // Class: index into Graph::classes
    uint32_t first = 0;         // members / elements: Graph::values[first, first + count)
    uint32_t count = 0;
    PrimitiveType elementPrimitive = PrimitiveType::Null;  // PrimitiveArray
    TypeInfo elementType;       // BinaryArray
    std::string text;           // String
};

struct Graph {
    std::vector<std::string> libraries;
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::vector<Value> values;
    std::vector<std::string> texts;  // Decimal values as text
    uint32_t root = kNone;

    uint32_t addLibrary(std::string name);
    uint32_t addClass(ClassInfo info);
    // Appends an object whose members / elements are `values` (copied to the pool).
    uint32_t addClassObject(uint32_t classIndex, std::span<const Value> members, bool valueType = false);
    uint32_t addString(std::string text);
    uint32_t addPrimitiveArray(PrimitiveType elementType, std::span<const Value> elements);
    uint32_t addBinaryArray(TypeInfo elementType, std::span<const Value> elements);
    uint32_t addObjectArray(std::span<const Value> elements);
    uint32_t addStringArray(std::span<const Value> elements);

    std::span<const Value> valuesOf(const Object& o) const { return {values.data() + o.first, o.count}; }
    std::span<Value> valuesOf(const Object& o) { return {values.data() + o.first, o.count}; }
    // A member value of a class object by name; null when the member is absent.
    const Value* member(const Object& o, std::string_view name) const;

    void clear();
};

struct Limits {
    size_t maxDepth = 32;             // inline nesting (value types inside value types)
    size_t maxObjects = 1u << 20;     // records of all kinds
    size_t maxMembers = 4096;         // per class
    size_t maxStringBytes = 1u << 24;
    size_t maxArrayLength = 1u << 24; // never more than the bytes left can hold, either
    // Member and element slots allowed in total per input byte (plus a small
    // allowance): a null run is a few bytes for any number of slots, so this
    // keeps a tiny stream from allocating a huge array of nulls.
    size_t maxSlotsPerInputByte = 16;
    // Heap the reader may hold, counted as it goes against the record bytes
    // read so far: memoryPerRecordByte each plus memoryAllowance, and never
    // more than maxMemory. Bytes after the end record justify nothing.
    size_t memoryPerRecordByte = 16;
    size_t memoryAllowance = size_t(16) << 20;
    size_t maxMemory = size_t(64) << 20;
};

// The most heap a read may hold once `recordBytes` of the record are read.
size_t memoryBound(const Limits& limits, size_t recordBytes);

struct ReadStats {
    size_t recordBytes = 0;  // up to and including the end record
    size_t memory = 0;       // heap the graph and the reader's buffers may hold, at most
};

// Parses a whole stream. Bytes after the end record are ignored.
Graph read(std::span<const uint8_t> bytes, const Limits& limits = {});
// Same, reusing `out`'s storage (for repeated loads). On error `out` is left
// empty.
ReadStats read(std::span<const uint8_t> bytes, Graph& out, const Limits& limits = {});

// Serialises the graph from its root. Appends to `out`. A graph that cannot
// be written (no root, a dangling index, a member count or primitive type that
// does not match its class, value types nested in a loop) raises Error; one
// that `limits` would not let the reader read back raises LimitError. Either
// way `out` is left as it was.
void write(const Graph& graph, std::vector<uint8_t>& out, const Limits& limits = {});
std::vector<uint8_t> write(const Graph& graph, const Limits& limits = {});

}  // namespace vk::nrbf
