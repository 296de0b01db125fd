#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/sprite.h"
#include "platform/ads/advertisement.h"

namespace platform::ads {

struct InitializationOptions {
    std::string environmentName;  // empty: the service's default environment
    std::string gameId;           // empty: the game id of the settings
};

// What one house advertisement promotes: one of the game's own songs.
struct HouseAdContent {
    std::string id;      // names it in the impression data (the song's slug)
    std::string title;   // in reading order; the panel shapes it
    std::string artist;  // in reading order
    engine::SpritePtr cover;
};

// The advertisement service. Ours serves "house" advertisements: a full-screen panel that
// promotes one of the game's songs with a countdown and a close button that appears when the
// countdown ends; closing it before then is a skip. How it behaves comes from the settings, so
// that every path of the game can be reached by hand and in tests:
//   ads.gameId               the game's identifier, 7 decimal digits
//   ads.fillRate             share of loads that find an advertisement (0 to 1)
//   ads.loadDelaySeconds     how long a load takes
//   ads.loadFailure          when not empty, every load fails with this message
//   ads.showFailure          when not empty, every show fails with this message
//   ads.initFailure          when not empty, initialising fails with this message
//   ads.countdownSeconds     how long an advertisement runs before it can be closed
//   ads.earlyCloseSeconds    when 0 or more, the viewer closes every advertisement after this
//                            many seconds, as a player leaving it with the back key (a skip when
//                            the countdown has not ended)
// Everything reports on the main thread, frames after the call, on the world's real-time clock.
// The service's state belongs to the running world and goes with it.
struct AdServices {
    static bool IsInitialized();
    // Asynchronous: `onDone` hears success, or failure with the service's message.
    static void Initialize(const InitializationOptions& options,
                           std::function<void(bool ok, const std::string& message)> onDone);

    static AdvertisementPtr CreateRewarded(std::string adUnitId);
    static AdvertisementPtr CreateInterstitial(std::string adUnitId);

    // Every advertisement that starts showing: its unit and the impression data as JSON text
    // (null when the service has none).
    static engine::Event<const std::string&, const std::string*>& impressions();

    // Where the house advertisements find what to promote (the game's catalogue); without one,
    // or when it has nothing, the panel promotes the game itself.
    static void SetHouseAdSource(std::function<std::optional<HouseAdContent>()> source);

    // The panel of the advertisement showing now, or null.
    static HousePanel* showingPanel();

    // Calls `action` after `seconds` of real time, from the frame loop (0: next frame).
    static void After(double seconds, std::function<void()> action);
    static std::optional<HouseAdContent> NextContent();
};

}  // namespace platform::ads
