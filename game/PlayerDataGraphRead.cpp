// Reading side of the save file's mapping: a parsed graph becomes a record.
// Members are found by name, so extra members are ignored and a missing one
// keeps the value a new C++ record has; every value found must have the kind
// the record expects, and a list's size must fit its element array.
//
// The stream may share objects (one empty array for many lists is normal), so
// a hostile file could point thousands of lists at one big array. Every copied
// element is charged against the number of values the graph holds, which a
// file written from a real record never exceeds. The heap the record takes is
// charged too, against what the stream's size leaves once the graph is read,
// so that a load as a whole stays within the reader's memory bound.
#include <array>
#include <string>

#include "game/PlayerData.h"
#include "game/PlayerDataFields.h"
#include "game/PlayerDataSerializer.h"
#include "platform/nrbf/nrbf.h"

namespace save {

namespace {

using vk::nrbf::Graph;
using vk::nrbf::kNone;
using vk::nrbf::Object;
using vk::nrbf::PrimitiveType;
using vk::nrbf::Value;
using fields::Record;

using fields::kListPrefix;

// Where in the record a value sits, built on the stack and only turned into
// text for an error message.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    int64_t index = -1;

    std::string text() const {
        std::string before = parent ? parent->text() : std::string();
        if (index >= 0) return before + "[" + std::to_string(index) + "]";
        if (before.empty()) return std::string(name);
        return before + "." + std::string(name);
    }
};

const char* primitiveName(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    return "an unknown primitive";
}

// Member slots of one class, looked up by name once per class rather than
// once per object (fifty progress entries share one class).
struct SlotCache {
    uint32_t classIndex = kNone;
    std::array<uint32_t, fields::kMaxMembers> slots{};
};

template <size_t N = fields::kRecordCount> std::array<uint32_t, N> filled(uint32_t x) {
    std::array<uint32_t, N> a;
    a.fill(x);
    return a;
}

class GraphReader {
public:
    GraphReader(const Graph& g, size_t memory) : g_(g), budget_(g.values.size() + 64), memory_(memory) {}

    std::shared_ptr<PlayerData> root() {
        if (g_.root == kNone || g_.root >= g_.objects.size()) throw FormatError("the stream has no root object");
        const Path top;
        const Object& o = g_.objects[g_.root];
        if (o.kind != Object::Kind::Class || className(o) != Record<PlayerData>::name) {
            throw FormatError("the root object is " + describe(o) + ", expected a PlayerData record");
        }
        spend(sizeof(PlayerData) + kSharedBlock, top);
        auto data = std::make_shared<PlayerData>();
        readRecord(o, *data, top);
        return data;
    }

private:
    [[noreturn]] static void fail(const Path& p, const std::string& what) { throw FormatError(p.text() + ": " + what); }

    std::string_view className(const Object& o) const {
        if (o.classIndex >= g_.classes.size()) return {};
        return g_.classes[o.classIndex].name;
    }

    std::string describe(const Value& v) const {
        if (v.isNull()) return "null";
        if (v.kind == Value::Kind::Primitive) return std::string("a primitive ") + primitiveName(v.type);
        if (v.index >= g_.objects.size()) return "a dangling reference";
        return describe(g_.objects[v.index]);
    }

    std::string describe(const Object& o) const {
        switch (o.kind) {
            case Object::Kind::Class: return "an object of class " + std::string(className(o));
            case Object::Kind::String: return "a string";
            case Object::Kind::PrimitiveArray: return std::string("an array of ") + primitiveName(o.elementPrimitive);
            case Object::Kind::ObjectArray: return "an object array";
            case Object::Kind::StringArray: return "a string array";
            case Object::Kind::BinaryArray: return "an array of objects";
        }
        return "an unknown object";
    }

    [[noreturn]] void expected(const Path& p, const Value& v, const std::string& what) const {
        fail(p, "expected " + what + ", found " + describe(v));
    }

