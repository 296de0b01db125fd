#pragma once
#include <cstdint>

#include "engine/component.h"

// Of the intro scene: the game draws at `fps` frames a second, and its debug log is off. A build
// whose settings ask for the log ("log.enabled": true, as a developer's do) keeps it.
class ApplicationSettings : public engine::Component {
  public:
    int32_t fps = 60;

    void Awake() override;
};
