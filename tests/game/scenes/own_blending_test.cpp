// The software picture blends its fills and upright copies itself, straight into the picture's
// pixels; SDL's renderer draws the rest. Each busy screen of the game is drawn both ways, by two
// painters of the same frame, and must come out the same to three levels of rounding per
// channel. With ZARVELLO_PICTURES naming a folder both pictures are kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/display.h"
#include "engine/backend/png_encoder.h"
#include "engine/backend/sdl_painter.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/resources.h"
#include "engine/testing/headless_world.h"
#include "game/catalogue/level.h"
#include "game/catalogue/levels_database.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/catalogue/densest_song.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// A painter of its own picture.
struct Picture {
    explicit Picture(bool ownBlending) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer)
            painter = std::make_unique<engine::backend::SdlPainter>(renderer, surface, ownBlending);
    }
    ~Picture() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    void Save(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f) << path;
        const std::string png = engine::backend::EncodeOpaqueArgbPng(
            kWidth, kHeight, static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::backend::SdlPainter> painter;
};

class OwnBlending : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;  // the screen's size, fonts and pictures

    void SetUp() override {
        engine::RegisterMp3Decoder();
        std::string error;
        display = engine::backend::Display::OpenOffscreen(kWidth, kHeight, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
        scenes::RegisterScenes(hw.world().scenes);
    }

    // Draws the frame both ways (twice, so the second frame draws from warm caches) and compares.
    void ExpectSamePictures(const std::string& name) {
        Picture own(true), sdl(false);
        ASSERT_TRUE(own.painter && sdl.painter);
        for (int i = 0; i < 2; ++i) {
            own.painter->Draw(hw.world(), kWidth, kHeight);
            sdl.painter->Draw(hw.world(), kWidth, kHeight);
            SDL_RenderFlush(sdl.renderer);
        }
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            own.Save(std::string(folder) + "/" + name + "-own.png");
            sdl.Save(std::string(folder) + "/" + name + "-sdl.png");
        }
        int worst = 0, over = 0, lit = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t a = own.At(x, y), b = sdl.At(x, y);
                int d = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    d = std::max(d, std::abs(static_cast<int>(a >> shift & 0xff) -
                                             static_cast<int>(b >> shift & 0xff)));
                worst = std::max(worst, d);
                over += d > 3;
                lit += (b & 0xffffff) != 0;
            }
        EXPECT_EQ(over, 0) << name << ": largest difference " << worst;
        EXPECT_GT(lit, kWidth * kHeight / 2) << name << ": the frame is mostly black";
    }
};

TEST_F(OwnBlending, GameSceneMidSongOnTheDensestChart) {
    LevelsDatabase db;
    ASSERT_TRUE(LevelsDatabase::LoadShipped(db, nullptr));
    const int id = DensestSong(db);
    ASSERT_GE(id, 0);
    hw.world().CreateObject("Player").AddComponent<Player>()->lastSelectedLevel = id;
    Player::instance->neon = true;
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    hw.LoadScene("GameScene");
    Autoplay::Attach(hw.world(), {}, false);
    // Past the first notes and the combo's entrance, with notes in every lane and texts in tweens.
    ASSERT_TRUE(hw.StepUntil([] { return SongManager::GetAudioSourceTime() >= 12; }, 60));
    ExpectSamePictures("game");
}

TEST_F(OwnBlending, IntroAndMenu) {
    hw.LoadScene("IntroScene");
    hw.StepSeconds(1.5);
    ExpectSamePictures("intro");
    hw.LoadScene("MenuScene");
    hw.StepSeconds(2);
    ExpectSamePictures("menu");
}

// A window drawn by the software renderer is blended the same way, into the window's own picture,
// which is made anew when the window is resized.
TEST_F(OwnBlending, ASoftwareWindowShowsTheOffscreenPicture) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = engine::backend::Display::OpenWindow("test", kWidth, kHeight, &error);
    ASSERT_TRUE(window) << error;
    hw.LoadScene("IntroScene");
    hw.StepSeconds(1.5);
    for (const auto& [w, h] : {std::pair{kWidth, kHeight}, std::pair{600, 900}}) {
        window->Attach(hw.world());
        window->Resize(w, h);
        ASSERT_TRUE(window->PollEvents());
        window->Draw();
        const engine::backend::Pixels shown = window->ReadPixels();
        window->Detach();
        display->Attach(hw.world());
        display->Resize(w, h);
        display->Draw();
        const engine::backend::Pixels drawn = display->ReadPixels();
        ASSERT_EQ(shown.width, w);
        ASSERT_EQ(shown.height, h);
        EXPECT_TRUE(shown.rgba == drawn.rgba) << w << " x " << h;
    }
}

}  // namespace
