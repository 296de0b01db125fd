/*
 * Keeps the life count in the profile (metal) in step with the clock. Start makes one pass at once
 * and then launches CheckHealth, which repeats it every checkForHealthDelay seconds. Each pass
 * below the limit credits lives, refreshes the labels and saves, in that order, because
 * CreditRegeneratedLives changes the profile without saving it. Player::instance must be set
 * before Start runs, as only Awake tests it.
 */
#include "game/economy/health_manager.h"

#include <chrono>
#include <cmath>

#include "engine/log.h"
#include "game/economy/shaped_number.h"
#include "game/economy/timer.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"

void HealthManager::Awake() {
    if (Player::instance && Player::instance->VIP) enabled = false;
}

void HealthManager::Start() {
    Player& p = *Player::instance;
    if (p.metal < kMaxLives) {
        if (remainingTextObject) remainingTextObject->SetActive(true);
        if (fullHealthText) fullHealthText->text = economy::Shaped("الروح التالية خلال:");
        CreditRegeneratedLives();
        ShowLives(false);
        p.SavePlayerData();
        if (p.metal >= kMaxLives) ShowFull();
    } else {
        ShowFull();
    }
    StartCoroutine(CheckHealth());
}

engine::Routine HealthManager::CheckHealth() {
    for (;;) {
        Player& p = *Player::instance;
        if (p.metal < kMaxLives) {
            CreditRegeneratedLives();
            ShowLives(true);
            p.SavePlayerData();
            if (p.metal >= kMaxLives) ShowFull();
        } else {
            ShowFull();
        }
        co_await engine::WaitForSeconds{checkForHealthDelay};
    }
}

int32_t HealthManager::CreditRegeneratedLives() {
    Player& p = *Player::instance;
    // Lives may already stand above the limit, which would make the room left negative; a delay of
    // zero or less would spoil the division below.
    if (p.metal >= kMaxLives || nextHealthDelay <= 0) return 0;
    const std::string stored = p.healthDueDatetime.value_or("");
    const auto since = LocalTime::Parse(stored);
    const auto now = LocalTime::Now();
    if (!since || *since > now) {
        // Left as it is, no life would ever come and the countdown would stand at zero.
        engine::LogWarning("Lives: the last spent life's moment \"" + stored + "\" is " +
                           (since ? "in the future" : "unreadable") +
                           "; the wait for the next life starts again now");
        // Storing the present moment gives the next check a reference it can count from.
        p.healthDueDatetime = LocalTime::ToString(now);
        RestartCountdown();
        return 0;
    }
    const double minutes = std::chrono::duration<double>(now - *since).count() / 60;
    const double earned = std::floor(minutes / nextHealthDelay);
    // The reference stays untouched here, so a part of a wait keeps adding up from one check to
    // the next.
    if (earned < 1) return 0;
    // Limiting the number before the cast keeps a very long absence from overflowing int32_t.
    const int32_t credited = static_cast<int32_t>(std::min<double>(earned, kMaxLives - p.metal));
    p.metal += credited;
    // The next life is due nextHealthDelay minutes after the moved reference.
    const auto step = std::chrono::duration_cast<LocalTime::Moment::duration>(
        std::chrono::duration<double>(credited * nextHealthDelay * 60));
    // With 1 life, 50 minutes gone and a delay of 20, two lives are credited and the reference
    // moves 40 minutes, so the 10 left over count towards the next. It must be stored before
    // RestartCountdown, since the timer counts from it.
    p.healthDueDatetime = LocalTime::ToString(*since + step);
    RestartCountdown();
    if (p.metal < kMaxLives && fullHealthText)
        fullHealthText->text = economy::Shaped("الروح التالية خلال:");
    return credited;
}

void HealthManager::ShowFull() {
    if (fullHealthText) fullHealthText->text = economy::Shaped("الأرواح مكتملة");
    if (remainingTextObject) remainingTextObject->SetActive(false);
    ShowLives(true);
}

// With both false the second pair of labels keeps its old text.
void HealthManager::ShowLives(bool both) {
    const int32_t lives = Player::instance->metal;
    economy::Show(healthCounter, lives);
    economy::Show(healthCounterFace, lives);
    if (!both) return;
    economy::Show(otherHealthCounter, lives);
    economy::Show(otherHealthCounterFace, lives);
}

void HealthManager::RestartCountdown() {
    if (!remainingTextObject) return;
    if (auto* timer = remainingTextObject->GetComponentInChildren<Timer>(true))
        timer->StartCountdown();
}
