/*
 * Feeds ReadStream streams that are broken, contradictory or far larger on paper than in bytes,
 * and checks that it refuses them with a message. The inputs come from HandBytes, either written
 * out row by row in a table or derived from ValidStream by cutting it short or overwriting bytes.
 * Header and ReusedClass build the common beginnings and the many-object streams. One test reads a
 * good stream instead, to show that repeated objects share a layout, which the limit test then
 * relies on for its cheap objects.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/nrbf/stream_reader.h"
#include "tests/platform/nrbf/hand_bytes.h"

namespace platform::nrbf {
namespace {

// A small valid stream touching most record kinds the reader knows.
std::string ValidStream() {
    // The library comes before the class because the class record ends with library id 2. Arrays 4
    // and 5 come after the class that refers to them, so the stream also covers forward
    // references.
    HandBytes b;
    b.header(1);
    b.u8({0x0C}).i32(2).str("Lib");
    b.u8({0x05}).i32(1).str("Rec").i32(4).str("n").str("s").str("a").str("o");
    // Four type bytes, one per member, then details only for those that need them: the first 0x08
    // makes "n" an Int32, the second makes "a" an array of Int32. The string and object members
    // add nothing.
    b.u8({0x00, 0x01, 0x07, 0x02, 0x08, 0x08}).i32(2);
    b.i32(42);
    b.u8({0x06}).i32(3).str("text");
    b.u8({0x09}).i32(4);
    b.u8({0x09}).i32(5);
    b.u8({0x0F}).i32(4).i32(2).u8({0x08}).i32(1).i32(2);
    // The four slots are filled by three records: a reference to string 3, one run of two nulls,
    // and a boxed Double.
    b.u8({0x10}).i32(5).i32(4).u8({0x09}).i32(3).u8({0x0D, 0x02}).u8({0x08, 0x06}).f64(1.0);
    b.end();
    return b.bytes;
}

HandBytes Header() { return HandBytes{}.header(1); }

// The bytes are a std::string because streams are full of zero bytes, which would end a C string
// early.
struct HostileCase {
    const char* name;
    std::string bytes;
    const char* message;  // a fragment of the error
};

TEST(StreamReaderHostile, RefusesBrokenStreamsWithAClearMessage) {
    // Rows without end() break before the final record would matter, except the one that tests its
    // absence. Some numbers sit on integer edges: the length FF FF FF FF 0F decodes to 2^32 - 1,
    // too big for a signed 32-bit length, and the rectangle of 65536 x 65536 has 2^32 elements, a
    // product that wraps to 0 in 32 bits.
    const HostileCase cases[] = {
        {"empty", "", "empty file"},
        {"JSON text", R"({"id":[1]})", "not an NRBF stream"},
        {"version 2.0", HandBytes{}.u8({0}).i32(1).i32(-1).i32(2).i32(0).bytes,
         "unsupported stream version 2.0"},
        {"no MessageEnd", Header().u8({0x06}).i32(1).str("x").bytes, "before its MessageEnd"},
        {"unknown record", Header().u8({0x30}).bytes, "unexpected record 48"},
        {"remoting call", Header().u8({0x15}).bytes, "remoting"},
        {"negative array length", Header().u8({0x0F}).i32(1).i32(-1).u8({8}).end().bytes,
         "array of length -1"},
        {"array longer than the file",
         Header().u8({0x0F}).i32(1).i32(0x7FFFFFFF).u8({8}).i32(0).end().bytes,
         "file ends inside an array of 2147483647 Int32"},
        {"member count past the end",
         Header().u8({0x04}).i32(1).str("C").i32(0x7FFFFFFF).end().bytes, "declares 2147483647"},
        {"string length above 2^31",
         Header().u8({0x06}).i32(1).u8({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).bytes, "above 2^31 - 1"},
        {"string length of six groups",
         Header().u8({0x06}).i32(1).u8({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).bytes,
         "longer than 5 bytes"},
        {"string past the end", Header().u8({0x06}).i32(1).u8({100}).raw("abc").bytes,
         "file ends inside a string"},
        {"null run past the array", Header().u8({0x10}).i32(1).i32(2).u8({0x0D, 0x03}).end().bytes,
         "passes the end"},
        {"empty null run", Header().u8({0x10}).i32(1).i32(2).u8({0x0E}).i32(0).end().bytes,
         "a run of 0 nulls"},
        {"null run as a member",
         Header().u8({0x02}).i32(1).str("C").i32(1).str("m").u8({0x0D, 0x01}).end().bytes,
         "where one member is expected"},
        {"dangling reference", Header().u8({0x10}).i32(1).i32(1).u8({0x09}).i32(77).end().bytes,
         "object 77, which the file never defines"},
        {"missing root", HandBytes{}.header(9).u8({0x06}).i32(1).str("x").end().bytes,
         "object 9 as the root"},
        {"id used twice",
         Header().u8({0x06}).i32(1).str("x").u8({0x06}).i32(1).str("y").end().bytes,
         "object id 1 used twice"},
        {"layout of an unknown class", Header().u8({0x01}).i32(1).i32(8).end().bytes,
         "not a class read before"},
        {"unknown library", Header().u8({0x03}).i32(1).str("C").i32(0).i32(4).end().bytes,
         "library id 4 was never defined"},
        {"library defined twice",
         Header().u8({0x0C}).i32(2).str("A").u8({0x0C}).i32(2).str("B").bytes,
         "library id 2 defined twice"},
        {"invalid primitive type",
         Header().u8({0x04}).i32(1).str("C").i32(1).str("m").u8({0x00, 0x04}).bytes,
         "invalid primitive type 4"},
        {"unknown member type",
         Header().u8({0x04}).i32(1).str("C").i32(1).str("m").u8({0x09}).bytes,
         "unknown member type 9"},
        {"decimal",
         Header().u8({0x04}).i32(1).str("C").i32(1).str("m").u8({0x00, 0x05}).str("1.5").bytes,
         "Decimal values are not supported"},
        {"array of rank 0", Header().u8({0x07}).i32(1).u8({0x02}).i32(0).bytes, "rank 0"},
        {"rectangle too large",
         Header().u8({0x07}).i32(1).u8({0x02}).i32(2).i32(0x10000).i32(0x10000).bytes,
         "more than 1048576 elements"},
        {"billions of nulls",
         Header().u8({0x10}).i32(1).i32(0x7FFFFFFF).u8({0x0E}).i32(0x7FFFFFFF).end().bytes,
         "more than 2048 values for a file of 32 bytes"},
        {"MessageEnd as a member", Header().u8({0x02}).i32(1).str("C").i32(1).str("m").end().bytes,
         "unexpected record 11 (MessageEnd) in a member"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadStream(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// `count` objects of one class with a long name and no members: each costs 9 bytes of the file.
std::string ReusedClass(size_t nameBytes, int count) {
    HandBytes b = Header();
    b.u8({0x02}).i32(1);
    // Low seven bits go first, with the top bit set while more follow: 300 becomes 0xAC, 0x02.
    // HandBytes::str writes a single length byte, so it can't be used here.
    for (size_t length = nameBytes;; length >>= 7) {  // a name longer than one length byte holds
        b.u8({static_cast<int>((length & 0x7F) | (length >= 0x80 ? 0x80 : 0))});
        if (length < 0x80) break;
    }
    b.raw(std::string(nameBytes, 'N')).i32(0);
    // Starts at 2 because the class record above is itself object 1; each later record holds just
    // its own id and the id to take the layout from.
    for (int id = 2; id <= count; ++id) b.u8({0x01}).i32(id).i32(1);
    return b.end().bytes;
}

TEST(StreamReaderHostile, ObjectsOfOneClassShareItsLayout) {
    std::string error;
    const auto g = ReadStream(ReusedClass(300, 3), &error);
    ASSERT_TRUE(g) << error;
    ASSERT_EQ(g->objects().size(), 3u);
    EXPECT_EQ(g->objects()[0].className(), std::string(300, 'N'));
    // The later records carry no class name or members, so the layout has to be the very one read
    // for the first object.
    EXPECT_EQ(g->objects()[1].layout, g->objects()[0].layout);
    EXPECT_EQ(g->objects()[2].layout, g->objects()[0].layout);
}

// Objects cost against the limit even with no members, and no record can make the reader do
// more than the file's size allows: the refusal names the class once, cut short.
TEST(StreamReaderHostile, EveryObjectCountsAndTheWorkIsBoundedByTheFileSize) {
    std::string error;
    // A thousand objects without values must pass a limit of 10000, so the charge has to average
    // more than ten per object.
    EXPECT_FALSE(ReadStream(ReusedClass(1000, 1000), &error, ReadLimits{.maxValues = 10000}));
    EXPECT_NE(error.find("more than 10000 values in one file"), std::string::npos) << error;
    EXPECT_NE(error.find("class \"" + std::string(64, 'N') + "...\" (1000 bytes)"),
              std::string::npos)
        << error;
    EXPECT_LT(error.size(), 200u) << error;

    // 100000 nulls in 32 bytes.
    const std::string nulls =
        Header().u8({0x10}).i32(1).i32(100000).u8({0x0E}).i32(100000).end().bytes;
    EXPECT_FALSE(ReadStream(nulls, &error));
    EXPECT_NE(error.find("more than 2048 values for a file of 32 bytes"), std::string::npos)
        << error;
}

TEST(StreamReaderHostile, StopsObjectsNestedTooDeep) {
    HandBytes b = Header();
    // Each array has one slot, filled by the next array, and the innermost holds a null. The
    // stream is otherwise complete, which leaves the depth of 100 as the reason to refuse it.
    for (int depth = 0; depth < 100; ++depth) b.u8({0x10}).i32(depth + 1).i32(1);
    b.u8({0x0A});
    b.end();
    std::string error;
    EXPECT_FALSE(ReadStream(b.bytes, &error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
}

TEST(StreamReaderHostile, EveryTruncationFailsCleanly) {
    const std::string full = ValidStream();
    // Without this check the loop would prove nothing, since a stream that is bad at full length
    // fails at shorter ones too. The longest cut lacks only the MessageEnd byte.
    ASSERT_TRUE(ReadStream(full));
    for (size_t length = 0; length < full.size(); ++length) {
        std::string error;
        EXPECT_FALSE(ReadStream(std::string_view(full).substr(0, length), &error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

// Random damage must give either a graph or a message; the sanitizer build catches any read
// out of bounds on the way.
TEST(StreamReaderHostile, RandomDamageNeverCrashes) {
    const std::string full = ValidStream();
    // A fixed seed gives the same damage on every run, so a reported round number can be replayed.
    std::mt19937 random(20240611);
    for (int round = 0; round < 5000; ++round) {
        std::string damaged = full;
        // One to four bytes are overwritten. A write may repeat a position or put back the same
        // value, so a round can leave the stream valid, and success is accepted below.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        // Declared inside the loop so that a message left from an earlier round can't pass for
        // this one's.
        std::string error;
        auto g = ReadStream(damaged, &error);
        EXPECT_TRUE(g || !error.empty()) << round;
    }
}

}  // namespace
}  // namespace platform::nrbf
