/*
 * Builds and queries the flat object graph. Adding a library, class or object appends an entry and
 * returns its index; an object also copies its slots to the end of the shared value pool and
 * remembers them as a first/count range. Indexes therefore survive growth of the vectors, while
 * references and pointers into them do not. The heap bound that a read is charged against is
 * computed here too.
 */
#include "platform/nrbf/nrbf.h"

#include <algorithm>
#include <cstdint>

namespace vk::nrbf {

size_t memoryBound(const Limits& limits, size_t recordBytes) {
    const size_t perByte = limits.memoryPerRecordByte;
    // Dividing first keeps the product from overflowing; the result saturates instead. With the
    // default limits, 1 MiB of record gives 16 + 16 = 32 MiB, and from 3 MiB on the 64 MiB of
    // maxMemory applies.
    const size_t scaled = perByte != 0 && recordBytes > (SIZE_MAX - limits.memoryAllowance) / perByte
                              ? SIZE_MAX
                              : recordBytes * perByte + limits.memoryAllowance;
    return std::min(scaled, limits.maxMemory);
}

uint32_t ClassInfo::memberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<uint32_t>(i);
    }
    return kNone;
}

uint32_t Graph::addLibrary(std::string name) {
    libraries.push_back(std::move(name));
    return static_cast<uint32_t>(libraries.size() - 1);
}

uint32_t Graph::addClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return static_cast<uint32_t>(classes.size() - 1);
}

namespace {

// Objects are built in place: an Object carries two strings, and moving a
// temporary in costs more than the rest of adding it.
Object& appendObject(Graph& g, Object::Kind kind, std::span<const Value> elements) {
    Object& o = g.objects.emplace_back();
    o.kind = kind;
    o.first = static_cast<uint32_t>(g.values.size());
    o.count = static_cast<uint32_t>(elements.size());
    // `elements` must not view g.values itself, because inserting a vector's own range into it is
    // undefined.
    g.values.insert(g.values.end(), elements.begin(), elements.end());
    return o;
}

uint32_t lastIndex(const Graph& g) { return static_cast<uint32_t>(g.objects.size() - 1); }

}  // namespace

uint32_t Graph::addClassObject(uint32_t classIndex, std::span<const Value> members, bool valueType) {
    Object& o = appendObject(*this, Object::Kind::Class, members);
    o.classIndex = classIndex;
    o.valueType = valueType;
    return lastIndex(*this);
}

uint32_t Graph::addString(std::string text) {
    appendObject(*this, Object::Kind::String, {}).text = std::move(text);
    return lastIndex(*this);
}

uint32_t Graph::addPrimitiveArray(PrimitiveType elementType, std::span<const Value> elements) {
    appendObject(*this, Object::Kind::PrimitiveArray, elements).elementPrimitive = elementType;
    return lastIndex(*this);
}

uint32_t Graph::addBinaryArray(TypeInfo elementType, std::span<const Value> elements) {
    appendObject(*this, Object::Kind::BinaryArray, elements).elementType = std::move(elementType);
    return lastIndex(*this);
}

uint32_t Graph::addObjectArray(std::span<const Value> elements) {
    appendObject(*this, Object::Kind::ObjectArray, elements);
    return lastIndex(*this);
}

uint32_t Graph::addStringArray(std::span<const Value> elements) {
    appendObject(*this, Object::Kind::StringArray, elements);
    return lastIndex(*this);
}

const Value* Graph::member(const Object& o, std::string_view name) const {
    if (o.kind != Object::Kind::Class || o.classIndex >= classes.size()) return nullptr;
    const uint32_t i = classes[o.classIndex].memberIndex(name);
    // addClassObject() does not compare the number of values with the class, so an object may be
    // shorter than its member list; the missing members count as absent.
    if (i == kNone || i >= o.count) return nullptr;
    return &values[o.first + i];
}

void Graph::clear() {
    libraries.clear();
    classes.clear();
    objects.clear();
    values.clear();
    texts.clear();
    root = kNone;
}

}  // namespace vk::nrbf
