// The song menu for a generated catalogue: building the scene (every row cloned from the template,
// its texts shaped, its lock, stars and marks set, the all-songs view applied), and one frame of
// the list while it glides, stepped and drawn in software. The shipped catalogue's eleven songs
// run beside the thousand for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/backend/display.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/menu_scene.h"
#include "game/ui/menu.h"

namespace {

// `count` songs made from the shipped ones in turn, with their titles, covers and locks, a
// numbered title so no two rows read alike.
std::shared_ptr<LevelsDatabase> Catalogue(int count) {
    LevelsDatabase shipped;
    std::string error;
    if (!LevelsDatabase::LoadShipped(shipped, &error)) return nullptr;
    auto out = std::make_shared<LevelsDatabase>();
    for (int i = 0; i < count; ++i) {
        Menu::Game g = shipped.levels[static_cast<size_t>(i % shipped.levelsCount())];
        if (i >= shipped.levelsCount()) g.Name += " " + std::to_string(i);
        out->levels.push_back(std::move(g));
    }
    return out;
}

// A player who has played every third song (stars 1 to 3) and marked every tenth a favourite.
void PlayedSome(ProgressManager& store, int count) {
    ::Progress p;
    for (int i = 0; i < count; i += 3) {
        p.id.push_back(i);
        p.stars.push_back(1 + i % 3);
        p.favorite.push_back(i % 10 == 0);
        p.gemPurchased.push_back(false);
        p.coinPurchased.push_back(false);
        p.downloaded.push_back(1);
    }
    store._progress = std::move(p);
}

struct MenuWorld {
    explicit MenuWorld(int count) : catalogue(Catalogue(count)) {
        engine::World& w = headless.world();
        w.CreateObject("Player").AddComponent<Player>();
        PlayedSome(*w.CreateObject("ProgressManager").AddComponent<ProgressManager>(), count);
        w.scenes.Register("MenuScene", [this](engine::World& world) {
            scenes::BuildMenuSceneWith(world, catalogue);
        });
    }
    engine::ScrollRect& List() {
        return *headless.world()
                    .Find("Canvas/SongList/Viewport")
                    ->GetComponent<engine::ScrollRect>();
    }
    engine::testing::HeadlessWorld headless;
    std::shared_ptr<LevelsDatabase> catalogue;
};

void BM_BuildMenu(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<MenuWorld>(count);
        state.ResumeTiming();
        menu->headless.LoadScene(
            "MenuScene");  // builds the tree, and the menu builds its rows as it wakes
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
}
BENCHMARK(BM_BuildMenu)->Arg(11)->Arg(1000)->Unit(benchmark::kMillisecond);

// The list glides (as after a flick) through a catalogue's rows: each iteration is one frame of
// the world and its drawing at the picture's size.
void BM_ScrollingMenuFrame(benchmark::State& state) {
    MenuWorld menu(static_cast<int>(state.range(0)));
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(
        static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), &error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    display->Attach(menu.headless.world());
    menu.headless.LoadScene("MenuScene");
    menu.headless.Step(2);
    engine::ScrollRect& list = menu.List();
    for (auto _ : state) {
        if (list.velocity == 0)
            list.velocity = list.offset() >= list.maxOffset() / 2 ? -2500.0f : 2500.0f;
        menu.headless.Step();
        display->Draw();
    }
    state.counters["offset"] = list.offset();
}
BENCHMARK(BM_ScrollingMenuFrame)
    ->Args({11, 540, 960})
    ->Args({1000, 540, 960})
    ->Args({1000, 1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
