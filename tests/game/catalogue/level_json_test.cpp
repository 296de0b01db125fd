/*
 * Checks WriteLevelJson and ReadLevelJson on text in memory, without chart files. The writer is
 * held to exact bytes, and the reader must give back the same values, refuse malformed or
 * inconsistent charts with a telling message, and leave the caller's level as it was when it
 * refuses. Key order, unknown keys and null are where the reader is lenient.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "game/catalogue/level.h"

namespace {

TEST(LevelJsonTest, WritesCompactKeysInFieldOrder) {
    Level level;
    level.slug = "sahra";
    level.noteNumbers = {60, 65, 71};
    level.timeStamps = {0.5, 62.5, 1.234};
    level.lengths = {1, 2.5, -10};
    // Whole numbers are written without a decimal part, so the length 1 gives "1" and not "1.0".
    EXPECT_EQ(WriteLevelJson(level),
              R"({"slug":"sahra","noteNumbers":[60,65,71],"timeStamps":[0.5,62.5,1.234],)"
              R"("lengths":[1,2.5,-10]})");
    // An empty level still writes all four keys.
    EXPECT_EQ(WriteLevelJson(Level{}),
              R"({"slug":"","noteNumbers":[],"timeStamps":[],"lengths":[]})");
}

TEST(LevelJsonTest, ReadsBackExactlyWhatWasWritten) {
    Level level;
    level.slug = "layali";
    // Times as the import makes them: whole milliseconds added up in double, whose shortest text
    // must read back to the very same double.
    for (int ms = 0; ms < 3000; ms += 7) {
        level.noteNumbers.push_back(65 + 2 * (ms % 4));
        // ms / 1000 is an integer division that gives the whole seconds, and the rest is added as
        // a fraction: 1001 gives 1.0 + 0.001.
        level.timeStamps.push_back(ms / 1000 * 1.0 + ms % 1000 / 1000.0);
        // Multiples of 3 get a negative length, so both signs make the round trip: 21 gives -0.21
        // and 7 gives 0.07.
        level.lengths.push_back((ms % 3 ? 1 : -1) * (ms % 1000 / 1000.0) * 10);
    }
    Level read;
    std::string error;
    ASSERT_TRUE(ReadLevelJson(WriteLevelJson(level), read, &error)) << error;
    EXPECT_EQ(read.slug, level.slug);
    EXPECT_EQ(read.noteNumbers, level.noteNumbers);
    EXPECT_EQ(read.timeStamps, level.timeStamps);
    EXPECT_EQ(read.lengths, level.lengths);
}

TEST(LevelJsonTest, RefusesBrokenChartsAndKeepsTheTarget) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each message is only a part of the expected error, and list positions count from 0. A
    // missing list counts as empty, so "times missing" fails on length. 4294967361 is 2^32 + 65,
    // which would pass as note 65 if cut to 32 bits before the range check. 18446744073709551615
    // is 2^64 - 1, too large for a signed 64-bit integer. In the case with unequal lists the note
    // 300 is wrong too, which fixes the order of the checks: lengths first, then note numbers.
    const Case cases[] = {
        {"not JSON", R"({"slug":"a","noteNumbers":[65)", "not valid JSON"},
        {"empty text", "", "not valid JSON"},
        {"a list at the root", "[1,2]", "expected an object"},
        {"fewer times", R"({"slug":"a","noteNumbers":[65,67],"timeStamps":[1],"lengths":[0,0]})",
         "differ in length"},
        {"more lengths", R"({"slug":"a","noteNumbers":[65],"timeStamps":[1],"lengths":[0,0]})",
         "differ in length"},
        {"times missing", R"({"slug":"a","noteNumbers":[65],"lengths":[0]})", "differ in length"},
        {"a time as text", R"({"slug":"a","noteNumbers":[65],"timeStamps":["1"],"lengths":[0]})",
         "timeStamps[0]: expected a number"},
        {"a fractional note number",
         R"({"slug":"a","noteNumbers":[65.5],"timeStamps":[1],"lengths":[0]})",
         "noteNumbers[0]: expected an integer"},
        {"a note number above 127",
         R"({"slug":"a","noteNumbers":[65,300],"timeStamps":[1,2],"lengths":[0,0]})",
         "noteNumbers[1] is 300"},
        {"a note number below 0",
         R"({"slug":"a","noteNumbers":[-1],"timeStamps":[1],"lengths":[0]})",
         "noteNumbers[0] is -1, not a note number 0-127"},
        {"a note number that would wrap to 65",
         R"({"slug":"a","noteNumbers":[4294967361],"timeStamps":[1],"lengths":[0]})",
         "noteNumbers[0] is 4294967361, not a note number 0-127"},
        {"a note number beyond 64 bits",
         R"({"slug":"a","noteNumbers":[65,18446744073709551615],"timeStamps":[1,2],"lengths":[0,0]})",
         "noteNumbers[1] is 18446744073709551615"},
        {"unequal lists outrank a bad note",
         R"({"slug":"a","noteNumbers":[300],"timeStamps":[],"lengths":[0]})", "differ in length"},
        {"text after the chart", R"({"slug":"a","noteNumbers":[],"timeStamps":[],"lengths":[]} {})",
         "not valid JSON"},
        {"a broken number", R"({"slug":"a","noteNumbers":[65],"timeStamps":[1.e],"lengths":[0]})",
         "not valid JSON"},
        {"a slug as a number", R"({"slug":7,"noteNumbers":[],"timeStamps":[],"lengths":[]})",
         "slug: expected a string"},
        {"a list as a number", R"({"slug":"a","noteNumbers":65,"timeStamps":[],"lengths":[]})",
         "noteNumbers: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts as a valid one-note chart, so a reader that filled it while parsing
        // would be caught: several cases have a good slug "a" ahead of the fault.
        Level level;
        level.slug = "kept";
        level.noteNumbers = {60};
        level.timeStamps = {1};
        level.lengths = {1};
        std::string error;
        EXPECT_FALSE(ReadLevelJson(c.text, level, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(level.slug, "kept");
        EXPECT_EQ(level.noteNumbers.size(), 1u);
    }
}

// Keys may be written with escapes and in any order, and unknown keys are passed over, as any
// JSON reader would.
TEST(LevelJsonTest, ReadsKeysInAnyOrderAndSkipsUnknownOnes) {
    Level level;
    std::string error;
    ASSERT_TRUE(
        ReadLevelJson(R"( {"lengths":[-10],"extra":{"a":[1,{"b":null}]},"timeStamps":[2.5],)"
                      R"("note\u004eumbers":[71],"slug":null} )",
                      level, &error))
        << error;
    // A null slug reads as the empty string, whereas a number in its place is refused.
    EXPECT_EQ(level.slug, "");
    EXPECT_EQ(level.noteNumbers, std::vector<int32_t>{71});
    EXPECT_EQ(level.timeStamps, std::vector<double>{2.5});
    // A negative length is accepted: of the lists' values, only note numbers are shown here with a
    // range limit.
    EXPECT_EQ(level.lengths, std::vector<double>{-10});
}

}  // namespace
