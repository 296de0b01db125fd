/*
 * Scans the objects of a world for the smallest text and button that show, and lists those under
 * the given limits. Each candidate passes its own tests first, then is placed on the canvas and
 * checked for fading through its ancestors. Sizes are converted to canvas units with the object's
 * accumulated scale before they are compared, so differently scaled objects can be ranked
 * together.
 */
#include "engine/ui/ui_measure.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine {
namespace {

std::string PathOf(const GameObject& obj) {
    std::string path = obj.name;
    // Parents are put in front, so the path reads from the root down, as in "Menu/Panel/Play".
    for (const Transform* p = obj.transform.parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

float Alpha(const GameObject& obj) {
    float alpha = 1;
    // Starts at the object itself. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const Transform* t = &obj.transform; t; t = t->parent())
        for (const auto* group : t->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    return alpha;
}

// Canvas units per unit of the object's own rectangle, and whether its centre is on the screen.
struct Placed {
    Vec2 scale;
    bool shown;
};

Placed Place(const World& world, const GameObject& obj) {
    const Vec3 s = obj.transform.lossyScale();
    const Vec3 at = obj.transform.position();
    const Vec2 half = world.screen.visibleCanvasSize() * 0.5f;
    const float k = CanvasMetrics::kUnitsPerWorldUnit;
    // Measured from the origin as the middle of the screen, so half the visible size is the limit
    // on either side. Only the centre counts: an object partly on screen with its centre outside
    // is not shown.
    const bool shown = std::fabs(at.x * k) <= half.x && std::fabs(at.y * k) <= half.y;
    // A mirrored object has a negative scale but still a positive size.
    return {{std::fabs(s.x) * k, std::fabs(s.y) * k}, shown};
}

}  // namespace

UiSmallest MeasureSmallest(const World& world, float leastText, float leastButtonSide) {
    UiSmallest smallest;
    world.ForEachObject([&](GameObject& obj) {
        for (const auto* text : obj.GetComponents<Text>()) {
            if (!text->enabled || text->text.empty() || text->color.a <= 0.05f) continue;
            const Placed p = Place(world, obj);
            if (!p.shown || Alpha(obj) <= 0.05f) continue;
            // A font size of 40 at a vertical scale of 0.5 counts as 20.
            const float size = text->fontSize * p.scale.y;
            if (size < leastText)
                smallest.under.push_back("text " + std::to_string(size) + ": " + PathOf(obj) +
                                         " \"" + text->text + "\"");
            // Zero means nothing found yet. Texts of 0.5 or less cannot become the smallest,
            // though the list above may still name them.
            if (size > 0.5f && (smallest.textSize == 0 || size < smallest.textSize)) {
                smallest.textSize = size;
                smallest.text = PathOf(obj) + " \"" + text->text + "\"";
            }
        }
        for (const auto* button : obj.GetComponents<Button>()) {
            const auto* image = obj.GetComponent<Image>();
            if (!button->enabled || !button->IsInteractable() || !image || !image->raycastTarget)
                continue;
            const Placed p = Place(world, obj);
            if (!p.shown || Alpha(obj) <= 0.05f) continue;
            // A touch on a child's picture that takes touches presses the button too.
            Vec2 reach = obj.transform.size;
            // Only direct children are looked at. A child with a selectable of its own is passed
            // over, since it takes the press itself.
            for (int i = 0; i < obj.transform.childCount(); ++i) {
                const GameObject& child = obj.transform.GetChild(i).gameObject();
                const auto* area = child.GetComponent<Image>();
                if (!child.activeSelf() || !area || !area->raycastTarget ||
                    child.GetComponent<Selectable>())
                    continue;
                // The child's own scale brings its size into the button's units; the button's
                // scale is applied once, below. A child 60 by 30 at scale 2 widens a reach of 80
                // by 40 to 120 by 60.
                const Vec3 s = child.transform.localScale;
                reach.x = std::max(reach.x, child.transform.size.x * std::fabs(s.x));
                reach.y = std::max(reach.y, child.transform.size.y * std::fabs(s.y));
            }
            // The shorter side decides: a reach of 120 by 60 at scale 0.5 gives 30.
            const float side = std::min(reach.x * p.scale.x, reach.y * p.scale.y);
            if (side < leastButtonSide)
                smallest.under.push_back("button " + std::to_string(side) + ": " + PathOf(obj));
            if (side > 0.5f && (smallest.buttonSide == 0 || side < smallest.buttonSide)) {
                smallest.buttonSide = side;
                smallest.button = PathOf(obj);
            }
        }
    });
    return smallest;
}

}  // namespace engine
