// The services' screens as the player sees them, drawn in software. The command line cannot press
// the lose popup's resume button, so these tests also keep their pictures when ZARVELLO_PICTURES
// names a folder:
//   ZARVELLO_PICTURES=/tmp build/tests/game/services/test_services_pictures   -> /tmp/house_ad.png
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/backend/display.h"
#include "engine/camera.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/web/web_request.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/update_popup.h"
#include "game/services/new_updates_popup_ui.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/house_panel.h"

namespace {

using engine::backend::Pixels;

void Keep(engine::backend::Display& display, const std::string& name) {
    if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
        std::string error;
        const std::string path = std::string(folder) + "/" + name;
        EXPECT_TRUE(display.SavePng(path, &error)) << error;
        std::printf("%s\n", path.c_str());
    }
}

// The pixel at a point of `obj`, `dx` of its width right of its centre.
Pixels::Rgba PixelOf(const Pixels& pixels, const engine::GameObject& obj, float dx = 0) {
    const engine::Vec3 at = engine::Camera::WorldToScreenPoint(
        obj.transform.TransformPoint(engine::Vec3(dx * obj.transform.size.x, 0, 0)));
    return pixels.At(static_cast<int>(at.x), pixels.height - 1 - static_cast<int>(at.y));
}

// A song lost by a bot that misses every note, resumed by its advertisement: the house
// advertisement covers the whole screen, promoting a song of the catalogue with its cover.
TEST(ServicesPictures, TheHouseAdvertisementOverALostSong) {
    engine::testing::HeadlessWorld hw;
    engine::RegisterMp3Decoder();
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
    ASSERT_TRUE(display) << error;
    display->Attach(hw.world());
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    Player::instance->lastSelectedLevel = 10;  // the hardest song, lost soonest
    scenes::RegisterScenes(hw.world().scenes);
    Autoplay::Attach(hw.world(), AutoplayMode{.missEvery = 1, .offsetSeconds = 0}, false);
    hw.LoadScene("GameScene");
    ASSERT_TRUE(
        hw.StepUntil([&] { return hw.world().Find("Canvas/LoseGamePopup")->activeSelf(); }, 30));
    hw.StepSeconds(1);

    ASSERT_TRUE(hw.Click("Canvas/LoseGamePopup/ResumeButton"));
    ASSERT_TRUE(
        hw.StepUntil([] { return platform::ads::AdServices::showingPanel() != nullptr; }, 2));
    hw.StepSeconds(2.2);  // the countdown halfway
    display->Draw();
    const Pixels pixels = display->ReadPixels();
    const engine::GameObject* cover = hw.world().Find("HouseAd/Card/Cover");
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(cover->GetComponent<engine::Image>()->sprite, nullptr) << "a song's cover";
    const Pixels::Rgba stage = PixelOf(pixels, *hw.world().Find("HouseAd/Background"), -0.49f);
    EXPECT_LT(stage.r + stage.g + stage.b, 120) << "the lanes are covered";
    const Pixels::Rgba badge = PixelOf(pixels, *hw.world().Find("HouseAd/Badge"), -0.42f);
    EXPECT_GT(badge.r, 240);
    EXPECT_GT(badge.g, 190);
    Keep(*display, "house_ad.png");
}

// The update popup as an update document describes it: however long its description and
// whatever it holds (600 letters, line breaks), nothing of it is drawn outside its box, over the
// popup's title or its buttons.
TEST(ServicesPictures, AnUpdateDescriptionStaysInItsBox) {
    std::string hostile;
    for (int k = 0; k < 60; ++k) hostile += k % 7 == 6 ? "\\n\\n" : "أغاني جديدة ";
    hostile += std::string(300, 'W');  // and a word longer than the box is wide
    auto draw = [](const std::string& description, const std::string& keepAs) {
        engine::testing::HeadlessWorld hw;
        std::string error;
        auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
        EXPECT_TRUE(display) << error;
        display->Attach(hw.world());
        const std::string document = hw.tempDir() + "/version.json";
        EXPECT_TRUE(engine::WriteFileAtomic(
            document, R"({"Description":")" + description + R"(","Version":"9.9.9","Url":"x"})",
            &error));
        NewUpdatesPopupUI::isAlreadyCheckedForUpdates = false;
        NewUpdatesPopupUI* check = nullptr;
        hw.world().scenes.Register("Popup", [&](engine::World& world) {
            check = &scenes::BuildUpdatePopup(scenes::kit::MakeCanvas(world));
            check->jsonDataURL = engine::FileUrl(document);
        });
        hw.LoadScene("Popup");
        // The document is read on the web requests' own thread, in real time.
        for (int k = 0; k < 2000 && !hw.world().Find("Canvas/UpdatePopup")->activeSelf(); ++k) {
            hw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(hw.world().Find("Canvas/UpdatePopup")->activeSelf());
        hw.StepSeconds(1);  // it pops in
        display->Draw();
        Keep(*display, keepAs);
        const engine::GameObject& box = check->uiDescriptionText->gameObject();
        const engine::Vec2 centre = engine::testing::HeadlessWorld::CanvasOf(box);
        // Its screen corners, y up.
        const engine::Vec2 lo = engine::Camera::CanvasToScreen(centre - box.transform.size * 0.5f);
        const engine::Vec2 hi = engine::Camera::CanvasToScreen(centre + box.transform.size * 0.5f);
        return std::make_pair(display->ReadPixels(), std::make_pair(lo, hi));
    };
    const auto [plain, box] = draw("أغاني جديدة", "update.png");
    const auto drawn = draw(hostile, "update_long.png");
    const Pixels& long_ = drawn.first;
    const auto [lo, hi] = box;
    int outside = 0, inside = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const float sy = static_cast<float>(plain.height - 1 - y);
            const bool inBox = x >= std::floor(lo.x) && x <= std::ceil(hi.x) &&
                               sy >= std::floor(lo.y) && sy <= std::ceil(hi.y);
            const bool differ = !(plain.At(x, y) == long_.At(x, y));
            (inBox ? inside : outside) += differ;
        }
    EXPECT_GT(inside, 1000) << "the long description is drawn";
    EXPECT_EQ(outside, 0) << "pixels changed outside the description's box";
}

}  // namespace
