#pragma once
#include <string>

#include "engine/component.h"

// A button that opens one of the game's pages (on a social network, a mail address) in the
// browser or the matching app.
class SocialButton : public engine::Component {
  public:
    std::string link;

    void OnSocialButtonClick();
};
