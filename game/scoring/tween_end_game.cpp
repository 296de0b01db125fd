#include "game/scoring/tween_end_game.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/scoring/score_manager.h"
#include "game/ui/fav_button.h"
#include "game/ui/tween_punch.h"
#include "platform/arabic/shaper.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

constexpr int kArtistSlots = 4;

std::mt19937& Draws() {
    static std::mt19937 draws{std::random_device{}()};
    return draws;
}

// 0 to count - 1, evenly.
int Draw(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Draws()); }

// Where the entrances start: below the screen, or above it.
constexpr float kBelowY = -2600, kButtonsBelowY = -800, kAboveY = 1350;

// The object's resting place, as the scene placed it; the object itself goes to wait at height
// `waitY`, straight below or above it.
Vec3 SendAway(const engine::Ref<engine::GameObject>& obj, float waitY) {
    if (!obj) return {};
    const Vec3 rest = obj->transform.localPosition;
    obj->transform.localPosition = {rest.x, waitY, rest.z};
    return rest;
}

void PlaySound(engine::GameObject& holder) {
    if (auto* sound = holder.GetComponent<engine::AudioSource>()) sound->Play();
}

// A figure or a star that has just landed swells and springs back: its object carries a punch,
// switched off until then.
void Punch(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* punch = obj->GetComponent<TweenPunch>()) punch->enabled = true;
}

void ShowNumber(const engine::Ref<engine::Text>& widget, int whole, const char* suffix = "") {
    if (widget) widget->text = platform::arabic::Fix(std::to_string(whole) + suffix, true, true);
}

// Where artist slot k (1 to n) comes to rest and when it sets off, by the number n of pictures.
struct SlotMove {
    float x;
    float delaySeconds;
};
SlotMove SlotFor(int n, int k) {
    static const float kX[kArtistSlots][kArtistSlots] = {
        {0, 0, 0, 0}, {125, -125, 0, 0}, {200, 0, -200, 0}, {250, 75, -100, -275}};
    return {kX[n - 1][k - 1], n == 1 ? 0.5f : k / 3.0f + 0.2f};
}

}  // namespace

int TweenEndGame::WholeNumber(float value) { return static_cast<int>(std::nearbyint(value)); }

int TweenEndGame::StarsShown(float percent) {
    if (percent >= 90) return 3;
    if (percent >= 60) return 2;
    if (percent >= 33) return 1;
    return 0;
}

// Everything waits out of view for its entrance, which brings it back where the scene placed it.
void TweenEndGame::Awake() {
    if (bgImage) bgImage->alpha = 0;
    rest_.bottom = SendAway(buttomBG, kBelowY);
    rest_.picture = SendAway(picture, kBelowY);
    rest_.share = SendAway(shareButton, kButtonsBelowY);
    rest_.replay = SendAway(replayButton, kButtonsBelowY);
    rest_.menu = SendAway(menuButton, kButtonsBelowY);
    rest_.fav = SendAway(favButton, kAboveY);
    rest_.exit = SendAway(exitButton, kAboveY);
    rest_.stars = SendAway(starsHolder, kAboveY);
    for (auto& star : stars)
        if (star) star->transform.localScale = {0, 0, 0};
}

void TweenEndGame::Start() {
    level = levelsDB->GetLevel(Player::instance->lastSelectedLevel);
    if (title) title->SetText(level.Name);
    PickArtistPictures();

    const ScoreManager& score = *ScoreManager::Instance;
    totalHits = score.totalHits;
    bestComboScore = score.bestComboScore;
    inacurateScore = score.inacurateScore * 100;
    // A chart without playable notes has nothing to be a percentage of.
    const int notes = SongManager::Instance ? SongManager::Instance->count : 0;
    totalProgress =
        notes > 0 ? static_cast<float>(totalHits) / static_cast<float>(notes) * 100.0f : 0.0f;
    if (favButton)
        if (auto* mark = favButton->GetComponentInChildren<FavButton>(true))
            mark->SetLevel(Player::instance->lastSelectedLevel);

    if (bgImage) Tween::AlphaCanvas(*bgImage, 1, 0.1f);
    if (buttomBG) Tween::MoveLocal(*buttomBG, rest_.bottom, 0.05f).SetEase(Ease::InOutCubic);
    TweenStats();
    SaveGame();
}