    const Object* target(const Value& v) const {
        if (!v.isRef() || v.index >= g_.objects.size()) return nullptr;
        return &g_.objects[v.index];
    }

    const Object& classObject(const Value& v, std::string_view name, const Path& p) const {
        const Object* o = target(v);
        if (!o || o->kind != Object::Kind::Class || className(*o) != name) {
            expected(p, v, "an object of class " + std::string(name));
        }
        return *o;
    }

    // The same for a record class, remembering the class index that passed.
    template <class T> const Object& recordObject(const Value& v, const Path& p) {
        const Object* o = target(v);
        uint32_t& known = checkedClass_[Record<T>::id];
        if (o && o->kind == Object::Kind::Class && o->classIndex == known) return *o;
        const Object& checked = classObject(v, Record<T>::name, p);
        known = checked.classIndex;
        return checked;
    }

    // The first `size` elements of a list object whose element type name is `element`.
    std::span<const Value> listItems(const Value& v, std::string_view element, bool primitiveItems, const Path& p) {
        const Object* o = target(v);
        const ClassSlots* c = o && o->kind == Object::Kind::Class ? listSlots(o->classIndex, element) : nullptr;
        if (!c) expected(p, v, "a list of " + std::string(element));
        const Path itemsPath{&p, "_items"};
        const Path sizePath{&p, "_size"};
        const Value* items = c->items == kNone || c->items >= o->count ? nullptr : &g_.valuesOf(*o)[c->items];
        const Value* size = c->size == kNone || c->size >= o->count ? nullptr : &g_.valuesOf(*o)[c->size];
        if (!items) fail(itemsPath, "missing");
        if (!size) fail(sizePath, "missing");
        if (!size->isPrimitive(PrimitiveType::Int32)) expected(sizePath, *size, "Int32");
        const Object* array = target(*items);
        if (primitiveItems) {
            if (!array || array->kind != Object::Kind::PrimitiveArray || array->elementPrimitive != PrimitiveType::Int32) {
                expected(itemsPath, *items, "an array of Int32");
            }
        } else if (!array || (array->kind != Object::Kind::BinaryArray && array->kind != Object::Kind::ObjectArray)) {
            expected(itemsPath, *items, "an array of " + std::string(element));
        }
        const int64_t n = size->v.i;
        if (n < 0 || n > static_cast<int64_t>(array->count)) {
            fail(sizePath, std::to_string(n) + " is outside 0.." + std::to_string(array->count) +
                               ", the length of _items");
        }
        charge(static_cast<size_t>(n), p);
        return g_.valuesOf(*array).subspan(0, static_cast<size_t>(n));
    }

    void charge(size_t n, const Path& p) {
        if (n > budget_) fail(p, "the record's lists share more elements than the stream holds");
        budget_ -= n;
    }

    // A make_shared block's count and alignment on top of the object.
    static constexpr size_t kSharedBlock = 32;

    void spend(size_t bytes, const Path& p) {
        if (bytes > memory_) fail(p, "the record needs more memory than the stream's size allows");
        memory_ -= bytes;
    }

    struct ClassSlots {
        uint32_t classIndex = kNone;
        const char* element = nullptr;  // the element name the class was checked against
        uint32_t items = kNone;
        uint32_t size = kNone;
    };

    // Member slots of a list class, or null when the class is no list of
    // `element`. Checked once per class and element name.
    const ClassSlots* listSlots(uint32_t classIndex, std::string_view element) {
        for (size_t i = 0; i < listCount_; ++i) {
            if (listSlots_[i].classIndex == classIndex && listSlots_[i].element == element.data()) return &listSlots_[i];
        }
        if (classIndex >= g_.classes.size()) return nullptr;
        const auto& info = g_.classes[classIndex];
        const std::string_view name = info.name;
        if (name.substr(0, kListPrefix.size()) != kListPrefix ||
            name.substr(kListPrefix.size(), element.size()) != element ||
            name.substr(kListPrefix.size() + element.size(), 1) != ",") {
            return nullptr;
        }
        ClassSlots& s = listCount_ < listSlots_.size() ? listSlots_[listCount_++] : scratchSlots_;
        s.classIndex = classIndex;
        s.element = element.data();
        s.items = info.memberIndex("_items");
        s.size = info.memberIndex("_size");
        return &s;
    }

