#include "engine/ui/screen_anchor.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Only the change since the last placement is applied, so a builder's position or a tween's
// stays the element's own.
void ScreenAnchor::Apply() {
    const float shown = World::Current().screen.visibleCanvasSize().y;
    if (shown == shownHeight_) return;
    Transform& t = transform();
    const float moved = (shown - shownHeight_) / 2;
    switch (follow) {
        case Follow::Top:
            t.localPosition.y += moved;
            break;
        case Follow::Bottom:
            t.localPosition.y -= moved;
            break;
        case Follow::ReachBottom:
            t.size.y += moved;
            t.localPosition.y -= moved / 2;
            break;
        case Follow::Cover: {
            const float grown = shown / shownHeight_;
            t.localScale.x *= grown;
            t.localScale.y *= grown;
            break;
        }
    }
    shownHeight_ = shown;
}

}  // namespace engine
