#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

// Of the intro scene: creates the player profile from its template the first time the scene
// wakes; a later visit finds the profile alive and creates nothing.
class Loader : public engine::Component {
  public:
    engine::Ref<engine::GameObject> player;  // template of the profile object

    void Awake() override;
};
