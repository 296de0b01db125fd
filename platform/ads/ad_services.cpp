/*
 * Keeps the advertisement service's shared state on one world object and drives its delayed work
 * from there. Callers go through the static functions, most of which fetch that object and create
 * it on first use; After queues an action, and the object's Update runs it once its time has come.
 * Initialisation, loads and shows wait in this one queue, so their reports come from the frame
 * loop and not from inside the call that asked.
 */
#include "platform/ads/ad_services.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/house_panel.h"

namespace platform::ads {
namespace {

// The service's state lives on an object of the running world that survives scene loads, so it
// goes with the world (a test's fresh world starts uninitialised) and runs its timers from the
// frame loop.
class ServiceState : public engine::Component {
  public:
    bool initialized = false;
    bool initializing = false;
    engine::Event<const std::string&, const std::string*> impressions;
    std::function<std::optional<HouseAdContent>()> source;
    engine::Ref<HousePanel> showing;

    struct Timed {
        double dueAt;  // real-time seconds of the world
        std::function<void()> action;
    };
    std::vector<Timed> timers;

    void Update() override {
        const double now = engine::Time::realtimeSinceStartup();
        // Actions may add timers of their own: take the due ones out first.
        std::vector<Timed> due;
        // The timers still waiting move to the front and the due ones to the back, each group in
        // the order it was added. With due times of 5, 2 and 1 at time 3, the 5 stays and the 2
        // runs before the 1: the order of adding decides, not the due time.
        auto split = std::stable_partition(timers.begin(), timers.end(),
                                           [now](const Timed& t) { return t.dueAt > now; });
        std::move(split, timers.end(), std::back_inserter(due));
        timers.erase(split, timers.end());
        for (Timed& t : due) t.action();
    }
};

engine::Ref<ServiceState>& StateRef() {
    static engine::Ref<ServiceState> state;
    return state;
}

ServiceState& State() {
    engine::Ref<ServiceState>& ref = StateRef();
    // Empty on first use and again once the holder is gone; either way a fresh, uninitialised
    // state is made.
    if (!ref) {
        engine::GameObject& holder = engine::World::Current().CreateObject("AdServices");
        engine::DontDestroyOnLoad(holder);
        ref = holder.AddComponent<ServiceState>();
    }
    return *ref;
}

bool IsGameId(const std::string& id) {
    return id.size() == 7 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Asks the handle directly, so that a mere question does not create the holder.
bool AdServices::IsInitialized() { return StateRef() && StateRef()->initialized; }

void AdServices::Initialize(const InitializationOptions& options,
                            std::function<void(bool ok, const std::string& message)> onDone) {
    ServiceState& state = State();
    const std::string gameId = options.gameId.empty() ? AdSettings::GameId() : options.gameId;
    // The game id is fixed at the call, while the failure setting is read when the timer fires.
    After(AdSettings::InitDelaySeconds(), [gameId, onDone = std::move(onDone)] {
        ServiceState& s = State();
        std::string failure = AdSettings::InitFailure();
        // A configured failure wins over the id check; a message still empty after both means
        // success.
        if (failure.empty() && !IsGameId(gameId))
            failure = "game id \"" + gameId + "\" is not 7 decimal digits";
        if (failure.empty()) s.initialized = true;
        if (onDone) onDone(failure.empty(), failure);
    });
    state.initializing = true;
}

AdvertisementPtr AdServices::CreateRewarded(std::string adUnitId) {
    return std::make_shared<Advertisement>(AdKind::Rewarded, std::move(adUnitId));
}

AdvertisementPtr AdServices::CreateInterstitial(std::string adUnitId) {
    return std::make_shared<Advertisement>(AdKind::Interstitial, std::move(adUnitId));
}

engine::Event<const std::string&, const std::string*>& AdServices::impressions() {
    return State().impressions;
}

void AdServices::SetHouseAdSource(std::function<std::optional<HouseAdContent>()> source) {
    State().source = std::move(source);
}

std::optional<HouseAdContent> AdServices::NextContent() {
    ServiceState& s = State();
    if (s.source)
        if (auto content = s.source()) return content;
    return std::nullopt;
}

HousePanel* AdServices::showingPanel() { return StateRef() ? StateRef()->showing.get() : nullptr; }

void AdServices::After(double seconds, std::function<void()> action) {
    ServiceState& s = State();
    // Negative delays count as 0. Even then the action waits for an Update, and one added by a
    // running action waits for the following one.
    s.timers.push_back(
        {engine::Time::realtimeSinceStartup() + std::max(0.0, seconds), std::move(action)});
}

// The panel registers itself so that a second show waits its turn.
void SetShowingPanel(HousePanel* panel) { State().showing = panel; }

}  // namespace platform::ads
