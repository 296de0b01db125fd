// Computed sounds kept in the cache folder: made once, read back after, made again from a file
// that is damaged or that another recipe left.
#include "engine/audio/clip_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"

namespace fs = std::filesystem;

namespace {

// Ring() and File() share one name, so the recipes in these tests all compete for a single cache
// file. The counter is what tells a computed clip from one read back.
class ClipCacheTest : public ::testing::Test {
  protected:
    // A ring of 1000 samples that counts how many it computes.
    engine::ClipRecipe Ring(uint32_t version = 1, double pitch = 440) {
        engine::ClipRecipe r;
        r.name = "ring";
        r.version = version;
        r.samples = 1000;
        // The lambda holds a pointer to the fixture to reach the counter, so a recipe must not
        // outlive its test.
        r.sample = [this, pitch](int64_t i) {
            ++computed;
            return static_cast<float>(0.5 * std::sin(pitch * static_cast<double>(i) / 44100));
        };
        return r;
    }
    // Repeats Ring()'s formula in the same double arithmetic before the cast, so the vectors can
    // be compared exactly, and leaves the counter alone.
    std::vector<float> Expected(double pitch = 440) {
        std::vector<float> v;
        for (int i = 0; i < 1000; ++i)
            v.push_back(static_cast<float>(0.5 * std::sin(pitch * static_cast<double>(i) / 44100)));
        return v;
    }
    std::string File() { return engine::CachedClipPath("ring"); }

    engine::testing::HeadlessWorld hw;
    int computed = 0;
};

TEST_F(ClipCacheTest, MadeOnceThenReadFromTheCache) {
    const auto made = engine::CachedClip(Ring());
    EXPECT_EQ(made->data, Expected());
    EXPECT_EQ(made->samples, 1000);
    EXPECT_EQ(computed, 1000);
    ASSERT_TRUE(fs::exists(File()));

    // Back to zero, so the 1000 samples of the first making do not count against the second call.
    computed = 0;
    const auto kept = engine::CachedClip(Ring());
    EXPECT_EQ(kept->data, Expected());
    EXPECT_LE(computed, 16) << "only a few samples are computed to check the kept ones";
}

TEST_F(ClipCacheTest, AFileThatCannotBeTakenIsMadeAgain) {
    engine::CachedClip(Ring());
    const std::string good = *engine::ReadFile(File());
    const struct {
        const char* what;
        std::function<void()> spoil;
        uint32_t version;  // of the recipe asked for then
        double pitch;
    } rows[] = {
        {"missing", [&] { fs::remove(File()); }, 1, 440},
        {"empty", [&] { std::ofstream(File(), std::ios::trunc); }, 1, 440},
        {"cut short", [&] { fs::resize_file(File(), good.size() - 7); }, 1, 440},
        {"one sample damaged",
         [&] {
             std::string bad = good;
             // Byte 40 + 2004 + 2 = 2046 gets one bit flipped. The length stays the same, so the
             // file's size cannot give the damage away.
             bad[40 + 4 * 501 + 2] ^= 0x10;  // between the samples that are checked again
             engine::WriteFileAtomic(File(), bad);
         },
         1, 440},
        {"another version", [] {}, 2, 440},
        {"another recipe, same version", [] {}, 1, 880},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Needed in each row: the version row leaves a version 2 file behind, and without this the
        // last row would differ in version as well as pitch.
        engine::CachedClip(Ring());  // a good file of the first recipe
        row.spoil();
        computed = 0;
        const auto clip = engine::CachedClip(Ring(row.version, row.pitch));
        EXPECT_EQ(clip->data, Expected(row.pitch));
        // At least, not exactly: checking the old file may compute a few samples before it is
        // turned down.
        EXPECT_GE(computed, 1000);
        // Written again: the next launch reads it.
        computed = 0;
        EXPECT_EQ(engine::CachedClip(Ring(row.version, row.pitch))->data, Expected(row.pitch));
        EXPECT_LE(computed, 16);
    }
}

TEST_F(ClipCacheTest, ACacheFolderThatCannotBeWrittenStillGivesTheSound) {
    // A plain file stands where the folder should be, so nothing can be created beneath it,
    // whatever the user's permissions.
    std::ofstream(hw.tempDir() + "/a file") << "x";
    engine::Paths::SetTemporaryCachePath(hw.tempDir() + "/a file");
    EXPECT_EQ(engine::CachedClip(Ring())->data, Expected());
    EXPECT_TRUE(hw.log().Contains("Sound ring not kept")) << "a cache folder that fails is told";
}

}  // namespace
