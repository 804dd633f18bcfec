// The reader against broken and hostile streams: each must raise nrbf::Error
// with a message that names the fault, never crash or allocate wildly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/nrbf/nrbf.h"
#include "platform/nrbf_stream_builder.h"

using nrbf_test::Stream;
namespace nrbf = vk::nrbf;

namespace {

// A valid stream: library 2, root Tag 1 { name = "solo" (3), weight = -1 }.
Stream validTag() {
    Stream s;
    // tagClass declares a string and then an int, so the values follow in that order: a string
    // record for name, then four bare bytes for weight with no record type in front.
    s.header().library(2).tagClass(1, 2).string(3, "solo").i32(-1).end();
    return s;
}

// Turns the outcome into text that can be searched. Only nrbf::Error is caught, so another
// exception type escapes and fails the test, and "(no error)" contains none of the expected
// fragments, so a stream read without complaint fails as well.
std::string errorOf(const std::vector<uint8_t>& bytes, const nrbf::Limits& limits = {}) {
    try {
        nrbf::read(bytes, limits);
    } catch (const nrbf::Error& e) {
        return e.what();
    }
    return "(no error)";
}

struct HostileCase {
    const char* name;
    Stream stream;
    const char* message;  // a fragment the error must contain
};

// Class "Box" { object item; } in library 2 as the root, its item slot next.
Stream boxWithItem() {
    Stream s;
    // The stream stops where the item value belongs, at byte 49, so a caller appends one record
    // for the slot and then the end. The root is object 1, the default of header().
    s.header().library(2).u8(5).i32(1).str("Box").i32(1).str("item").u8(2).i32(2);
    return s;
}

// Class "Chain" { Chain next; } as the root: every further level is an inline
// ClassWithId record, `levels` deep, ended by a null.
Stream chain(int levels) {
    Stream s;
    // The member is typed as class "Chain" from library 2, and the last i32(2) is the library of
    // the class itself.
    s.header().library(2).u8(5).i32(1).str("Chain").i32(1).str("next").u8(4).str("Chain").i32(2).i32(2);
    // Each level is 9 bytes: record type 1, its own negative id (-10, -11, ...) and the id 1 of
    // the class whose layout it reuses. That layout has one member, so the next level is read as
    // its value.
    for (int i = 0; i < levels; ++i) s.u8(1).i32(-10 - i).i32(1);
    s.u8(10).end();
    return s;
}

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases;
    // The builder calls return a reference to a temporary, so taking the stream by value copies
    // its bytes while they still exist; that copy is then moved into the case.
    auto add = [&](const char* name, Stream s, const char* message) { cases.push_back({name, std::move(s), message}); };

