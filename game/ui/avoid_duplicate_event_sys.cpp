/*
 * The first to wake claims `instance`, and only the holder's destruction releases it, so a removed
 * duplicate leaves the claim intact.
 */
#include "game/ui/avoid_duplicate_event_sys.h"

#include "engine/world.h"

void AvoidDuplicateEventSys::Awake() {
    if (!instance)
        instance = this;
    else if (instance.get() != this)
        engine::Destroy(gameObject());
}

void AvoidDuplicateEventSys::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}
