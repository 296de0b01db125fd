/*
 * Stacks children in two passes: positions count from the object's centre, so the total height
 * must be known before the first child is placed.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/game_object.h"

namespace engine {

void VerticalLayoutGroup::SetLayout() {
    GameObject& self = gameObject();
    float height = paddingTop;
    int placed = 0;
    for (int i = 0; i < self.childCount(); ++i) {
        const GameObject* child = self.GetChild(i);
        if (child->destroyed() || !child->activeSelf()) continue;
        // Counts placed children rather than using i, so hidden ones add no spacing.
        height += (placed++ > 0 ? spacing : 0) + child->transform.size.y;
    }
    height += paddingBottom;
    self.transform.size.y = height;
    // Paddings of 10, spacing 5 and rows of 40 and 60 make a height of 125; top starts at 52.5 and
    // the rows' centres land at 32.5 and -22.5.
    float top = height / 2 - paddingTop;
    for (int i = 0; i < self.childCount(); ++i) {
        GameObject* child = self.GetChild(i);
        if (child->destroyed() || !child->activeSelf()) continue;
        const float h = child->transform.size.y;
        child->transform.localPosition = {0, top - h / 2, child->transform.localPosition.z};
        top -= h + spacing;
    }
}

}  // namespace engine
