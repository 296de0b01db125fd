#include "game/scenes/scenes.h"

#include <gtest/gtest.h>

#include "engine/mp3/mp3_decoder.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "platform/arabic/shaper.h"

namespace {

TEST(ScenesTest, ButtonsLeadFromIntroToMenuToGameAndBack) {
    engine::testing::HeadlessWorld headless;
    engine::RegisterMp3Decoder();  // the songs' audio, as the game registers it
    scenes::RegisterScenes(headless.world().scenes);
    headless.LoadScene("IntroScene");
    // The intro scene makes the profile and the progress store the game scene needs; they outlive
    // every scene load and a later visit of the intro makes no second one.
    Player* profile = Player::instance.get();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(ProgressManager::instance);
    profile->firstTime = false;  // a player who has seen the tutorial
    headless.StepSeconds(2);     // the intro's entrance
    // The buttons' captions are shaped: joined letters in visual order.
    const auto* caption = headless.world()
                              .Find("Canvas/IntroPanel/StartButtonHolder/StartButton/Label")
                              ->GetComponent<engine::Text>();
    EXPECT_EQ(caption->text, platform::arabic::Fix("يلا نلعب", true, true));

    // The menu's first song opens after its loading panel.
    const struct {
        const char* button;
        const char* next;
        const char* title;
        double seconds;
    } steps[] = {
        {"Canvas/IntroPanel/StartButtonHolder/StartButton", "MenuScene", "Canvas/Header/Title", 1},
        {"Canvas/SongList/Viewport/Content/Song0", "GameScene",
         "Canvas/StartGamePanel/TitleHolder/Title", 3},
        {"Canvas/StartGamePanel/BackButton", "MenuScene", "Canvas/Header/Title", 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        ASSERT_TRUE(headless.Click(step.button));
        ASSERT_TRUE(headless.StepUntil(
            [&] { return engine::SceneManager::GetActiveSceneName() == step.next; }, step.seconds));
        headless.Step();
        EXPECT_FALSE(headless.world().Find(step.title)->GetComponent<engine::Text>()->text.empty());
        EXPECT_EQ(Player::instance.get(), profile);
    }
    engine::SceneManager::LoadScene("IntroScene");
    headless.Step(2);
    EXPECT_EQ(Player::instance.get(), profile);
    int profiles = 0;
    headless.world().ForEachObject(
        [&](engine::GameObject& o) { profiles += o.GetComponent<Player>() != nullptr; });
    EXPECT_EQ(profiles, 1);
}

}  // namespace
