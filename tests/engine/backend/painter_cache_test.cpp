// The painter keeps the shapes it paints at their size and the pictures of text lines in caches
// bounded in bytes: what a frame draws, and a spare of recently drawn ones. A panel that grows in
// a tween, or a counter that changes every frame, must not leave a picture per size or value.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl_painter.h"
#include "engine/sprite.h"
#include "engine/testing/headless_world.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using engine::backend::ShapePainter;
using engine::backend::TextPainter;

constexpr int kWidth = 540, kHeight = 960;

class PainterCache : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        painter = std::make_unique<engine::backend::SdlPainter>(renderer, surface);
        canvas = &hw.world().CreateObject("Canvas");
        canvas->transform.localScale = {1 / 192.0f, 1 / 192.0f, 1 / 192.0f};
    }
    void TearDown() override {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    engine::GameObject& Panel(const std::string& name, engine::Vec2 size) {
        auto& obj = hw.world().CreateObject(name, canvas);
        obj.transform.size = size;
        obj.AddComponent<engine::Image>()->sprite =
            engine::Sprite::Builtin(engine::Sprite::Shape::RoundedRect);
        return obj;
    }
    void StepAndDraw() {
        hw.Step();
        painter->Draw(hw.world(), kWidth, kHeight);
    }

    engine::testing::HeadlessWorld hw;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::backend::SdlPainter> painter;
    engine::GameObject* canvas = nullptr;
};

TEST_F(PainterCache, AShapeTweenedThroughManySizesLeavesTheCacheWithinItsBudget) {
    Panel("Still", {300, 200});
    auto& growing = Panel("Growing", {100, 100});
    // Ten seconds from 100 to 1,000 canvas units (50 to 500 pixels): a new size every frame,
    // 600 pictures of up to a megabyte were each kept.
    engine::Tween::Scale(growing, {10, 10, 1}, 10);
    size_t most = 0;
    for (int frame = 0; frame < 600; ++frame) {
        StepAndDraw();
        most = std::max(most, painter->cachedShapeBytes());
    }
    EXPECT_LE(most, ShapePainter::kSpareShapeBytes);
    // The tween over, its last size stays with the still panel's, and nothing of its passage.
    for (int frame = 0; frame < 3; ++frame) StepAndDraw();
    const size_t still = 150 * 100 * 4, last = 500 * 500 * 4;
    EXPECT_EQ(painter->cachedShapeBytes(), still + last);
}

TEST_F(PainterCache, AGlowThatSwellsEveryFrameIsPaintedWithoutAPicture) {
    // The stage's glow swells with the music: a new size every frame, up to 2100 x 1260 pixels
    // at 1080 x 1920, each painted and kept for a frame.
    auto& glow = Panel("Glow", {750, 450});
    glow.GetComponent<engine::Image>()->sprite =
        engine::Sprite::Builtin(engine::Sprite::Shape::Glow);
    engine::Tween::Scale(glow, {2.8f, 2.8f, 1}, 2);
    for (int frame = 0; frame < 120; ++frame) {
        StepAndDraw();
        ASSERT_EQ(painter->cachedShapeBytes(), 0u) << "frame " << frame;
    }
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    EXPECT_NE(pixels[kHeight / 2 * surface->pitch / 4 + kWidth / 2], 0xff000000u) << "drawn";
    // Grown, it keeps its size: from then on it is drawn from a picture of that size.
    for (int frame = 0; frame < ShapePainter::kSettledFrames + 2; ++frame) StepAndDraw();
    EXPECT_GT(painter->cachedShapeBytes(), 0u);
}

TEST_F(PainterCache, ACounterThatChangesEveryFrameGivesItsPassingValuesBack) {
    auto& score = hw.world().CreateObject("Score", canvas);
    score.transform.size = {1000, 200};
    auto* text = score.AddComponent<engine::Text>();
    text->fontSize = 120;
    size_t most = 0;
    for (int value = 0; value < 1500; ++value) {
        text->text = std::to_string(value * 7919);
        StepAndDraw();
        most = std::max(most, painter->cachedLineBytes());
    }
    ASSERT_GT(painter->cachedLineBytes(), 0u);  // the line on screen is kept
    EXPECT_LE(most, TextPainter::kSpareLineBytes + painter->cachedLineBytes());
}

TEST_F(PainterCache, AScoreKeepsNoPassingValueWhileAHiddenRowKeepsItsPicture) {
    auto& row = hw.world().CreateObject("Row", canvas);
    row.transform.size = {1000, 200};
    auto* title = row.AddComponent<engine::Text>();
    title->text = "ليلة الحنة";
    title->fontSize = 90;
    StepAndDraw();
    const size_t rowBytes = painter->cachedLineBytes();
    ASSERT_GT(rowBytes, 0u);
    row.SetActive(false);  // scrolled out of the list's window

    // A score that changes on each hit, a third of a second apart: each value shows for longer
    // than a frame, and every one of them was kept until the spare lines held 4 MiB.
    auto& score = hw.world().CreateObject("Score", canvas);
    score.transform.size = {1000, 200};
    auto* text = score.AddComponent<engine::Text>();
    text->fontSize = 120;
    size_t most = 0;
    for (int value = 0; value < 100; ++value) {
        text->text = std::to_string(value * 7919);
        for (int frame = 0; frame < 20; ++frame) {
            StepAndDraw();
            most = std::max(most, painter->cachedLineBytes());
        }
    }
    EXPECT_LT(most, rowBytes + 200'000) << "the row and one line of the score, not its history";
    // The row scrolls back: its picture is there, not rendered again.
    const size_t before = painter->cachedLineBytes();
    row.SetActive(true);
    StepAndDraw();
    EXPECT_EQ(painter->cachedLineBytes(), before);
}

}  // namespace
