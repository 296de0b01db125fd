// The song menu as the player sees it, drawn in software: the list clipped under its header, and
// the popups as opaque cards over the dimmed menu. With ZARVELLO_PICTURES naming a folder the
// pictures are kept there (menu.png, menu_half.png, menu_favourites.png, lives.png, coins.png,
// gems.png, gem_won.png, loading.png):
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_scenes_pictures --gtest_filter='Menu*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/display.h"
#include "engine/camera.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/scenes/thumb_sizes.h"

namespace {

using engine::backend::Pixels;

class MenuPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        display = engine::backend::Display::OpenOffscreen(540, 960, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
        hw.world().CreateObject("Player").AddComponent<Player>();
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        // Stars on the first three songs, song 3 a favourite, a life spent a while ago.
        ProgressManager::instance->_progress = {{0, 1, 2, 3},
                                                {3, 2, 1, 2},
                                                {false, false, false, true},
                                                {false, false, false, false},
                                                {false, false, false, false},
                                                {1, 1, 1, 1}};
        Player::instance->metal = 3;
        Player::instance->coins = 120;
        Player::instance->gems = 2;
        scenes::RegisterScenes(hw.world().scenes);
        hw.LoadScene("MenuScene");
        hw.Step(3);
    }

    Pixels Draw(const char* keepAs) {
        display->Draw();
        ExpectMadeForAThumb(hw.world(), keepAs);
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            const std::string path = std::string(folder) + "/" + keepAs;
            std::string error;
            EXPECT_TRUE(display->SavePng(path, &error)) << error;
            std::printf("%s\n", path.c_str());
        }
        return display->ReadPixels();
    }
    engine::ScrollRect& List() {
        return *hw.world().Find("Canvas/SongList/Viewport")->GetComponent<engine::ScrollRect>();
    }
    // The pixel at a canvas point.
    static Pixels::Rgba At(const Pixels& p, engine::Vec2 canvas) {
        const engine::Vec2 s = engine::Camera::CanvasToScreen(canvas);
        return p.At(static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y));
    }
    void Open(const std::string& path) {
        hw.world().Find(path)->SetActive(true);
        hw.StepSeconds(0.4);  // the popup pops in
    }
    void Close(const std::string& path) {
        hw.world().Find(path)->SetActive(false);
        hw.Step();
    }

    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;
};

TEST_F(MenuPictures, NothingScrollsUnderTheHeader) {
    const Pixels top = Draw("menu.png");
    // The lives countdown follows the real clock: it is left out of the comparison.
    hw.world().Find("Canvas/Header/LivesStatus/Countdown")->SetActive(false);
    hw.Step();
    const Pixels still = Draw("menu_still.png");
    List().SetVerticalNormalizedPosition(0.5f);
    hw.Step();
    const Pixels half = Draw("menu_half.png");
    // Above the list's window (its top is at canvas y 444) the two pictures are the same.
    const int windowTop = static_cast<int>(top.height / 2.0f - 444 * top.height / 1920.0f);
    int differ = 0, differBelow = 0;
    for (int y = 0; y < top.height; ++y)
        for (int x = 0; x < top.width; ++x) {
            const bool same = still.At(x, y) == half.At(x, y);
            if (y < windowTop - 1)
                differ += !same;
            else
                differBelow += !same;
        }
    EXPECT_EQ(differ, 0) << "rows drawn over the header, the tabs or the search field's room";
    EXPECT_GT(differBelow, 1000) << "the list did not move";

    ASSERT_TRUE(hw.Click("Canvas/Tabs/FavoritesTab"));
    Draw("menu_favourites.png");
}

TEST_F(MenuPictures, PopupsAreOpaqueCardsOverTheDimmedMenu) {
    const Pixels menu = Draw("menu_plain.png");
    const struct {
        const char* path;
        const char* picture;
        engine::Vec2 cardCorner;  // inside the card, clear of its pieces (the close is on the left)
    } popups[] = {
        {"Canvas/LivesPopup", "lives.png", {380, 520}},
        {"Canvas/CoinsPopup", "coins.png", {380, 470}},
        {"Canvas/GemsPopup", "gems.png", {380, 500}},
    };
    const engine::Vec2 outside{0, -880};  // a spot of the menu that every popup leaves uncovered
    for (const auto& p : popups) {
        SCOPED_TRACE(p.path);
        Open(p.path);
        const Pixels shown = Draw(p.picture);
        const Pixels::Rgba card = At(shown, p.cardCorner);
        EXPECT_EQ(card.a, 255);
        EXPECT_NEAR(card.r, 44, 12);
        EXPECT_NEAR(card.g, 30, 12);
        EXPECT_NEAR(card.b, 88, 16);
        const Pixels::Rgba before = At(menu, outside), after = At(shown, outside);
        EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 2 + 1)
            << "the menu is dimmed";
        Close(p.path);
    }
    // The gem-won panel over the gems popup, as an exchange shows it.
    Open("Canvas/GemsPopup");
    Open("Canvas/GemWinPanel");
    hw.StepSeconds(1.5);
    Draw("gem_won.png");
    Close("Canvas/GemWinPanel");
    Close("Canvas/GemsPopup");

    Player::instance->lastSelectedLevel = 6;
    Open("Canvas/MenuLoadingPanel");
    hw.StepSeconds(1);
    Draw("loading.png");
}

}  // namespace

// The gems popup holds its exchange inside its panel, and its count reads even when it is zero,
// whose Arabic-Indic digit is a small diamond.
TEST_F(MenuPictures, TheGemsPopupHoldsItsExchangeAndItsCountReads) {
    Player::instance->gems = 0;
    Open("Canvas/GemsPopup");
    const Pixels shown = Draw("gems_none.png");
    // Beside the exchange, below the card's middle: the panel, not the dimmed menu.
    for (engine::Vec2 spot : {engine::Vec2{-380, -400}, engine::Vec2{380, -520}}) {
        const Pixels::Rgba panel = At(shown, spot);
        EXPECT_NEAR(panel.r, 44, 12) << spot.x << "," << spot.y;
        EXPECT_NEAR(panel.g, 30, 12) << spot.x << "," << spot.y;
        EXPECT_NEAR(panel.b, 88, 16) << spot.x << "," << spot.y;
    }
    // The count's ink: its bright pixels in its box.
    const engine::GameObject& count = *hw.world().Find("Canvas/GemsPopup/Content/Card/Count");
    const engine::Vec2 centre = engine::testing::HeadlessWorld::CanvasOf(count);
    const engine::Vec2 half = count.transform.size * 0.5f;
    float top = -1e9f, bottom = 1e9f;
    for (float y = centre.y - half.y; y < centre.y + half.y; y += 1)
        for (float x = centre.x - half.x; x < centre.x + half.x; x += 1) {
            const Pixels::Rgba p = At(shown, {x, y});
            if (p.g > 150 && p.b > 150) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        }
    EXPECT_GE(top - bottom, 30) << "the zero stands as tall as a small letter, canvas units";
}
