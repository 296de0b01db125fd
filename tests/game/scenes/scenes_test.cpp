#include "game/scenes/scenes.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"
#include "engine/ui/text.h"
#include "platform/arabic/shaper.h"

namespace {

TEST(ScenesTest, ButtonsLeadFromIntroToMenuToGameAndBack) {
    engine::testing::HeadlessWorld headless;
    scenes::RegisterScenes(headless.world().scenes);
    headless.LoadScene("IntroScene");
    headless.Step();
    // Each scene shows its name shaped: joined letters in visual order.
    const auto* title = headless.world().Find("Canvas/Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, platform::arabic::Fix("المقدمة", true, true));

    const struct {
        const char* button;
        const char* next;
    } steps[] = {
        {"Canvas/StartButton", "MenuScene"},
        {"Canvas/PlayButton", "GameScene"},
        {"Canvas/BackButton", "MenuScene"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        ASSERT_TRUE(headless.Click(step.button));
        ASSERT_TRUE(headless.StepUntil([&] { return engine::SceneManager::GetActiveSceneName() == step.next; }, 1));
        headless.Step();
        EXPECT_FALSE(headless.world().Find("Canvas/Title")->GetComponent<engine::Text>()->text.empty());
    }
}

}  // namespace
