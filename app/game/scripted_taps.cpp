#include "app/game/scripted_taps.h"

#include <memory>

#include "engine/camera.h"
#include "engine/world.h"

namespace app {

std::function<bool()> ScheduleTaps(engine::World& world, const std::vector<ScriptedTap>& taps) {
    if (taps.empty()) return [] { return false; };
    constexpr int kFirstFinger = 800;  // apart from the mouse's, real fingers' and the bots' ids
    constexpr double kEpsilon = 1e-9;
    auto pending = std::make_shared<std::vector<ScriptedTap>>(taps);
    world.beforeUpdate.push_back([pending, &world] {
        // On the real (unscaled) clock, as --seconds and --at: a dialog that stops the game's
        // time, such as the social network's sign-in, still takes the taps meant for it.
        // Queued now, a touch begins with the next frame; that frame starts one frame later.
        const double nextFrame = world.time.realtimeSinceStartup + world.time.unscaledDeltaTime;
        for (size_t k = 0; k < pending->size(); ++k) {
            ScriptedTap& tap = (*pending)[k];
            if (tap.atSeconds < 0 || nextFrame + kEpsilon < tap.atSeconds) continue;
            const engine::Vec2 screen = engine::Camera::CanvasToScreen({tap.x, tap.y});
            const int finger = kFirstFinger + static_cast<int>(k % 64);
            world.input.QueueTouch(finger, screen, engine::InputState::Kind::Down);
            world.input.QueueTouch(finger, screen, engine::InputState::Kind::Up);
            tap.atSeconds = -1;  // done
        }
    });
    return [pending] {
        for (const ScriptedTap& tap : *pending)
            if (tap.atSeconds >= 0) return true;
        return false;
    };
}

}  // namespace app
