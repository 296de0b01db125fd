#pragma once
#include "engine/ref.h"
#include "engine/world.h"

// The rule the profile and the progress store share when one wakes: the first registers itself,
// a later one destroys its own object; either way the object is kept across scene loads (the
// caller then reloads its file into the registered one).
template <class T>
void RegisterOrLeave(engine::Ref<T>& instance, T& self) {
    if (!instance)
        instance = &self;
    else if (instance.get() != &self)
        engine::Destroy(self.gameObject());
    engine::DontDestroyOnLoad(self.gameObject());
}

// When it goes, the registered one leaves the place empty for a new one (a fresh world in tests).
template <class T>
void Unregister(engine::Ref<T>& instance, T& self) {
    if (!instance || instance.get() == &self) instance = nullptr;
}
