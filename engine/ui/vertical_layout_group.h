#pragma once
#include "engine/component.h"

namespace engine {

// Stacks the active children of its object from the top down, each as tall as its transform's
// size, centred across, and makes its own height the stack's: hiding a row closes the gap it left.
class VerticalLayoutGroup : public Component {
  public:
    float spacing = 0;        // between two children, local units
    float paddingTop = 0;     // above the first child
    float paddingBottom = 0;  // below the last child

    void Update() override { SetLayout(); }
    // Places the children now (a scroll view calls it before it measures the content).
    void SetLayout();
};

}  // namespace engine
