#pragma once
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/selectable.h"
#include "game/services/game_data.h"

class RightToLeftText;

// Once per run of the game, tells the player that another version exists and offers its page:
// when it starts, it fetches the update document from `jsonDataURL` (once its scene's first frame
// is shown and the network is ready) and, when the version there differs from the game's own
// version text in any way, shows the popup.
class NewUpdatesPopupUI : public engine::Component {
  public:
    engine::Ref<engine::GameObject> uiCanvas;  // the popup
    engine::Ref<engine::Button> uiNotNowButton;
    engine::Ref<engine::Button> uiUpdateButton;
    engine::Ref<RightToLeftText> uiDescriptionText;  // what is new, from the document
    std::string jsonDataURL;

    // The check has completed in this run; a check cut short (the scene left mid-request) leaves
    // it unset, so the next start checks again.
    static inline bool isAlreadyCheckedForUpdates = false;
    UpgradeSystem::GameData latestGameData;

    static constexpr double kTimeoutSeconds = 60;
    static constexpr int64_t kMaxDocumentBytes = 64 * 1024;

    void Start() override;

    // A version named by the document that is not the game's own: any difference counts, letter
    // case and spaces too; an empty one names nothing.
    static bool IsAnotherVersion(const std::string& documentVersion,
                                 const std::string& gameVersion);

  private:
    engine::Routine CheckForUpdates();
    void ShowPopup();
    void HidePopup();
};
