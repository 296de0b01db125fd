/*
 * Carries one rewarded advertisement from service start to reward. Start initializes the services,
 * whose answer creates the advertisement, hooks its events and loads it; AdLoaded then raises the
 * flag on Player that AdRequest checks before showing. The reward comes back as an event of its
 * own, through UserRewarded to AdServed, which acts on the type AdRequest stored. Each way of
 * having nothing to show ends in the information panel.
 */
#include "game/services/rewarded_ads.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "game/play/game_pause.h"
#include "game/profile/player.h"
#include "game/progression/quests.h"
#include "game/progression/rewards_check.h"
#include "game/services/ad_texts.h"
#include "game/ui/right_to_left_text.h"
#include "platform/ads/ad_services.h"

void RewardedAds::Start() { InitServices(); }

void RewardedAds::OnDestroy() {
    // The impression event belongs to AdServices and not to `ad`, so Dispose would leave this
    // listener registered.
    if (impressionListener_)
        platform::ads::AdServices::impressions().RemoveListener(impressionListener_);
    Dispose();
}

void RewardedAds::InitServices() {
    // A gameId already set on the component wins over the settings.
    if (gameId.empty() && engine::Settings::Has("ads.gameId"))
        gameId = engine::Settings::GetString("ads.gameId");
    platform::ads::AdServices::Initialize(
        {.environmentName = {}, .gameId = gameId},
        [self = engine::Ref<RewardedAds>(this)](bool ok, const std::string& message) {
            // The answer can come after this component is gone; the Ref is then empty and nothing
            // is made.
            if (!self) return;
            if (!ok) return self->InitializationFailed(message);
            self->SetupAd();
            self->LoadAd();
        });
}

void RewardedAds::InitializationFailed(const std::string& message) {
    engine::Log("Initialization Failed: " + message);
}

void RewardedAds::SetupAd() {
    // Drops an earlier advertisement first, so a repeated setup never leaves two reporting to this
    // component. The listeners go on before LoadAd runs, so no load result is missed.
    Dispose();
    ad = platform::ads::AdServices::CreateRewarded(adUnitId);
    ad->closed.AddListener(this, &RewardedAds::AdClosed);
    ad->clicked.AddListener(this, &RewardedAds::AdClicked);
    ad->loaded.AddListener(this, &RewardedAds::AdLoaded);
    ad->failedToLoad.AddListener(this, &RewardedAds::AdFailedLoad);
    ad->userRewarded.AddListener(this, &RewardedAds::UserRewarded);
    // Registered once however often SetupAd runs: a second listener would log each impression
    // twice, and OnDestroy removes just the one id kept here.
    if (!impressionListener_)
        impressionListener_ = platform::ads::AdServices::impressions().AddListener(
            this, &RewardedAds::ImpressionEvent);
}

void RewardedAds::LoadAd() {
    if (ad) ad->Load();
}

void RewardedAds::ShowAd() {
    // Checked again although AdRequest looked at adsReady: ShowAd can be called directly, and the
    // flag lives on Player, apart from the advertisement's real state.
    if (!ad || ad->state() != platform::ads::AdState::Loaded) {
        NotReady();
        return;
    }
    // This one is used up; the reload after it sets the flag again when it finds another.
    if (Player::instance) Player::instance->adsReady = false;
    platform::ads::ShowListener listener;
    listener.onComplete = [](platform::ads::ShowCompletionState) { engine::Log("Ad shown!"); };
    listener.onFailure = [self = engine::Ref<RewardedAds>(this)](const std::string& message) {
        if (self) self->AdFailedShow(message);
    };
    // The flag is cleared before this call, so an AdLoaded from the automatic reload comes after
    // it and is not overwritten.
    ad->Show({.autoReload = true}, std::move(listener));
}

void RewardedAds::AdRequest(int type) {
    // Stored before showing, because AdServed reads it when the reward arrives. A request that
    // ends in NotReady replaces it too.
    requestedAdType = type;
    if (Player::instance && Player::instance->adsReady)
        ShowAd();
    else
        NotReady();
    engine::Log("Ad Request Type " + std::to_string(type));
}

void RewardedAds::NotReady() {
    if (Player::instance) Player::instance->adsReady = false;
    if (infoDesc) infoDesc->SetText(ad_texts::kNotAvailableText);
    if (infoTitle) infoTitle->SetText(ad_texts::kNotAvailableTitle);
    if (form) form->SetActive(false);
    if (infoPanel) infoPanel->SetActive(true);
}

void RewardedAds::AdServed() {
    Player& player = *Player::instance;
    switch (requestedAdType) {
        case 0:
            if (player.metal == 0) {
                if (healthPopup) healthPopup->SetActive(true);
            } else {
                if (loadingPanel) loadingPanel->SetActive(true);
                engine::SceneManager::LoadScene("GameScene");
            }
            break;
        case 1:
            GamePause::Resume();
            break;
        case 3:
            if (healthManager) healthManager->onPack1();
            break;
        case 4:
            if (quests) quests->AdServed();
            break;
        case 5:
            // adRequest is read when the reward arrives, so it must still name the quest that was
            // asked for.
            if (rewardsCheck) rewardsCheck->QuestReward(rewardsCheck->adRequest);
            break;
        case 6:
            if (coinsManager) coinsManager->onPack1();
            break;
        case 10:
            if (gemPopup) gemPopup->SetActive(false);
            if (gemsWinPanel) gemsWinPanel->SetActive(false);
            break;
        default:
            break;
    }
}

void RewardedAds::Dispose() {
    if (ad) ad->Dispose();
    // With `ad` empty, LoadAd does nothing, ShowAd turns to NotReady and a second Dispose is
    // harmless.
    ad.reset();
}

void RewardedAds::AdFailedShow(const std::string& message) {
    engine::Log(message);
    engine::Log("Faild to show ad Rewarded Ads");
    if (infoTitle) infoTitle->SetText(ad_texts::kShowFailedTitle);
    if (infoDesc) infoDesc->SetText(ad_texts::kShowFailedText);
    if (infoPanel) infoPanel->SetActive(true);
}

void RewardedAds::AdLoaded() {
    engine::Log("Ad loaded");
    if (Player::instance) Player::instance->adsReady = true;
}

void RewardedAds::AdFailedLoad(const std::string& message) {
    if (Player::instance) Player::instance->adsReady = false;
    engine::Log("Failed to load ad Rewarded Ads");
    engine::Log(message);
}

// Grants nothing: the reward hangs on userRewarded alone.
void RewardedAds::AdClosed() { engine::Log("Ad has closed"); }

void RewardedAds::AdClicked() { engine::Log("Ad has been clicked"); }

void RewardedAds::UserRewarded(const std::string& type, int amount) {
    engine::Log("Received reward: type:" + type + "; amount:" + std::to_string(amount));
    AdServed();
}

void RewardedAds::ImpressionEvent(const std::string& unitId, const std::string* impressionData) {
    std::string data = "null";
    if (impressionData) {
        // Parsing with exceptions off gives a discarded value for malformed data, which is then
        // logged as it came; valid JSON is logged indented by two spaces.
        const nlohmann::json parsed = nlohmann::json::parse(*impressionData, nullptr, false);
        data = parsed.is_discarded() ? *impressionData : parsed.dump(2);
    }
    engine::Log("Impression event from ad unit id " + unitId + " " + data);
}
