// Writing side of the save file's mapping: the record becomes the graph the
// runtime's binary formatter would build for the same objects. Lists look as
// if they were built by Add from empty (capacity 0, then 4, doubling; _version
// counts the Adds), empty lists of one element type share one empty array as
// the runtime's static empty array makes them do, and equal strings are one
// string object, as literals are.
//
// A record the reader would refuse is refused here instead, naming the
// field: a string over the reader's limit or not UTF-8, a list whose array
// would be too long. A record large enough that the reader's memory budget
// could matter is loaded back once before its bytes are handed out.
#include "game/PlayerDataSerializer.h"

#include <stdexcept>
#include <string>
#include <array>
#include <functional>
#include <utility>

#include "game/PlayerData.h"
#include "game/PlayerDataFields.h"
#include "platform/nrbf/byte_io.h"
#include "platform/nrbf/nrbf.h"
#include "platform/settings.h"

namespace save {

namespace {

using vk::nrbf::BinaryType;
using vk::nrbf::ClassInfo;
using vk::nrbf::Graph;
using vk::nrbf::kNone;
using vk::nrbf::LimitError;
using vk::nrbf::PrimitiveType;
using vk::nrbf::TypeInfo;
using vk::nrbf::Value;
using fields::Record;

constexpr std::string_view kDefaultAssembly = "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
using fields::kListPrefix;
constexpr std::string_view kInt32List =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// Graph indexes of the library and of every class the record can use.
struct Schema {
    uint32_t library = kNone;
    std::array<uint32_t, fields::kRecordCount> record{};
    uint32_t levelList = kNone;
    uint32_t vehicleList = kNone;
    uint32_t intList = kNone;
    uint32_t quality = kNone;
};

TypeInfo primitive(PrimitiveType t) {
    TypeInfo x;
    x.binaryType = BinaryType::Primitive;
    x.primitive = t;
    return x;
}

TypeInfo userClass(std::string_view name, uint32_t library) {
    TypeInfo x;
    x.binaryType = BinaryType::Class;
    x.className = std::string(name);
    x.library = library;
    return x;
}

TypeInfo systemClass(std::string name) {
    TypeInfo x;
    x.binaryType = BinaryType::SystemClass;
    x.className = std::move(name);
    return x;
}

TypeInfo primitiveArray(PrimitiveType t) {
    TypeInfo x;
    x.binaryType = BinaryType::PrimitiveArray;
    x.primitive = t;
    return x;
}

std::string listName(std::string_view element, std::string_view assembly) {
    std::string s(kListPrefix);
    s.append(element).append(", ").append(assembly).append("]]");
    return s;
}

// Collects member names and declared types of one class.
struct SchemaVisitor {
    ClassInfo& info;
    uint32_t library;
    std::string_view assembly;