    struct ReadVisitor {
        GraphReader& r;
        const Object& o;
        const Path& parent;
        SlotCache& cache;
        bool fresh;
        size_t next = 0;

        // The member's value, or null when the class has no such member.
        const Value* find(std::string_view name) {
            const size_t k = next++;
            const uint32_t slot = !fresh && k < cache.slots.size() ? cache.slots[k] : lookup(k, name);
            if (slot == kNone || slot >= o.count) return nullptr;
            return &r.g_.valuesOf(o)[slot];
        }

        uint32_t lookup(size_t k, std::string_view name) {
            const auto& info = r.g_.classes[o.classIndex];
            // Streams from the formatter list members in declaration order, so
            // the k-th name is nearly always the one we want.
            const uint32_t slot =
                k < info.memberNames.size() && info.memberNames[k] == name ? static_cast<uint32_t>(k) : info.memberIndex(name);
            if (k < cache.slots.size()) cache.slots[k] = slot;
            return slot;
        }

        void field(std::string_view n, int32_t& x) {
            if (const Value* v = find(n)) {
                if (!v->isPrimitive(PrimitiveType::Int32)) r.expected({&parent, n}, *v, "Int32");
                x = static_cast<int32_t>(v->v.i);
            }
        }
        void field(std::string_view n, bool& x) {
            if (const Value* v = find(n)) {
                if (!v->isPrimitive(PrimitiveType::Boolean)) r.expected({&parent, n}, *v, "Boolean");
                x = v->v.b;
            }
        }
        void field(std::string_view n, float& x) {
            if (const Value* v = find(n)) {
                if (!v->isPrimitive(PrimitiveType::Single)) r.expected({&parent, n}, *v, "Single");
                x = v->v.f;
            }
        }
        void field(std::string_view n, std::string& x) {
            if (const Value* v = find(n)) x = r.string(*v, {&parent, n});
        }
        void field(std::string_view n, GameManager::QualitySettings& x) {
            if (const Value* v = find(n)) {
                const Path p{&parent, n};
                const Object& e = r.classObject(*v, fields::kQualityClass, p);
                const uint32_t slot = r.g_.classes[e.classIndex].memberIndex("value__");
                const Path valuePath{&p, "value__"};
                if (slot == kNone || slot >= e.count) fail(valuePath, "missing");
                const Value& raw = r.g_.valuesOf(e)[slot];
                if (!raw.isPrimitive(PrimitiveType::Int32)) r.expected(valuePath, raw, "Int32");
                x = static_cast<GameManager::QualitySettings>(static_cast<int32_t>(raw.v.i));
            }
        }
        void field(std::string_view n, LevelProgressList& x) {
            if (const Value* v = find(n)) r.records(*v, x, {&parent, n});
        }
        void field(std::string_view n, std::vector<VehicleUpgrades>& x) {
            if (const Value* v = find(n)) r.records(*v, x, {&parent, n});
        }
        void field(std::string_view n, std::vector<int32_t>& x) {
            if (const Value* v = find(n)) {
                const Path p{&parent, n};
                r.ints(r.listItems(*v, "System.Int32", true, p), x, p);
            }
        }
        void intArray(std::string_view n, std::vector<int32_t>& x) {
            if (const Value* v = find(n)) {
                const Path p{&parent, n};
                const Object* a = r.target(*v);
                if (!a || a->kind != Object::Kind::PrimitiveArray || a->elementPrimitive != PrimitiveType::Int32) {
                    r.expected(p, *v, "an array of Int32");
                }
                r.charge(a->count, p);
                r.ints(r.g_.valuesOf(*a), x, p);
            }
        }
        template <class T> void field(std::string_view n, T& x) {
            if (const Value* v = find(n)) {
                const Path p{&parent, n};
                r.readRecord(r.template recordObject<T>(*v, p), x, p);
            }
        }
    };

