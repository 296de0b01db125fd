#include "game/progression/stats_controller.h"

#include <cmath>
#include <string>

#include "engine/tween/tween.h"
#include "engine/world.h"
#include "game/profile/player.h"
#include "game/progression/quest_rules.h"
#include "platform/arabic/shaper.h"

namespace {

constexpr float kAside = 1500;  // canvas units: where a panel waits beside the screen

std::string Shaped(const std::string& text) { return platform::arabic::Fix(text, true, true); }

// Shapes the value itself, so callers hand over unshaped text.
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = Shaped(value);
}

std::string Nearest(float value) { return std::to_string(quest_rules::NearestWhole(value)); }

}  // namespace

void StatsController::Awake() {
    // The first controller to wake keeps the place; a later one leaves it alone.
    if (!instance) instance = this;
    if (Player* p = Player::instance.get()) {
        _score = p->score;
        _combo = p->combo;
        _all = p->all;
        _ended = p->ended;
        _duration = p->duration;
        _bpm = p->bpm;
        _accuracy = p->accuracy;
    }
    // 100 less the mean timing error in hundredths of a second. Before the first note the mean
    // error is 0 for want of notes, not for perfect play, so the figure stays 0.
    accuracy = _all > 0 ? std::abs(_accuracy * 100 - 100) : 0;
    // With an accuracy of 95, 36,000 seconds played and 90 percent of the notes hit: 600 minutes
    // times 0.9 is 540, over 100 is 5.4, times 95 is 513, and over 20 gives 25.65. The test on
    // _all also keeps the division from meeting zero.
    if (_duration > 0 && _score >= 1 && _all > 0) {
        const float a = static_cast<float>(accuracy);
        king =
            a *
            (((_duration / 60) * (static_cast<float>(_score) / static_cast<float>(_all))) / 100) /
            20;
    }
    TweenStats();
    if (_ended >= 5 && wiatFive) engine::Destroy(*wiatFive);
    for (auto* aside : {questsPanel.get(), kelvaroPanel.get(), morePanel.get()})
        if (aside) aside->transform.localPosition = {-kAside, 0, 0};
}

void StatsController::OnDestroy() {
    // Clears the shared reference only if it is this object's own, so destroying a second
    // controller does not unset the one in use.
    if (instance.get() == this) instance = nullptr;
}

void StatsController::TweenStats() {
    // Whole hours first, then the whole minutes left over: 7,384 seconds give 2 hours and, from
    // the remaining 184 seconds, 3 minutes.
    const float hours = std::floor(_duration / 3600);
    const float minutes = std::floor((_duration - hours * 3600) / 60);
    const struct {
        float target;
        float delay;
        void (StatsController::*set)(float);
    } counters[] = {
        {_bpm, 0, &StatsController::setBpm},
        {static_cast<float>(accuracy), 0.1f, &StatsController::setAccuracy},
        {static_cast<float>(_combo), 0.2f, &StatsController::setCombo},
        {hours, 0.3f, &StatsController::setHours},
        {minutes, 0.3f, &StatsController::setMinutes},
        {static_cast<float>(_score), 0.4f, &StatsController::setScore},
        {king, 0.4f, &StatsController::setKing},
    };
    // The tweens can outlive this object, so they hold a reference that is tested on each update
    // instead of a bare `this`.
    engine::Ref<StatsController> self(this);
    for (const auto& c : counters) {
        // Copied out because `counters` is local and gone by the time the tween calls back.
        auto set = c.set;
        engine::Tween::Value(gameObject(), 0, c.target, 0.5f)
            .SetDelay(c.delay)
            .SetOnUpdate([self, set](float v) {
                if (StatsController* stats = self.get()) (stats->*set)(v);
            });
    }
}

