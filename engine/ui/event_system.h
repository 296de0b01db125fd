#pragma once
#include <map>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class World;
class Selectable;
class InputField;

// Turns touches into presses of the interface: a touch that begins and ends on the same
// interactable widget clicks it; a slider follows the finger while it is held; typed text goes to
// the focused input field. The top-most graphic under the touch decides, so a panel in front
// blocks the buttons behind it.
class EventSystem {
public:
    void Process(World& world);
    // The widget a touch at this point would press, or null.
    Selectable* SelectableAt(World& world, Vec2 worldPoint) const;
    InputField* focused() const;

private:
    std::map<int, Ref<Selectable>> pressed_;
    Ref<InputField> focused_;
};

}  // namespace engine
