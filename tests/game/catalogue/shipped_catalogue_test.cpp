// Our own catalogue as it ships: the data assets, the export, and every song's chart and files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>

#include "engine/mp3/mp3_decoder.h"
#include "engine/resources.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/chart_notes.h"
#include "game/catalogue/db_creation.h"
#include "game/catalogue/level_creation.h"
#include "game/catalogue/levels_database.h"
#include "game/catalogue/midi_chart_maker.h"

namespace {

namespace fs = std::filesystem;

// ZARVELLO_SOURCE_DIR has to be a string literal, since it is joined to the path by literal
// concatenation. Both roots lie in the source tree, so the tests read the files that are checked
// in there.
const std::string kAssets = ZARVELLO_SOURCE_DIR "/assets";
const std::string kServer = ZARVELLO_SOURCE_DIR "/content/server/songs";

// Loads both databases anew for each test, which then goes through the songs by index and finds a
// song's files from its slug and its online flag. The world is declared before the databases, so
// it is built before them and destroyed after them.
class ShippedCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-loaded catalogue. Pictures are checked through the log, because a load can succeed
        // while one of them could not be found.
        ASSERT_TRUE(LevelsDatabase::LoadShipped(levels, &error)) << error;
        ASSERT_TRUE(ArtistsDatabase::LoadShipped(artists, &error)) << error;
        EXPECT_FALSE(hw.log().ContainsError("")) << "a picture of the catalogue is missing";
    }

    // The chart document of a song, wherever the game takes it from.
    Level Chart(const Menu::Game& game) {
        const std::string path = game.online ? kServer + "/midi/" + game.slug + ".json"
                                             : kAssets + "/Resources/Levels/" + game.slug + ".json";
        Level level;
        std::string error;
        // A file that cannot be read reaches the parser as empty text. The check is not fatal,
        // because gtest's ASSERT macros cannot be used in a function that returns a value; the
        // caller therefore has to check the level before indexing into it.
        EXPECT_TRUE(ReadLevelJson(engine::ReadFile(path).value_or(""), level, &error))
            << path << ": " << error;
        return level;
    }

    engine::testing::HeadlessWorld hw;
    LevelsDatabase levels;
    ArtistsDatabase artists;
};

TEST_F(ShippedCatalogueTest, OffersEveryKindOfSong) {
    ASSERT_GE(levels.levelsCount(), 10);
    std::set<std::string> slugs;
    std::map<Menu::LevelDifficulty, int> difficulties;
    std::set<Menu::Mood> moods;
    int free = 0, ad = 0, coin = 0, gem = 0, online = 0;
    for (int i = 0; i < levels.levelsCount(); ++i) {
        const Menu::Game g = levels.GetLevel(i);
        SCOPED_TRACE(g.slug);
        EXPECT_TRUE(slugs.insert(g.slug).second) << "two songs with one slug";
        EXPECT_FALSE(g.Name.empty());
        EXPECT_TRUE(g.Icon);
        EXPECT_GE(g.duration, 60);
        EXPECT_LE(g.duration, 150);
        EXPECT_GT(g.bpm, 0);
        // The flags add up as 0 or 1: a free song gives 0, a song behind one kind of lock gives 1,
        // and a song with two locks gives 2 and fails.
        EXPECT_LE(g.isAd + g.isCoin + g.isGem, 1) << "one way to open a locked song";
        ++difficulties[g.difficulty];
        moods.insert(g.mood);
        free += !g.isAd && !g.isCoin && !g.isGem;
        ad += g.isAd;
        coin += g.isCoin;
        gem += g.isGem;
        online += g.online;
        ASSERT_FALSE(g.artists.empty());
        // The loop below indexes both lists with one counter, so their sizes must agree first. The
        // range checks then have to pass before the index is handed to GetArtist.
        ASSERT_EQ(g.artists.size(), g.artistsSlugs.size());
        for (size_t a = 0; a < g.artists.size(); ++a) {
            ASSERT_GE(g.artists[a], 0);
            ASSERT_LT(g.artists[a], artists.artistsCount());
            EXPECT_EQ(artists.GetArtist(g.artists[a]).slug, g.artistsSlugs[a]);
        }
    }
    // The size must be checked before the lookup of Training: operator[] inserts a zero entry for
    // an absent key, which would raise the size from 5 to 6 and hide the gap.
    EXPECT_EQ(difficulties.size(), 6u);
    EXPECT_EQ(difficulties[Menu::LevelDifficulty::Training], 1);
    EXPECT_GE(moods.size(), 4u);
    EXPECT_GT(free, 0);
    EXPECT_GT(ad, 0);
    EXPECT_GT(coin, 0);
    EXPECT_GT(gem, 0);
    EXPECT_GE(online, 2);
    EXPECT_FALSE(levels.GetLevel(0).online) << "the first song plays without a connection";
}

