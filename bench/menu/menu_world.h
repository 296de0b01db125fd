#pragma once
// The song menu for a generated catalogue, as the menu benchmarks and the menu's picture tool open
// it: a profile, a progress store with some songs played, and the menu scene registered.
#include <memory>
#include <string>

#include "engine/testing/headless_world.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/menu_scene.h"

namespace bench {

// `count` songs made from the shipped ones in turn, with their titles, covers and locks, a
// numbered title so no two rows read alike.
inline std::shared_ptr<LevelsDatabase> Catalogue(int count) {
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

// A player who has played every third song (stars 1 to 3) and marked every tenth a favourite;
// with `stored`, every seventh played song is kept on the device and every fifth bought with a
// gem.
inline void PlayedSome(ProgressManager& store, int count, bool stored = false) {
    ::Progress p;
    for (int i = 0; i < count; i += 3) {
        p.id.push_back(i);
        p.stars.push_back(1 + i % 3);
        p.favorite.push_back(i % 10 == 0);
        p.gemPurchased.push_back(stored && i % 5 == 0);
        p.coinPurchased.push_back(false);
        p.downloaded.push_back(stored && i % 7 == 0 ? 2 : 1);
    }
    store._progress = std::move(p);
}

struct MenuWorld {
    explicit MenuWorld(int count, bool stored = false) : catalogue(Catalogue(count)) {
        engine::World& w = headless.world();
        w.CreateObject("Player").AddComponent<Player>();
        PlayedSome(*w.CreateObject("ProgressManager").AddComponent<ProgressManager>(), count,
                   stored);
        w.scenes.Register("MenuScene", [this](engine::World& world) {
            scenes::BuildMenuSceneWith(world, catalogue);
        });
        w.scenes.Register("GameScene", [](engine::World&) {});
    }
    engine::ScrollRect& List() {
        return *headless.world()
                    .Find("Canvas/SongList/Viewport")
                    ->GetComponent<engine::ScrollRect>();
    }
    engine::testing::HeadlessWorld headless;
    std::shared_ptr<LevelsDatabase> catalogue;
};

}  // namespace bench
