#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace ui {
class Menu;
}

// Shows a line in place of a song list that a filter left empty (no favourites yet, no stored
// songs).
class EmptyListHint : public engine::Component {
  public:
    engine::Ref<ui::Menu> menu;  // the rows it shows, made yet or not
    engine::Ref<engine::GameObject> hint;

    void Update() override;
};