TEST_F(ShippedCatalogueTest, EveryArtistHasPictures) {
    ASSERT_GE(artists.artistsCount(), 6);
    for (int i = 0; i < artists.artistsCount(); ++i) {
        const ArtistsSystem::Artist a = artists.GetArtist(i);
        SCOPED_TRACE(a.slug);
        EXPECT_FALSE(a.name.empty());
        EXPECT_GE(a.Icon.size(), 2u);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for a link with this prefix and npos for any other.
        EXPECT_EQ(a.channelLink.rfind("https://", 0), 0u);
    }
}

TEST_F(ShippedCatalogueTest, TheExportedCatalogueIsUpToDate) {
    DBCreation creation;
    creation.levelsDB = &levels;
    // The data path has to move to the temporary folder before the export runs, so that the export
    // is written there and the shipped file stays as it is for the comparison.
    engine::Paths::SetDataPath(hw.tempDir());
    ASSERT_TRUE(creation.CreateDatabases());
    EXPECT_EQ(engine::ReadFile(hw.tempDir() + "/Resources/Databases/Games.json"),
              engine::ReadFile(kAssets + "/Resources/Databases/Games.json"))
        << "run content/make_all.sh";
}

TEST_F(ShippedCatalogueTest, EveryChartStartsWithItsCountdownAndRunsInTimeOrder) {
    std::map<Menu::LevelDifficulty, std::vector<double>> densities;
    for (int i = 0; i < levels.levelsCount(); ++i) {
        const Menu::Game g = levels.GetLevel(i);
        SCOPED_TRACE(g.slug);
        const Level level = Chart(g);
        ASSERT_EQ(level.slug, g.slug);
        // More than four entries are needed because the density below starts at entry 4, the first
        // one after the countdown.
        ASSERT_GT(level.noteNumbers.size(), 4u);
        for (size_t e = 0; e < level.noteNumbers.size(); ++e) {
            // Comparing two truth values checks both directions: entries 0 to 3 must be countdown
            // notes, and from entry 4 on none may be. Equal time stamps are allowed below, so
            // notes may fall together.
            EXPECT_EQ(level.noteNumbers[e] == chart_notes::kCountdown, e < 4) << "entry " << e;
            if (e > 0) {
                EXPECT_GE(level.timeStamps[e], level.timeStamps[e - 1]) << "entry " << e;
            }
            // A negative length is a mark that only a playable note may carry. The import has no
            // such sign, which is why the comparison with the MIDI further down takes absolute
            // values.
            if (level.lengths[e] < 0) {
                EXPECT_TRUE(chart_notes::IsPlayable(level.noteNumbers[e])) << "entry " << e;
            }
        }
        int playable = 0, coins = 0;
        std::map<int32_t, int> perLane;
        for (int32_t n : level.noteNumbers) {
            playable += chart_notes::IsPlayable(n);
            ++perLane[n];
            coins +=
                std::count(chart_notes::kLaneCoins.begin(), chart_notes::kLaneCoins.end(), n) > 0;
        }
        // A lane without a note has no entry in the map; operator[] then yields 0 and the check
        // fails for that lane.
        for (int32_t n : chart_notes::kLaneNotes) EXPECT_GT(perLane[n], 0) << "lane of note " << n;
        EXPECT_GT(coins, 0);
        EXPECT_LT(level.timeStamps.back(), g.duration);
        // Playable notes divided by the seconds from the first entry after the countdown to the
        // last entry: 120 notes over 60 seconds give 2 a second.
        densities[g.difficulty].push_back(playable /
                                          (level.timeStamps.back() - level.timeStamps[4]));
    }
    // Harder songs ask for more notes a second.
    double previous = 0;
    // std::map walks its keys in ascending order, so this relies on the enumerators' values rising
    // with the difficulty. Each mean must be strictly above the one before; two equal means fail.
    for (const auto& [difficulty, list] : densities) {
        const double mean = std::accumulate(list.begin(), list.end(), 0.0) / list.size();
        EXPECT_GT(mean, previous) << Menu::NameOf(difficulty);
        previous = mean;
    }
}