    void add(std::string_view name, TypeInfo type) {
        info.memberNames.emplace_back(name);
        info.memberTypes.push_back(std::move(type));
    }
    void field(std::string_view n, const int32_t&) { add(n, primitive(PrimitiveType::Int32)); }
    void field(std::string_view n, const bool&) { add(n, primitive(PrimitiveType::Boolean)); }
    void field(std::string_view n, const float&) { add(n, primitive(PrimitiveType::Single)); }
    void field(std::string_view n, const std::string&) {
        TypeInfo x;
        x.binaryType = BinaryType::String;
        add(n, std::move(x));
    }
    void field(std::string_view n, const GameManager::QualitySettings&) { add(n, userClass(fields::kQualityClass, library)); }
    void field(std::string_view n, const LevelProgressList&) { add(n, systemClass(listName("LevelProgress", assembly))); }
    void field(std::string_view n, const std::vector<VehicleUpgrades>&) {
        add(n, systemClass(listName("VehicleUpgrades", assembly)));
    }
    void field(std::string_view n, const std::vector<int32_t>&) { add(n, systemClass(std::string(kInt32List))); }
    void intArray(std::string_view n, const std::vector<int32_t>&) { add(n, primitiveArray(PrimitiveType::Int32)); }
    template <class T> void field(std::string_view n, const T&) { add(n, userClass(Record<T>::name, library)); }
};

template <class T>
uint32_t addRecordClass(Graph& g, uint32_t library, std::string_view assembly) {
    ClassInfo info;
    info.name = std::string(Record<T>::name);
    info.library = library;
    SchemaVisitor v{info, library, assembly};
    const T sample{};
    Record<T>::visit(sample, v);
    return g.addClass(std::move(info));
}

uint32_t addListClass(Graph& g, std::string name, TypeInfo items) {
    ClassInfo info;
    info.name = std::move(name);
    info.memberNames = {"_items", "_size", "_version"};
    info.memberTypes = {std::move(items), primitive(PrimitiveType::Int32), primitive(PrimitiveType::Int32)};
    return g.addClass(std::move(info));
}

Schema addSchema(Graph& g, std::string_view assembly) {
    Schema s;
    s.library = g.addLibrary(std::string(assembly));
    s.record[Record<LevelProgress>::id] = addRecordClass<LevelProgress>(g, s.library, assembly);
    s.record[Record<CharacterUpgrades>::id] = addRecordClass<CharacterUpgrades>(g, s.library, assembly);
    s.record[Record<VehicleUpgrades>::id] = addRecordClass<VehicleUpgrades>(g, s.library, assembly);
    s.record[Record<CharacterItems>::id] = addRecordClass<CharacterItems>(g, s.library, assembly);
    s.record[Record<ArcadeData>::id] = addRecordClass<ArcadeData>(g, s.library, assembly);
    s.record[Record<ProfileData>::id] = addRecordClass<ProfileData>(g, s.library, assembly);
    s.record[Record<SettingsData>::id] = addRecordClass<SettingsData>(g, s.library, assembly);
    s.record[Record<TutorialsData>::id] = addRecordClass<TutorialsData>(g, s.library, assembly);
    s.record[Record<PlayerData>::id] = addRecordClass<PlayerData>(g, s.library, assembly);
    s.levelList = addListClass(g, listName("LevelProgress", assembly), userClass("LevelProgress[]", s.library));
    s.vehicleList = addListClass(g, listName("VehicleUpgrades", assembly), userClass("VehicleUpgrades[]", s.library));
    s.intList = addListClass(g, std::string(kInt32List), primitiveArray(PrimitiveType::Int32));
    ClassInfo quality;
    quality.name = std::string(fields::kQualityClass);
    quality.library = s.library;
    quality.memberNames = {"value__"};
    quality.memberTypes = {primitive(PrimitiveType::Int32)};
    s.quality = g.addClass(std::move(quality));
    return s;
}

// Whether a list of `size` fits the reader's array limit once written with
// the capacity Add gives it.
bool fitsArray(size_t size, const vk::nrbf::Limits& limits);

// Capacity of a list after `size` Adds from empty.
uint32_t listCapacity(size_t size) {
    if (size == 0) return 0;
    size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    if (capacity > 0x7FFFFFFF) throw std::length_error("save record list too long");
    return static_cast<uint32_t>(capacity);
}

bool fitsArray(size_t size, const vk::nrbf::Limits& limits) {
    return size <= limits.maxArrayLength && listCapacity(size) <= limits.maxArrayLength;
}

// Buffers the builder reuses from one save to the next.
struct Scratch {
    std::vector<Value> members;
    std::vector<Value> ints;
    std::vector<Value> refs;
    // Open-addressing table of the strings written so far: slots hold an
    // index into `texts` plus one, 0 for a free slot.
    std::vector<uint32_t> slots;
    std::vector<std::pair<std::string_view, uint32_t>> texts;
};

// Builds the objects of one record into a graph that already holds the schema.
class ObjectBuilder {
public:
    ObjectBuilder(Graph& g, const Schema& s, Scratch& scratch) : g_(g), s_(s), x_(scratch) {
        x_.members.clear();
        x_.texts.clear();
        x_.slots.assign(256, 0);
    }

    // Members go on a stack shared by all records: a nested record is
    // finished (and popped) before its parent's next member is pushed.
    template <class T> Value record(const T& r) {
        const size_t base = x_.members.size();
        ValueVisitor v{*this};
        Record<T>::visit(r, v);
        const std::span<const Value> members(x_.members.data() + base, x_.members.size() - base);
        const uint32_t index = g_.addClassObject(s_.record[Record<T>::id], members);
        x_.members.resize(base);
        return Value::ref(index);
    }

private:
    struct ValueVisitor {
        ObjectBuilder& b;

