#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/ui/right_to_left_text.h"

// A popup of short explanations, one per information button of the menu.
class InfoPopup : public engine::Component {
  public:
    struct Lines {
        std::string title;
        std::string description;
    };
    std::vector<Lines> infoMessages;  // set in the scene data
    engine::Ref<RightToLeftText> titleTMP, descriptionTMP;

    // Shows message `infoIndex`; an index outside the list is logged and shows nothing.
    void OpenInfoPopup(int infoIndex);
};
