#pragma once
#include <functional>
#include <utility>

#include "engine/ui/selectable.h"

// Binds a click to a handler with an argument fixed when the binding is made: each song row calls
// its handler with its own level id.
struct ButtonExtension {
    template <class T>
    static void AddEventListener(engine::Button& button, T param, std::function<void(T)> OnClick) {
        button.onClick.AddListener(
            [param = std::move(param), OnClick = std::move(OnClick)] { OnClick(param); });
    }
};
