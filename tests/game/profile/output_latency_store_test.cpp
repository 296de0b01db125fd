// The per-output input delays in their own file: kept across runs, the latest used output first,
// and a file that cannot be trusted set aside with a clear line while every output starts from 0.
#include "game/profile/output_latency_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/testing/headless_world.h"

namespace {

// Each test gets a new fixture and so a new world, whose log the damaged-file test reads.
class OutputLatencyStoreTest : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;
};

TEST_F(OutputLatencyStoreTest, DelaysSurviveARestartAndANewOutputStartsFromTheLastUsed) {
    OutputLatencyStore store = OutputLatencyStore::Load();
    // Nothing has been saved or used yet, so there is no last used output to start from and the
    // delay is 0.
    EXPECT_EQ(store.DelayFor("Headphones"), 0);
    store.Set("Headphones", 40);
    store.Set("Speaker", 120);
    store.Set("Far too late", 900);  // bounded
    // Setting Speaker again updates its delay and makes it the last used output, which is why
    // Bluetooth starts from 125 below.
    store.Set("Speaker", 125);
    ASSERT_TRUE(store.Save());

    OutputLatencyStore read = OutputLatencyStore::Load();
    EXPECT_EQ(read.DelayFor("Headphones"), 40);
    EXPECT_EQ(read.DelayFor("Far too late"), OutputLatencyStore::kMostDelayMs);
    EXPECT_EQ(read.DelayFor("Speaker"), 125);
    EXPECT_EQ(read.DelayFor("Bluetooth"), 125) << "from the last used";
    // Use tells whether the output in use changed. It also gives a new output an entry with the
    // delay it started from: Bluetooth keeps its 125 after the switch to Headphones, while an
    // unknown output now starts from 40.
    EXPECT_TRUE(read.Use("Bluetooth"));
    EXPECT_FALSE(read.Use("Bluetooth")) << "already the one in use";
    EXPECT_TRUE(read.Use("Headphones"));
    EXPECT_EQ(read.DelayFor("Bluetooth"), 125);
    EXPECT_EQ(read.DelayFor("Someone else's"), 40);
    EXPECT_EQ(read.outputs().front().name, "Headphones");
}

// Older outputs are forgotten past the cap, and a name too long for the file is kept by its
// first bytes, so the same output still finds its delay.
TEST_F(OutputLatencyStoreTest, TheFileStaysWithinItsBounds) {
    OutputLatencyStore store;
    // Five more outputs than fit, each with its number as its delay. With a cap of 32 that is
    // Output 0 to Output 36, and the long name added next pushes out one more, so the newest stay
    // and Output 0 is gone.
    for (size_t i = 0; i < OutputLatencyStore::kMostOutputs + 5; ++i)
        store.Set("Output " + std::to_string(i), static_cast<int32_t>(i));
    const std::string longName(OutputLatencyStore::kMostNameBytes + 40, 'x');
    store.Set(longName, 77);
    ASSERT_TRUE(store.Save());
    OutputLatencyStore read = OutputLatencyStore::Load();
    EXPECT_EQ(read.outputs().size(), OutputLatencyStore::kMostOutputs);
    EXPECT_EQ(read.DelayFor(longName), 77);
    EXPECT_EQ(read.DelayFor("Output 36"), 36);
    EXPECT_EQ(read.DelayFor("Output 0"), 77) << "forgotten: from the last used";
}

// One row of the table: what names the case in a failure, bytes is the file's whole content, and
// reason is a piece of text the log must hold.
struct Damaged {
    const char* what;
    std::string bytes;
    const char* reason;
};

TEST_F(OutputLatencyStoreTest, ADamagedFileIsSetAsideAndEveryOutputStartsFromZero) {
    // A valid entry, so that the cases built from it fail only for how it is used: listed twice,
    // or not matching lastOutput.
    const std::string entry = R"({"name":"A","inputDelayInMilliseconds":40})";
    const Damaged cases[] = {
        {"cut short", R"({"lastOutput":"A","outputs":[{"name":"A","inputDe)", "not valid JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"no list", R"({"lastOutput":""})", "outputs"},
        {"delay out of range",
         R"({"lastOutput":"A","outputs":[{"name":"A","inputDelayInMilliseconds":501}]})",
         "outside -500 to 500"},
        {"huge delay",
         R"({"lastOutput":"A","outputs":[{"name":"A","inputDelayInMilliseconds":99999999999999999999}]})",
         "inputDelayInMilliseconds"},
        {"fractional delay",
         R"({"lastOutput":"A","outputs":[{"name":"A","inputDelayInMilliseconds":4.5}]})",
         "whole number"},
        {"name too long",
         R"({"lastOutput":"A","outputs":[{"name":")" + std::string(300, 'n') +
             R"(","inputDelayInMilliseconds":1}]})",
         "longer than 256 bytes"},
        {"same output twice", R"({"lastOutput":"A","outputs":[)" + entry + "," + entry + "]}",
         "listed twice"},
        {"last output not listed first", R"({"lastOutput":"B","outputs":[)" + entry + "]}",
         "lastOutput"},
        {"too many outputs",
         [] {
             // Forty entries with different names, a delay in range and a lastOutput that matches
             // the first, so that only their number is over the limit.
             std::string s = R"({"lastOutput":"0","outputs":[)";
             for (int i = 0; i < 40; ++i)
                 s += (i ? "," : "") + std::string(R"({"name":")") + std::to_string(i) +
                      R"(","inputDelayInMilliseconds":1})";
             return s + "]}";
         }(),
         "more than 32 entries"},
        {"too large", std::string(OutputLatencyStore::kMostFileBytes + 1, ' '), "larger than"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = OutputLatencyStore::Path();
        // The bytes are written directly to the store's path, as Save would not produce such
        // files.
        ASSERT_TRUE(engine::WriteFileAtomic(path, c.bytes));
        const OutputLatencyStore store = OutputLatencyStore::Load();
        EXPECT_EQ(store.DelayFor("A"), 0);
        EXPECT_TRUE(store.outputs().empty());
        EXPECT_TRUE(hw.log().ContainsError("Audio latency file")) << "a clear line";
        EXPECT_TRUE(hw.log().ContainsError(c.reason));
        EXPECT_TRUE(hw.log().ContainsError("every audio output starts from 0 ms"));
        EXPECT_FALSE(std::filesystem::exists(path)) << "kept aside, not overwritten later";
        // The set-aside copy is removed so that the next case starts without one.
        std::filesystem::remove(path + "." + OutputLatencyStore::kUnreadableSuffix);
    }
}

}  // namespace
