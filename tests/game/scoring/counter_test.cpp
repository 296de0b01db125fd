#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game_rig.h"

namespace {

using engine::Vec3;

// A countdown text shown by the song controller fades in as it glides into place, shrinks away
// from 0.2 s and is gone at 0.4 s.
TEST(Counter, FadesInGlidesToItsPlaceShrinksAndIsGone) {
    GameRig rig({.scenePanels = true});
    rig.LoadGameScene();
    engine::GameObject& counter = rig.Find("Canvas/Countdown/Counter0");
    const engine::Ref<engine::GameObject> ref(counter);
    EXPECT_NE(counter.transform.localPosition, Vec3());
    counter.SetActive(true);
    EXPECT_EQ(counter.GetComponent<engine::CanvasGroup>()->alpha, 0);
    rig.hw.StepSeconds(0.11);
    EXPECT_FLOAT_EQ(counter.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(counter.transform.localScale, Vec3::one());
    rig.hw.StepSeconds(0.19);
    EXPECT_EQ(counter.transform.localPosition, Vec3());
    EXPECT_LT(counter.transform.localScale.x, 1);
    rig.hw.StepSeconds(0.12);
    EXPECT_FALSE(ref) << "destroyed once it has shrunk away";
    EXPECT_FALSE(rig.song().counterText[0]);
}

}  // namespace