void StatsController::StartTween() {
    // Acts on the registered screen when there is one, so a call on another controller still
    // restarts the visible figures.
    StatsController* stats = instance ? instance.get() : this;
    // Some counters start up to 0.4 seconds late; without this reset they would show their old
    // figures until then.
    for (auto* text : {stats->hitsText.get(), stats->bpmText.get(), stats->totalHoursText.get(),
                       stats->kingText.get(), stats->accuracyText.get(), stats->combosText.get()})
        if (text) text->text = Shaped("0");
    if (stats->hitsRadialFill) stats->hitsRadialFill->fillAmount = 1;
    if (stats->kingRadialFill) stats->kingRadialFill->fillAmount = 1;
    stats->TweenStats();
}

void StatsController::setScore(float value) {
    Write(hitsText, FormatNumber(value));
    // No note played yet: nothing of the ring is lit.
    if (hitsRadialFill)
        hitsRadialFill->fillAmount =
            _all > 0 ? static_cast<float>(
                           1 - static_cast<double>(quest_rules::NearestWhole(value)) / _all)
                     : 1.0f;
}

void StatsController::setCombo(float value) { Write(combosText, FormatNumber(value)); }

void StatsController::setKing(float value) {
    Write(kingText, FormatNumber(value) + "%");
    // A value of 25 percent leaves a fill of 0.75.
    if (kingRadialFill) kingRadialFill->fillAmount = 1 - value / 100;
}

void StatsController::setAccuracy(float value) { Write(accuracyText, Nearest(value) + " %"); }

void StatsController::setBpm(float value) { Write(bpmText, FormatNumber(value) + " /ن.د"); }

// The hours stand left of the minutes, as a time reads in Arabic too ("٢:٠١"); shaped alone, a
// colon after the hours would go to their left in a right-to-left line and read "٠١:٢".
void StatsController::setHours(float value) {
    if (totalHoursText) totalHoursText->text = Shaped(Nearest(value)) + ":";
}

void StatsController::setMinutes(float value) {
    std::string minutes = Nearest(value);
    // Keeps two digits after the colon that setHours writes, so 3 minutes read as 03.
    if (minutes.size() < 2) minutes.insert(0, 2 - minutes.size(), '0');
    Write(totalMinutesText, minutes);
}

std::string StatsController::FormatNumber(float value) {
    // Tested before the ten-thousand step, which would otherwise catch millions too. The quotient
    // is formatted again, so 12,000,000,000 becomes 12,000 and then 12, carrying both suffixes.
    if (value >= 1000000) return FormatNumber(value / 1000000) + " . م";
    if (value >= 10000) return FormatNumber(value / 1000) + " . أ";
    // Below ten thousand the quests' pattern: grouped whole numbers.
    return quest_rules::FormatNumber(value);
}

engine::GameObject* StatsController::PanelNumber(int number) const {
    switch (number) {
        case 1:
            return statsPanel.get();
        case 2:
            return questsPanel.get();
        case 3:
            return kelvaroPanel.get();
        case 4:
            return morePanel.get();
    }
    return nullptr;
}

void StatsController::ShowPanel(int target) {
    const int current = panel;
    // The panel already shown, or a number outside 1 to 4, changes nothing.
    if (target == current || target < 1 || target > 4) return;
    panel = target;
    if (engine::GameObject* shown = PanelNumber(target)) {
        shown->SetActive(true);
        engine::Tween::MoveLocal(*shown, {0, 0, 0}, 0.4f).SetEase(engine::Ease::InOutCubic);
    }
    // The panels passed over leave on the side they lie: those before the target to the right,
    // those after it to the left, and are hidden at once.
    const int from = target > current ? current : target + 1;
    const int to = target > current ? target - 1 : current;
    const float side = target > current ? kAside : -kAside;
    for (int k = from; k <= to; ++k) {
        engine::GameObject* away = PanelNumber(k);
        if (!away) continue;
        engine::Tween::MoveLocal(*away, {side, 0, 0}, 0.4f).SetEase(engine::Ease::InOutCubic);
        away->SetActive(false);
    }
}
