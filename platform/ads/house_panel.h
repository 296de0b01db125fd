#pragma once
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_services.h"

namespace platform::ads {

class Advertisement;

// The house advertisement on screen: a full-screen panel over everything else, promoting one of
// the game's songs (cover, name, artist), with a countdown in its corner that turns into a close
// button when it ends. Closing then is a watched advertisement; leaving before (the viewer's back
// key, which the setting ads.earlyCloseSeconds stands for) is a skip. Tapping the song is a click.
class HousePanel : public engine::Component {
  public:
    // Builds the panel as the last root of the scene, so it is drawn over the scene and takes its
    // touches.
    static HousePanel& Open(std::weak_ptr<Advertisement> ad,
                            const std::optional<HouseAdContent>& content, bool rewarded);

    bool Shows(const Advertisement* ad) const;
    // The close button, live once the countdown has ended.
    void OnClose();
    // Leaves before the end: a skip when the countdown still runs.
    void CloseEarly();
    void OnPromotedClick();
    // Goes without a word to its advertisement (disposed).
    void Dismiss();

    double remainingSeconds() const { return remaining_; }
    bool closable() const { return remaining_ <= 0; }

    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> countdown;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Image> progress;  // fills as the advertisement runs

    void Update() override;
    void OnDestroy() override;

  private:
    void Finish(bool watched);

    std::weak_ptr<Advertisement> ad_;
    double duration_ = 5;     // seconds
    double remaining_ = 5;    // seconds
    double earlyClose_ = -1;  // seconds after opening; below 0: never
    double shownFor_ = 0;     // seconds
    bool finished_ = false;
};

}  // namespace platform::ads