        void put(Value x) { b.x_.members.push_back(x); }
        void field(std::string_view, const int32_t& x) { put(Value::int32(x)); }
        void field(std::string_view, const bool& x) { put(Value::boolean(x)); }
        void field(std::string_view, const float& x) { put(Value::single(x)); }
        void field(std::string_view, const std::string& x) { put(b.string(x)); }
        void field(std::string_view, const GameManager::QualitySettings& x) {
            const Value raw = Value::int32(static_cast<int32_t>(x));
            put(Value::ref(b.g_.addClassObject(b.s_.quality, {&raw, 1}, true)));
        }
        void field(std::string_view n, const LevelProgressList& x) { put(b.levelList(n, x)); }
        void field(std::string_view n, const std::vector<VehicleUpgrades>& x) { put(b.vehicleList(n, x)); }
        void field(std::string_view n, const std::vector<int32_t>& x) { put(b.intList(n, x)); }
        void intArray(std::string_view n, const std::vector<int32_t>& x) {
            if (x.size() > b.limits_.maxArrayLength) throw LimitError(std::string(n) + ": array over the limit");
            b.x_.ints.clear();
            for (int32_t i : x) b.x_.ints.push_back(Value::int32(i));
            put(Value::ref(b.g_.addPrimitiveArray(PrimitiveType::Int32, b.x_.ints)));
        }
        template <class T> void field(std::string_view, const T& x) { put(b.record(x)); }
    };

    // A list is written with the capacity Add would have given it, and that
    // array must fit the reader's limit.
    // (serialize() names the field when this fails).
    uint32_t checkedCapacity(std::string_view name, size_t size) const {
        if (!fitsArray(size, limits_)) throw LimitError(std::string(name) + ": list over the limit");
        return listCapacity(size);
    }

    Value string(const std::string& text) {
        if (x_.texts.size() * 2 >= x_.slots.size()) rehash(x_.slots.size() * 2);
        const size_t mask = x_.slots.size() - 1;
        for (size_t i = std::hash<std::string_view>{}(text) & mask;; i = (i + 1) & mask) {
            const uint32_t slot = x_.slots[i];
            if (slot == 0) {
                const uint32_t index = g_.addString(text);
                x_.texts.emplace_back(text, index);
                x_.slots[i] = static_cast<uint32_t>(x_.texts.size());
                return Value::ref(index);
            }
            if (x_.texts[slot - 1].first == text) return Value::ref(x_.texts[slot - 1].second);
        }
    }

    void rehash(size_t size) {
        x_.slots.assign(size, 0);
        const size_t mask = size - 1;
        for (size_t t = 0; t < x_.texts.size(); ++t) {
            size_t i = std::hash<std::string_view>{}(x_.texts[t].first) & mask;
            while (x_.slots[i] != 0) i = (i + 1) & mask;
            x_.slots[i] = static_cast<uint32_t>(t + 1);
        }
    }

    Value list(uint32_t listClass, uint32_t items, size_t size) {
        const std::array<Value, 3> members{Value::ref(items), Value::int32(static_cast<int32_t>(size)),
                                           Value::int32(static_cast<int32_t>(size))};
        return Value::ref(g_.addClassObject(listClass, members));
    }

    // The element array of a list of records, from the references in x_.refs.
    uint32_t refArray(const TypeInfo& type, uint32_t& sharedEmpty) {
        const size_t size = x_.refs.size();
        if (size == 0 && sharedEmpty != kNone) return sharedEmpty;
        x_.refs.resize(listCapacity(size), Value::null());
        const uint32_t index = g_.addBinaryArray(type, x_.refs);
        if (size == 0) sharedEmpty = index;
        return index;
    }

    Value levelList(std::string_view name, const LevelProgressList& x) {
        checkedCapacity(name, x.size());
        x_.refs.clear();
        for (size_t i = 0; i < x.size(); ++i) {
            if (!x[i]) throw std::invalid_argument(std::string(name) + "[" + std::to_string(i) + "] is null");
            // A progress entry holds no list of records, so x_.refs is ours alone here.
            x_.refs.push_back(record(*x[i]));
        }
        return list(s_.levelList, refArray(levelType_, emptyLevels_), x.size());
    }

