#include "game/ui/menu_chooser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/ui/menu.h"

namespace {

using engine::GameObject;
using engine::InputState;
using engine::Vec2;

class Chooser {
  public:
    Chooser(int levelId, bool endWhenStuck, std::function<bool()> scriptedInputPending)
        : level_(levelId),
          endWhenStuck_(endWhenStuck),
          scriptedInputPending_(std::move(scriptedInputPending)) {}

    void Frame(engine::World& world) {
        if (state_ == State::Done) return;
        if (wait_ > 0) {
            --wait_;
            return;
        }
        switch (state_) {
            case State::FindMenu:
                FindMenu(world);
                break;
            case State::Reveal:
                Reveal(world);
                break;
            case State::Scroll:
                Scroll(world);
                break;
            case State::Hold:
                Hold(world);
                break;
            case State::Settle:
                Settle();
                break;
            case State::Press:
                Press(world);
                break;
            case State::Watch:
                Watch(world);
                break;
            case State::Done:
                break;
        }
    }

  private:
    enum class State { FindMenu, Reveal, Scroll, Hold, Settle, Press, Watch, Done };
    static constexpr int kFinger = 900;            // far from the mouse's and real fingers' ids
    static constexpr float kStepCanvasUnits = 48;  // a finger's move in one frame
    static constexpr int kHoldFrames = 45;         // still, before lifting, so the list rests
    static constexpr int kMaxScrollFrames = 600;

    static Vec2 ScreenOf(Vec2 world) {
        return engine::Camera::WorldToScreenPoint({world.x, world.y}).xy();
    }
    static Vec2 WorldOf(const GameObject& o) { return o.transform.position().xy(); }

    void Fail(const std::string& why) {
        engine::LogError("--choose " + std::to_string(level_) + ": " + why);
        state_ = State::Done;
    }

    void Tap(engine::World& world, Vec2 worldPoint) {
        const Vec2 screen = ScreenOf(worldPoint);
        world.input.QueueTouch(kFinger, screen, InputState::Kind::Down);
        world.input.QueueTouch(kFinger, screen, InputState::Kind::Up);
    }

    void FindMenu(engine::World& world) {
        if (engine::SceneManager::GetActiveSceneName() != "MenuScene") return;
        world.ForEachObject([&](GameObject& o) {
            if (auto* m = o.GetComponent<ui::Menu>(); m && !menu_) menu_ = m;
        });
        ui::Menu* menu = menu_.get();
        if (!menu) return;
        GameObject* row = menu->Row(level_);
        if (!row) return Fail("there is no such song in the menu");
        row_ = row;
        if (GameObject* content = row->parent(); content && content->parent())
            view_ = content->parent()->GetComponent<engine::ScrollRect>();
        state_ = State::Reveal;
        wait_ = 2;  // the list is laid out in its first frames
    }

    void Reveal(engine::World& world) {
        GameObject* row = row_.get();
        if (!row) return Fail("its row is gone");
        if (row->activeSelf()) {
            state_ = State::Scroll;
            return;
        }
        if (revealed_) return Fail("no tab shows its row");
        revealed_ = true;
        const ProgressManager* store = ProgressManager::instance.get();
        const ui::Menu* menu = menu_.get();
        const char* tab = menu && menu->IsOwn(level_)          ? "Canvas/Tabs/OwnTab"
                          : store && store->IsFavorite(level_) ? "Canvas/Tabs/FavoritesTab"
                                                               : "Canvas/Tabs/StoredTab";
        GameObject* button = world.Find(tab);
        if (!button) return Fail(std::string("the tab ") + tab + " is missing");
        Tap(world, WorldOf(*button));
        wait_ = 3;
    }

    // Where the row stands against the middle of the list's window, in world units (positive:
    // the row is above it), and how far from the middle it may stand and still be wholly seen.
    bool Offset(float& above, float& slack) const {
        const GameObject* row = row_.get();
        const engine::ScrollRect* view = view_.get();
        if (!row || !view) return false;
        const GameObject& window = view->viewport ? *view->viewport : view->gameObject();
        const float scale = window.transform.lossyScale().y;
        above = WorldOf(*row).y - WorldOf(window).y;
        slack = std::max(0.0f, (window.transform.size.y - row->transform.size.y) / 2 - 40) * scale;
        return true;
    }

