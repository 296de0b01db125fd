// The search field over our own catalogue: typing narrows the songs, as the player types.
#include "game/ui/song_search_field.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"
#include "platform/arabic/shaper.h"

namespace {

// The search field wired by hand to a text, a placeholder and the shipped catalogues. The raw
// pointers refer to objects in the world of hw, so they are good only while the fixture lives;
// searches counts the calls of onSearch.
class SongSearchFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LevelsDatabase::LoadShipped(*levels, &error)) << error;
        ASSERT_TRUE(ArtistsDatabase::LoadShipped(*artists, &error)) << error;
        engine::GameObject& object = hw.world().CreateObject("Search");
        field = object.AddComponent<engine::InputField>();
        shown = hw.world().CreateObject("Text", &object).AddComponent<engine::Text>();
        hint = &hw.world().CreateObject("Placeholder", &object);
        search = object.AddComponent<ui::SongSearchField>();
        search->inputField = field;
        search->shownText = shown;
        search->placeholder = hint;
        search->onSearch = [this] { ++searches; };
        search->SetCatalogue(levels, artists);
        hw.Step();
    }

    // Asks about each song in catalogue order, so an expected list of several slugs must follow
    // that order too.
    std::vector<std::string> Found() const {
        std::vector<std::string> slugs;
        for (int i = 0; i < levels->levelsCount(); ++i)
            if (search->Finds(i)) slugs.push_back(levels->levels[static_cast<size_t>(i)].slug);
        return slugs;
    }

    engine::testing::HeadlessWorld hw;
    std::shared_ptr<LevelsDatabase> levels = std::make_shared<LevelsDatabase>();
    std::shared_ptr<ArtistsDatabase> artists = std::make_shared<ArtistsDatabase>();
    engine::InputField* field = nullptr;
    engine::Text* shown = nullptr;
    engine::GameObject* hint = nullptr;
    ui::SongSearchField* search = nullptr;
    int searches = 0;
};

TEST_F(SongSearchFieldTest, EachKeyNarrowsTheSongsAndClearingShowsThemAll) {
    EXPECT_EQ(Found().size(), static_cast<size_t>(levels->levelsCount()));
    EXPECT_TRUE(hint->activeSelf());

    field->Type("اسكندريه");
    EXPECT_EQ(Found(), (std::vector<std::string>{"eskendereya"}));
    // The last argument is false: digits in the search text stay European, while marks are kept.
    EXPECT_EQ(shown->text, platform::arabic::Fix("اسكندريه", true, false));
    EXPECT_FALSE(hint->activeSelf());
    const int afterTyping = searches;
    EXPECT_GE(afterTyping, 1);

    while (!field->text().empty()) field->Backspace();
    EXPECT_EQ(Found().size(), static_cast<size_t>(levels->levelsCount()));
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_GT(searches, afterTyping) << "every change filters the list again";

    // Typing starts from the field emptied above, so this is the whole query. The digit 7 in the
    // Latin spelling must still find a song whose slug has an h.
    field->Type("ya 7alawa");
    EXPECT_EQ(Found(), (std::vector<std::string>{"halawa"}));
    EXPECT_EQ(shown->text, "ya 7alawa") << "Latin letters and their digits shown as typed";
    // SetText replaces the query and has to filter just as typing does. The 5 below depends on the
    // shipped catalogue and can change with its songs.
    field->SetText("fawzy");
    EXPECT_EQ(Found().size(), 5u) << "the producer's songs";
    field->SetText("zzz");
    EXPECT_TRUE(Found().empty());
    // Valid indexes run from 0 to levelsCount() - 1; one step outside either end is answered with
    // false.
    EXPECT_FALSE(search->Finds(-1));
    EXPECT_FALSE(search->Finds(levels->levelsCount()));
}

}  // namespace
