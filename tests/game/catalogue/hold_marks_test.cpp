#include "game/catalogue/hold_marks.h"

#include <gtest/gtest.h>

namespace {

Level Chart() {
    Level level;
    level.slug = "s";
    level.noteNumbers = {60, 65, 67, 65, 71};
    level.timeStamps = {1.0, 2.0, 2.0, 2.501, 3.0};
    level.lengths = {1, 5, 5, 7, 1};
    return level;
}

TEST(HoldMarksTest, MarksTheNoteOfTheLaneNearestTheMark) {
    Level level = Chart();
    std::string error;
    // 2.5 is 1 ms from the 65 at 2.501; the 67 at 2.0 is in another lane.
    ASSERT_TRUE(MarkHolds(level, {{2.5, 1}, {2.0, 2}}, &error)) << error;
    EXPECT_EQ(level.lengths, (std::vector<double>{1, 5, -5, -7, 1}));
    ASSERT_TRUE(MarkHolds(level, {{2.5, 1}}, &error)) << error;  // marking twice changes nothing
    EXPECT_EQ(level.lengths, (std::vector<double>{1, 5, -5, -7, 1}));
}

TEST(HoldMarksTest, AMarkThatNamesNoNoteChangesNothing) {
    Level level = Chart();
    std::string error;
    EXPECT_FALSE(MarkHolds(level, {{2.0, 1}, {3.0, 3}}, &error));
    EXPECT_NE(error.find("no note in lane 3"), std::string::npos) << error;
    EXPECT_EQ(level.lengths, Chart().lengths);
    EXPECT_FALSE(MarkHolds(level, {{2.51, 1}}, &error));  // 9 ms off: beyond the tolerance
}

// A hold is a negative length, and -0 is not below 0: a mark on a note of length 0 is refused
// rather than counted as a hold that stays a tap note.
TEST(HoldMarksTest, ANoteOfLengthZeroCannotBeMarked) {
    Level level = Chart();
    level.lengths[3] = 0;
    const Level before = level;
    std::string error;
    EXPECT_FALSE(MarkHolds(level, {{2.0, 2}, {2.5, 1}}, &error));
    EXPECT_NE(error.find("lane 1 at 2.500000 s has length 0"), std::string::npos) << error;
    EXPECT_EQ(level.lengths, before.lengths) << "nothing is marked";
}

TEST(HoldMarksTest, ReadsTheHoldListAndRefusesMistakes) {
    std::map<std::string, std::vector<HoldMark>> marks;
    std::string error;
    ASSERT_TRUE(ReadHoldMarks(R"({"a":[[1.5,2],[3,4]],"b":[]})", marks, &error)) << error;
    ASSERT_EQ(marks.size(), 1u);  // a song without holds needs no entry
    ASSERT_EQ(marks["a"].size(), 2u);
    EXPECT_EQ(marks["a"][1].timeSeconds, 3.0);
    EXPECT_EQ(marks["a"][1].lane, 4);
    const char* broken[] = {"[",
                            "[]",
                            R"({"a":1})",
                            R"({"a":[[1]]})",
                            R"({"a":[[1,5]]})",
                            R"({"a":[[1,2.5]]})",
                            R"({"a":[[1,4294967297]]})",  // would wrap to lane 1
                            R"({"a":[[1,18446744073709551615]]})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadHoldMarks(text, marks, &error));
        EXPECT_EQ(marks["a"].size(), 2u);
    }
}

}  // namespace