// One picture per artist of the song, drawn from all but the artist's last picture; an artist with
// a single picture shows that one.
void TweenEndGame::PickArtistPictures() {
    aPics.clear();
    for (int32_t index : level.artists) {
        if (!artistsDB || index < 0 || index >= artistsDB->artistsCount()) {
            engine::LogError("End of song: artist " + std::to_string(index) + " of \"" +
                             level.slug + "\" is not in the artists list");
            aPics.push_back(nullptr);
            continue;
        }
        artist = artistsDB->GetArtist(index);
        const int count = static_cast<int>(artist.Icon.size());
        if (count == 0) {
            engine::LogError("End of song: artist \"" + artist.slug + "\" has no picture");
            aPics.push_back(nullptr);
            continue;
        }
        aPics.push_back(artist.Icon[count == 1 ? 0 : Draw(count - 1)]);
    }
    // With more pictures than slots, no slot shows any.
    if (aPics.size() > static_cast<size_t>(kArtistSlots)) return;
    for (size_t k = 0; k < aPics.size() && k + 1 < pics.size(); ++k)
        if (pics[k + 1])
            if (auto* image = pics[k + 1]->GetComponent<engine::Image>()) image->sprite = aPics[k];
}

void TweenEndGame::SaveGame() {
    if (resultsWritten_) return;
    resultsWritten_ = true;
    ScoreManager::SaveGame();
}

// Times count from the moment it runs.
void TweenEndGame::TweenStats() {
    engine::GameObject& self = gameObject();
    // The percentage punches once it has counted up: the punch scales its text, the count
    // writes it, so neither undoes the other.
    Tween::Value(self, 0, totalProgress, 0.5f)
        .SetDelay(0.1f)
        .SetOnUpdate([this](float v) { setScore(v); })
        .SetOnComplete([this] {
            if (totalScoreText) Punch(&totalScoreText->gameObject());
        });
    Tween::Value(self, 0, totalProgress, 0.8f).SetDelay(0.2f).SetOnUpdate([this](float v) {
        setRadial(v);
    });
    if (picture)
        Tween::MoveLocal(*picture, rest_.picture, 0.3f).SetDelay(0.3f).SetEase(Ease::InOutCubic);
    if (!pics.empty() && pics[0])
        Tween::MoveLocal(*pics[0], {0, -300, 0}, 0.3f).SetDelay(0.4f).SetEase(Ease::InOutCirc);
    TweenArtistSlots();

    const Vec3 rowAt{165, 0, 0};
    if (hitsScoreTitle)
        Tween::MoveLocal(*hitsScoreTitle, rowAt, 0.3f).SetDelay(0.6f).SetEase(Ease::InOutCubic);
    if (comboScoreTitle)
        Tween::MoveLocal(*comboScoreTitle, rowAt, 0.3f).SetDelay(0.8f).SetEase(Ease::InOutCubic);
    if (accuracyScoreTitle)
        Tween::MoveLocal(*accuracyScoreTitle, rowAt, 0.3f)
            .SetDelay(1.4f)
            .SetEase(Ease::InOutCubic)
            .SetOnComplete([this] { TweenBtns(); });

    Tween::Value(self, 0, static_cast<float>(totalHits), 0.5f)
        .SetDelay(0.4f)
        .SetOnUpdate([this](float v) { setHits(v); });
    Tween::Value(self, 0, static_cast<float>(bestComboScore), 0.5f)
        .SetDelay(0.6f)
        .SetOnUpdate([this](float v) { setCombo(v); });
    // A hundred less the mean error in hundredths of a second. With nothing hit there is no
    // error to take from it, and no accuracy either; a mean error past a second is no better
    // than none.
    const double accuracy = totalHits > 0 ? std::max(0.0, 100 - inacurateScore) : 0.0;
    Tween::Value(self, 0, static_cast<float>(accuracy), 0.5f)
        .SetDelay(1.0f)
        .SetOnUpdate([this](float v) { setAccuracy(v); });
}

