// The neon glow drawn on the offscreen picture: the player's option switches the bloom, a held
// note's glow fades back.
#include "game/ui/neon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/backend/display.h"
#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/profile/player.h"

namespace {

using engine::backend::Pixels;

// A white note on a black stage, under a neon volume at `intensity`.
struct NeonStage {
    NeonStage(bool neonOption, float intensity) {
        engine::World& w = headless.world();
        w.CreateObject("Player").AddComponent<Player>()->neon = neonOption;
        std::string error;
        display = engine::backend::Display::OpenOffscreen(540, 960, &error);
        EXPECT_TRUE(display) << error;
        display->Attach(w);
        engine::GameObject& canvas = w.CreateObject("Canvas");
        canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1 / 192.0f};
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& stage = w.CreateObject("Stage", &canvas);
        stage.transform.size = {1080, 1920};
        stage.AddComponent<engine::Image>()->color = engine::Color::Black();
        engine::GameObject& note = w.CreateObject("Note", &canvas);
        note.transform.size = {200, 80};
        note.AddComponent<engine::Image>()->color = engine::Color::White();

        engine::GameObject& glow = w.CreateObject("PostProcessing");
        volume = glow.AddComponent<engine::PostProcessVolume>();
        volume->bloom = {.enabled = true, .intensity = intensity, .threshold = 0.7f};
        neon = glow.AddComponent<Neon>();
    }

    Pixels Frame() {
        headless.Step();
        display->Draw();
        return display->ReadPixels();
    }

    engine::testing::HeadlessWorld headless;
    std::unique_ptr<engine::backend::Display> display;
    engine::PostProcessVolume* volume = nullptr;
    Neon* neon = nullptr;
};

// The red of canvas point (x, y) on the 540 x 960 picture: half a pixel per canvas unit.
int Red(const Pixels& p, float x, float y) {
    return p.At(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2)).r;
}

TEST(NeonTest, OptionOffDrawsNoBloomAndOnBrightensAroundABrightNote) {
    Pixels dark;
    {
        // One world at a time: each has its own profile.
        NeonStage off(false, 10);
        dark = off.Frame();
        EXPECT_FALSE(off.neon->_neon);
        EXPECT_FALSE(off.volume->bloom.enabled);
    }
    NeonStage on(true, 10);
    const Pixels lit = on.Frame();
    EXPECT_TRUE(on.volume->bloom.enabled);

    // Beside the note and above it the glow lights the black stage; far away it does not.
    for (auto [x, y] :
         {std::pair{110.0f, 0.0f}, {130.0f, 20.0f}, {0.0f, 50.0f}, {-120.0f, -30.0f}}) {
        EXPECT_EQ(Red(dark, x, y), 0) << x << "," << y;
        EXPECT_GT(Red(lit, x, y), 10) << x << "," << y;
    }
    EXPECT_GT(Red(lit, 110, 0), Red(lit, 150, 0)) << "the halo fades with distance";
    EXPECT_EQ(Red(lit, 400, 700), 0);
    EXPECT_EQ(Red(dark, 0, 0), 255);
    EXPECT_EQ(Red(lit, 0, 0), 255);

    // The same frame again gives the same pixels.
    EXPECT_EQ(on.Frame().rgba, lit.rgba);
}

TEST(NeonTest, AHeldGlowFadesBackOnceAtATime) {
    NeonStage stage(true, 8);
    stage.Frame();
    stage.Frame();
    EXPECT_FLOAT_EQ(stage.volume->bloom.intensity, 8) << "a resting glow stays";

    stage.volume->bloom.intensity = 16;  // as a held note leaves it
    stage.headless.StepSeconds(0.3);
    EXPECT_NEAR(stage.volume->bloom.intensity, 16, 0.02f) << "a pause before the fade";
    stage.headless.StepSeconds(2);
    // A unit a second: a single fade, not one started on every frame above 15.
    EXPECT_NEAR(stage.volume->bloom.intensity, 14, 0.1f);
    stage.headless.StepSeconds(6.2);
    EXPECT_LT(stage.volume->bloom.intensity, 8);
    EXPECT_GT(stage.volume->bloom.intensity, 7.9f);
    stage.headless.StepSeconds(1);
    const auto& lines = stage.headless.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) { return l.text == "ended"; }),
              1);
    EXPECT_GT(stage.volume->bloom.intensity, 7.9f) << "it rests once below 8";
}

}  // namespace
