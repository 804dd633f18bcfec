// The writer: graphs built through the Graph helpers come out as the runtime's
// formatter writes them, and read back to the same graph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/nrbf/nrbf.h"
#include "platform/nrbf_stream_builder.h"

namespace nrbf = vk::nrbf;
using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;
using nrbf_test::Stream;

namespace {

// Goes into the stream as the library name, so the comparison with sample_tag.dat depends on each
// character of it.
const char* kAssembly = "NrbfSamples, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Opened in binary mode so that no newline translation alters the bytes. A file that cannot be
// opened gives an empty vector, which then shows up as a failed comparison, not as an exception.
std::vector<uint8_t> fixture(const char* name) {
    std::ifstream in(std::filesystem::path(VANTORAK_SOURCE_DIR) / "tests/fixtures/nrbf" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TypeInfo primitive(PrimitiveType t) {
    TypeInfo info;
    info.binaryType = BinaryType::Primitive;
    info.primitive = t;
    return info;
}

// Enough for types that need no further detail. For PrimitiveArray the caller must still set
// `primitive` to the element type.
TypeInfo of(BinaryType bt) {
    TypeInfo info;
    info.binaryType = bt;
    return info;
}

// Describes a member's declared type by name and library index only; it does not add a class to
// the graph. "Tag[]" in everyKind is used this way without a ClassInfo of its own.
TypeInfo classType(std::string name, uint32_t library) {
    TypeInfo info;
    info.binaryType = BinaryType::Class;
    info.className = std::move(name);
    info.library = library;
    return info;
}

// Member names, their order and their types are part of the bytes compared with the fixture.
// Callers must pass the name first and the weight second.
uint32_t tagClass(nrbf::Graph& g, uint32_t library) {
    ClassInfo c;
    c.name = "Tag";
    c.library = library;
    c.memberNames = {"name", "weight"};
    c.memberTypes = {of(BinaryType::String), primitive(PrimitiveType::Int32)};
    return g.addClass(std::move(c));
}

TEST(NrbfWrite, ClassRecordMatchesTheFormatter) {
    nrbf::Graph g;
    const uint32_t lib = g.addLibrary(kAssembly);
    const uint32_t tag = tagClass(g, lib);
    // The string is added while the array is being filled, which is early enough: it only has to
    // exist before addClassObject refers to it.
    const Value members[] = {Value::ref(g.addString("solo")), Value::int32(-1)};
    g.root = g.addClassObject(tag, members);
    EXPECT_EQ(nrbf::write(g), fixture("sample_tag.dat"));
}

TEST(NrbfWrite, SystemListOfIntMatchesTheFormatter) {
    nrbf::Graph g;
    ClassInfo list;
    list.name =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    // The library is left at its default, unlike Tag's, because a system class record carries no
    // library id.
    list.memberNames = {"_items", "_size", "_version"};
    TypeInfo items = of(BinaryType::PrimitiveArray);
    items.primitive = PrimitiveType::Int32;
    list.memberTypes = {items, primitive(PrimitiveType::Int32), primitive(PrimitiveType::Int32)};
    const uint32_t listClass = g.addClass(std::move(list));
    // The array is the list's backing store, not its contents: a List<int> that has had three Adds
    // holds a capacity of 4, so the last 0 is an unused slot. Hence _size is 3, and _version is 3
    // because each Add raises it by one.
    const Value elements[] = {Value::int32(1), Value::int32(2), Value::int32(3), Value::int32(0)};
    const uint32_t array = g.addPrimitiveArray(PrimitiveType::Int32, elements);
    const Value members[] = {Value::ref(array), Value::int32(3), Value::int32(3)};
    g.root = g.addClassObject(listClass, members);
    EXPECT_EQ(nrbf::write(g), fixture("sample_list_of_int.dat"));
}

// Root "Box" with members a, b, c (all object-typed) holding `refs` (object
// indexes of strings s0..s2 by position); returns the ids the strings got.
std::vector<int32_t> idsOfStrings(std::initializer_list<int> refs) {
    // The ids come from the writer, so they can be seen only by writing the graph and reading it
    // back. `refs` may hold 0 to 2, as there are three strings, and may repeat a number to make
    // the same string turn up in several members.
    nrbf::Graph g;
    ClassInfo box;
    box.name = "Box";
    for (size_t i = 0; i < refs.size(); ++i) {
        box.memberNames.push_back(std::string(1, char('a' + i)));
        box.memberTypes.push_back(of(BinaryType::Object));
    }
    const uint32_t boxClass = g.addClass(std::move(box));
    const uint32_t s[] = {g.addString("s0"), g.addString("s1"), g.addString("s2")};
    std::vector<Value> members;
    for (int r : refs) members.push_back(Value::ref(s[r]));
    g.root = g.addClassObject(boxClass, members);
    const nrbf::Graph back = nrbf::read(nrbf::write(g));
    std::vector<int32_t> ids;
    // Members come back in declaration order, so the ids line up with `refs` by position: {0, 0,
    // 1} gives one id twice, then another.
    for (const Value& v : back.valuesOf(back.objects[back.root])) ids.push_back(back.objects[v.index].id);
    return ids;
}

TEST(NrbfWrite, IdCounterAdvancesOnEveryLookUpButTheRepeatedOne) {
    // The root is 1; each member look-up takes the next number, a string met
    // again keeps its id, and the object looked up just before costs nothing.
    EXPECT_EQ(idsOfStrings({0, 1, 2}), (std::vector<int32_t>{2, 3, 4}));
    // The second look-up of s0 comes straight after the first and takes no number, so s1 gets 3
    // and not 4.
    EXPECT_EQ(idsOfStrings({0, 0, 1}), (std::vector<int32_t>{2, 2, 3}));
    // Here s1 comes between the two look-ups of s0. The second one does use up a number, but
    // nothing follows to show it; the next test adds a member for that.
    EXPECT_EQ(idsOfStrings({0, 1, 0}), (std::vector<int32_t>{2, 3, 2}));
}

// Member d is the probe: it is the first new string after the repeated s0, so its id reveals
// whether that look-up moved the counter. The members are String-typed here, where idsOfStrings
// uses Object.
TEST(NrbfWrite, IdCounterAfterARepeatedLookUpSkipsANumber) {
    nrbf::Graph g;
    ClassInfo box;
    box.name = "Box";
    box.memberNames = {"a", "b", "c", "d"};
    box.memberTypes = {of(BinaryType::String), of(BinaryType::String), of(BinaryType::String), of(BinaryType::String)};
    const uint32_t boxClass = g.addClass(std::move(box));
    const uint32_t s0 = g.addString("s0"), s1 = g.addString("s1"), s2 = g.addString("s2");
    const Value members[] = {Value::ref(s0), Value::ref(s1), Value::ref(s0), Value::ref(s2)};
    g.root = g.addClassObject(boxClass, members);
    const nrbf::Graph back = nrbf::read(nrbf::write(g));
    // s0 = 2, s1 = 3, s0 again uses up 4, so s2 gets 5.
    EXPECT_EQ(back.objects[back.member(back.objects[back.root], "d")->index].id, 5);
}

// The closing boolean makes the run end at an ordinary element instead of at the end of the array,
// and gives the array a length of nulls + 1 even for no nulls.
std::vector<uint8_t> objectArrayWithNulls(uint32_t nulls) {
    nrbf::Graph g;
    std::vector<Value> elements(nulls, Value::null());
    elements.push_back(Value::boolean(true));
    g.root = g.addObjectArray(elements);
    // 70000 nulls in 35 bytes are more slots a byte than a default reader
    // takes (the writer refuses that: see nrbf_write_limits_test.cpp), so the
    // long run is written for a reader that allows it.
    nrbf::Limits lenient;
    lenient.maxSlotsPerInputByte = 1u << 20;
    return nrbf::write(g, lenient);
}

// The rows sit on both sides of each change of record: 0x0A stands for a single null, 0x0D adds a
// one-byte count and so reaches 255, 0x0E adds a four-byte little-endian count. 256 is 0x100 and
// comes out as 00 01 00 00; 70000 is 0x11170 and comes out as 70 11 01 00.
TEST(NrbfWrite, NullRunsUseTheShortestRecord) {
    struct Case {
        uint32_t nulls;
        std::vector<uint8_t> run;
    };
    const Case cases[] = {
        {0, {}},
        {1, {0x0A}},
        {2, {0x0D, 2}},
        {255, {0x0D, 255}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
        {70000, {0x0E, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nulls);
        Stream expected;
        // Record 16 is an object array, followed by its id 1 and its length. The length counts
        // elements, not records, so it is nulls + 1 however the run is packed.
        expected.header().u8(16).i32(1).i32(c.nulls + 1);
        expected.bytes.insert(expected.bytes.end(), c.run.begin(), c.run.end());
        // Record 8 is a primitive that carries its own type: type 1 is Boolean, and the value 1 is
        // true.
        expected.raw({8, 1, 1}).end();
        EXPECT_EQ(objectArrayWithNulls(c.nulls), expected.bytes);
    }
}

// One graph with a record of every kind the writer produces: system and
// library classes, ClassWithId, strings inline and by reference, value types
// inline, typed primitives, nulls, and each array record.
nrbf::Graph everyKind() {
    // Several tests share this graph and rely on its details: which objects are used twice, the
    // positions of the root's members, and the Decimal's text being the first in `texts`. Check
    // them all before changing a value or its place.
    nrbf::Graph g;
    const uint32_t lib = g.addLibrary(kAssembly);
    const uint32_t tag = tagClass(g, lib);
    ClassInfo mood;
    mood.name = "Outer+Mood";
    mood.library = lib;
    // A .NET enum is serialized as a value type with this one field, which holds its number.
    mood.memberNames = {"value__"};
    mood.memberTypes = {primitive(PrimitiveType::Int32)};
    const uint32_t moodClass = g.addClass(std::move(mood));

    ClassInfo holder;
    holder.name = "Holder";
    holder.library = lib;
    // BrokenGraphsRaiseAndLeaveTheBufferAlone reaches members by position: 0 is title, 1 mood, 10
    // flag and 11 ratio. Insert new members at the end, or adjust those offsets.
    holder.memberNames = {"title", "mood", "mood2", "first", "second", "anything", "ints", "words", "objects", "tags",
                          "flag", "ratio", "huge", "letter", "money"};
    TypeInfo ints = of(BinaryType::PrimitiveArray);
    ints.primitive = PrimitiveType::Int32;
    // Matched to memberNames by position, as are the values in `members` below; the three lists
    // must stay equally long and in the same order.
    holder.memberTypes = {of(BinaryType::String),          classType("Outer+Mood", lib),
                          classType("Outer+Mood", lib),    classType("Tag", lib),
                          classType("Tag", lib),           of(BinaryType::Object),
                          ints,                            of(BinaryType::StringArray),
                          of(BinaryType::ObjectArray),     classType("Tag[]", lib),
                          primitive(PrimitiveType::Boolean), primitive(PrimitiveType::Single),
                          primitive(PrimitiveType::UInt64), primitive(PrimitiveType::Char),
                          primitive(PrimitiveType::Decimal)};
    const uint32_t holderClass = g.addClass(std::move(holder));

    // Used three times, by the root, by the first Tag and by the words array, so one use writes
    // the string and the others must refer back to it.
    const uint32_t title = g.addString("h\u00e9llo");
    const Value m1[] = {Value::int32(1)};
    const Value m2[] = {Value::int32(3)};
    // Marked as value types, so they are written inside the member that holds them. `calm` also
    // goes into the object array, where the same object has to be boxed.
    const uint32_t calm = g.addClassObject(moodClass, m1, true);
    const uint32_t high = g.addClassObject(moodClass, m2, true);
    const Value t1[] = {Value::ref(title), Value::int32(10)};
    const uint32_t first = g.addClassObject(tag, t1);
    const Value t2[] = {Value::null(), Value::int32(-20)};
    const uint32_t second = g.addClassObject(tag, t2);
    const Value intValues[] = {Value::int32(7), Value::int32(-8)};
    const uint32_t intArray = g.addPrimitiveArray(PrimitiveType::Int32, intValues);
    const Value wordValues[] = {Value::ref(title), Value::null(), Value::ref(g.addString("w"))};
    const uint32_t words = g.addStringArray(wordValues);
    // Mixes what an object slot can hold: a typed primitive, a reference, two adjacent nulls that
    // form a run, and a boxed value type at index 4, which later tests look up by that index.
    const Value objectValues[] = {Value::real(2.5), Value::ref(first), Value::null(), Value::null(), Value::ref(calm)};
    const uint32_t objects = g.addObjectArray(objectValues);
    const Value tagValues[] = {Value::ref(second), Value::null(), Value::ref(first)};
    // The array record takes its element type, Tag, while the member that holds it is declared as
    // "Tag[]".
    const uint32_t tags = g.addBinaryArray(classType("Tag", lib), tagValues);

    Value letter;
    letter.kind = Value::Kind::Primitive;
    letter.type = PrimitiveType::Char;
    // Held as a code point. This one lies above 0xFFFF, so its UTF-8 form takes four bytes, the
    // longest there is.
    letter.v.u = 0x1F600;
    // The value's index must match this push: it is the graph's only text, hence index 0.
    g.texts.push_back("-0.001");
    Value money;
    money.kind = Value::Kind::Primitive;
    money.type = PrimitiveType::Decimal;
    money.index = 0;
    const Value members[] = {Value::ref(title),
                             Value::ref(calm),
                             Value::ref(high),
                             Value::ref(first),
                             Value::ref(second),
                             Value::signedInt(PrimitiveType::Int16, -3),
                             Value::ref(intArray),
                             Value::ref(words),
                             Value::ref(objects),
                             Value::ref(tags),
                             Value::boolean(true),
                             Value::single(0.25f),
                             Value::unsignedInt(PrimitiveType::UInt64, ~0ULL),
                             letter,
                             money};
    g.root = g.addClassObject(holderClass, members);
    return g;
}

TEST(NrbfWrite, EveryRecordKindRoundTrips) {
    const nrbf::Graph g = everyKind();
    const std::vector<uint8_t> bytes = nrbf::write(g);
    const nrbf::Graph back = nrbf::read(bytes);
    // Shows that reading lost nothing the writer needs. It could not show an error that both sides
    // share, so the values are checked one by one below.
    EXPECT_EQ(nrbf::write(back), bytes);

    const Object& root = back.objects[back.root];
    // Follows a reference member of the root to its object. member() gives nullptr for an unknown
    // name, as the check on "single" shows, so use this only with names the root has; at() catches
    // a bad index.
    auto obj = [&](const char* name) -> const Object& { return back.objects.at(back.member(root, name)->index); };
    EXPECT_EQ(obj("title").text, "h\u00e9llo");
    EXPECT_TRUE(obj("mood").valueType);
    EXPECT_EQ(back.member(obj("mood2"), "value__")->v.i, 3);
    // Both objects must point to one class entry, so a second object of a class does not bring a
    // second copy of its description.
    EXPECT_EQ(obj("mood").classIndex, obj("mood2").classIndex);
    EXPECT_EQ(obj("first").classIndex, obj("second").classIndex);
    EXPECT_TRUE(back.member(obj("second"), "name")->isNull());
    // Compares object indexes, not texts: two equal but separate strings would mean that the
    // shared reference was lost.
    EXPECT_EQ(back.member(obj("first"), "name")->index, back.member(root, "title")->index);
    EXPECT_TRUE(back.member(root, "anything")->isPrimitive(PrimitiveType::Int16));
    EXPECT_EQ(back.member(root, "anything")->v.i, -3);
    EXPECT_EQ(back.valuesOf(obj("ints"))[1].v.i, -8);
    EXPECT_EQ(back.valuesOf(obj("words"))[0].index, back.member(root, "title")->index);
    const auto objects = back.valuesOf(obj("objects"));
    ASSERT_EQ(objects.size(), 5u);
    // Exact comparison is sound here, as 2.5 and the 0.25f below have exact binary forms.
    EXPECT_EQ(objects[0].v.d, 2.5);
    EXPECT_EQ(objects[1].index, back.member(root, "first")->index);
    EXPECT_TRUE(objects[2].isNull() && objects[3].isNull());
    EXPECT_EQ(back.member(back.objects[objects[4].index], "value__")->v.i, 1);
    const auto tags = back.valuesOf(obj("tags"));
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].index, back.member(root, "second")->index);
    EXPECT_EQ(back.member(root, "huge")->v.u, ~0ULL);
    EXPECT_EQ(back.member(root, "single"), nullptr);
    EXPECT_EQ(back.member(root, "ratio")->v.f, 0.25f);
    EXPECT_EQ(back.member(root, "letter")->v.u, 0x1F600u);
    EXPECT_EQ(back.texts.at(back.member(root, "money")->index), "-0.001");
    EXPECT_EQ(back.libraries, std::vector<std::string>{kAssembly});
}

TEST(NrbfWrite, ValueTypesInObjectSlotsGetTheirOwnRecord) {
    // As the formatter does for a boxed enum in an object[]: a positive id and
    // a reference, the record itself later in the queue.
    const nrbf::Graph g = everyKind();
    const nrbf::Graph back = nrbf::read(nrbf::write(g));
    const Object& root = back.objects[back.root];
    const Object& objects = back.objects[back.member(root, "objects")->index];
    // Element 4 was `calm` in the source graph, the same object as the root's mood. Read back, the
    // two are separate records: the boxed one has a positive id, the inline one a negative id.
    const Object& boxed = back.objects[back.valuesOf(objects)[4].index];
    EXPECT_GT(boxed.id, 0);
    EXPECT_LT(back.objects[back.member(root, "mood")->index].id, 0);
}

TEST(NrbfWrite, AppendsAndReusesTheBuffer) {
    const nrbf::Graph g = everyKind();
    const std::vector<uint8_t> once = nrbf::write(g);
    std::vector<uint8_t> out = {0xAB};
    nrbf::write(g, out);
    nrbf::write(g, out);
    // Must hold before the comparisons below, which would otherwise read past the end of `out`.
    // The second copy starts at 1 + once.size(), and its being identical shows that ids start
    // afresh with each write.
    ASSERT_EQ(out.size(), 1 + 2 * once.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), out.begin() + 1));
    EXPECT_TRUE(std::equal(once.begin(), once.end(), out.begin() + 1 + long(once.size())));
}

// Each row damages a graph that is otherwise writable, by altering the vectors directly, since the
// helpers would build it whole.
TEST(NrbfWrite, BrokenGraphsRaiseAndLeaveTheBufferAlone) {
    struct Case {
        const char* name;
        void (*breakIt)(nrbf::Graph&);
    };
    const Case cases[] = {
        {"no root", [](nrbf::Graph& g) { g.root = nrbf::kNone; }},
        {"dangling reference", [](nrbf::Graph& g) { g.values[g.objects[g.root].first].index = 9999; }},
        {"primitive of the wrong type", [](nrbf::Graph& g) { g.values[g.objects[g.root].first + 10] = Value::int32(1); }},
        {"null primitive member", [](nrbf::Graph& g) { g.values[g.objects[g.root].first + 11] = Value::null(); }},
        {"too few member values", [](nrbf::Graph& g) { g.objects[g.root].count -= 1; }},
        {"unknown class", [](nrbf::Graph& g) { g.objects[g.root].classIndex = 77; }},
        {"unknown library", [](nrbf::Graph& g) { g.classes[g.objects[g.root].classIndex].library = 5; }},
        {"decimal without text", [](nrbf::Graph& g) { g.texts.clear(); }},
        {"value type holding itself",
         [](nrbf::Graph& g) {
             ClassInfo loop;
             loop.name = "Loop";
             loop.memberNames = {"self"};
             loop.memberTypes = {classType("Loop", 0)};
             const uint32_t c = g.addClass(std::move(loop));
             const Value none[] = {Value::null()};
             const uint32_t o = g.addClassObject(c, none, true);
             // The object can refer to itself only once addClassObject has returned its index, so
             // it starts with null and is patched here. Value types are written inside their
             // holder, so following this one would never end; the writer has to raise instead.
             g.values[g.objects[o].first] = Value::ref(o);
             // Hangs the loop on the root's second member, mood, so that the writer reaches it;
             // the member's declared type is changed to match.
             g.values[g.objects[g.root].first + 1] = Value::ref(o);
             g.classes[g.objects[g.root].classIndex].memberTypes[1] = classType("Loop", 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh graph for each case, so that one kind of damage cannot hide behind an earlier
        // one.
        nrbf::Graph g = everyKind();
        c.breakIt(g);
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_THROW(nrbf::write(g, out), nrbf::Error);
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    }
}

}  // namespace
