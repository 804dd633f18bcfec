// The writer against graphs it can encode but the reader would refuse: each
// must raise nrbf::LimitError naming what is over (and leave the output as
// it was), and where a more lenient writer can produce the stream, the reader
// with the same limits must indeed refuse it, or the check guards nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nrbf/nrbf.h"

namespace nrbf = vk::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

namespace {

TypeInfo primitive(PrimitiveType t) {
    TypeInfo x;
    x.binaryType = BinaryType::Primitive;
    x.primitive = t;
    return x;
}

TypeInfo stringType() {
    TypeInfo x;
    x.binaryType = BinaryType::String;
    return x;
}

// Defaults make up a graph that the writer accepts; a case changes one field, so that field is
// what the writer has to refuse.
struct TagParts {
    std::string library = "Lib";
    std::string className = "Tag";
    std::string first = "name";
    std::string second = "weight";
    std::string text = "solo";
};

// Root Tag { string name; int weight; } of library "Lib", or whatever `parts` say.
nrbf::Graph tag(const TagParts& parts) {
    // The helpers return indexes, so the order is fixed: the library before the class that names
    // it, the class and the string before the object that uses both. The two values in `members`
    // match memberNames by position.
    nrbf::Graph g;
    nrbf::ClassInfo c;
    c.name = parts.className;
    c.library = g.addLibrary(parts.library);
    c.memberNames = {parts.first, parts.second};
    c.memberTypes = {stringType(), primitive(PrimitiveType::Int32)};
    const uint32_t cls = g.addClass(std::move(c));
    const uint32_t text = g.addString(parts.text);
    const Value members[] = {Value::ref(text), Value::int32(7)};
    g.root = g.addClassObject(cls, members);
    return g;
}

// Takes a callback rather than a finished TagParts, so a test row states only the field it departs
// in.
nrbf::Graph tagWith(const std::function<void(TagParts&)>& change) {
    TagParts parts;
    change(parts);
    return tag(parts);
}

// Root Box { V item; } holding value types V { V next; } nested `levels` deep.
nrbf::Graph nestedValues(int levels) {
    // Built from the inside out: the innermost V holds null, each pass wraps the previous V in a
    // new one, and Box takes the outermost. The Box counts as a level too: nestedValues(3) is four
    // deep and fits maxDepth 4, nestedValues(4) is five deep and does not.
    nrbf::Graph g;
    const uint32_t lib = g.addLibrary("Lib");
    TypeInfo v;
    v.binaryType = BinaryType::Class;
    v.className = "V";
    v.library = lib;
    nrbf::ClassInfo box{"Box", lib, {"item"}, {v}};
    nrbf::ClassInfo value{"V", lib, {"next"}, {v}};
    const uint32_t boxClass = g.addClass(std::move(box));
    const uint32_t valueClass = g.addClass(std::move(value));
    Value next = Value::null();
    // The right-hand side runs before the assignment, so the new V is given the old `next` as its
    // member. The final `true` marks the object as a value type, which is what makes it nest
    // inside its holder rather than stand as a record of its own.
    for (int i = 0; i < levels; ++i) next = Value::ref(g.addClassObject(valueClass, {&next, 1}, true));
    g.root = g.addClassObject(boxClass, {&next, 1});
    return g;
}

nrbf::Graph ints(size_t n) {
    nrbf::Graph g;
    std::vector<Value> elements(n, Value::int32(1));
    g.root = g.addPrimitiveArray(PrimitiveType::Int32, elements);
    return g;
}

// Gives n + 1 elements, since a boolean closes the run: nulls(4) is an array of 5, nulls(70000)
// has 70001 slots. A run of nulls is written as one short record, so the slot count grows while
// the stream stays at 35 bytes, which is what the slot and memory cases need.
nrbf::Graph nulls(size_t n) {
    nrbf::Graph g;
    std::vector<Value> elements(n, Value::null());
    elements.push_back(Value::boolean(true));
    g.root = g.addObjectArray(elements);
    return g;
}

// Makes n + 1 records, the array itself being one: strings(3) needs 4 and breaks maxObjects 3,
// strings(2) needs exactly 3.
nrbf::Graph strings(int n) {
    nrbf::Graph g;
    std::vector<Value> elements;
    for (int i = 0; i < n; ++i) elements.push_back(Value::ref(g.addString("s" + std::to_string(i))));
    g.root = g.addObjectArray(elements);
    return g;
}

// A Decimal keeps its digits as text in Graph::texts and the value holds only the index, so the
// text pushed first goes with index 0. That lets a case put arbitrary bytes where a number
// belongs.
nrbf::Graph decimal(std::string text) {
    nrbf::Graph g;
    g.texts.push_back(std::move(text));
    Value d;
    d.kind = Value::Kind::Primitive;
    d.type = PrimitiveType::Decimal;
    d.index = 0;
    g.root = g.addObjectArray({&d, 1});
    return g;
}

// Starts from the default limits, so a case tightens or lifts only the fields it names and the
// rest stay as in kDefault.
nrbf::Limits with(const std::function<void(nrbf::Limits&)>& change) {
    nrbf::Limits l;
    change(l);
    return l;
}

const nrbf::Limits kDefault;
// Lets everything through but UTF-8, which the writer always checks.
const nrbf::Limits kLenient = with([](nrbf::Limits& l) {
    l.maxDepth = 1u << 20;
    l.maxObjects = SIZE_MAX;
    l.maxMembers = SIZE_MAX;
    l.maxStringBytes = SIZE_MAX;
    l.maxArrayLength = SIZE_MAX;
    l.maxSlotsPerInputByte = 1u << 30;
    l.maxMemory = SIZE_MAX;
});

// `graph` is a function, so a large graph (one holds a string of over 16 MB) is built only when
// its case runs. `message` need only occur somewhere in the exception's text.
struct LimitCase {
    const char* name;
    std::function<nrbf::Graph()> graph;
    nrbf::Limits limits;
    const char* message;
    bool lenientWrites;  // a lenient writer emits it, and `limits` must make the reader refuse that
};

// The outer lambdas copy `bad` because they are called after this function has returned. The inner
// ones may capture by reference, since tagWith calls them before it returns.
std::vector<LimitCase> limitCases() {
    // 0xFF occurs in no valid UTF-8 text. The literal is split because a hex escape takes every
    // hex digit after it, and "b" is one.
    const std::string bad = "a\xFF" "b";
    return {
        {"string over the limit", [] { return tagWith([](TagParts& p) { p.text.assign((1u << 24) + 1, 'x'); }); },
         kDefault, "Tag.name: string of 16777217 bytes is over the limit of 16777216", true},
        {"invalid UTF-8 in a string", [bad] { return tagWith([&](TagParts& p) { p.text = bad; }); }, kDefault,
         "Tag.name: invalid UTF-8", false},
        {"invalid UTF-8 in the library name", [bad] { return tagWith([&](TagParts& p) { p.library = bad; }); },
         kDefault, "library name: invalid UTF-8", false},
        {"invalid UTF-8 in a class name", [bad] { return tagWith([&](TagParts& p) { p.className = bad; }); },
         kDefault, "class name: invalid UTF-8", false},
        {"invalid UTF-8 in a member name", [bad] { return tagWith([&](TagParts& p) { p.second = bad; }); },
         kDefault, "class 'Tag' member name 1: invalid UTF-8", false},
        {"invalid UTF-8 in a Decimal", [bad] { return decimal(bad); }, kDefault, "a Decimal: invalid UTF-8", false},
        {"library name over the limit", [] { return tagWith([](TagParts& p) { p.library = "Library"; }); },
         with([](nrbf::Limits& l) { l.maxStringBytes = 5; }), "library name: string of 7 bytes is over the limit of 5",
         true},
        {"duplicate member names", [] { return tagWith([](TagParts& p) { p.second = "name"; }); }, kDefault,
         "duplicate member name 'name' in class 'Tag'", false},
        {"more members than the limit", [] { return tag({}); }, with([](nrbf::Limits& l) { l.maxMembers = 1; }),
         "class 'Tag' has 2 members, over the limit of 1", true},
        {"array over the limit", [] { return ints(3); }, with([](nrbf::Limits& l) { l.maxArrayLength = 2; }),
         "an array of 3 elements is over the limit of 2", true},
        {"object array over the limit", [] { return nulls(4); }, with([](nrbf::Limits& l) { l.maxArrayLength = 4; }),
         "an object array of 5 elements is over the limit of 4", true},
        {"value types nested deeper than the limit", [] { return nestedValues(4); },
         with([](nrbf::Limits& l) { l.maxDepth = 4; }), "class 'V' nested deeper than 4", true},
        {"more records than the limit", [] { return strings(3); }, with([](nrbf::Limits& l) { l.maxObjects = 3; }),
         "more than 3 records", true},
        {"more slots than the stream's bytes justify", [] { return nulls(70000); }, kDefault,
         "70001 member and element slots in a stream of 35 bytes, over the limit of 16 a byte", true},
        {"more memory than the stream's bytes justify", [] { return nulls(20000); },
         with([](nrbf::Limits& l) {
             // Lifts the slot ratio so that 20001 slots in a few bytes get past that check and the
             // memory budget is what stops them.
             l.maxSlotsPerInputByte = 1u << 20;
             l.memoryAllowance = 256 * 1024;
         }),
         "the stream would not read back: nrbf: the stream needs more memory", true},
    };
}

TEST(NrbfWriteLimits, WhatTheReaderWouldRefuseIsRefusedWithItsName) {
    for (const LimitCase& c : limitCases()) {
        SCOPED_TRACE(c.name);
        const nrbf::Graph g = c.graph();
        // Starts with content, so bytes appended before the failure, or a cleared buffer, would
        // show in the comparison below.
        std::vector<uint8_t> out = {1, 2, 3};
        try {
            nrbf::write(g, out, c.limits);
            // Reached only if write returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "written";
        } catch (const nrbf::LimitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
        if (c.lenientWrites) {
            // The same graph is written with the limits out of the way, then read under the case's
            // own. If the reader took it, the writer would be refusing streams that are fine.
            // Cases with the flag off (invalid UTF-8, duplicate member names) skip this half.
            const std::vector<uint8_t> bytes = nrbf::write(g, kLenient);
            EXPECT_THROW(nrbf::read(bytes, c.limits), nrbf::Error);
        }
    }
}

// The other side of the boundary: several rows sit one step below a row of limitCases, such as an
// array of 2 where 3 is refused. Together they pin a limit as inclusive, so an off-by-one in
// either direction fails a test.
TEST(NrbfWriteLimits, GraphsJustWithinTheLimitsStillWriteAndReadBack) {
    struct Case {
        const char* name;
        std::function<nrbf::Graph()> graph;
        nrbf::Limits limits;
    };
    const Case cases[] = {
        {"string at the limit", [] { return tagWith([](TagParts& p) { p.text.assign(1u << 24, 'x'); }); }, kDefault},
        {"non-ASCII text", [] { return tagWith([](TagParts& p) { p.text = "Spieler \xC3\xBC \xE2\x82\xAC \xF0\x9F\x8E\xAE"; }); },
         kDefault},
        {"array at the limit", [] { return ints(2); }, with([](nrbf::Limits& l) { l.maxArrayLength = 2; })},
        {"nested to the limit", [] { return nestedValues(3); }, with([](nrbf::Limits& l) { l.maxDepth = 4; })},
        {"records at the limit", [] { return strings(2); }, with([](nrbf::Limits& l) { l.maxObjects = 3; })},
        {"a long null run the bytes justify", [] { return nulls(4000); }, kDefault},
        {"a large stream read back within the budget", [] { return ints(1u << 20); }, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nrbf::Graph g = c.graph();
        std::vector<uint8_t> bytes;
        // ASSERT rather than EXPECT, because reading a stream that was not fully written would
        // only add misleading failures.
        ASSERT_NO_THROW(nrbf::write(g, bytes, c.limits));
        nrbf::Graph back;
        ASSERT_NO_THROW(nrbf::read(bytes, back, c.limits));
        // Equal bytes on the second write stand in for comparing the two graphs field by field.
        EXPECT_EQ(nrbf::write(back, c.limits), bytes);
    }
}

}  // namespace
