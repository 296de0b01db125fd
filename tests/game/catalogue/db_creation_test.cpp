/*
 * Exports small in-memory catalogues to Games.json and compares the file text, the returned flag
 * and the list kept in creation.songs. A test fills db.levels first and then calls
 * CreateDatabases, which reads the catalogue as it stands at that moment. The song list lives as
 * long as the DBCreation object, so a second export builds on the first. In the failing cases the
 * list has to stay empty, and an error text says what went wrong.
 */
#include "game/catalogue/db_creation.h"

#include <gtest/gtest.h>

#include "engine/json/json_utility.h"
#include "tests/game/catalogue/catalogue_fixture.h"

namespace {

class DBCreationTest : public catalogue_test::AuthoringTest {
  protected:
    std::string GamesPath() { return appData + "/Resources/Databases/Games.json"; }

    // The two fractions, 95.25 and 104.5, are exact in binary, so their JSON text is predictable.
    // isAd and isCoin are not set here and are expected as false.
    static Menu::Game Entry(const std::string& slug, bool withIcon = true) {
        Menu::Game g;
        g.slug = slug;
        g.Name = "ليلة";
        g.Description = "a \"quoted\" line";
        if (withIcon) {
            auto icon = std::make_shared<engine::Sprite>();
            icon->name = slug + "_cover";
            g.Icon = icon;
        }
        g.duration = 95.25f;
        g.bpm = 104.5f;
        g.isGem = true;
        g.online = true;
        g.difficulty = Menu::LevelDifficulty::VeryHard;
        g.mood = Menu::Mood::Treason;
        g.artists = {2, 0};
        g.artistsSlugs = {"nour", "adham"};
        return g;
    }

    LevelsDatabase db;
    // Holds a pointer to db, so db must stay declared above it: members are built in order and
    // destroyed in reverse.
    DBCreation creation{&db, {}};
};

TEST_F(DBCreationTest, AnEmptyCatalogueExportsAnEmptyList) {
    ASSERT_TRUE(creation.CreateDatabases());
    EXPECT_EQ(Read(GamesPath()), R"({"list":[]})");
}

TEST_F(DBCreationTest, WritesEachEntryCompactlyWithNamesForIconAndEnumerations) {
    db.levels = {Entry("layali")};
    ASSERT_TRUE(creation.CreateDatabases());
    EXPECT_EQ(Read(GamesPath()),
              R"({"list":[{"slug":"layali","Name":"ليلة","Description":"a \"quoted\" line",)"
              R"("Icon":"layali_cover","duration":95.25,"bpm":104.5,"isAd":false,"isCoin":false,)"
              R"("isGem":true,"online":true,"difficulty":"VeryHard","mood":"Treason",)"
              R"("artists":[2,0],"artistsSlugs":["nour","adham"]}]})");
}

TEST_F(DBCreationTest, ASecondExportInOneSessionAppendsEveryEntryAgain) {
    db.levels = {Entry("a"), Entry("b")};
    ASSERT_TRUE(creation.CreateDatabases());
    db.levels[1].slug = "b2";  // the catalogue as it is at the second export
    ASSERT_TRUE(creation.CreateDatabases());
    SerializableList<Song> written;
    ASSERT_TRUE(engine::json::FromJson(Read(GamesPath()), written));
    std::vector<std::string> slugs;
    for (const Song& s : written.list) slugs.push_back(s.slug);
    EXPECT_EQ(slugs, (std::vector<std::string>{"a", "b", "a", "b2"}));
    EXPECT_EQ(creation.songs.list.size(), 4u);
}

TEST_F(DBCreationTest, AnEntryWithoutIconAbortsBeforeAnythingIsWritten) {
    Write(GamesPath(), "previous export");
    // The bad entry sits in the middle, so a valid one has come before it when the export gives
    // up; the empty list below shows that not even that one is kept.
    db.levels = {Entry("a"), Entry("no-icon", false), Entry("c")};
    std::string error;
    EXPECT_FALSE(creation.CreateDatabases(&error));
    EXPECT_NE(error.find("entry 1 \"no-icon\" has no icon"), std::string::npos) << error;
    EXPECT_TRUE(hw.log().ContainsError("has no icon"));
    EXPECT_EQ(Read(GamesPath()), "previous export");
    EXPECT_TRUE(creation.songs.list.empty());
}

TEST_F(DBCreationTest, AFailedWriteKeepsTheListAsItWas) {
    // A folder where the file should be: the write cannot replace it.
    std::filesystem::create_directories(GamesPath());
    db.levels = {Entry("a")};
    std::string error;
    EXPECT_FALSE(creation.CreateDatabases(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(creation.songs.list.empty());
}

}  // namespace
