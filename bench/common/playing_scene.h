#pragma once
// The game scene as the frame benchmarks play it: the bot playing a song, measured mid-song,
// between kSkipSeconds after the start and kSkipSeconds before the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/catalogue/densest_song.h"

namespace bench {

inline constexpr double kSkipSeconds = 10;

// The densest song the game ships, named in the benchmark's label (followed by `note`); -1, and
// the benchmark skipped, when the catalogue cannot be read.
inline int DensestShippedSong(benchmark::State& state, const std::string& note = "") {
    int id = -1;
    {
        engine::testing::HeadlessWorld hw;
        LevelsDatabase db;
        if (LevelsDatabase::LoadShipped(db, nullptr)) id = ::DensestSong(db);
        if (id >= 0) state.SetLabel(db.GetLevel(id).slug + note);
    }
    if (id < 0) state.SkipWithError("no shipped song");
    return id;
}

// A world with the player about to play `levelId` (from `dataDir` when it is not empty). Set the
// player's options and attach a display between construction and Start.
class PlayingScene {
  public:
    explicit PlayingScene(int levelId, const std::string& dataDir = "") {
        if (!dataDir.empty()) engine::Paths::SetDataPath(dataDir);
        hw_.world().CreateObject("Player").AddComponent<Player>()->lastSelectedLevel = levelId;
        hw_.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw_.world().scenes);
    }
    // Loads the game scene with the bot playing and steps to kSkipSeconds of song time.
    void Start() {
        hw_.LoadScene("GameScene");
        Autoplay::Attach(hw_.world(), {}, false);
        hw_.StepUntil([] { return SongManager::GetAudioSourceTime() >= kSkipSeconds; }, 60);
    }
    bool NearTheEnd() const {
        const SongManager* s = SongManager::Instance;
        return !s || s->ended || s->remainingTime < kSkipSeconds;
    }
    engine::testing::HeadlessWorld& hw() { return hw_; }

  private:
    engine::testing::HeadlessWorld hw_;
};

// Times `frame(scene)` once an iteration on a scene from `make()`, which is made again (untimed)
// when a run needs more frames than one song gives.
template <class Make, class Frame>
void RunMidSong(benchmark::State& state, Make make, Frame frame) {
    auto scene = make();
    for (auto _ : state) {
        if (scene->NearTheEnd()) {
            state.PauseTiming();
            scene.reset();
            scene = make();
            state.ResumeTiming();
        }
        frame(*scene);
    }
}

}  // namespace bench