    add("empty stream", Stream{}, "no stream header");
    add("not a header", Stream{}.u8(6).i32(1).str("x"), "no stream header");
    // Written by hand because header() can produce no version but 1.0.
    add("version 2.0", Stream{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "unsupported format version 2.0");
    add("header only", Stream{}.header(), "missing end record");
    add("records but no end", Stream{}.header().string(1, "x"), "missing end record");
    add("root id names nothing", Stream{}.header(7).string(1, "x").end(), "root id 7");
    // Id 2 does exist here, but a root has to be an object.
    add("root id names a library", Stream{}.header(2).library(2).string(1, "x").end(), "root id 2");

    // A length byte carries seven bits, and its high bit says that another byte follows. The fifth
    // byte still has that bit set, which is the fault.
    add("string length varint of 6 bytes", Stream{}.header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
        "longer than 5 bytes");
    // Four 0xFF bytes give 2^28-1 and the fifth adds 8 << 28 = 2^31, so the length no longer fits
    // a signed 32-bit value.
    add("string length varint over 2^31-1", Stream{}.header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x08}),
        "over 2^31-1");
    // With 7 in the fifth byte the length is exactly 2^31-1: well formed, so the size limit has to
    // stop it.
    add("string length past the end", Stream{}.header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
        "over the limit");
    // 0x40 promises 64 bytes and two follow. The length is within the limit, so the end of the
    // stream is what gets reported.
    add("string longer than the bytes left", Stream{}.header().u8(6).i32(1).raw({0x40, 'a', 'b'}),
        "stream ends inside a string");

    add("primitive array of 2^31-1 ints", Stream{}.header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8),
        "array length 2147483647 is over the limit");
    // 1000 ints need 4000 bytes and five are left, so the length must be refused although it is
    // under the limit.
    add("primitive array longer than the bytes left", Stream{}.header().u8(15).i32(1).i32(1000).u8(8).i32(5).end(),
        "exceeds the bytes left");
    add("negative array length", Stream{}.header().u8(16).i32(1).i32(-1).end(), "negative array length");
    // One five-byte null run claims 16,777,216 slots. Nulls take no bytes of their own, so
    // comparing the length with the bytes left would not do; the 600-slot test further down shows
    // a run that must be accepted.
    add("object array of 2^24 nulls from 5 bytes",
        Stream{}.header().u8(16).i32(1).i32(1 << 24).u8(14).i32(1 << 24).end(), "slots than the stream can justify");
    // One byte, the end record, follows a promise of 4000 members, and a member needs at least a
    // name.
    add("member count over the bytes left", Stream{}.header().u8(4).i32(1).str("C").i32(4000).end(),
        "member count 4000 is over the limit");
    add("member count over the limit", Stream{}.header().u8(4).i32(1).str("C").i32(100000), "over the limit");

    add("object id 0", Stream{}.header().string(0, "x").end(), "id 0 is invalid");
    add("library id 0", Stream{}.header().library(0).end(), "id 0 is invalid");
    add("reference to id 0", boxWithItem().ref(0).end(), "id 0 is invalid");
    add("duplicate object id", Stream{}.header().string(1, "a").string(1, "b").end(), "duplicate id 1");
    // Objects and libraries draw their ids from one number space.
    add("object id reused by a library", Stream{}.header().string(1, "a").library(1).end(), "duplicate id 1");
    add("dangling reference", boxWithItem().ref(99).end(), "reference to unknown id 99");
    add("reference to a library", boxWithItem().ref(2).end(), "reference to library id 2");

    add("ClassWithId to an unknown id", Stream{}.header().u8(1).i32(1).i32(5).end(), "metadata id 5 names no earlier");
    add("ClassWithId to a string", Stream{}.header().string(3, "s").u8(1).i32(1).i32(3).end(),
        "metadata id 3 names no earlier");
    // Class 4 does appear, but too late: its layout is needed to read the record before it.
    // References to objects, unlike this, may point forward.
    add("ClassWithId to a later class",
        Stream{}.header().library(2).u8(1).i32(1).i32(4).tagClass(4, 2).string(5, "n").i32(0).end(),
        "metadata id 4 names no earlier");
    // No end record is needed, since reading must already stop at the class.
    add("class library id unknown", Stream{}.header().tagClass(1, 9), "library id 9 names no earlier library");
    add("class library id names a string", Stream{}.header().string(2, "s").tagClass(1, 2),
        "library id 2 names no earlier library");
    // The class's own library 2 is valid; the unknown 8 belongs to the type of its member, which
    // is checked separately.
    add("member type library unknown",
        Stream{}.header().library(2).u8(5).i32(1).str("B").i32(1).str("t").u8(4).str("Tag").i32(8).i32(2),
        "library id 8 names no earlier library");

    // The root and 40 levels below it exceed the default depth of 32, while chain(30) is read
    // without error in the test below.
    add("inline nesting deeper than the limit", chain(40), "nested deeper than 32");
    // Member a holds an inline record with the negative id -5 and b then refers to it. A value
    // type lives inside its owner, so it cannot be shared.
    add("reference to an inline record",
        Stream{}.header().library(2).u8(5).i32(1).str("Pair").i32(2).str("a").str("b").raw({2, 2}).i32(2)
            .u8(4).i32(-5).str("V").i32(0).ref(-5).end(),
        "reference to the inline value-type record -5");

    // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The next two cases are
    // well shaped yet forbidden: C0 80 is a two-byte spelling of U+0000 and ED A0 80 encodes the
    // surrogate U+D800.
    add("invalid UTF-8 in a string", Stream{}.header().u8(6).i32(1).raw({2, 0xC3, 0x28}).end(), "invalid UTF-8");
    add("overlong UTF-8", Stream{}.header().u8(6).i32(1).raw({2, 0xC0, 0x80}).end(), "invalid UTF-8");
    add("UTF-8 surrogate", Stream{}.header().u8(6).i32(1).raw({3, 0xED, 0xA0, 0x80}).end(), "invalid UTF-8");
    add("invalid UTF-8 in a member name", Stream{}.header().u8(4).i32(1).str("C").i32(1).raw({1, 0xFF}).u8(0).u8(8),
        "invalid UTF-8 in a member name");
    // 0x80 is a continuation byte with no lead byte before it.
    add("invalid UTF-8 in a Char",
        Stream{}.header().u8(4).i32(1).str("C").i32(1).str("c").u8(0).u8(3).raw({0x80}).end(),
        "invalid UTF-8 in a Char");
    add("duplicate member names",
        Stream{}.header().u8(4).i32(1).str("C").i32(2).str("a").str("a").raw({0, 0, 8, 8}).i32(1).i32(2).end(),
        "duplicate member name 'a'");

    add("null run longer than the array",
        Stream{}.header().u8(16).i32(1).i32(3).u8(13).u8(4).end(), "null run of 4 with 3 slots left");
    // The single null takes one of three slots, leaving two for a run of three.
    add("long null run past the array end",
        Stream{}.header().u8(17).i32(1).i32(3).u8(10).u8(14).i32(3).end(), "null run of 3 with 2 slots left");
    // A run of 0 would fill no slot at all.
    add("empty null run", Stream{}.header().u8(16).i32(1).i32(3).u8(13).u8(0).end(), "null run of 0");
    // A run has a meaning only in arrays; an empty member takes a single null record, as at the
    // end of chain().
    add("null run among class members", boxWithItem().u8(13).u8(1).end(), "null run among class members");

    add("rank 2 array", Stream{}.header().u8(7).i32(1).u8(2).i32(2).i32(2).i32(2).u8(1).end(),
        "arrays of rank 2 are not supported");
    add("rank 0 array", Stream{}.header().u8(7).i32(1).u8(0).i32(0).end(), "arrays of rank 0 are not supported");
    // A vector of length 2 whose indices would start at 5.
    add("non-zero lower bound", Stream{}.header().u8(7).i32(1).u8(3).i32(1).i32(2).i32(5).u8(1).end(),
        "non-zero lower bound");
    add("invalid array kind", Stream{}.header().u8(7).i32(1).u8(6).i32(1).i32(0).u8(1).end(), "invalid array kind 6");

    // Refused for the kind of record, even though zero members leave no types to miss.
    add("class without member types", Stream{}.header().u8(3).i32(1).str("C").i32(0).i32(2).end(),
        "without member types");
    add("system class without member types", Stream{}.header().u8(2).i32(1).str("C").i32(0).end(),
        "without member types");
    add("unknown record type", Stream{}.header().u8(0x20).end(), "unexpected record type 32");
    // Types 11 and 9 are both valid records in the wrong place: an end where a member value is
    // due, and below, a reference outside any object.
    add("end record inside an object", boxWithItem().end(), "unexpected record type 11");
    add("reference at the top level", Stream{}.header().ref(1).end(), "unexpected record type 9");
    add("invalid member type", Stream{}.header().u8(4).i32(1).str("C").i32(1).str("m").u8(8).end(),
        "invalid member type 8");
    add("invalid primitive type 4", Stream{}.header().u8(15).i32(1).i32(1).u8(4).i32(0).end(),
        "invalid primitive type 4");
    // String and Null have type codes, 18 and 17, but neither can be the type of a stored
    // primitive.
    add("primitive type String", Stream{}.header().u8(15).i32(1).i32(1).u8(18).i32(0).end(),
        "invalid primitive type 18");
    add("typed primitive of type Null", boxWithItem().u8(8).u8(17).end(), "invalid primitive type 17");
    return cases;
}