// A song's chart is either the import of its chart MIDI or, for a song without one, what chart-midi
// makes from its arrangement for its difficulty and the length of its audio.
TEST_F(ShippedCatalogueTest, ChartsAreTheImportOfTheirMidiAndFilesLieWhereTheGameLooks) {
    int fromArrangements = 0;
    for (int i = 0; i < levels.levelsCount(); ++i) {
        const Menu::Game g = levels.GetLevel(i);
        SCOPED_TRACE(g.slug);
        const std::string midiPath =
            g.online ? ZARVELLO_SOURCE_DIR "/content/online-charts/" + g.slug + ".midi"
                     : kAssets + "/StreamingAssets/" + g.slug + ".midi";
        const std::string audioPath = g.online ? kServer + "/audio/" + g.slug + ".mp3"
                                               : kAssets + "/Resources/Audio/" + g.slug + ".mp3";
        const Level shipped = Chart(g);
        std::string error;
        // The presence of a chart MIDI alone decides which way a song is checked, so adding or
        // removing that file moves the song to the other branch.
        if (!fs::exists(midiPath)) {
            ++fromArrangements;
            const auto arrangement = platform::midi::MidiFile::Read(
                ZARVELLO_SOURCE_DIR "/content/arrangements/" + g.slug + ".mid", &error);
            ASSERT_TRUE(arrangement) << error;
            // The audio is decoded because its length is an input of the chart maker: replacing a
            // song's audio can change the chart expected here.
            const auto audio =
                engine::DecodeMp3(engine::ReadFile(audioPath).value_or(""), g.slug, &error);
            ASSERT_TRUE(audio) << error;
            const auto made =
                MakeMidiChart(*arrangement, g.slug, g.difficulty, audio->length(), &error);
            ASSERT_TRUE(made) << error;
            // Both levels are compared as written JSON, which covers everything the writer puts
            // out, signs of the lengths included.
            EXPECT_EQ(WriteLevelJson(shipped), WriteLevelJson(made->level))
                << "run content/make_all.sh";
        } else {
            const auto file = platform::midi::MidiFile::Read(midiPath, &error);
            ASSERT_TRUE(file) << error;
            Level imported = LevelCreation::MakeLevel(*file, g.slug);
            EXPECT_EQ(shipped.noteNumbers, imported.noteNumbers);
            EXPECT_EQ(shipped.timeStamps, imported.timeStamps);
            // Fatal, because the loop below indexes both lists up to the size of the first.
            ASSERT_EQ(shipped.lengths.size(), imported.lengths.size());
            for (size_t e = 0; e < shipped.lengths.size(); ++e)
                EXPECT_EQ(std::abs(shipped.lengths[e]), imported.lengths[e]) << "entry " << e;
        }

        const bool inResources = fs::exists(kAssets + "/Resources/Audio/" + g.slug + ".mp3");
        const bool onServer = fs::exists(kServer + "/audio/" + g.slug + ".mp3");
        // Each equality works both ways: the file must lie in its own place and must not lie in
        // the other. An online song with a copy of its audio or chart left in the resources fails
        // too.
        EXPECT_EQ(inResources, !g.online);
        EXPECT_EQ(onServer, g.online);
        EXPECT_EQ(fs::exists(kAssets + "/Resources/Levels/" + g.slug + ".json"), !g.online);
    }
    EXPECT_GE(fromArrangements, 2) << "songs charted from their arrangement by chart-midi";
}

}  // namespace
