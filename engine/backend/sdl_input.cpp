#include "engine/backend/sdl_input.h"

#include "engine/input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::backend {

namespace {

enum class Landing { Down, Move, Up };

#ifdef __EMSCRIPTEN__
// clang-format off
// Milliseconds since the browser stamped the oldest event of that kind not yet taken for that
// touch identifier (-1: the mouse), or -1 (app/game/web/touch_time.js).
EM_JS(double, PageEventAge, (int kind, int id), {
    if (!Module.zarvelloEventAge) return -1;
    return Module.zarvelloEventAge(["down", "move", "up"][kind], id);
});
// clang-format on
#endif

// The event's moment on the input clock: SDL stamps it in milliseconds when it arrives, so its
// age now tells when it happened. A stamp from the future or the far past is not trusted.
double SdlMoment(const SDL_Event& e, const InputState& input) {
    const Uint32 ageMs = SDL_GetTicks() - e.common.timestamp;
    return input.Now() - (ageMs <= 1000 ? ageMs / 1000.0 : 0.0);
}

// A touch's or a mouse button's moment. A page has the browser's own stamp of the event, taken
// when the finger landed; SDL's stamp there is when its handler ran, after the frame under way.
double MomentOf(const SDL_Event& e, const InputState& input, [[maybe_unused]] Landing landing,
                [[maybe_unused]] long long pageId) {
#ifdef __EMSCRIPTEN__
    const double pageAgeMs = PageEventAge(static_cast<int>(landing), static_cast<int>(pageId));
    if (pageAgeMs >= 0 && pageAgeMs <= 1000) return input.Now() - pageAgeMs / 1000.0;
#endif
    return SdlMoment(e, input);
}

}  // namespace

int SdlInput::FingerFor(SDL_FingerID id, bool begin) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!begin) return -1;
    int free = 1;
    for (;;) {
        bool taken = false;
        for (auto& [sdlId, ours] : fingers_) taken = taken || ours == free;
        if (!taken) return fingers_[id] = free;
        ++free;
    }
}

void SdlInput::Pass(const SDL_Event& e, InputState& input, int windowW, int windowH, int pixelsW,
                    int pixelsH) {
    const float sx = windowW > 0 ? static_cast<float>(pixelsW) / windowW : 1;
    const float sy = windowH > 0 ? static_cast<float>(pixelsH) / windowH : 1;
    auto fromWindow = [&](int x, int y) { return Vec2(x * sx, pixelsH - y * sy); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // already passed on as a touch
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const double at = MomentOf(e, input, down ? Landing::Down : Landing::Up, -1);
            const Vec2 p = lastMouse_ = fromWindow(e.button.x, e.button.y);
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                     : 2;
            input.QueueMouse(button, down, p);
            if (button != 0) break;
            if (down && !mouseTouching_) input.QueueTouch(0, p, InputState::Kind::Down, at);
            if (!down && mouseTouching_) input.QueueTouch(0, p, InputState::Kind::Up, at);
            mouseTouching_ = down;
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = lastMouse_ = fromWindow(e.motion.x, e.motion.y);
            input.QueueMouseMove(p);
            if (mouseTouching_)
                input.QueueTouch(0, p, InputState::Kind::Move,
                                 MomentOf(e, input, Landing::Move, -1));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 p(e.tfinger.x * pixelsW, (1 - e.tfinger.y) * pixelsH);
            const int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const Landing landing = e.type == SDL_FINGERDOWN     ? Landing::Down
                                    : e.type == SDL_FINGERMOTION ? Landing::Move
                                                                 : Landing::Up;
            // A page's finger ids are the touches' identifiers.
            const double at =
                MomentOf(e, input, landing, static_cast<long long>(e.tfinger.fingerId));
            // As on a phone, the first finger down also works the left mouse button, so a rule
            // that reads mouse presses answers a touch screen too.
            if (e.type == SDL_FINGERDOWN) {
                input.QueueTouch(id, p, InputState::Kind::Down, at);
                if (!mouseFinger_ && !mouseTouching_) {
                    mouseFinger_ = e.tfinger.fingerId;
                    input.QueueMouse(0, true, p);
                }
            } else if (e.type == SDL_FINGERMOTION) {
                input.QueueTouch(id, p, InputState::Kind::Move, at);
                if (mouseFinger_ == e.tfinger.fingerId) input.QueueMouseMove(p);
            } else {
                input.QueueTouch(id, p, InputState::Kind::Up, at);
                fingers_.erase(e.tfinger.fingerId);
                if (mouseFinger_ == e.tfinger.fingerId) {
                    input.QueueMouse(0, false, p);
                    mouseFinger_.reset();
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.QueueScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
        case SDL_TEXTINPUT:
            input.QueueText(e.text.text);
            break;
        case SDL_DROPFILE:
            if (e.drop.file) input.QueueDroppedFile(e.drop.file);
            SDL_free(e.drop.file);
            break;
        case SDL_KEYDOWN: {
            if (!e.key.repeat) input.QueueKeyDown(SdlMoment(e, input));
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                input.QueueText("\b");
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                input.QueueText("\n");
            break;
        }
        case SDL_WINDOWEVENT:
            // A window that loses focus mid-press never sees the release: the press is cancelled.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseTouching_) {
                input.QueueTouch(0, lastMouse_, InputState::Kind::Cancel, SdlMoment(e, input));
                input.QueueMouse(0, false, lastMouse_);
                mouseTouching_ = false;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine::backend
