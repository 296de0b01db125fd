#pragma once
#include "engine/component.h"

namespace engine {

// Marks the root of the user interface. The scene builder gives its object a scale of
// 1/192 so that children are laid out in canvas units (see CanvasMetrics).
class Canvas : public Component {
  public:
    int sortingOrder = 0;
};

// Fades and locks a subtree of the interface.
class CanvasGroup : public Component {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
