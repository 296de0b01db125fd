/*
 * Carries one advertisement through its states: Load leads from Unloaded through Loading to
 * Loaded, Show to Showing, and the panel's close back to Unloaded. Delayed steps go through
 * AdServices::After with a weak pointer and check the state again when they run, so an
 * advertisement dropped or disposed meanwhile does nothing. Weak pointers need an owner, so the
 * object must be held by a shared_ptr before Load or Show is called.
 */
#include "platform/ads/advertisement.h"

#include <random>

#include "platform/ads/ad_services.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/house_panel.h"

namespace platform::ads {
namespace {

// Rates of 1 and 0 are decided without a draw; at 0.25 a draw from [0, 1) falls below the rate
// about one time in four.
bool Filled() {
    const double rate = AdSettings::FillRate();
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(random) < rate;
}

// A rewarded house advertisement rewards the watching itself, once.
constexpr const char* kRewardType = "house";
constexpr int kRewardAmount = 1;

}  // namespace

Advertisement::Advertisement(AdKind kind, std::string adUnitId)
    : kind_(kind), adUnitId_(std::move(adUnitId)) {}

Advertisement::~Advertisement() = default;

void Advertisement::Load() {
    if (state_ != AdState::Unloaded) return;
    std::weak_ptr<Advertisement> self = weak_from_this();
    if (!AdServices::IsInitialized()) {
        AdServices::After(0, [self] {
            if (auto ad = self.lock(); ad && ad->state_ != AdState::Disposed)
                ad->failedToLoad.Invoke("The advertisement services are not initialized");
        });
        return;
    }
    state_ = AdState::Loading;
    AdServices::After(AdSettings::LoadDelaySeconds(), [self] {
        if (auto ad = self.lock()) ad->FinishLoad();
    });
}

void Advertisement::FinishLoad() {
    if (state_ != AdState::Loading) return;  // disposed meanwhile
    std::string failure = AdSettings::LoadFailure();
    if (failure.empty() && !Filled())
        failure = "No fill: no advertisement for " + adUnitId_ + " right now";
    if (!failure.empty()) {
        // Set before the event, so that a handler may call Load again at once.
        state_ = AdState::Unloaded;
        failedToLoad.Invoke(failure);
        return;
    }
    state_ = AdState::Loaded;
    loaded.Invoke();
}

void Advertisement::Show(const ShowOptions& options, ShowListener listener) {
    std::weak_ptr<Advertisement> self = weak_from_this();
    // Holds this call's own callback, so a refused second Show reaches its caller and leaves the
    // listener of the running one alone.
    auto fail = [self, onFailure = listener.onFailure](std::string message) {
        AdServices::After(0, [self, onFailure, message] {
            if (auto ad = self.lock(); ad && ad->state_ != AdState::Disposed && onFailure)
                onFailure(message);
        });
    };
    if (state_ != AdState::Loaded) {
        fail("The advertisement is not loaded");
        return;
    }
    if (AdServices::showingPanel()) {
        fail("Another advertisement is showing");
        return;
    }
    if (const std::string failure = AdSettings::ShowFailure(); !failure.empty()) {
        // A show that fails uses the advertisement up, as one that plays does.
        state_ = AdState::Unloaded;
        fail(failure);
        // Works only because the state is already Unloaded; the failure was queued first and is
        // reported before the reload's result.
        if (options.autoReload) Load();
        return;
    }
    state_ = AdState::Showing;
    showOptions_ = options;
    listener_ = std::move(listener);
    // A Dispose before the next frame changes the state, and the panel then never opens.
    AdServices::After(0, [self] {
        if (auto ad = self.lock(); ad && ad->state_ == AdState::Showing) ad->ShowNow();
    });
}

void Advertisement::ShowNow() {
    const std::optional<HouseAdContent> content = AdServices::NextContent();
    promotedId_ = content ? content->id : std::string("zarvello");
    HousePanel::Open(weak_from_this(), content, kind_ == AdKind::Rewarded);
    // Called through a copy, since a listener that disposes the advertisement clears `listener_`
    // during the call.
    if (auto onStart = listener_.onStart) onStart();
    const std::string impression =
        "{\"network\":\"house\",\"adUnitId\":\"" + adUnitId_ + "\",\"promoted\":\"" + promotedId_ +
        "\",\"format\":\"" + (kind_ == AdKind::Rewarded ? "rewarded" : "interstitial") + "\"}";
    AdServices::impressions().Invoke(adUnitId_, &impression);
}

void Advertisement::PanelClosed(bool watched) {
    if (state_ != AdState::Showing) return;
    state_ = AdState::Unloaded;
    // Kept before the calls: a listener may show this advertisement again, or drop it.
    auto keepAlive = shared_from_this();
    const ShowListener listener = std::move(listener_);
    listener_ = {};
    // The reward comes first, then the completion, then `closed`; a skip or an interstitial earns
    // no reward.
    if (kind_ == AdKind::Rewarded && watched) userRewarded.Invoke(kRewardType, kRewardAmount);
    if (listener.onComplete)
        listener.onComplete(watched ? ShowCompletionState::Completed
                                    : ShowCompletionState::Skipped);
    closed.Invoke();
    // A callback may have started a load or disposed the advertisement; either leaves another
    // state and no reload here.
    if (showOptions_.autoReload && state_ == AdState::Unloaded) Load();
}

void Advertisement::PanelClicked() {
    if (state_ == AdState::Showing) clicked.Invoke();
}

void Advertisement::Dispose() {
    state_ = AdState::Disposed;
    listener_ = {};
    // The state is already Disposed and Dismiss cuts the panel's link, so no completion is
    // reported. A panel showing another advertisement stays.
    if (HousePanel* panel = AdServices::showingPanel(); panel && panel->Shows(this))
        panel->Dismiss();
}

}  // namespace platform::ads