    void Scroll(engine::World& world) {
        float above = 0, slack = 0;
        if (!Offset(above, slack)) {
            state_ = State::Press;
            return;
        }
        engine::ScrollRect& view = *view_;
        const bool seen = std::fabs(above) <= slack;
        // A row at either end of the list may never reach the middle band: once a drag towards it
        // has taken the list as far as it goes, the row is as far in as it will come.
        if (!dragging_ && (seen || stoppedShort_)) {
            state_ = State::Press;
            return;
        }
        const bool stuck =
            dragging_ && std::fabs(view.offset() - lastOffset_) < 1e-3f && frames_ > 2;
        if (dragging_ && (seen || stuck || frames_ > kMaxScrollFrames)) {
            // A long list may need more than one stroke: only a list that has stopped moving
            // leaves the row where it is.
            stoppedShort_ = stuck && !seen;
            state_ = State::Hold;
            holdFrames_ = kHoldFrames;
            return;
        }
        const GameObject& window = view.viewport ? *view.viewport : view.gameObject();
        const float step = kStepCanvasUnits * window.transform.lossyScale().y;
        if (!dragging_) {
            finger_ = WorldOf(window);
            world.input.QueueTouch(kFinger, ScreenOf(finger_), InputState::Kind::Down);
            dragging_ = true;
            frames_ = 0;
        } else {
            // Moving the finger up brings a row from below up into the window.
            finger_.y += std::clamp(-above, -step, step);
            world.input.QueueTouch(kFinger, ScreenOf(finger_), InputState::Kind::Move);
        }
        lastOffset_ = view.offset();
        ++frames_;
    }

    void Hold(engine::World& world) {
        if (--holdFrames_ > 0) return;
        world.input.QueueTouch(kFinger, ScreenOf(finger_), InputState::Kind::Up);
        dragging_ = false;
        state_ = State::Settle;
        wait_ = 2;
    }

    void Settle() {
        const engine::ScrollRect* view = view_.get();
        if (view && (view->velocity != 0 || view->dragging())) return;
        state_ = State::Scroll;  // a row still out of sight is dragged to again
    }

    // Whether the row is behind an advertisement, as the menu locked it when it was built.
    bool AdLocked() const {
        const ui::Menu* menu = menu_.get();
        const Player* player = Player::instance.get();
        const ProgressManager* store = ProgressManager::instance.get();
        if (!menu || !menu->levelsDB || !player || !store || level_ < 0 ||
            level_ >= menu->levelsDB->levelsCount())
            return false;
        return ui::Menu::LockOf(menu->levelsDB->levels[level_], player->VIP,
                                store->IsGemPurchased(level_)) == ui::Menu::Lock::Ad;
    }

    void Press(engine::World& world) {
        GameObject* row = row_.get();
        if (!row) return Fail("its row is gone");
        const double now = world.time.realtimeSinceStartup;
        if (!pressDueAt_) pressDueAt_ = now;
        if (AdLocked() && !Player::instance->adsReady && now - *pressDueAt_ < kAdWait) return;
        Tap(world, WorldOf(*row));
        state_ = endWhenStuck_ ? State::Watch : State::Done;
        standingSince_ = now;
    }

    // After the press: the run ends if the menu stays, waiting on something nothing will press.
    void Watch(engine::World& world) {
        if (world.scenes.pending || engine::SceneManager::GetActiveSceneName() != "MenuScene") {
            state_ = State::Done;
            return;
        }
        const double now = world.time.realtimeSinceStartup;
        if (scriptedInputPending_ && scriptedInputPending_()) standingSince_ = now;
        if (now - standingSince_ < MenuChooser::kStuckSeconds) return;
        engine::Log("--choose " + std::to_string(level_) +
                    ": the menu waits on a press nothing scripted makes; the run ends there");
        world.quitRequested = true;
        state_ = State::Done;
    }

    static constexpr double kAdWait = MenuChooser::kAdWaitSeconds;

    int level_;
    bool endWhenStuck_;
    std::function<bool()> scriptedInputPending_;
    std::optional<double> pressDueAt_;  // real seconds when the row was first ready to press
    double standingSince_ = 0;          // real seconds since which the menu has stood
    State state_ = State::FindMenu;
    int wait_ = 0;
    bool revealed_ = false;
    bool dragging_ = false;
    bool stoppedShort_ = false;  // the last drag ended with the row still outside the middle band
    int frames_ = 0;
    int holdFrames_ = 0;
    float lastOffset_ = 0;
    Vec2 finger_;
    engine::Ref<ui::Menu> menu_;
    engine::Ref<GameObject> row_;
    engine::Ref<engine::ScrollRect> view_;
};

}  // namespace

void MenuChooser::Attach(engine::World& world, int levelId, bool endWhenStuck,
                         std::function<bool()> scriptedInputPending) {
    auto chooser =
        std::make_shared<Chooser>(levelId, endWhenStuck, std::move(scriptedInputPending));
    world.beforeUpdate.push_back([chooser, &world] { chooser->Frame(world); });
}