TEST(NrbfHostile, EachBrokenStreamRaisesANamedError) {
    // The builder's base stream itself must be fine, or the cases prove nothing.
    ASSERT_NO_THROW(nrbf::read(validTag().bytes));
    ASSERT_NO_THROW(nrbf::read(chain(30).bytes));
    // The box refers to itself, so a cycle has to be readable too.
    ASSERT_NO_THROW(nrbf::read(boxWithItem().ref(1).end().bytes));
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        const std::string message = errorOf(c.stream.bytes);
        // A fragment is enough, so the wording around it and the byte offset may change without
        // breaking the table.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(NrbfHostile, ErrorsNameTheByteOffset) {
    // Header 17 bytes, library 2 + 3 name bytes = 9, so the string record is at 26.
    Stream s;
    s.header().library(2).u8(6).i32(0).str("x").end();
    // Byte 26 is the record type, and the id that is at fault starts one later.
    EXPECT_EQ(errorOf(s.bytes), "nrbf: a string id 0 is invalid at byte 27");
    // The box stream is 17 header bytes, 9 for the library and 23 for the class, so the reference
    // record starts at byte 49. That start is what the message names, not the id at byte 50.
    Stream dangling = boxWithItem().ref(42).end();
    EXPECT_NE(errorOf(dangling.bytes).find("at byte 49"), std::string::npos) << errorOf(dangling.bytes);
}

