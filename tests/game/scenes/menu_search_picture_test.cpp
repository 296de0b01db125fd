// The song menu with a search typed, as the player sees it, over our own catalogue. The command
// line cannot type, so this test also keeps the pictures when ZARVELLO_PICTURES names a folder:
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_scenes_pictures
//   -> /tmp/menu_search_arabic.png, /tmp/menu_search_latin.png, /tmp/menu_search_artist.png
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/display.h"
#include "engine/testing/headless_world.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/ui/menu.h"

namespace {

// Types three searches into the menu's field, one after another in the same open menu, and
// compares the rows left active with the expected songs. Player and ProgressManager objects are
// made and the scenes registered before MenuScene is loaded by name. The pictures are drawn after
// the rows are compared, and the field is cleared before the next search.
TEST(MenuSearchPicture, TheListShowsWhatTheSearchFinds) {
    engine::testing::HeadlessWorld hw;
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
    ASSERT_TRUE(display) << error;
    display->Attach(hw.world());
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    scenes::RegisterScenes(hw.world().scenes);
    hw.LoadScene("MenuScene");
    hw.Step(3);
    ui::Menu* menu = nullptr;
    hw.world().ForEachObject([&](engine::GameObject& o) {
        if (auto* m = o.GetComponent<ui::Menu>()) menu = m;
    });
    ASSERT_NE(menu, nullptr);

    struct Case {
        const char* picture;
        std::string typed;
        std::vector<std::string> found;
    };
    // The queries are Arabic letters, Latin letters with a digit among them, and an artist who
    // must bring up four songs.
    const Case cases[] = {
        {"menu_search_arabic.png", "اسكندريه", {"eskendereya"}},
        {"menu_search_latin.png", "ya 7alawa", {"halawa"}},
        {"menu_search_artist.png", "shokry", {"baladna", "batal", "farah", "eskendereya"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The click comes before the text is queued, with a step between, so that the field is
        // ready to receive it.
        ASSERT_TRUE(hw.Click("Canvas/SearchSlot/Field"));
        hw.Step();
        hw.world().input.QueueText(c.typed);
        hw.StepSeconds(0.5);
        // Row i stands for level i of the database, so the slugs are gathered in database order
        // and the expected lists must keep that order: for "shokry", "baladna" comes first and
        // "eskendereya" last.
        std::vector<std::string> shown;
        for (int i = 0; i < menu->rowCount(); ++i)
            if (menu->Row(i)->activeSelf())
                shown.push_back(menu->levelsDB->levels[static_cast<size_t>(i)].slug);
        EXPECT_EQ(shown, c.found);
        display->Draw();
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            const std::string path = std::string(folder) + "/" + c.picture;
            EXPECT_TRUE(display->SavePng(path, &error)) << error;
            std::printf("the menu searching \"%s\": %s\n", c.typed.c_str(), path.c_str());
        }
        // Without this, the next case's text would meet what is already typed in the field.
        ASSERT_TRUE(hw.Click("Canvas/SearchSlot/Field/ClearButton"));
        hw.Step();
    }
}

}  // namespace
