#pragma once
#include <map>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class World;
class Selectable;
class InputField;
class Graphic;
class ScrollRect;

// Turns touches into presses of the interface: a touch that begins and ends on the same
// interactable widget clicks it; a slider follows the finger while it is held; typed text goes to
// the focused input field. The top-most graphic under the touch decides, so a panel in front
// blocks the buttons behind it. A graphic reaches touches only inside the masks above it. Inside a
// scroll view, a touch that travels becomes the view's drag and presses nothing.
class EventSystem {
  public:
    void Process(World& world);
    // The widget a touch at this point would press, or null.
    Selectable* SelectableAt(World& world, Vec2 worldPoint) const;
    // The top-most graphic that catches a touch at this point, or null.
    Graphic* GraphicAt(World& world, Vec2 worldPoint) const;
    InputField* focused() const;

  private:
    struct Drag {
        Ref<ScrollRect> view;
        Vec2 start;  // world units
        bool dragging = false;
    };
    void Began(World& world, int finger, Vec2 p);
    void Moved(int finger, Vec2 p);
    void Ended(int finger);

    std::map<int, Ref<Selectable>> pressed_;
    std::map<int, Drag> drags_;
    Ref<InputField> focused_;
};

}  // namespace engine
