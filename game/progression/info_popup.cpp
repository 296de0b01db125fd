/*
 * Fills both texts before activating the popup, so a bad index leaves its earlier texts and its
 * visibility untouched, and a missing label is skipped.
 */
#include "game/progression/info_popup.h"

#include "engine/game_object.h"
#include "engine/log.h"

void InfoPopup::OpenInfoPopup(int infoIndex) {
    if (infoIndex < 0 || infoIndex >= static_cast<int>(infoMessages.size())) {
        engine::LogError("InfoPopup: no message " + std::to_string(infoIndex));
        return;
    }
    const Lines& lines = infoMessages[static_cast<size_t>(infoIndex)];
    if (titleTMP) titleTMP->SetText(lines.title);
    if (descriptionTMP) descriptionTMP->SetText(lines.description);
    gameObject().SetActive(true);
}
