#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

// Shows a line in place of a list that a filter left empty (no favourites yet, no stored songs).
class EmptyListHint : public engine::Component {
  public:
    engine::Ref<engine::GameObject> list;  // its active children are the rows shown
    engine::Ref<engine::GameObject> hint;

    void Update() override;
};