    Value vehicleList(std::string_view name, const std::vector<VehicleUpgrades>& x) {
        checkedCapacity(name, x.size());
        x_.refs.clear();
        for (const VehicleUpgrades& v : x) x_.refs.push_back(record(v));
        return list(s_.vehicleList, refArray(vehicleType_, emptyVehicles_), x.size());
    }

    Value intList(std::string_view name, const std::vector<int32_t>& x) {
        uint32_t items = emptyInts_;
        if (!x.empty() || items == kNone) {
            const uint32_t capacity = checkedCapacity(name, x.size());
            x_.ints.clear();
            for (int32_t i : x) x_.ints.push_back(Value::int32(i));
            x_.ints.resize(capacity, Value::int32(0));
            items = g_.addPrimitiveArray(PrimitiveType::Int32, x_.ints);
            if (x.empty()) emptyInts_ = items;
        }
        return list(s_.intList, items, x.size());
    }

    Graph& g_;
    const Schema& s_;
    Scratch& x_;
    const vk::nrbf::Limits limits_{};
    TypeInfo levelType_ = userClass("LevelProgress", s_.library);
    TypeInfo vehicleType_ = userClass("VehicleUpgrades", s_.library);
    uint32_t emptyLevels_ = kNone;
    uint32_t emptyVehicles_ = kNone;
    uint32_t emptyInts_ = kNone;
};

// Walks a record that failed to save over a reader limit and throws
// LimitError naming the first field at fault, as "profileData.playerName" or
// "levels_RIFLE[3].coinsCollected". Saving checks none of this on the way (a
// save must stay cheap): the writer checks every string and array, and this
// runs only once it has refused one.
class FaultFinder {
public:
    template <class T> void record(const T& r) {
        Visitor v{*this};
        Record<T>::visit(r, v);
    }

private:
    struct Visitor {
        FaultFinder& f;

        void field(std::string_view, const int32_t&) {}
        void field(std::string_view, const bool&) {}
        void field(std::string_view, const float&) {}
        void field(std::string_view, const GameManager::QualitySettings&) {}
        void field(std::string_view n, const std::string& x) { f.text(n, x); }
        void field(std::string_view n, const LevelProgressList& x) {
            f.list(n, x.size());
            for (size_t i = 0; i < x.size(); ++i) {
                if (!x[i]) continue;
                f.path_.emplace_back(n, i);
                f.record(*x[i]);
                f.path_.pop_back();
            }
        }
        void field(std::string_view n, const std::vector<VehicleUpgrades>& x) { f.list(n, x.size()); }
        void field(std::string_view n, const std::vector<int32_t>& x) { f.list(n, x.size()); }
        void intArray(std::string_view n, const std::vector<int32_t>& x) {
            if (x.size() > f.limits_.maxArrayLength)
                throw LimitError(f.pathTo(n) + ": array of " + std::to_string(x.size()) +
                                 " elements is over the limit of " + std::to_string(f.limits_.maxArrayLength));
        }
        template <class T> void field(std::string_view n, const T& x) {
            f.path_.emplace_back(n, SIZE_MAX);
            f.record(x);
            f.path_.pop_back();
        }
    };

    std::string pathTo(std::string_view name) const {
        std::string text;
        for (const auto& [part, index] : path_) {
            if (!text.empty()) text += ".";
            text += part;
            if (index != SIZE_MAX) text += "[" + std::to_string(index) + "]";
        }
        if (!text.empty()) text += ".";
        return text.append(name);
    }

    void text(std::string_view name, const std::string& x) const {
        if (x.size() > limits_.maxStringBytes)
            throw LimitError(pathTo(name) + ": string of " + std::to_string(x.size()) +
                             " bytes is over the limit of " + std::to_string(limits_.maxStringBytes));
        if (!vk::nrbf::io::validUtf8(reinterpret_cast<const uint8_t*>(x.data()), x.size()))
            throw LimitError(pathTo(name) + ": invalid UTF-8");
    }

