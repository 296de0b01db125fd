// A player's own song added from the menu, as the add-song button's file picker (or a file dropped
// on the window) hands it over: the analysis panel shows its progress, the song joins the player's
// songs tab with a cover drawn from its name, keeps its favourite mark, and can be taken out. The
// pictures are kept when ZARVELLO_PICTURES names a folder:
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_own_songs_menu
//   -> /tmp/add_song_button.png, /tmp/add_song_panel.png, /tmp/own_songs_tab.png
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/backend/display.h"
#include "engine/storage/atomic_file.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text.h"
#include "game/catalogue/levels_database.h"
#include "game/catalogue/own_songs.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/ui/menu.h"
#include "game/ui/own_song_adder.h"
#include "game/ui/right_to_left_text.h"

namespace {

const std::string kSongs = ZARVELLO_SOURCE_DIR "/tests/game/catalogue/audio_songs";

class OwnSongsMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        display = engine::backend::Display::OpenOffscreen(540, 960, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
        hw.world().CreateObject("Player").AddComponent<Player>();
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw.world().scenes);
        hw.LoadScene("MenuScene");
        hw.Step(3);
    }

    ui::Menu* TheMenu() {
        ui::Menu* menu = nullptr;
        hw.world().ForEachObject([&](engine::GameObject& o) {
            if (auto* m = o.GetComponent<ui::Menu>()) menu = m;
        });
        return menu;
    }
    engine::GameObject* Find(const std::string& path) { return hw.world().Find(path); }
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        ui::Menu* menu = TheMenu();
        for (int i = 0; i < menu->rowCount(); ++i)
            if (menu->Row(i)->activeSelf())
                shown.push_back(menu->levelsDB->levels[static_cast<size_t>(i)].slug);
        return shown;
    }
    void Picture(const char* name) {
        display->Draw();
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            std::string error;
            const std::string path = std::string(folder) + "/" + name;
            EXPECT_TRUE(display->SavePng(path, &error)) << error;
            std::printf("%s\n", path.c_str());
        }
    }
    // Hands a file over as the picker does, and waits for the menu built again.
    void Offer(const std::string& file, const std::string& name) {
        ui::OwnSongAdder::Offer(engine::ReadFile(file).value_or(""), name);
    }

    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;
};

TEST_F(OwnSongsMenu, ASongAddedShowsItsProgressThenJoinsThePlayersSongs) {
    ASSERT_NE(Find("Canvas/Header/Buttons/AddSongButton"), nullptr);
    Picture("add_song_button.png");
    Offer(kSongs + "/steady.mp3", "Sawt el Nil - Nagham Helw.mp3");
    engine::GameObject* panel = Find("Canvas/AddSongPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(hw.StepUntil([&] { return panel->activeSelf(); }, 2));
    auto* percent = Find("Canvas/AddSongPanel/Percent")->GetComponent<engine::Text>();
    ASSERT_TRUE(hw.StepUntil(
        [&] { return percent->text != "" && percent->text.find("٠%") == std::string::npos; }, 10));
    Picture("add_song_panel.png");

    const int shipped = 13;
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            ui::Menu* m = TheMenu();
            return m && m->rowCount() == shipped + 1;
        },
        30));
    hw.Step(3);
    // The menu opens on the player's songs, with only the new one there.
    EXPECT_EQ(Shown(), std::vector<std::string>{"own-1"});
    const auto own = own_songs::Load();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].title, "Nagham Helw");
    EXPECT_EQ(own[0].artist, "Sawt el Nil");
    Picture("own_songs_tab.png");

    // The all-songs tab keeps to ours; the favourite mark sticks to the player's song.
    ASSERT_TRUE(hw.Click("Canvas/Tabs/AllTab"));
    hw.Step(2);
    const auto all = Shown();
    EXPECT_FALSE(all.empty());
    EXPECT_EQ(std::count(all.begin(), all.end(), "own-1"), 0);
    ASSERT_TRUE(hw.Click("Canvas/Tabs/OwnTab"));
    hw.Step(2);
    ASSERT_TRUE(hw.Click("Canvas/SongList/Viewport/Content/Song13/Favourite"));
    hw.Step(2);
    EXPECT_TRUE(ProgressManager::instance->IsFavorite(shipped));

    // Taking it out asks once more; then the song is gone, files and all, and its place stays.
    ASSERT_TRUE(hw.Click("Canvas/SongList/Viewport/Content/Song13/Remove"));
    hw.Step(2);
    EXPECT_EQ(own_songs::Load().size(), 1u);
    EXPECT_FALSE(own_songs::Load()[0].removed);
    ASSERT_TRUE(hw.Click("Canvas/SongList/Viewport/Content/Song13/Remove"));
    hw.Step(4);
    EXPECT_TRUE(own_songs::Load()[0].removed);
    EXPECT_FALSE(std::filesystem::exists(own_songs::AudioPath("own-1")));
    EXPECT_TRUE(Shown().empty());
}

// On the desktop the file is dropped on the window; the game reads it and keeps its own copy.
TEST_F(OwnSongsMenu, AFileDroppedOnTheWindowIsAdded) {
    hw.world().input.QueueDroppedFile(kSongs + "/ballad.mp3");
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            ui::Menu* m = TheMenu();
            return m && m->rowCount() == 14;
        },
        30));
    hw.Step(3);
    EXPECT_EQ(Shown(), std::vector<std::string>{"own-1"});
    EXPECT_EQ(own_songs::Load().at(0).title, "ballad");
    EXPECT_EQ(engine::ReadFile(own_songs::AudioPath("own-1")),
              engine::ReadFile(kSongs + "/ballad.mp3"));
}

TEST_F(OwnSongsMenu, AFileThatIsNotTakenIsExplainedAndNothingIsAdded) {
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {kSongs + "/short.mp3", "قصيرة أوي"},
        {kSongs + "/steady.mid", "مش أغنية"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Offer(c.file, std::filesystem::path(c.file).filename().string());
        engine::GameObject* popup = Find("Canvas/AdInfoPopup");
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(hw.StepUntil([&] { return popup->activeSelf(); }, 10));
        bool told = false;
        std::function<void(engine::GameObject&)> look = [&](engine::GameObject& o) {
            if (auto* t = o.GetComponent<RightToLeftText>())
                told |= t->GetText().find(c.message) != std::string::npos;
            for (int k = 0; k < o.childCount(); ++k) look(*o.GetChild(k));
        };
        look(*popup);
        EXPECT_TRUE(told);
        popup->SetActive(false);
        EXPECT_TRUE(own_songs::Load().empty());
    }
}

}  // namespace
