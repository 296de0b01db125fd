/*
 * Fills the song panel's texts and picture, then animates its pieces into view. Awake moves the
 * pieces to their hidden starting places, and it has to run before Start, because the tweens name
 * just their destinations and set off from wherever a piece stands. Start loads the last selected
 * level and writes its facts before the entrance begins. From there tween delays set the timing,
 * and completion callbacks chain the button, its caption and the closing pieces.
 */
#include "game/scoring/start_game.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/compat/charconv.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "platform/arabic/shaper.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

// Every move of the entrance eases in and out the same way.
constexpr Ease kEase = Ease::InOutCirc;

void Place(const engine::Ref<engine::GameObject>& obj, Vec3 at) {
    if (obj) obj->transform.localPosition = at;
}

void PlaySound(const engine::Ref<engine::GameObject>& holder) {
    if (!holder) return;
    if (auto* sound = holder->GetComponent<engine::AudioSource>()) sound->Play();
}

// Tempo and length pass through here as well as words, so their digits get the same Fix call as
// the score counters.
void Show(const engine::Ref<engine::Text>& widget, const std::string& arabic) {
    if (widget) widget->text = platform::arabic::Fix(arabic, true, true);
}

}  // namespace

std::string StartGame::DifficultyName(Menu::LevelDifficulty difficulty) {
    switch (difficulty) {
        case Menu::LevelDifficulty::Training:
            return "تدريبية";
        case Menu::LevelDifficulty::Easy:
            return "سهلة";
        case Menu::LevelDifficulty::Medium:
            return "متوسطة";
        case Menu::LevelDifficulty::Hard:
            return "صعبة";
        case Menu::LevelDifficulty::VeryHard:
            return "صعبة قوي";
        case Menu::LevelDifficulty::Insane:
            return "جنان";
    }
    // The empty name is a signal to ShowSong, which then leaves difficultyText as it was.
    return "";
}

std::string StartGame::MoodName(Menu::Mood mood) {
    switch (mood) {
        case Menu::Mood::Happy:
            return "فرح";
        case Menu::Mood::Sad:
            return "حزن";
        case Menu::Mood::Treason:
            return "غدر";
        case Menu::Mood::Hero:
            return "جدعنة";
        case Menu::Mood::Love:
            return "غرام";
        case Menu::Mood::Play:
            return "لعب";
    }
    return "حزن";
}

// Both parts round down, so 59.9 s gives "00:59". Minutes are not folded into hours: 3725 s gives
// 62 and a rest of 5, "62:05".
std::string StartGame::LengthText(float seconds) {
    const double length = seconds;
    const long minutes = static_cast<long>(std::floor(length / 60));
    const long rest = static_cast<long>(std::floor(std::fmod(length, 60.0)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
    return text;
}

std::string StartGame::TempoText(float bpm) {
    char text[32];
    const auto result = engine::to_chars(text, text + sizeof text, bpm);
    // The end pointer sets the string's length, so the buffer needs no terminator.
    return std::string(text, result.ptr);
}

// Everything waits out of view (or unseen) for its entrance.
void StartGame::Awake() {
    Place(iconObj, {0, -400, 0});
    Place(titleTextObj, {0, 150, 0});
    for (auto& line : lines) Place(line, {-800, -50, 0});
    // The x of labels and values matches their targets in Entrance, so they move vertically; the
    // separator lines keep y = -50 and move sideways.
    for (auto& label : infoObjects) Place(label, {170, -100, 0});
    for (auto& value : infoValues) Place(value, {-180, -100, 0});
    Place(buttonObj, {700, 120, 0});
    Place(buttonTxt, {-1500, 0, 0});
    Place(instrct, {0, 150, 0});
    if (backButton) backButton->alpha = 0;
}

void StartGame::Start() {
    ShowSong();
    Entrance();
}

void StartGame::ShowSong() {
    // The catalogue and the player profile must both exist by now; unlike the widgets, neither is
    // tested.
    level = levels->GetLevel(Player::instance->lastSelectedLevel);
    if (icon) icon->sprite = level.Icon;
    Show(titleText, level.Name);
    Show(bpmText, TempoText(level.bpm));
    Show(durationText, LengthText(level.duration));
    if (const std::string name = DifficultyName(level.difficulty); !name.empty())
        Show(difficultyText, name);
    else
        engine::Log("");
    Show(moodText, MoodName(level.mood));
}

// Times count from the panel's start. The picture and the name come first, then line k, label k
// and value k in staggered steps, then the start button; its caption follows when it arrives, and
// the instruction and the back button when the caption does.
void StartGame::Entrance() {
    if (iconObj) {
        Tween::MoveLocal(*iconObj, {0, 0, 0}, 0.3f).SetEase(kEase);
        PlaySound(iconObj);
    }
    if (titleTextObj) {
        Tween::MoveLocal(*titleTextObj, {0, 0, 0}, 0.3f).SetEase(kEase).SetDelay(0.3f);
        StartCoroutine(PlaySoundAfter(titleTextObj, 0.3));
    }
    // Lines start at 0.5, 1.0, 1.5 and 2.0 s for k = 0 to 3.
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k])
            Tween::MoveLocal(*lines[k], {0, -50, 0}, 0.3f).SetEase(kEase).SetDelay(0.5f * k + 0.5f);
    for (size_t k = 0; k < infoObjects.size(); ++k) {
        if (!infoObjects[k]) continue;
        // Dividing by 3.0f keeps the fraction; integer division would start labels 0 to 2
        // together. Labels start at about 0.65, 0.98, 1.32 and 1.65 s.
        Tween::MoveLocal(*infoObjects[k], {170, -15, 0}, 0.3f)
            .SetEase(kEase)
            .SetDelay(k / 3.0f + 0.65f);
        PlaySound(infoObjects[k]);
    }
    // Values step faster than labels: value 0 starts at 0.85 s, after label 0, but value 3 at 1.6
    // s, just before label 3.
    for (size_t k = 0; k < infoValues.size(); ++k)
        if (infoValues[k])
            Tween::MoveLocal(*infoValues[k], {-180, -15, 0}, 0.3f)
                .SetEase(kEase)
                .SetDelay(0.25f * k + 0.85f);
    if (buttonObj) {
        Tween::MoveLocal(*buttonObj, {0, 120, 0}, 0.3f)
            .SetEase(kEase)
            .SetDelay(1.0f)
            .SetOnComplete([this] { ButtonArrived(); });
        StartCoroutine(PlaySoundAfter(buttonObj, 1.0));
    }
}

// The button lands at about 1.3 s and the caption at about 1.55 s. The back button's fade then
// waits another second, running from about 2.55 to 3.05 s. Without a caption object the chain
// stops here, so the instruction stays out of view and the back button at alpha 0.
void StartGame::ButtonArrived() {
    if (!buttonTxt) return;
    Tween::MoveLocal(*buttonTxt, {0, 0, 0}, 0.25f).SetEase(kEase).SetOnComplete([this] {
        if (instrct) Tween::MoveLocal(*instrct, {0, 0, 0}, 0.2f).SetEase(kEase);
        if (backButton) Tween::AlphaCanvas(*backButton, 1, 0.5f).SetDelay(1.0f);
    });
}

// A piece sounds as it sets off, not when the panel starts.
engine::Routine StartGame::PlaySoundAfter(engine::Ref<engine::GameObject> holder,
                                          double delaySeconds) {
    // The holder is taken by value, so the coroutine keeps its own copy across the wait; PlaySound
    // tests it again afterwards.
    co_await engine::WaitForSeconds{delaySeconds};
    PlaySound(holder);
}