    void list(std::string_view name, size_t size) const {
        if (fitsArray(size, limits_)) return;
        if (size > limits_.maxArrayLength)
            throw LimitError(pathTo(name) + ": list of " + std::to_string(size) + " elements is over the limit of " +
                             std::to_string(limits_.maxArrayLength));
        throw LimitError(pathTo(name) + ": list of " + std::to_string(size) + " elements needs an array of " +
                         std::to_string(listCapacity(size)) + ", over the limit of " +
                         std::to_string(limits_.maxArrayLength));
    }

    const vk::nrbf::Limits limits_{};
    std::vector<std::pair<std::string_view, size_t>> path_;  // member names; list index or SIZE_MAX
};

void addObjects(const PlayerData& data, Graph& g, const Schema& s, Scratch& scratch) {
    ObjectBuilder b(g, s, scratch);
    g.root = b.record(data).index;
}

// Serialising keeps one graph per thread with the schema already in place, so
// a save mostly reuses memory it already has.
struct WriteCache {
    Graph graph;
    Scratch scratch;
    Schema schema;
    std::string assembly;
    bool ready = false;
};

}  // namespace

std::string assemblyName() {
    std::string name = vk::Settings::global().get(vk::settings::kSaveAssemblyName, std::string(kDefaultAssembly));
    return name.empty() ? std::string(kDefaultAssembly) : name;
}

void toGraph(const PlayerData& data, Graph& out, std::string_view assembly) {
    out.clear();
    const Schema s = addSchema(out, assembly);
    Scratch scratch;
    addObjects(data, out, s, scratch);
}

namespace {

// Below these sizes (a real record is a few hundred objects) a record's load
// needs far less than the reader's fixed allowance, so only larger ones are
// loaded back before they are handed out.
constexpr size_t kCheckedObjects = 8192;
constexpr size_t kCheckedValues = size_t(1) << 15;
constexpr size_t kCheckedBytes = size_t(1) << 16;

template <class T> void release(std::vector<T>& v) {
    if (v.capacity() * sizeof(T) > (size_t(1) << 20)) std::vector<T>().swap(v);
}

void checkAssembly(std::string_view assembly) {
    const vk::nrbf::Limits limits;
    if (assembly.size() > limits.maxStringBytes)
        throw LimitError("library name (the save.assemblyName setting): string of " + std::to_string(assembly.size()) +
                         " bytes is over the limit of " + std::to_string(limits.maxStringBytes));
    if (!vk::nrbf::io::validUtf8(reinterpret_cast<const uint8_t*>(assembly.data()), assembly.size()))
        throw LimitError("library name (the save.assemblyName setting): invalid UTF-8");
}

void writeChecked(const Graph& g, std::vector<uint8_t>& out) {
    const size_t start = out.size();
    vk::nrbf::write(g, out);
    if (g.objects.size() <= kCheckedObjects && g.values.size() <= kCheckedValues && out.size() - start <= kCheckedBytes)
        return;
    try {
        deserialize(std::span<const uint8_t>(out).subspan(start));
    } catch (const std::exception& e) {
        out.resize(start);
        throw LimitError(std::string("the record would not load back: ") + e.what());
    }
}

}  // namespace

void serialize(const PlayerData& data, std::vector<uint8_t>& out, std::string_view assembly) {
    thread_local WriteCache cache;
    Graph& g = cache.graph;
    if (!cache.ready || cache.assembly != assembly) checkAssembly(assembly);
    if (!cache.ready || cache.assembly != assembly) {
        cache.ready = false;
        g.clear();
        cache.schema = addSchema(g, assembly);
        cache.assembly = std::string(assembly);
        cache.ready = true;
    }
    g.objects.clear();
    g.values.clear();
    g.texts.clear();
    g.root = kNone;
    try {
        addObjects(data, g, cache.schema, cache.scratch);
        writeChecked(g, out);
    } catch (const LimitError&) {
        release(g.objects);
        release(g.values);
        release(cache.scratch.ints);
        release(cache.scratch.refs);
        FaultFinder().record(data);
        throw;
    } catch (...) {
        release(g.objects);
        release(g.values);
        release(cache.scratch.ints);
        release(cache.scratch.refs);
        throw;
    }
    release(g.objects);
    release(g.values);
    release(cache.scratch.ints);
    release(cache.scratch.refs);
}

std::vector<uint8_t> serialize(const PlayerData& data) {
    std::vector<uint8_t> out;
    serialize(data, out, assemblyName());
    return out;
}

}  // namespace save
