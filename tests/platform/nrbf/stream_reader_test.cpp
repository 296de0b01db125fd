#include "platform/nrbf/stream_reader.h"

#include <gtest/gtest.h>

#include "tests/platform/nrbf/hand_bytes.h"

namespace platform::nrbf {
namespace {

Graph MustRead(const std::string& bytes) {
    std::string error;
    auto graph = ReadStream(bytes, &error);
    EXPECT_TRUE(graph) << error;
    return graph ? std::move(*graph) : Graph{};
}

// A record as an older .NET build of the game could have written it: a library name of its own,
// ids that are neither consecutive nor in file order, two members sharing one string (written
// once, then referred to), a null string, and arrays that come after the class that refers to them.
TEST(StreamReader, DecodesHandWrittenRecordWithSharedStringAndScatteredIds) {
    HandBytes b;
    b.header(1);
    b.u8({0x0C}).i32(7).str("OldGame, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
    b.u8({0x05}).i32(1).str("PlayerData").i32(9);
    for (auto name : {"FB", "coins", "volume", "accuracy", "Day_Joined", "End_Temp_VIP", "playerID",
                      "scoreGame", "accuracyGame"})
        b.str(name);
    b.u8({0, 0, 0, 0, 1, 1, 1, 7, 7});  // binary types
    b.u8({0x01, 0x08, 0x0B, 0x06});     // Boolean, Int32, Single, Double
    b.u8({0x08, 0x06});                 // int[] and double[]
    b.i32(7);                           // library id
    b.u8({0x01}).i32(300).f32(80.0f).f64(0.25);
    b.u8({0x06}).i32(30).str("03/05/2021 14:05:07");
    b.u8({0x09}).i32(30);  // the same string again
    b.u8({0x0A});          // null
    b.u8({0x09}).i32(40);
    b.u8({0x09}).i32(12);
    b.u8({0x0F}).i32(12).i32(2).u8({0x06}).f64(1.5).f64(-0.125);
    b.u8({0x0F}).i32(40).i32(3).u8({0x08}).i32(7).i32(0).i32(-1);
    b.end();

    Graph g = MustRead(b.bytes);
    const Object* root = g.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->className(), "PlayerData");
    EXPECT_EQ(root->libraryName(),
              "OldGame, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(root->values.size(), 9u);
    EXPECT_TRUE(root->FindMember("FB")->AsBoolean());
    EXPECT_EQ(root->FindMember("coins")->AsInt32(), 300);
    EXPECT_EQ(root->FindMember("volume")->type, PrimitiveType::Single);
    EXPECT_EQ(root->FindMember("volume")->AsSingle(), 80.0f);
    EXPECT_EQ(root->FindMember("accuracy")->AsDouble(), 0.25);

    const std::string* joined = g.StringOf(*root->FindMember("Day_Joined"));
    const std::string* vipEnd = g.StringOf(*root->FindMember("End_Temp_VIP"));
    ASSERT_TRUE(joined && vipEnd);
    EXPECT_EQ(*joined, "03/05/2021 14:05:07");
    EXPECT_EQ(joined, vipEnd) << "both members refer to the one string object";
    EXPECT_TRUE(root->FindMember("playerID")->isNull());

    const Object* scores = g.Target(*root->FindMember("scoreGame"));
    ASSERT_TRUE(scores && scores->isSimpleArray());
    EXPECT_EQ(scores->elementType.primitiveType, PrimitiveType::Int32);
    ASSERT_EQ(scores->items.size(), 3u);
    EXPECT_EQ(scores->items[0].AsInt32(), 7);
    EXPECT_EQ(scores->items[2].AsInt32(), -1);
    const Object* accuracies = g.Target(*root->FindMember("accuracyGame"));
    ASSERT_TRUE(accuracies && accuracies->items.size() == 2);
    EXPECT_EQ(accuracies->items[1].AsDouble(), -0.125);
}

// Classes written without member types carry their primitives boxed (MemberPrimitiveTyped); a
// second object of a class already described says only which object to take the layout from.
TEST(StreamReader, ReadsUntypedClassesAndReusedLayouts) {
    HandBytes b;
    b.header(5);
    b.u8({0x0C}).i32(2).str("Lib");
    b.u8({0x03}).i32(5).str("Pair").i32(2).str("left").str("right").i32(2);  // ClassWithMembers
    b.u8({0x09}).i32(6);
    b.u8({0x09}).i32(9);
    b.u8({0x03}).i32(6).str("Point").i32(2).str("x").str("label").i32(2);
    b.u8({0x08, 0x08}).i32(-4);  // boxed Int32
    b.u8({0x06}).i32(8).str("first");
    b.u8({0x01}).i32(9).i32(6);  // ClassWithId: a second Point
    b.u8({0x08, 0x01, 0x01});    // boxed Boolean
    b.u8({0x09}).i32(8);         // shares "first"
    b.end();

    Graph g = MustRead(b.bytes);
    const Object* pair = g.Root();
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->typed());
    const Object* first = g.Target(*pair->FindMember("left"));
    const Object* second = g.Target(*pair->FindMember("right"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->className(), "Point");
    EXPECT_EQ(second->libraryName(), "Lib");
    EXPECT_EQ(first->FindMember("x")->AsInt32(), -4);
    EXPECT_EQ(second->FindMember("x")->type, PrimitiveType::Boolean);
    EXPECT_EQ(g.StringOf(*second->FindMember("label")), g.StringOf(*first->FindMember("label")));
}

TEST(StreamReader, ReadsArraysOfStringsObjectsAndRectangles) {
    HandBytes b;
    b.header(1);
    b.u8({0x11}).i32(1).i32(6);  // ArraySingleString of 6
    b.u8({0x06}).i32(2).str("a");
    b.u8({0x0D, 0x03});  // three nulls
    b.u8({0x09}).i32(2);
    b.u8({0x09}).i32(3);
    b.u8({0x10}).i32(3).i32(300);                                       // ArraySingleObject of 300
    b.u8({0x08, 0x09}).i32(5).i32(0);                                   // boxed Int64 5
    b.u8({0x0E}).i32(299);                                              // ObjectNullMultiple
    b.u8({0x07}).i32(4).u8({0x05}).i32(2).i32(2).i32(3).i32(1).i32(0);  // 2x3, offsets 1 and 0
    b.u8({0x00, 0x07});                                                 // Primitive Int16
    for (int16_t v : {1, 2, 3, 4, 5, -6}) b.u8({v & 0xFF, (v >> 8) & 0xFF});
    b.end();

    std::string error;
    auto g = ReadStream(b.bytes, &error);
    ASSERT_TRUE(g) << error;
    const Object* strings = g->Root();
    ASSERT_EQ(strings->items.size(), 6u);
    EXPECT_EQ(*g->StringOf(strings->items[0]), "a");
    EXPECT_TRUE(strings->items[1].isNull() && strings->items[3].isNull());
    EXPECT_EQ(*g->StringOf(strings->items[4]), "a");
    const Object* objects = g->Target(strings->items[5]);
    ASSERT_TRUE(objects && objects->items.size() == 300);
    EXPECT_EQ(objects->items[0].AsInt64(), 5);
    EXPECT_TRUE(objects->items[299].isNull());
    const Object* rectangle = g->Find(4);
    ASSERT_TRUE(rectangle);
    EXPECT_FALSE(rectangle->isSimpleArray());
    EXPECT_EQ(rectangle->lengths, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(rectangle->lowerBounds, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(rectangle->items[5].AsInt64(), -6);
}

// A struct member is written in place, and the library of its type may come just before it, in
// the middle of the outer object's values.
TEST(StreamReader, ReadsInlineStructsAndLibrariesBetweenMembers) {
    HandBytes b;
    b.header(1);
    b.u8({0x04}).i32(1).str("System.Tuple").i32(2).str("Item1").str("Item2");  // system class
    b.u8({0x02, 0x00, 0x03});  // Object, Primitive Char
    b.u8({0x0C}).i32(3).str("Game");
    b.u8({0x05}).i32(-2).str("Game.Range").i32(1).str("low").u8({0x00, 0x06}).i32(3).f64(2.5);
    b.raw("\xD8\xB2");  // the Char U+0632, two bytes of UTF-8
    b.end();

    std::string error;
    auto g = ReadStream(b.bytes, &error);
    ASSERT_TRUE(g) << error;
    const Object* tuple = g->Root();
    EXPECT_EQ(tuple->libraryName(), "");
    EXPECT_EQ(tuple->layout->memberTypes[0].binaryType, BinaryType::Object);
    const Object* range = g->Target(tuple->values[0]);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->id, -2);
    EXPECT_EQ(range->libraryName(), "Game");
    EXPECT_EQ(range->values[0].AsDouble(), 2.5);
    EXPECT_EQ(tuple->values[1].bits, 0x0632u);
}

TEST(StreamReader, ReplacesInvalidUtf8AndReadsLongLengthPrefixes) {
    const std::string longText(200, 'z');
    HandBytes b;
    b.header(1);
    b.u8({0x11}).i32(1).i32(2);
    b.u8({0x06}).i32(2).u8({3}).raw(
        "a\xFF"
        "b");
    b.u8({0x06}).i32(3).u8({0xC8, 0x01}).raw(longText);  // 200 in two 7-bit groups
    b.end();

    std::string error;
    auto g = ReadStream(b.bytes, &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->Find(2)->text,
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(g->Find(3)->text, longText);
}

}  // namespace
}  // namespace platform::nrbf
