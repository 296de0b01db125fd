// The search above the song list, typed on the keyboard as a player types: it narrows the rows as
// the letters come, together with the tab.
#include <gtest/gtest.h>

#include "tests/game/ui/menu_fixture.h"

namespace menu_test {
namespace {

// Drives the real menu scene with three songs, clicks and queued text, then reads back which rows
// are active. SetUp fills the catalogue and the store before a test opens the menu. The query and
// the tab act together: a row shows only if it passes both, and the query outlives a change of
// tab.
class MenuSearchTest : public MenuTest {
  protected:
    static constexpr const char* kField = "Canvas/SearchSlot/Field";

    void SetUp() override {
        MenuTest::SetUp();
        AddSong("فرح شعبي");
        AddSong("موج إسكندرية");
        AddSong("سهرة على النيل");
        catalogue->levels[0].slug = "farah";
        catalogue->levels[1].slug = "eskendereya";
        catalogue->levels[2].slug = "sahra";
        catalogue->levels[2].artistsSlugs = {"samira"};
        // Song 2 is a favourite: the all-songs tab leaves it out.
        store->_progress = {{2}, {0}, {true}, {false}, {false}, {0}};
    }

    // Queued text reaches the field on a frame, so the step must come before the rows are read.
    void Type(const std::string& text) {
        hw.world().input.QueueText(text);
        hw.Step();
    }
    std::vector<int> ShownRows() {
        std::vector<int> ids;
        for (int i = 0; i < menu->rowCount(); ++i)
            if (Row(i).activeSelf()) ids.push_back(i);
        return ids;
    }
};

TEST_F(MenuSearchTest, RowsNarrowAsThePlayerTypesWithinTheTab) {
    OpenMenu();
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Shown(std::string(kField) + "/Placeholder"));
    EXPECT_FALSE(Shown(std::string(kField) + "/ClearButton"));

    ASSERT_TRUE(hw.Click(kField));
    hw.Step();
    Type("س");
    EXPECT_EQ(ShownRows(), (std::vector<int>{1})) << "the favourite with a س stays in its tab";
    EXPECT_FALSE(Shown(std::string(kField) + "/Placeholder"));
    EXPECT_TRUE(Shown(std::string(kField) + "/ClearButton"));
    // The query is now سكندريه, ending in ه while the title ends in ة; the two letters must count
    // as equal for row 1 to stay.
    Type("كندريه");
    EXPECT_EQ(ShownRows(), (std::vector<int>{1}));

    ASSERT_TRUE(hw.Click("Canvas/Tabs/FavoritesTab"));
    hw.Step();
    EXPECT_TRUE(ShownRows().empty());
    ASSERT_TRUE(hw.Click(std::string(kField) + "/ClearButton"));
    hw.Step();
    EXPECT_EQ(ShownRows(), (std::vector<int>{2})) << "cleared, the tab shows all its songs";

    ASSERT_TRUE(hw.Click(kField));
    hw.Step();
    // The name is in no title or slug, only in song 2's artistsSlugs.
    Type("samira");
    EXPECT_EQ(ShownRows(), (std::vector<int>{2}));
    ASSERT_TRUE(hw.Click("Canvas/Tabs/AllTab"));
    hw.Step();
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_TRUE(Shown("Canvas/SongList/Viewport/EmptyHint"))
        << "a search that finds nothing says so";

    ASSERT_TRUE(hw.Click(kField));
    hw.Step();
    // Six backspaces remove the six letters of samira, which the tab change left in the field.
    for (int i = 0; i < 6; ++i) Type("\b");
    Type("farah");
    EXPECT_EQ(ShownRows(), (std::vector<int>{0}));
    EXPECT_FALSE(Shown("Canvas/SongList/Viewport/EmptyHint"));
}

}  // namespace
}  // namespace menu_test
