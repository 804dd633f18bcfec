// What the reader makes of a stream the runtime's formatter wrote with every
// kind of member (tests/fixtures/nrbf/sample_all_kinds.dat, see the README).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/nrbf/nrbf.h"
#include "platform/nrbf_stream_builder.h"

namespace nrbf = vk::nrbf;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// The sample is read afresh for each test. Values do not contain objects: a reference holds an
// index into g.objects, a position and not the stream's id, and the helpers below follow it while
// checking each step.
class NrbfSampleGraph : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::filesystem::path(VANTORAK_SOURCE_DIR) / "tests/fixtures/nrbf/sample_all_kinds.dat",
                         std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A fatal failure in SetUp keeps the test body from running, so root is never used while
        // null.
        ASSERT_FALSE(bytes.empty());
        nrbf::read(bytes, g);
        // Points into the vector inside g, so it is valid as long as g is not read into again.
        root = &g.objects[g.root];
    }

    // An unknown name is recorded as a failure and answered with a default Value, so the test goes
    // on without dereferencing null. The returned reference otherwise points into the graph.
    const Value& member(const Object& o, const char* name) {
        const Value* v = g.member(o, name);
        EXPECT_NE(v, nullptr) << name;
        static const Value none;
        return v ? *v : none;
    }
    const Object& target(const Value& v) {
        EXPECT_TRUE(v.isRef());
        // at() throws on an index outside the vector, so a wrong reference ends the test instead
        // of reading stray memory.
        return g.objects.at(v.index);
    }
    std::string text(const Value& v) {
        const Object& o = target(v);
        EXPECT_EQ(o.kind, Object::Kind::String);
        return o.text;
    }
    // For class instances; at() throws if classIndex names no class.
    const std::string& className(const Object& o) { return g.classes.at(o.classIndex).name; }

    nrbf::Graph g;
    const Object* root = nullptr;
};

TEST_F(NrbfSampleGraph, PrimitiveMembersKeepTypeAndValue) {
    EXPECT_EQ(className(*root), "Sample");
    // rfind with position 0 looks for a match at the very start, so a result of 0 means "begins
    // with". The rest of the assembly name is left open.
    EXPECT_EQ(g.libraries.at(g.classes[root->classIndex].library).rfind("NrbfSamples, Version=1.0.0.0", 0), 0u);
    struct Case {
        const char* member;
        PrimitiveType type;
    };
    for (const Case& c : {Case{"flag", PrimitiveType::Boolean}, Case{"small", PrimitiveType::Byte},
                          Case{"s16", PrimitiveType::Int16}, Case{"big", PrimitiveType::Int64},
                          Case{"ubig", PrimitiveType::UInt64}, Case{"real", PrimitiveType::Double},
                          Case{"single", PrimitiveType::Single}, Case{"letter", PrimitiveType::Char},
                          Case{"money", PrimitiveType::Decimal}, Case{"when", PrimitiveType::DateTime},
                          Case{"span", PrimitiveType::TimeSpan}}) {
        EXPECT_TRUE(member(*root, c.member).isPrimitive(c.type)) << c.member;
    }
    EXPECT_TRUE(member(*root, "flag").v.b);
    // The field to read follows from the type: u for unsigned and Char values, i for signed ones
    // and TimeSpan, b, f and d for the rest.
    EXPECT_EQ(member(*root, "small").v.u, 200u);
    EXPECT_EQ(member(*root, "s16").v.i, -12345);
    EXPECT_EQ(member(*root, "big").v.i, -1234567890123LL);
    // Above the signed 64-bit maximum of about 9.22e18, so this fails if the value passes through
    // a signed type and is clamped.
    EXPECT_EQ(member(*root, "ubig").v.u, 18000000000000000000ULL);
    EXPECT_DOUBLE_EQ(member(*root, "real").v.d, M_PI);
    EXPECT_EQ(member(*root, "single").v.f, -0.5f);
    // 0x20AC is the euro sign, which takes three bytes in UTF-8 but is one Char value.
    EXPECT_EQ(member(*root, "letter").v.u, 0x20ACu);
    // A Decimal is kept as text, and the member holds an index into g.texts, not into g.objects.
    EXPECT_EQ(g.texts.at(member(*root, "money").index), "12.345");
    EXPECT_EQ(member(*root, "span").v.i, 900000000);  // 90 s in 100 ns ticks
}

