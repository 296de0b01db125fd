#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// Echoes what the player types into the secret-word field, joined and right to left: the field's
// own text shows the letters as typed, which for Arabic reads unjoined and backwards.
class EntryForm : public engine::Component {
  public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> textComp;

    // Bound to the field's change event in the scene data.
    void FixInput();
};
