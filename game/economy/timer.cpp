/*
 * Counts down to the next life. StartCountdown works out the remaining seconds from the profile's
 * saved moment, then Update lowers them by frame time and redraws.
 */
#include "game/economy/timer.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/time.h"
#include "game/economy/run_down.h"
#include "game/economy/shaped_number.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"

void Timer::StartCountdown() {
    timerIsRunning = true;
    const auto since = Player::instance
                           ? LocalTime::Parse(Player::instance->healthDueDatetime.value_or(""))
                           : std::nullopt;
    // With 450 seconds gone since the saved moment, 1200 - 450 leaves 750, shown as 12:30.
    timeRemaining =
        since ? kLifeSeconds - std::chrono::duration<float>(LocalTime::Now() - *since).count() : 0;
    DisplayTime(timeRemaining);
}

void Timer::Update() {
    economy::RunDown(timerIsRunning, timeRemaining, engine::Time::deltaTime());
    DisplayTime(timeRemaining);
}

void Timer::DisplayTime(float seconds) {
    // RunDown can step below zero for one frame before it resets to 0, so the shown value is
    // clamped.
    const float shown = std::max(seconds, 0.0f);
    const long minutes = static_cast<long>(std::floor(shown / 60));
    const long rest = static_cast<long>(std::floor(std::fmod(shown, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
    if (timeText) timeText->text = economy::Shaped(text);
}
