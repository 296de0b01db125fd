/*
 * Counts down to the next free gem and shows the whole days left. Start derives the seconds from
 * the profile's stored moment once; Update then runs them down by frame time without reading the
 * profile again.
 */
#include "game/economy/gems_timer.h"

#include <chrono>
#include <cmath>

#include "engine/time.h"
#include "game/economy/run_down.h"
#include "game/economy/shaped_number.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"

namespace {
constexpr float kOffsetSeconds = 1200;  // the countdown's start value leads the moment by this much
}

void GemsTimer::Start() {
    timerIsRunning = true;
    const auto due = Player::instance
                         ? LocalTime::Parse(Player::instance->Reward_Gem_Datetime.value_or(""))
                         : std::nullopt;
    // With the moment 23 h 50 min ahead, 85800 + 1200 = 87000 seconds, which shows as 1 day. An
    // unreadable moment or a missing player gives 0.
    timeRemaining =
        due ? kOffsetSeconds - std::chrono::duration<float>(LocalTime::Now() - *due).count() : 0;
    DisplayTime(timeRemaining);
}

void GemsTimer::Update() {
    economy::RunDown(timerIsRunning, timeRemaining, engine::Time::deltaTime());
    DisplayTime(timeRemaining);
}

void GemsTimer::DisplayTime(float seconds) {
    // Clamped first, because floor would turn a slightly negative time into -1 day.
    const long days = static_cast<long>(std::floor(std::max(seconds, 0.0f) / 86400));
    if (timeText) timeText->text = economy::Shaped(std::to_string(days) + " يوم");
}
