#pragma once
#include <string>

#include "engine/component.h"

// Starts the advertisement services when the scene starts, and gives the house advertisements the
// catalogue's songs to promote. A failure is swallowed: the game goes on without advertisements.
class InitializeServices : public engine::Component {
  public:
    std::string environment = "production";

    void Start() override;
};
