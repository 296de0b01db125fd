#include "game/ui/tutorial.h"

#include "engine/tween/tween.h"
#include "game/profile/player.h"

using engine::Ease;
using engine::Tween;

void Tutorial::OnNextButton() {
    const int32_t n = static_cast<int32_t>(titles.size());
    if (i == n - 2) {
        // Saved on arrival, not on the finish button: a player who quits on the last page has
        // seen the whole tutorial.
        if (Player::instance) {
            Player::instance->firstTime = false;
            Player::instance->SavePlayerData();
        }
        if (finishButton) finishButton->SetActive(true);
        if (nextButton) nextButton->SetActive(false);
    }
    if ((i == 0 || i == 1) && nxtBtn) nxtBtn->interactable = false;
    // There is no page after the last one to move onto.
    if (i >= n - 1) return;

    engine::GameObject* leaving = gameObject().GetChild(i);
    engine::GameObject* coming = gameObject().GetChild(i + 1);
    if (leaving) Tween::MoveLocal(*leaving, {1500, 100, 0}, 0.4f).SetEase(Ease::InOutCubic);
    if (coming) Tween::MoveLocal(*coming, {0, 100, 0}, 0.4f).SetEase(Ease::InOutCubic);
    if (static_cast<size_t>(i) < dots.size() && dots[i]) dots[i]->SetActive(false);
    if (static_cast<size_t>(i + 1) < dots.size() && dots[i + 1]) dots[i + 1]->SetActive(true);
    ++i;
    if (sound) sound->Play();
}

void Tutorial::AgeYes() {
    age = true;
    if (Player::instance) Player::instance->age = true;
    Answered(ageYesMark, ageNoMark);
}

void Tutorial::AgeNo() {
    age = false;
    if (Player::instance) Player::instance->age = false;
    Answered(ageNoMark, ageYesMark);
}

void Tutorial::NetYes() {
    net = true;
    if (Player::instance) Player::instance->net = true;
    Answered(netYesMark, netNoMark);
}

void Tutorial::NetNo() {
    net = false;
    if (Player::instance) Player::instance->net = false;
    Answered(netNoMark, netYesMark);
}

// The profile is not saved here: arriving at the last page saves the answers with `firstTime`.
void Tutorial::Answered(engine::Ref<engine::GameObject>& chosen,
                        engine::Ref<engine::GameObject>& other) {
    if (nxtBtn) nxtBtn->interactable = true;
    if (chosen) chosen->SetActive(true);
    if (other) other->SetActive(false);
}
