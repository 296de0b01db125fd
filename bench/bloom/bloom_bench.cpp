// The bloom of a frame on its own, at the two picture sizes of the game, and a whole drawn frame
// of the game scene mid-song on the densest chart of the catalogue, with the glow on and off, in
// the software picture (one 60 Hz frame is 16.7 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/bloom_pass.h"
#include "engine/backend/display.h"
#include "engine/game_object.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/post_processing.h"
#include "engine/resources.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/catalogue/level.h"
#include "game/catalogue/levels_database.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"

namespace {

constexpr double kSkipSeconds = 10;

// A frame like the game's: a dark stage, and a bright tile in every eighth of it.
std::vector<uint32_t> StageFrame(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0xff1a1030u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((y / (h / 16)) % 2 == 0 && (x / (w / 4) + y / (h / 16)) % 4 == 0)
                px[static_cast<size_t>(y) * w + x] = 0xfff0f0ffu;
    return px;
}

void BM_BloomPass(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<uint32_t> frame = StageFrame(w, h);
    engine::backend::BloomPass pass;
    for (auto _ : state) {
        pass.Glow(frame.data(), w, w, h, 0.7f, 8);
        pass.AddTo(frame.data(), w);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_BloomPass)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

int DensestSong(const LevelsDatabase& db) {
    int best = -1;
    double bestDensity = 0;
    for (int id = 0; id < db.levelsCount(); ++id) {
        const Menu::Game g = db.GetLevel(id);
        auto text = engine::Resources::LoadText("Levels/" + g.slug);
        Level level;
        if (g.online || !text || !ReadLevelJson(*text, level) || g.duration <= 0) continue;
        int notes = 0;
        for (int n : level.noteNumbers) notes += n == 65 || n == 67 || n == 69 || n == 71;
        if (notes / g.duration > bestDensity) {
            bestDensity = notes / g.duration;
            best = id;
        }
    }
    return best;
}

// The game scene with the bot playing, stepped into the song, drawn on a picture each frame.
struct DrawnScene {
    DrawnScene(int levelId, bool neon, int w, int h) {
        hw.world().CreateObject("Player").AddComponent<Player>()->neon = neon;
        Player::instance->lastSelectedLevel = levelId;
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw.world().scenes);
        display = engine::backend::Display::OpenOffscreen(w, h, nullptr);
        display->Attach(hw.world());
        hw.LoadScene("GameScene");
        Autoplay::Attach(hw.world(), {}, false);
        hw.StepUntil([] { return SongManager::GetAudioSourceTime() >= kSkipSeconds; }, 60);
    }
    bool NearTheEnd() const {
        const SongManager* s = SongManager::Instance;
        return !s || s->ended || s->remainingTime < kSkipSeconds;
    }
    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;
};

void BM_GameSceneFrameDrawn(benchmark::State& state) {
    const bool neon = state.range(0) != 0;
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    int id = -1;
    {
        engine::testing::HeadlessWorld hw;
        LevelsDatabase db;
        if (LevelsDatabase::LoadShipped(db, nullptr)) id = DensestSong(db);
        if (id >= 0) state.SetLabel(db.GetLevel(id).slug + (neon ? ", neon on" : ", neon off"));
    }
    if (id < 0) {
        state.SkipWithError("no shipped song");
        return;
    }
    auto scene = std::make_unique<DrawnScene>(id, neon, w, h);
    if (!scene->display) {
        state.SkipWithError("no offscreen picture");
        return;
    }
    for (auto _ : state) {
        if (scene->NearTheEnd()) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<DrawnScene>(id, neon, w, h);
            state.ResumeTiming();
        }
        scene->hw.Step();
        scene->display->Draw();
    }
}
BENCHMARK(BM_GameSceneFrameDrawn)
    ->Args({0, 540, 960})
    ->Args({1, 540, 960})
    ->Args({0, 1080, 1920})
    ->Args({1, 1080, 1920})
    ->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    engine::RegisterMp3Decoder();
    return true;
}();

}  // namespace
