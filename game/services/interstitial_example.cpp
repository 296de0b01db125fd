/*
 * Leaves for the menu or the game scene, showing an interstitial first on every second departure
 * when one is loaded. Start prepares the advertisement, the two Show methods record the
 * destination in repeat, and Depart either loads it at once or waits for the advertisement to
 * close or fail.
 */
#include "game/services/interstitial_example.h"

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "game/profile/player.h"
#include "platform/ads/ad_services.h"

void InterstitialExample::Start() {
    platform::ads::AdServices::Initialize(
        {}, [self = engine::Ref<InterstitialExample>(this)](bool ok, const std::string& message) {
            // The answer may arrive after the component is gone, so self is checked first.
            if (!self) return;
            if (!ok) {
                engine::Log("Initialization Failed: " + message);
                return;
            }
            self->m_InterstitialAd =
                platform::ads::AdServices::CreateInterstitial(self->androidAdUnitId);
            self->m_InterstitialAd->closed.AddListener(self.get(), &InterstitialExample::Closed);
            self->m_InterstitialAd->Load();
        });
}

void InterstitialExample::OnDestroy() {
    if (m_InterstitialAd) m_InterstitialAd->Dispose();
    m_InterstitialAd.reset();
}

void InterstitialExample::ShowInterstitialAndBack() {
    repeat = false;
    Depart();
}

void InterstitialExample::ShowInterstitialAndRepeat() {
    repeat = true;
    Depart();
}

void InterstitialExample::Depart() {
    // Ignores further presses while an advertisement is being shown.
    if (leaving_) return;
    Player& player = *Player::instance;
    // From 0, the first departure raises the counter to 1 and leaves directly; the next finds it
    // due.
    if (player.showAdIndex < 1) {
        ++player.showAdIndex;
        LoadTarget();
        return;
    }
    // Due, but with nothing loaded (or a show that fails) the player leaves without one: the
    // counter stays due, so the next departure tries again.
    if (!m_InterstitialAd || m_InterstitialAd->state() != platform::ads::AdState::Loaded) {
        LoadTarget();
        return;
    }
    leaving_ = true;
    platform::ads::ShowListener listener;
    listener.onFailure = [self =
                              engine::Ref<InterstitialExample>(this)](const std::string& message) {
        if (!self) return;
        engine::Log("Interstitial failed to show: " + message);
        self->LoadTarget();
    };
    m_InterstitialAd->Show({.autoReload = true}, std::move(listener));
}

void InterstitialExample::Closed() {
    // Only a closed advertisement restarts the count; the failure path leaves it alone.
    Player::instance->showAdIndex = 0;
    LoadTarget();
}

void InterstitialExample::LoadTarget() {
    engine::SceneManager::LoadScene(repeat ? "GameScene" : "MenuScene");
}