// One to four pictures: each slot of a picture slides to its place and sounds as it sets off, and
// the slots without one are hidden. With none, every slot is hidden; with more than four, the
// slots are left as they are.
void TweenEndGame::TweenArtistSlots() {
    const int n = static_cast<int>(aPics.size());
    if (n > kArtistSlots) return;
    for (int k = 1; k <= kArtistSlots && k < static_cast<int>(pics.size()); ++k) {
        engine::GameObject* slot = pics[k].get();
        if (!slot) continue;
        if (k > n) {
            slot->SetActive(false);
            continue;
        }
        const SlotMove move = SlotFor(n, k);
        Tween::MoveLocal(*slot, {move.x, -100, 0}, 0.2f)
            .SetDelay(move.delaySeconds)
            .SetEase(Ease::InOutCirc);
        PlaySound(*slot);
    }
}

void TweenEndGame::TweenBtns() {
    if (shareButton)
        Tween::MoveLocal(*shareButton, rest_.share, 0.3f).SetDelay(0.1f).SetEase(Ease::OutCirc);
    if (replayButton)
        Tween::MoveLocal(*replayButton, rest_.replay, 0.3f).SetDelay(0.3f).SetEase(Ease::OutCirc);
    if (menuButton)
        Tween::MoveLocal(*menuButton, rest_.menu, 0.3f)
            .SetDelay(0.5f)
            .SetEase(Ease::OutCirc)
            .SetOnComplete([this] { Stars(); });
    if (shareButton) PlaySound(*shareButton);
    if (exitButton)
        Tween::MoveLocal(*exitButton, rest_.exit, 0.4f).SetDelay(2.0f).SetEase(Ease::OutCirc);
    if (favButton)
        Tween::MoveLocal(*favButton, rest_.fav, 0.3f).SetDelay(1.2f).SetEase(Ease::OutCirc);
}

void TweenEndGame::Stars() {
    if (starsHolder) Tween::MoveLocal(*starsHolder, rest_.stars, 0.2f).SetEase(Ease::OutCirc);
    const int shown = StarsShown(totalProgress);
    for (int k = 0; k < shown && k < static_cast<int>(stars.size()); ++k) {
        engine::GameObject* star = stars[k].get();
        if (!star) continue;
        star->SetActive(true);
        const engine::Ref<engine::GameObject> ref(star);
        Tween::Scale(*star, {1, 1, 1}, 0.3f)
            .SetDelay(0.2f * k)
            .SetEase(Ease::OutCirc)
            .SetOnComplete([ref] { Punch(ref.get()); });
    }
}

void TweenEndGame::setScore(float value) { ShowNumber(totalScoreText, WholeNumber(value), "%"); }

void TweenEndGame::setHits(float value) { ShowNumber(hitsScoreText, WholeNumber(value)); }

void TweenEndGame::setCombo(float value) { ShowNumber(comboScoreText, WholeNumber(value)); }

// 100 less the mean timing error in hundredths of a second: a mean error of 0.08 s reads 92%.
void TweenEndGame::setAccuracy(float value) {
    ShowNumber(accuracyScoreText, WholeNumber(value), "%");
}

// The fill flickers through the colours while it grows, and the counting sound restarts each step.
void TweenEndGame::setRadial(float value) {
    if (radialFill) {
        if (!Colors.empty())
            radialFill->color = Colors[static_cast<size_t>(Draw(static_cast<int>(Colors.size())))];
        radialFill->fillAmount = static_cast<float>(WholeNumber(value)) / 100.0f;
    }
    if (buttomBG) PlaySound(*buttomBG);
}

void TweenEndGame::MenuButton() {
    Player::instance->SavePlayerData();
    if (leave)
        leave(false);
    else
        engine::SceneManager::LoadScene("MenuScene");
    if (sound) sound->Play();
}

void TweenEndGame::RestartButton() {
    Player::instance->SavePlayerData();
    if (leave)
        leave(true);
    else
        engine::SceneManager::LoadScene("GameScene");
    if (sound) sound->Play();
}
