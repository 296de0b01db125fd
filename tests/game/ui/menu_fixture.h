#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/menu_scene.h"
#include "game/ui/menu.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/house_panel.h"
#include "platform/arabic/shaper.h"

namespace menu_test {

// The menu scene as the game builds it, for a small catalogue of its own, with a fresh profile
// and progress store in a fresh data folder. The game and intro scenes are registered as empty
// scenes: a test sees which one the menu loads.
class MenuTest : public ::testing::Test {
  protected:
    static constexpr const char* kList = "Canvas/SongList/Viewport/Content";

    void SetUp() override {
        // Advertisements that load at once and can be closed after a second.
        for (const char* kv : {"ads.countdownSeconds=1", "ads.loadDelaySeconds=0"}) {
            const std::string s = kv;
            ASSERT_TRUE(engine::Settings::Set(s.substr(0, s.find('=')), s.substr(s.find('=') + 1),
                                              nullptr));
        }
        engine::World& w = hw.world();
        player = w.CreateObject("Player").AddComponent<Player>();
        store = w.CreateObject("ProgressManager").AddComponent<ProgressManager>();
        w.scenes.Register("GameScene", [](engine::World&) {});
        w.scenes.Register("IntroScene", [](engine::World&) {});
        w.scenes.Register("MenuScene", [this](engine::World& world) {
            scenes::BuildMenuSceneWith(world, catalogue);
        });
    }

    // Appends a song to the catalogue; returns its level id.
    int AddSong(const std::string& name, bool isAd = false, bool isCoin = false, bool isGem = false,
                bool online = false,
                Menu::LevelDifficulty difficulty = Menu::LevelDifficulty::Easy) {
        Menu::Game g;
        g.slug = "song" + std::to_string(catalogue->levels.size());
        g.Name = name;
        g.isAd = isAd;
        g.isCoin = isCoin;
        g.isGem = isGem;
        g.online = online;
        g.difficulty = difficulty;
        catalogue->levels.push_back(g);
        return catalogue->levelsCount() - 1;
    }

    // Builds the menu scene (again) and lets it settle.
    void OpenMenu() {
        engine::SceneManager::LoadScene("MenuScene");
        hw.Step(3);
        menu = nullptr;
        hw.world().ForEachObject([&](engine::GameObject& o) {
            if (auto* m = o.GetComponent<ui::Menu>()) menu = m;
        });
        ASSERT_NE(menu, nullptr);
    }

    // Watches the advertisement that a press has just started to its end and closes it, as a
    // player does; false when none came up.
    bool WatchAdvertisement() {
        if (!hw.StepUntil([] { return platform::ads::AdServices::showingPanel() != nullptr; }, 2))
            return false;
        if (!hw.StepUntil([] { return platform::ads::AdServices::showingPanel()->closable(); }, 5))
            return false;
        return hw.Click("HouseAd/CloseButton");
    }

    engine::GameObject& Row(int level) { return *menu->Row(level); }
    std::string Label(int level) {
        return Row(level).GetChild(4)->GetChild(0)->GetComponent<engine::Text>()->text;
    }
    engine::Image& Action(int level) {
        return *Row(level).GetChild(4)->GetComponent<engine::Image>();
    }
    // Taps a song's row on the screen (child -1: its card; otherwise that child of the row), its
    // list first scrolled so that the row stands in the middle of the window.
    void Press(int level, int child = -1) {
        engine::GameObject& row = Row(level);
        auto* view = menu->gameObject().parent()->GetComponent<engine::ScrollRect>();
        view->SetOffset(view->OffsetCentring(row.transform.localPosition.y));
        hw.Step();
        hw.Tap(engine::testing::HeadlessWorld::CanvasOf(child < 0 ? row : *row.GetChild(child)));
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = hw.world().Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Scene() { return engine::SceneManager::GetActiveSceneName(); }
    static std::string Shaped(const std::string& text) {
        return platform::arabic::Fix(text, true, true);
    }

    engine::testing::HeadlessWorld hw;
    std::shared_ptr<LevelsDatabase> catalogue = std::make_shared<LevelsDatabase>();
    Player* player = nullptr;
    ProgressManager* store = nullptr;
    ui::Menu* menu = nullptr;
};

}  // namespace menu_test
