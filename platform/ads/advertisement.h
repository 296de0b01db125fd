#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"

namespace platform::ads {

class HousePanel;

enum class AdKind { Rewarded, Interstitial };
enum class AdState { Unloaded, Loading, Loaded, Showing, Disposed };
// How a show that started ended: watched to the end, or closed before it.
enum class ShowCompletionState { Completed, Skipped };

struct ShowOptions {
    bool autoReload = false;  // load the next advertisement as soon as this one closes
};

// The calls of one show, each at most once: started, then completed (or skipped); or failed,
// without a start.
struct ShowListener {
    std::function<void()> onStart;
    std::function<void(ShowCompletionState)> onComplete;
    std::function<void(const std::string& message)> onFailure;
};

// One advertisement of an advertisement unit, as the service hands it out. Loading and showing are
// asynchronous: they return at once and report through the events and the listener on a later
// frame, on the main thread. Events bound to a component through a handle stop once it is gone.
class Advertisement : public std::enable_shared_from_this<Advertisement> {
  public:
    Advertisement(AdKind kind, std::string adUnitId);
    ~Advertisement();

    AdKind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdState state() const { return state_; }

    // Fetches an advertisement; `loaded` or `failedToLoad` follow. Does nothing while one is
    // loading, loaded or showing.
    void Load();
    // Shows a loaded advertisement full screen; one that is not loaded fails the show at once.
    void Show(const ShowOptions& options, ShowListener listener);
    // The advertisement is dropped: nothing of it is reported any more.
    void Dispose();

    engine::Event<> loaded;
    engine::Event<const std::string&> failedToLoad;  // the service's message
    engine::Event<> closed;
    engine::Event<> clicked;
    // A rewarded advertisement watched to its end, just before it closes: the reward's type and
    // amount.
    engine::Event<const std::string&, int> userRewarded;

  private:
    friend class HousePanel;
    void FinishLoad();
    void ShowNow();
    // The panel went away: watched to the end or not.
    void PanelClosed(bool watched);
    void PanelClicked();

    AdKind kind_;
    std::string adUnitId_;
    AdState state_ = AdState::Unloaded;
    ShowOptions showOptions_;
    ShowListener listener_;
    std::string promotedId_;  // what the panel on screen promotes, for the impression
};
using AdvertisementPtr = std::shared_ptr<Advertisement>;

}  // namespace platform::ads