TEST_F(NrbfSampleGraph, StringsAndSharedObjectsAreOneObjectEach) {
    EXPECT_EQ(text(member(*root, "title")), "Vantorak \u00e9\u4e16");
    // Equal indices prove that both members lead to one object, where comparing text would also
    // accept two copies.
    EXPECT_EQ(member(*root, "again").index, member(*root, "title").index);
    EXPECT_EQ(member(*root, "tag").index, member(*root, "sameTag").index);
    EXPECT_TRUE(member(*root, "noTag").isNull());
    EXPECT_TRUE(member(*root, "nothing").isNull());
    const Object& shared = target(member(*root, "tag"));
    EXPECT_EQ(className(shared), "Tag");
    EXPECT_EQ(text(member(shared, "name")), "shared");
    EXPECT_EQ(member(shared, "weight").v.i, 3);
}

TEST_F(NrbfSampleGraph, ValueTypesAreInlineObjects) {
    const Object& mood = target(member(*root, "mood"));
    const Object& mood2 = target(member(*root, "mood2"));
    EXPECT_TRUE(mood.valueType);
    // Inline records carry negative ids; the boxed points further down have positive ones.
    EXPECT_LT(mood.id, 0);
    EXPECT_EQ(className(mood), "Outer+Mood");
    EXPECT_EQ(mood.classIndex, mood2.classIndex);  // the second is a ClassWithId
    EXPECT_EQ(member(mood, "value__").v.i, 1);
    EXPECT_EQ(member(mood2, "value__").v.i, 2);

    const Object& where = target(member(*root, "where"));
    EXPECT_TRUE(where.valueType);
    EXPECT_EQ(member(where, "x").v.i, 7);
    EXPECT_EQ(member(where, "y").v.f, 1.25f);
    EXPECT_EQ(text(member(target(member(where, "tag")), "name")), "inside");
}

TEST_F(NrbfSampleGraph, ObjectMembersCarryTheirType) {
    // The member is declared as a plain object, so the stream has to state the type beside the
    // value.
    EXPECT_TRUE(member(*root, "boxedInt").isPrimitive(PrimitiveType::Int32));
    EXPECT_EQ(member(*root, "boxedInt").v.i, 42);
    const Object& boxed = target(member(*root, "boxedTag"));
    EXPECT_EQ(text(member(boxed, "name")), "boxed");
}

TEST_F(NrbfSampleGraph, ArraysOfEveryKind) {
    const Object& numbers = target(member(*root, "numbers"));
    ASSERT_EQ(numbers.kind, Object::Kind::PrimitiveArray);
    ASSERT_EQ(numbers.count, 3u);
    EXPECT_EQ(g.valuesOf(numbers)[1].v.i, -2);

    const Object& words = target(member(*root, "words"));
    ASSERT_EQ(words.kind, Object::Kind::StringArray);
    const auto w = g.valuesOf(words);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(text(w[0]), "a");
    // Null runs are expanded to one Value per slot, so positions in the span match the indices of
    // the original array.
    EXPECT_TRUE(w[1].isNull() && w[2].isNull());
    EXPECT_EQ(w[3].index, w[0].index);
    EXPECT_EQ(text(w[4]), "b");

    const Object& mixed = target(member(*root, "mixed"));
    ASSERT_EQ(mixed.kind, Object::Kind::ObjectArray);
    const auto m = g.valuesOf(mixed);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_TRUE(m[0].isPrimitive(PrimitiveType::Double));
    EXPECT_EQ(text(m[1]), "mixed");
    EXPECT_TRUE(m[2].isNull());
    EXPECT_EQ(m[3].index, member(*root, "tag").index);
    EXPECT_EQ(className(target(m[4])), "Outer+Mood");
    EXPECT_TRUE(m[5].isPrimitive(PrimitiveType::Boolean));

    const Object& tags = target(member(*root, "tags"));
    ASSERT_EQ(tags.kind, Object::Kind::BinaryArray);
    // The element type is kept with the array, so it is known even where the slots are null.
    EXPECT_EQ(tags.elementType.binaryType, nrbf::BinaryType::Class);
    EXPECT_EQ(tags.elementType.className, "Tag");
    const auto t = g.valuesOf(tags);
    ASSERT_EQ(t.size(), 300u);
    EXPECT_EQ(t[0].index, member(*root, "tag").index);
    // Slots 1 to 298 are 298 nulls, more than a run with a one-byte count can cover, so the longer
    // form or several runs must be handled.
    for (size_t i = 1; i < 299; ++i) ASSERT_TRUE(t[i].isNull()) << i;
    EXPECT_EQ(member(target(t[299]), "weight").v.i, 299);

    const Object& points = target(member(*root, "points"));
    ASSERT_EQ(points.kind, Object::Kind::BinaryArray);
    ASSERT_EQ(points.count, 2u);
    const Object& p1 = target(g.valuesOf(points)[1]);
    EXPECT_TRUE(p1.valueType);
    EXPECT_EQ(member(p1, "x").v.i, 2);
    EXPECT_EQ(member(p1, "tag").index, member(*root, "tag").index);

    const Object& jagged = target(member(*root, "jagged"));
    ASSERT_EQ(jagged.kind, Object::Kind::BinaryArray);
    EXPECT_EQ(jagged.elementType.binaryType, nrbf::BinaryType::PrimitiveArray);
    const auto rows = g.valuesOf(jagged);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(g.valuesOf(target(rows[0]))[1].v.i, 2);
    // A null row and an empty row have to stay distinct: the first has no object, the second has
    // one with a count of 0.
    EXPECT_TRUE(rows[1].isNull());
    EXPECT_EQ(target(rows[2]).count, 0u);

    // Boxed value types in an object[] are records of their own, not inline.
    const Object& boxed = target(g.valuesOf(target(member(*root, "boxedPoints")))[0]);
    EXPECT_FALSE(boxed.valueType);
    EXPECT_GT(boxed.id, 0);
    EXPECT_EQ(member(boxed, "x").v.i, 3);
}