    template <class T> void readRecord(const Object& o, T& out, const Path& p) {
        SlotCache& cache = caches_[Record<T>::id];
        const bool fresh = cache.classIndex != o.classIndex;
        cache.classIndex = o.classIndex;
        ReadVisitor v{*this, o, p, cache, fresh};
        Record<T>::visit(out, v);
    }

    std::string string(const Value& v, const Path& p) {
        if (v.isNull()) return {};
        const Object* o = target(v);
        if (!o || o->kind != Object::Kind::String) expected(p, v, "a string");
        if (o->text.size() >= 16) spend(o->text.size() + 1, p);
        return o->text;
    }

    void ints(std::span<const Value> items, std::vector<int32_t>& out, const Path& p) {
        spend(items.size() * sizeof(int32_t), p);
        out.clear();
        out.reserve(items.size());
        for (const Value& e : items) out.push_back(static_cast<int32_t>(e.v.i));
    }

    template <class T> T& slot(std::vector<T>& out, const Path&) { return out.emplace_back(); }
    LevelProgress& slot(LevelProgressList& out, const Path& p) {
        spend(sizeof(LevelProgress) + kSharedBlock, p);
        return *out.emplace_back(std::make_shared<LevelProgress>());
    }

    template <class List> void records(const Value& v, List& out, const Path& p) {
        using Element = std::conditional_t<std::is_same_v<List, LevelProgressList>, LevelProgress, VehicleUpgrades>;
        const std::span<const Value> items = listItems(v, Record<Element>::name, false, p);
        spend(items.size() * sizeof(typename List::value_type), p);
        out.clear();
        out.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const Path at{&p, {}, static_cast<int64_t>(i)};
            readRecord(recordObject<Element>(items[i], at), slot(out, at), at);
        }
    }

    const Graph& g_;
    size_t budget_;
    size_t memory_;
    std::array<SlotCache, fields::kRecordCount> caches_{};
    std::array<uint32_t, fields::kRecordCount> checkedClass_ = filled(kNone);
    std::array<ClassSlots, 8> listSlots_{};
    size_t listCount_ = 0;
    ClassSlots scratchSlots_;
};

}  // namespace

std::shared_ptr<PlayerData> fromGraph(const Graph& graph, size_t memory) {
    GraphReader reader(graph, memory);
    return reader.root();
}

std::shared_ptr<PlayerData> fromGraph(const Graph& graph) { return fromGraph(graph, vk::nrbf::Limits{}.maxMemory); }

namespace {

// The graph of the last load is kept for the next one, unless a large (and so
// hostile or absurd) stream made it big.
void release(Graph& graph) {
    const size_t held = graph.objects.capacity() * sizeof(Object) + graph.values.capacity() * sizeof(Value) +
                        graph.classes.capacity() * sizeof(vk::nrbf::ClassInfo) +
                        (graph.libraries.capacity() + graph.texts.capacity()) * sizeof(std::string);
    if (held > (size_t(1) << 20)) graph = Graph{};
}

}  // namespace

std::shared_ptr<PlayerData> deserialize(std::span<const uint8_t> bytes) {
    thread_local Graph graph;
    const vk::nrbf::Limits limits;
    try {
        const vk::nrbf::ReadStats stats = vk::nrbf::read(bytes, graph, limits);
        const size_t bound = vk::nrbf::memoryBound(limits, stats.recordBytes);
        auto data = fromGraph(graph, bound > stats.memory ? bound - stats.memory : 0);
        release(graph);
        return data;
    } catch (...) {
        release(graph);
        throw;
    }
}

}  // namespace save
