/*
 * Carries one rewarded advertisement from creation to reward for its subclasses. Start waits for
 * the services, then CreateAndLoad makes the advertisement and loads it; ShowRewarded plays it,
 * and the earned reward passes through Rewarded to the subclass's UserRewarded. Until the services
 * are up m_RewardedAd is null, which ShowRewarded and OnDestroy both allow for.
 */
#include "game/services/rewarded_ad_player.h"

#include "engine/log.h"
#include "game/services/ad_texts.h"
#include "game/ui/right_to_left_text.h"
#include "platform/ads/ad_services.h"

void RewardedAdPlayer::Start() {
    platform::ads::AdServices::Initialize(
        {}, [self = engine::Ref<RewardedAdPlayer>(this)](bool ok, const std::string& message) {
            if (!self) return;
            if (!ok) {
                engine::Log("Initialization Failed: " + message);
                return;
            }
            if (const std::string line = self->initializedLine(); !line.empty()) engine::Log(line);
            self->CreateAndLoad();
        });
}

void RewardedAdPlayer::CreateAndLoad() {
    m_RewardedAd = platform::ads::AdServices::CreateRewarded(androidAdUnitId);
    // Both listeners go on before Load, so that no outcome of the load is missed. The failure
    // listener copies the unit id and needs nothing of the component.
    m_RewardedAd->userRewarded.AddListener(this, &RewardedAdPlayer::Rewarded);
    m_RewardedAd->failedToLoad.AddListener([unit = androidAdUnitId](const std::string& message) {
        engine::Log("Rewarded ad " + unit + " failed to load: " + message);
    });
    m_RewardedAd->Load();
}

void RewardedAdPlayer::OnDestroy() {
    if (m_RewardedAd) m_RewardedAd->Dispose();
    m_RewardedAd.reset();
}

// A press while the advertisement is still loading only shows the notice; a new load starts from
// the Unloaded state alone, so presses do not pile up requests.
void RewardedAdPlayer::ShowRewarded() {
    if (!m_RewardedAd || m_RewardedAd->state() != platform::ads::AdState::Loaded) {
        // A failed load is tried again at the next press, so the player can come back to it.
        if (m_RewardedAd && m_RewardedAd->state() == platform::ads::AdState::Unloaded)
            m_RewardedAd->Load();
        TellNotAvailable();
        return;
    }
    platform::ads::ShowListener listener;
    listener.onFailure = [self = engine::Ref<RewardedAdPlayer>(this)](const std::string& message) {
        if (self) self->ShowFailed(message);
    };
    m_RewardedAd->Show({.autoReload = true}, std::move(listener));
}

// The service's type and amount are dropped: each subclass fixes its own reward, as RewardedCoins
// does with its 30 coins.
void RewardedAdPlayer::Rewarded(const std::string&, int) { UserRewarded(); }

void RewardedAdPlayer::ShowFailed(const std::string& message) {
    if (logsShowFailure()) engine::Log("Rewarded failed to show: " + message);
}

// Without an infoPopup the texts are left alone too; a popup without texts of its own still opens.
void RewardedAdPlayer::TellNotAvailable() {
    if (!infoPopup) return;
    if (infoTitle) infoTitle->SetText(ad_texts::kNotAvailableTitle);
    if (infoDesc) infoDesc->SetText(ad_texts::kNotAvailableText);
    infoPopup->SetActive(true);
}
