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
    // The profile, as the intro scene's loader makes it: the game scene plays the chosen song.
    headless.world().CreateObject("Player").AddComponent<Player>();
    headless.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    scenes::RegisterScenes(headless.world().scenes);
    headless.LoadScene("IntroScene");
    headless.Step();
    // Each scene shows its name shaped: joined letters in visual order.
    const auto* title = headless.world().Find("Canvas/Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, platform::arabic::Fix("المقدمة", true, true));

    const struct {
        const char* button;
        const char* next;
        const char* title;
    } steps[] = {
        {"Canvas/StartButton", "MenuScene", "Canvas/Title"},
        {"Canvas/PlayButton", "GameScene", "Canvas/StartGamePanel/TitleHolder/Title"},
        {"Canvas/StartGamePanel/BackButton", "MenuScene", "Canvas/Title"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        ASSERT_TRUE(headless.Click(step.button));
        ASSERT_TRUE(headless.StepUntil([&] { return engine::SceneManager::GetActiveSceneName() == step.next; }, 1));
        headless.Step();
        EXPECT_FALSE(headless.world().Find(step.title)->GetComponent<engine::Text>()->text.empty());
    }
}

}  // namespace
