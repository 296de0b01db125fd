#pragma once
#include "engine/component.h"
#include "engine/ref.h"

// Marks the object of a scene's interface event system. Only one may live: a second one (a scene
// loaded while the first is still alive) removes its own object.
class AvoidDuplicateEventSys : public engine::Component {
  public:
    static inline engine::Ref<AvoidDuplicateEventSys> instance;

    void Awake() override;
    void OnDestroy() override;
};
