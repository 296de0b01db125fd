#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace engine::backend {

// Where an element lies on the target: centre and size in pixels, turned by `angle` degrees
// clockwise on screen.
struct Element {
    SDL_FPoint centre;
    float w, h;
    float angle;
};

inline bool Upright(const Element& e) { return std::fabs(e.angle) < 1e-3f; }

inline Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A colour as SDL takes it, its alpha times `alpha` (the canvas groups' fading).
inline SDL_Color Tint(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

inline SDL_Color White(float alpha) { return {255, 255, 255, Channel(alpha)}; }

}  // namespace engine::backend
