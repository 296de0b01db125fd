/*
 * Checks how the song and artist catalogues are read from JSON, joined to their pictures and
 * handed out by id. The tests of ids and copies fill a database in memory; the asset tests use
 * temporary folders, because picture paths are looked up under the data folder. A picture must
 * therefore be written before the text naming it is loaded. Problems show up in two ways: a broken
 * asset makes loading return false with a message, while a missing picture or an unknown id is
 * only logged and the caller still gets a result.
 */
#include <gtest/gtest.h>

#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"
#include "tests/game/catalogue/catalogue_fixture.h"

namespace {

using catalogue_test::AuthoringTest;

// The first 24 bytes of a PNG: enough for the resources to read its size.
std::string PngHeader(int width, int height) {
    // The explicit length keeps the zero bytes, at which the literal would otherwise be cut off.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Appends width and height as four bytes each, highest byte first: 256 becomes 0, 0, 1, 0.
    // With the 16 bytes above that makes 24.
    for (int v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift & 0xFF);
    return b;
}

// The assets store difficulty and mood as numbers, so the order of these names is part of the file
// format: moving a member would change what existing entries mean.
TEST(CatalogueNamesTest, EveryMemberHasItsNameAndBack) {
    const char* difficulties[] = {"Training", "Easy", "Medium", "Hard", "VeryHard", "Insane"};
    for (int i = 0; i < 6; ++i) {
        const auto d = static_cast<Menu::LevelDifficulty>(i);
        EXPECT_EQ(Menu::NameOf(d), difficulties[i]);
        EXPECT_EQ(Menu::LevelDifficultyFromName(difficulties[i]), d);
    }
    const char* moods[] = {"Happy", "Sad", "Treason", "Hero", "Love", "Play"};
    for (int i = 0; i < 6; ++i) {
        const auto m = static_cast<Menu::Mood>(i);
        EXPECT_EQ(Menu::NameOf(m), moods[i]);
        EXPECT_EQ(Menu::MoodFromName(moods[i]), m);
    }
    // 6 is one past the last mood and gives an empty name. Looking up a name is case-sensitive, so
    // "veryhard" finds nothing.
    EXPECT_EQ(Menu::NameOf(static_cast<Menu::Mood>(6)), "");
    EXPECT_FALSE(Menu::IsValid(static_cast<Menu::LevelDifficulty>(-1)));
    EXPECT_FALSE(Menu::LevelDifficultyFromName("veryhard"));
}

// The artists list is changed as well as the plain fields, to show that the copy does not share
// its vector with the database.
TEST(LevelsDatabaseTest, GetLevelGivesACopy) {
    LevelsDatabase db;
    db.levels.resize(3);
    db.levels[2].slug = "last";
    db.levels[2].artists = {1, 2};
    ASSERT_EQ(db.levelsCount(), 3);
    Menu::Game copy = db.GetLevel(db.levelsCount() - 1);
    EXPECT_EQ(copy.slug, "last");
    copy.slug = "changed";
    copy.bpm = 99;
    copy.artists.push_back(3);
    EXPECT_EQ(db.GetLevel(2).slug, "last");
    EXPECT_EQ(db.GetLevel(2).bpm, 0);
    EXPECT_EQ(db.GetLevel(2).artists, (std::vector<int32_t>{1, 2}));
}

// A save file can name a song of a longer catalogue (another version of the game) or be damaged.
TEST(LevelsDatabaseTest, AnIdOutsideTheCatalogueGivesAnEmptyEntryAndSaysSo) {
    engine::LogCapture log;
    LevelsDatabase db;
    db.levels.resize(2);
    db.levels[1].slug = "last";
    ArtistsDatabase artists;
    artists.artists.resize(1);
    artists.artists[0].slug = "nour";
    // 2 is the first id past the end of two levels, the likeliest slip; -1 checks the lower bound.
    for (int id : {2, 99, -1}) {
        EXPECT_TRUE(db.GetLevel(id).slug.empty()) << id;
        EXPECT_FALSE(db.GetLevel(id).Icon) << id;
        EXPECT_TRUE(artists.GetArtist(id).slug.empty()) << id;
    }
    EXPECT_TRUE(log.ContainsError("Song 99 is not in the catalogue (level ids 0 to 1)"));
    EXPECT_TRUE(log.ContainsError("Artist -1 is not in the artists list"));
    EXPECT_EQ(db.GetLevel(1).slug, "last");
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CatalogueAssetTest : public AuthoringTest {};

TEST_F(CatalogueAssetTest, ReadsTheLevelsAssetWithItsPictures) {
    Write(appData + "/Resources/Sprites/Songs/sahra.png", PngHeader(256, 256));
    const std::string json =
        R"({"levels":[)"
        R"({"slug":"sahra","Name":"سهرة","Description":"d","Icon":"Sprites/Songs/sahra",)"
        R"("duration":95.5,"bpm":104,"isAd":false,"isCoin":true,"isGem":false,"online":false,)"
        R"("difficulty":4,"mood":2,"artists":[0,3],"artistsSlugs":["a","b"]},)"
        R"({"slug":"nope","Icon":"Sprites/Songs/nope","difficulty":0,"mood":0}]})";
    LevelsDatabase db;
    std::string error;
    ASSERT_TRUE(LevelsDatabase::LoadFromText(json, db, &error)) << error;
    ASSERT_EQ(db.levelsCount(), 2);
    const Menu::Game first = db.GetLevel(0);
    EXPECT_EQ(first.Name, "سهرة");
    ASSERT_TRUE(first.Icon);
    // The picture's name is the last part of its path, without the folders.
    EXPECT_EQ(first.Icon->name, "sahra");
    EXPECT_EQ(first.Icon->width, 256);
    EXPECT_EQ(first.duration, 95.5f);
    EXPECT_TRUE(first.isCoin);
    // The numbers count from 0 in the enum's order: difficulty 4 is VeryHard and mood 2 is
    // Treason.
    EXPECT_EQ(first.difficulty, Menu::LevelDifficulty::VeryHard);
    EXPECT_EQ(first.mood, Menu::Mood::Treason);
    EXPECT_EQ(first.artistsSlugs, (std::vector<std::string>{"a", "b"}));
    // A missing picture keeps the entry, without an icon, and says which entry and picture.
    EXPECT_FALSE(db.GetLevel(1).Icon);
    EXPECT_TRUE(hw.log().ContainsError("\"nope\": picture \"Sprites/Songs/nope\" not found"));
}

TEST_F(CatalogueAssetTest, RefusesABrokenLevelsAsset) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"levels\":[", "not valid JSON"},
        {R"({"levels":[{"slug":"x","difficulty":6,"mood":0}]})", "levels[0] \"x\": difficulty"},
        {R"({"levels":[{"slug":"x","difficulty":1,"mood":-1}]})", "mood out of range"},
        {R"({"levels":[{"slug":"x","bpm":"fast"}]})", "levels[0].bpm: expected a number"},
        // 2^32 would wrap to 0, a training song.
        {R"({"levels":[{"slug":"x","difficulty":4294967296,"mood":0}]})",
         "levels[0].difficulty: 4294967296 is out of range for a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelsDatabase db;
        // One entry is put in beforehand so that the count at the end of the loop proves a failed
        // load leaves the database's size alone.
        db.levels.resize(1);
        std::string error;
        EXPECT_FALSE(LevelsDatabase::LoadFromText(c.text, db, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(db.levelsCount(), 1);
    }
    std::string error;
    LevelsDatabase db;
    EXPECT_FALSE(LevelsDatabase::LoadFromFile(appData + "/none.json", db, &error));
    EXPECT_NE(error.find("none.json: cannot be read"), std::string::npos) << error;
}

// The middle one of three pictures is missing, so the list closes up and nour_2 moves from index 2
// to 1. Icon positions therefore need not match those in the JSON, while both descriptions stay.
TEST_F(CatalogueAssetTest, ReadsTheArtistsAssetAndGivesCopies) {
    Write(appData + "/Resources/Sprites/Artists/nour_1.png", PngHeader(256, 256));
    Write(appData + "/Resources/Sprites/Artists/nour_2.png", PngHeader(128, 128));
    const std::string json =
        R"({"artists":[{"slug":"nour","name":"نور","channelLink":"https://example.org/nour",)"
        R"("isProducer":true,"Icon":["Sprites/Artists/nour_1","Sprites/Artists/gone",)"
        R"("Sprites/Artists/nour_2"],"description":["one","two"]}]})";
    ArtistsDatabase db;
    std::string error;
    ASSERT_TRUE(ArtistsDatabase::LoadFromText(json, db, &error)) << error;
    ASSERT_EQ(db.artistsCount(), 1);
    ArtistsSystem::Artist artist = db.GetArtist(0);
    EXPECT_EQ(artist.name, "نور");
    EXPECT_TRUE(artist.isProducer);
    ASSERT_EQ(artist.Icon.size(), 2u);  // the missing picture is left out, and logged
    EXPECT_EQ(artist.Icon[1]->name, "nour_2");
    EXPECT_TRUE(hw.log().ContainsError("Sprites/Artists/gone"));
    artist.description.clear();
    EXPECT_EQ(db.GetArtist(0).description.size(), 2u);
}

}  // namespace
