// The menu's social popup as the player sees it once signed in, drawn in software against
// `zarvello-author serve-graph`; ZARVELLO_PICTURES=DIR keeps it as DIR/signed_in_menu.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/backend/display.h"
#include "engine/camera.h"
#include "engine/settings.h"
#include "engine/testing/child_process.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/ui/right_to_left_text.h"

namespace {

using engine::backend::Pixels;

// The service is started first and its address stored before MenuScene loads, so the menu can
// reach it. After that each press waits for the result of the one before, and the frame is drawn
// once the friends are listed.
TEST(SocialPicture, TheSignedInMenuWithPictureAndFriends) {
    // Port 0 lets the system pick a free port, so the address is known only from the line the
    // child prints.
    engine::testing::BackgroundChild graph(ZARVELLO_AUTHOR_EXE, {"serve-graph", "--port", "0"});
    const std::string said = graph.FirstLine(5);
    const auto at = said.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << said;
    engine::testing::HeadlessWorld hw;
    ASSERT_TRUE(engine::Settings::Set("social.graphUrl", said.substr(at), nullptr));
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
    ASSERT_TRUE(display) << error;
    display->Attach(hw.world());
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    scenes::RegisterScenes(hw.world().scenes);
    hw.LoadScene("MenuScene");
    hw.StepSeconds(1);

    // Frames go by in real time while the network answers.
    const auto settle = [&](const std::function<bool()>& done) {
        // At 2500 frames of 2 ms sleep a condition that never holds gives up after five seconds or
        // a little more. The condition runs many times, so it must be harmless to repeat.
        for (int i = 0; i < 2500 && !done(); ++i) {
            hw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    const std::string popup = "Canvas/SocialPopup/Box/";
    ASSERT_TRUE(hw.Click("Canvas/Header/Buttons/SocialButton"));
    hw.Step(2);
    ASSERT_TRUE(hw.Click(popup + "LoginButton"));
    ASSERT_TRUE(settle([&] { return hw.world().Find("SocialSignIn") != nullptr; }));
    hw.Step();
    ASSERT_TRUE(hw.Click("SocialSignIn/Card/AllowButton"));
    auto* picture = hw.world().Find(popup + "Picture")->GetComponent<engine::Image>();
    auto* name = hw.world().Find(popup + "Name")->GetComponent<RightToLeftText>();
    // Picture and name are awaited together, so their order of arrival does not matter. The shape
    // is checked too, so a sprite of another shape does not end the wait.
    ASSERT_TRUE(settle([&] {
        return picture->sprite && picture->sprite->shape == engine::Sprite::Shape::Picture &&
               !name->GetText().empty();
    }));
    ASSERT_TRUE(hw.Click(popup + "FriendsButton"));
    ASSERT_TRUE(
        settle([&] { return hw.world().Find(popup + "FriendsView/Friends")->childCount() == 3; }));
    hw.StepSeconds(0.5);
    display->Draw();

    // The picture's face (the server draws it in a light skin tone) in the middle of the ring.
    const Pixels pixels = display->ReadPixels();
    const engine::Vec3 centre =
        engine::Camera::WorldToScreenPoint(picture->transform().TransformPoint({0, 0, 0}));
    // Screen points count y from the bottom and pixel rows from the top: in a picture 960 high, y
    // = 700 is row 259.
    const Pixels::Rgba face =
        pixels.At(static_cast<int>(centre.x), pixels.height - 1 - static_cast<int>(centre.y));
    EXPECT_GT(face.r, 230);
    EXPECT_GT(face.g, 210);
    // The colour checks above do not stop the test when they fail, so the picture is still kept
    // for a look at what went wrong.
    if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
        const std::string path = std::string(folder) + "/signed_in_menu.png";
        EXPECT_TRUE(display->SavePng(path, &error)) << error;
        std::printf("%s\n", path.c_str());
    }
}

}  // namespace