TEST_F(NrbfSampleGraph, ListsKeepItemsSizeAndSpareCapacity) {
    const Object& tagList = target(member(*root, "tagList"));
    EXPECT_EQ(className(tagList).rfind("System.Collections.Generic.List`1[[Tag, NrbfSamples", 0), 0u);
    // The list type comes from the runtime's core library, which gets no library record, hence
    // kNone.
    EXPECT_EQ(g.classes[tagList.classIndex].library, nrbf::kNone);
    EXPECT_EQ(member(tagList, "_size").v.i, 3);
    const Object& items = target(member(tagList, "_items"));
    EXPECT_EQ(items.kind, Object::Kind::BinaryArray);
    // The backing array has 10 slots for 3 items, so code that reads a list must stop at _size and
    // not at the array's count.
    EXPECT_EQ(items.count, 10u);

    const Object& intList = target(member(*root, "intList"));
    EXPECT_EQ(member(intList, "_size").v.i, 5);
    const Object& ints = target(member(intList, "_items"));
    EXPECT_EQ(ints.kind, Object::Kind::PrimitiveArray);
    EXPECT_EQ(ints.count, 8u);
    EXPECT_EQ(g.valuesOf(ints)[4].v.i, 9);
    // A spare slot in an int array reads as 0, since primitive arrays have no nulls. Here 5 of the
    // 8 slots are in use.
    EXPECT_EQ(g.valuesOf(ints)[7].v.i, 0);

    EXPECT_EQ(target(member(target(member(*root, "emptyList")), "_items")).count, 0u);
    EXPECT_EQ(target(member(target(member(*root, "stringList")), "_items")).kind, Object::Kind::StringArray);
}

TEST(NrbfRead, ForwardReferencesAndIdGapsResolve) {
    // Root 5 refers to 90 before it appears; ids are neither ordered nor dense.
    nrbf_test::Stream s;
    s.header(5).library(40).u8(5).i32(5).str("Box").i32(2).str("a").str("b").raw({2, 2}).i32(40);
    // Member a names 90, which appears only after the class, and b names the box itself.
    s.ref(90).ref(5).string(90, "later").end();
    const nrbf::Graph g = nrbf::read(s.bytes);
    const Object& box = g.objects[g.root];
    EXPECT_EQ(box.id, 5);
    EXPECT_EQ(g.objects[g.member(box, "a")->index].text, "later");
    // Compared with g.root and not with 5, because the index is a position in g.objects.
    EXPECT_EQ(g.member(box, "b")->index, g.root);
    // Asking for a name the class lacks gives null, not an error.
    EXPECT_EQ(g.member(box, "c"), nullptr);
}

TEST(NrbfRead, ReusedGraphIsClearedFirst) {
    nrbf_test::Stream a, b;
    a.header().library(2).tagClass(1, 2).string(3, "first").i32(1).end();
    // The second stream has no class, library or member value, so anything found in those lists
    // would be left over from the first.
    b.header().string(1, "second").end();
    nrbf::Graph g;
    nrbf::read(a.bytes, g);
    nrbf::read(b.bytes, g);
    ASSERT_EQ(g.objects.size(), 1u);
    EXPECT_TRUE(g.classes.empty() && g.libraries.empty() && g.values.empty());
    EXPECT_EQ(g.objects[g.root].text, "second");
}

}  // namespace
