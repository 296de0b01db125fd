/*
 * Checks WriteStream in three ways: against bytes laid out by hand, by reading its output back
 * with ReadStream, and by the messages it gives for graphs it must refuse. The hand-made bytes pin
 * the format independently of the reader, while the round trip covers larger shapes and compares
 * identity as well as values. Graphs are built from objects that refer to one another by id, and
 * those ids need not be the ones that end up in the stream.
 */
#include "platform/nrbf/stream_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/nrbf/stream_reader.h"
#include "tests/platform/nrbf/hand_bytes.h"

namespace platform::nrbf {
namespace {

// Lets the tests list members in one line each; the order of the list is the order in which names
// and values are written.
Member Field(std::string name, MemberType type, Value value) {
    return {std::move(name), std::move(type), value};
}

std::string MustWrite(const Graph& g) {
    std::string error;
    auto bytes = WriteStream(g, &error);
    EXPECT_TRUE(bytes) << error;
    // EXPECT_TRUE does not stop the test, so a failed write yields an empty string, which the
    // caller's comparison then rejects, instead of reading an empty optional.
    return bytes.value_or("");
}

// The bytes .NET writes for this record, laid out by hand from the format: the root is object 1,
// its library 2, the string the next id and the array, written after the class, the one after.
TEST(StreamWriter, WritesAKnownRecordByteForByte) {
    Graph g;
    // In the output 50 becomes 1, the library takes 2, string 61 becomes 3 and array 70 becomes 4.
    g.rootId = 50;  // ids of the graph are renumbered the way .NET numbers them
    const Object rec = Object::Class(
        50, "Sample", "Lib",
        {
            Field("a", MemberType::Primitive(PrimitiveType::Boolean), Value::Boolean(true)),
            Field("n", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(-2)),
            Field("f", MemberType::Primitive(PrimitiveType::Single), Value::Single(0.5f)),
            Field("s", MemberType::String(), Value::Reference(61)),
            Field("t", MemberType::String(), Value::Null()),
            Field("u", MemberType::String(), Value::Reference(61)),
            Field("v", MemberType::PrimitiveArray(PrimitiveType::Int32), Value::Reference(70)),
        });
    g.Add(rec);
    g.Add(Object::String(61, "hi"));
    g.Add(Object::PrimitiveArray(70, PrimitiveType::Int32, {Value::Int32(1), Value::Int32(2)}));

    HandBytes expected;
    expected.header(1);
    expected.u8({0x0C}).i32(2).str("Lib");
    expected.u8({0x05}).i32(1).str("Sample").i32(7);
    for (auto name : {"a", "n", "f", "s", "t", "u", "v"}) expected.str(name);
    // Seven type bytes, then the extra bytes for the members that have one: Boolean, Int32 and
    // Single for a, n and f, and Int32 for the elements of v. The three string members add
    // nothing.
    expected.u8({0, 0, 0, 1, 1, 1, 7}).u8({0x01, 0x08, 0x0B, 0x08}).i32(2);
    expected.u8({0x01}).i32(-2).f32(0.5f);
    // The string is written in full where s first needs it; u, after the null of t, gets only a
    // reference to id 3.
    expected.u8({0x06}).i32(3).str("hi");
    expected.u8({0x0A});
    expected.u8({0x09}).i32(3);
    // The array gets its id here, when v refers to it, although its record comes only after the
    // class is complete.
    expected.u8({0x09}).i32(4);
    expected.u8({0x0F}).i32(4).i32(2).u8({0x08}).i32(1).i32(2);
    expected.end();
    EXPECT_EQ(MustWrite(g), expected.bytes);
}

// What the writer puts out reads back as the same graph, for the shapes .NET uses: objects met
// twice (the second of a class by ClassWithId), runs of nulls, string arrays, rectangles.
TEST(StreamWriter, RoundTripsNestedObjectsArraysAndNullRuns) {
    Graph g;
    g.rootId = 1;
    // A member of a class type carries the class and library names in its type, so they are
    // written with the holder, apart from the Point records themselves.
    const MemberType pointType{BinaryType::Class, PrimitiveType::None, "Game.Point", "Game"};
    const Object root =
        Object::Class(1, "Holder", "Game",
                      {
                          Field("first", pointType, Value::Reference(2)),
                          Field("second", pointType, Value::Reference(3)),
                          Field("again", pointType, Value::Reference(2)),
                          Field("names", {BinaryType::StringArray, PrimitiveType::None, {}, {}},
                                Value::Reference(4)),
                          Field("grid", MemberType::Object(), Value::Reference(6)),
                          Field("boxed", MemberType::Object(), Value::Double(-0.0)),
                      });
    g.Add(root);
    for (int32_t id : {2, 3}) {
        const Object point = Object::Class(
            id, "Game.Point", "Game",
            {Field("x", MemberType::Primitive(PrimitiveType::Int64), Value::Int64(-id)),
             Field("c", MemberType::Primitive(PrimitiveType::Char),
                   Value::Primitive(PrimitiveType::Char, 0x0647))});
        g.Add(point);
    }
    Object names;
    names.kind = Object::Kind::Array;
    names.id = 4;
    names.elementType = MemberType::String();
    names.lengths = {300};
    // With references in slots 0 and 2, the nulls form a run of one and a run of 297. The second
    // is too long for a count held in one byte.
    names.items.assign(300, Value::Null());
    names.items[0] = Value::Reference(5);
    names.items[2] = Value::Reference(5);
    g.Add(names);
    g.Add(Object::String(5, "زارفيلو"));
    Object grid;
    grid.kind = Object::Kind::Array;
    grid.id = 6;
    grid.arrayType = BinaryArrayType::Rectangular;
    grid.elementType = MemberType::Primitive(PrimitiveType::UInt16);
    // The shape fixes the number of items: 2 x 2 needs exactly the four pushed below. The last,
    // 65535, would come back changed if it were read as a signed 16-bit number.
    grid.lengths = {2, 2};
    grid.lowerBounds = {0, 0};
    for (uint16_t v : {1, 2, 3, 65535})
        grid.items.push_back(Value::Primitive(PrimitiveType::UInt16, v));
    g.Add(grid);

    const std::string bytes = MustWrite(g);
    std::string error;
    auto back = ReadStream(bytes, &error);
    ASSERT_TRUE(back) << error;
    const Object* r = back->Root();
    ASSERT_TRUE(r);
    const Object* first = back->Target(*r->FindMember("first"));
    const Object* second = back->Target(*r->FindMember("second"));
    ASSERT_TRUE(first && second);
    // Target returns pointers, so this checks that both members reach one object, not two equal
    // copies.
    EXPECT_EQ(first, back->Target(*r->FindMember("again")));
    EXPECT_EQ(first->FindMember("x")->AsInt64(), -2);
    EXPECT_EQ(second->FindMember("x")->AsInt64(), -3);
    EXPECT_EQ(second->FindMember("c")->bits, 0x0647u);
    EXPECT_EQ(second->FindMemberType("c")->primitiveType, PrimitiveType::Char);
    const Object* n = back->Target(*r->FindMember("names"));
    ASSERT_TRUE(n && n->items.size() == 300);
    EXPECT_EQ(*back->StringOf(n->items[0]), "زارفيلو");
    // The same holds for the strings: the addresses are compared, not the text.
    EXPECT_EQ(back->StringOf(n->items[0]), back->StringOf(n->items[2]));
    EXPECT_TRUE(n->items[1].isNull() && n->items[299].isNull());
    const Object* grid2 = back->Target(*r->FindMember("grid"));
    ASSERT_TRUE(grid2);
    EXPECT_EQ(grid2->lengths, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(grid2->items[3].bits, 65535u);
    const Value boxed = *r->FindMember("boxed");
    EXPECT_EQ(boxed.type, PrimitiveType::Double);
    // -0.0 == 0.0 is true, so only the sign bit shows that the value survived unchanged.
    EXPECT_TRUE(std::signbit(boxed.AsDouble()));

    // The second Point reuses the first one's layout instead of describing the class again.
    int classNames = 0;
    // Counts the name in the raw bytes, because the graph read back looks the same whether or not
    // the class was described twice.
    for (size_t at = bytes.find("Game.Point"); at != std::string::npos;
         at = bytes.find("Game.Point", at + 1))
        ++classNames;
    EXPECT_EQ(classNames, 4) << "three member types of the holder and the first Point only";
    // Writing what was read gives the same bytes: ids and order are already .NET's.
    EXPECT_EQ(MustWrite(*back), bytes);
}

TEST(StreamWriter, RefusesGraphsItCannotWrite) {
    struct Case {
        const char* name;
        Graph graph;
        const char* message;
    };
    // Each row keeps its own copy of a graph, so the blocks below can each build a fresh g with a
    // single fault.
    std::vector<Case> cases;
    cases.push_back({"no root", Graph{}, "no root"});
    {
        Graph g;
        g.rootId = 1;
        g.Add(Object::Class(1, "C", "L", {Field("m", MemberType::String(), Value::Reference(9))}));
        cases.push_back({"dangling reference", g, "object 9"});
    }
    {
        Graph g;
        g.rootId = 1;
        // The declared type and the value's type disagree; the message must name the member, the
        // class and the expected type.
        g.Add(Object::Class(
            1, "C", "L",
            {Field("m", MemberType::Primitive(PrimitiveType::Int32), Value::Boolean(true))}));
        cases.push_back({"wrong primitive", g, "member m of \"C\": expected a Int32 value"});
    }
    {
        Graph g;
        g.rootId = 1;
        Object a = Object::PrimitiveArray(1, PrimitiveType::Int32, {Value::Int32(1)});
        // The shape now claims two elements while items still holds one.
        a.lengths = {2};
        g.Add(a);
        cases.push_back({"short array", g, "1 elements for its shape"});
    }
    // A refusal must leave an explanation in error as well as return no bytes.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteStream(c.graph, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace platform::nrbf