std::vector<uint8_t> loadFixture(const char* name) {
    std::ifstream in(std::filesystem::path(VANTORAK_SOURCE_DIR) / "tests/fixtures/nrbf" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NrbfHostile, EveryPrefixOfAValidStreamIsAnError) {
    for (const std::vector<uint8_t>& full : {validTag().bytes, loadFixture("sample_all_kinds.dat")}) {
        // A fixture that could not be opened loads as an empty vector, which this catches before
        // the loop could pass on nothing.
        ASSERT_GT(full.size(), 50u);
        ASSERT_NO_THROW(nrbf::read(full));
        // One graph serves all the prefixes, so anything a failed read left behind would show in
        // the emptiness check.
        nrbf::Graph g;
        for (size_t n = 0; n < full.size(); ++n) {
            const std::span<const uint8_t> prefix(full.data(), n);
            EXPECT_THROW(nrbf::read(prefix, g), nrbf::Error) << "prefix of " << n << " bytes";
            EXPECT_TRUE(g.objects.empty() && g.values.empty());
        }
    }
}

TEST(NrbfHostile, BytesAfterTheEndRecordAreIgnored) {
    Stream s = validTag();
    const std::vector<uint8_t> clean = s.bytes;
    s.raw({0xFF, 0x00, 0x06, 0x01});
    nrbf::Graph g;
    ASSERT_NO_THROW(nrbf::read(s.bytes, g));
    // The Tag and its name string; the int is a value inside the Tag, not an object.
    EXPECT_EQ(g.objects.size(), 2u);
    EXPECT_EQ(nrbf::write(g), clean);
}

TEST(NrbfHostile, LimitsAreHonoured) {
    nrbf::Limits tight;
    // The root counts as a level: chain(3) is four deep and passes, chain(4) is five deep and
    // fails.
    tight.maxDepth = 4;
    EXPECT_NE(errorOf(chain(4).bytes, tight).find("nested deeper than 4"), std::string::npos);
    EXPECT_NO_THROW(nrbf::read(chain(3).bytes, tight));

    // Back to the defaults before each new limit, so that only the one under test can trip.
    tight = {};
    tight.maxObjects = 2;
    Stream three;
    three.header().string(1, "a").string(2, "b").string(3, "c").end();
    EXPECT_NE(errorOf(three.bytes, tight).find("too many records"), std::string::npos);

    tight = {};
    tight.maxStringBytes = 3;
    Stream longString;
    longString.header().string(1, "abcd").end();
    EXPECT_NE(errorOf(longString.bytes, tight).find("over the limit"), std::string::npos);

    tight = {};
    tight.maxMembers = 1;
    EXPECT_NE(errorOf(validTag().bytes, tight).find("member count 2 is over the limit of 1"), std::string::npos);

    tight = {};
    tight.maxArrayLength = 2;
    Stream ints;
    ints.header().u8(15).i32(1).i32(3).u8(8).i32(1).i32(2).i32(3).end();
    EXPECT_NE(errorOf(ints.bytes, tight).find("array length 3 is over the limit of 2"), std::string::npos);
}

TEST(NrbfHostile, LegitimateNullRunsLargerThanTheBytesLeftAreAccepted) {
    // A cleared list keeps its capacity: 600 empty slots in a few bytes at the
    // very end of a stream are valid and must not be mistaken for an attack.
    Stream s;
    s.header().u8(16).i32(1).i32(600).u8(14).i32(600).end();
    nrbf::Graph g;
    ASSERT_NO_THROW(nrbf::read(s.bytes, g));
    // Fatal, because the loop after it would pass without checking anything if the array were
    // empty.
    ASSERT_EQ(g.objects[g.root].count, 600u);
    for (const nrbf::Value& v : g.valuesOf(g.objects[g.root])) EXPECT_TRUE(v.isNull());
}

}  // namespace
