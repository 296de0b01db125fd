#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/backend/display.h"
#include "engine/backend/png_encoder.h"
#include "engine/backend/sdl_fonts.h"
#include "engine/backend/sdl_input.h"
#include "engine/backend/sdl_painter.h"
#include "engine/screen_capture.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/text_metrics.h"
#include "engine/world.h"

namespace engine::backend {

struct Display::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the offscreen picture
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    SdlInput input;

    bool videoStarted = false;  // this display holds a reference on SDL's video subsystem

    ~Impl() {
        Release();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    void Release() {
        painter.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        surface = nullptr;
        window = nullptr;
    }
    bool MakeOffscreen(int w, int h, std::string* error) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) {
            if (error) *error = std::string("cannot make an offscreen picture: ") + SDL_GetError();
            return false;
        }
        painter = std::make_unique<SdlPainter>(renderer, surface);
        return true;
    }
    void OutputSize(int& w, int& h) const {
        w = h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    }
};

namespace {
// Widgets that break their own lines measure them with the fonts the
// texts are drawn with. The measure does not depend on any display, so it stays once installed.
void StartDrawing() {
    static const bool started = [] {
        if (FontLibrary::Get().Font(48, false)) {
            // Measured at one pixel per canvas unit, the canvas's own resolution.
            TextMetrics::lineWidth = [](std::string_view line, float fontSize, bool bold) {
                const int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
                return FontLibrary::Get().LineWidth(line, pixels, bold) * fontSize / pixels;
            };
        }
        return true;
    }();
    (void)started;
}

bool HasDisplayEnvironment() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}
}  // namespace

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Display::~Display() {
    Detach();
    impl_.reset();
}

std::unique_ptr<Display> Display::OpenWindow(const std::string& title, int width, int height,
                                             std::string* error) {
    // Touches come as touches, and the mouse is turned into one by us: neither imitates the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            if (!HasDisplayEnvironment())
                *error += " (no display: DISPLAY and WAYLAND_DISPLAY are not set)";
        }
        return nullptr;
    }
    // SDL falls back to its offscreen driver when it finds no display; that is no window for a
    // player, so it counts only when asked for by name (SDL_VIDEODRIVER=offscreen or dummy).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        if (error)
            *error =
                "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set or not "
                "reachable)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    StartDrawing();
    auto impl = std::make_unique<Impl>();
    impl->videoStarted = true;
#ifdef __EMSCRIPTEN__
    // A page's canvas is drawn at the size in pixels the page asks for (the phone's own pixels,
    // up to 1080 across) and shown at the size the page gives it; SDL's own following of the
    // browser window (resizable, high-DPI) would undo the page's choice.
    constexpr Uint32 kWindowFlags = 0;
#else
    constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, kWindowFlags);
    if (impl->window) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    }
    if (!impl->renderer) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->painter = std::make_unique<SdlPainter>(impl->renderer);
    SDL_StartTextInput();
    return std::unique_ptr<Display>(new Display(std::move(impl)));
}

std::unique_ptr<Display> Display::OpenOffscreen(int width, int height, std::string* error) {
    StartDrawing();
    auto impl = std::make_unique<Impl>();
    if (!impl->MakeOffscreen(width, height, error)) return nullptr;
    return std::unique_ptr<Display>(new Display(std::move(impl)));
}

bool Display::isWindow() const { return impl_->window != nullptr; }

int Display::width() const {
    int w, h;
    impl_->OutputSize(w, h);
    return w;
}

int Display::height() const {
    int w, h;
    impl_->OutputSize(w, h);
    return h;
}

void Display::SyncScreen() {
    if (!world_) return;
    int w = 0, h = 0;
    impl_->OutputSize(w, h);
    if (w <= 0 || h <= 0) return;  // a minimised window keeps the last size it had
    world_->screen.width = w;
    world_->screen.height = h;
}

void Display::Attach(World& world) {
    Detach();
    world_ = &world;
    // Window events are stamped on the real clock, and so is the device's song clock: touches
    // are timed on it too.
    if (isWindow())
        world.input.SetClock([origin = std::chrono::steady_clock::now()] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
        });
    SyncScreen();
    ScreenCapture::SetCapturer(world, [this] {
        Draw();
        return EncodePng(nullptr);
    });
}

void Display::Detach() {
    if (!world_) return;
    if (isWindow()) {
        World* w = world_;
        w->input.SetClock([w] { return w->time.realtimeSinceStartup; });
    }
    ScreenCapture::ClearCapturer(*world_);
    world_ = nullptr;
}

namespace {
// The window's and the system's news that the game reacts to: focus, minimising, the background,
// a lost audio output.
void TellApplication(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                world.ApplicationFocus(false);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED)
                world.ApplicationFocus(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            world.ApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.ApplicationPause(false);
            break;
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture && world.audio().PlaysOn(e.adevice.which))
                world.AudioOutputLost();
            break;
        default:
            break;
    }
}
}  // namespace

bool Display::PollEvents() {
    if (!isWindow()) return true;
    bool open = true;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    impl_->OutputSize(pw, ph);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GetWindowSize(impl_->window, &ww, &wh);
            impl_->OutputSize(pw, ph);
        }
        if (world_) {
            impl_->input.Pass(e, world_->input, ww, wh, pw, ph);
            TellApplication(e, *world_);
        }
    }
    SyncScreen();
    return open;
}

void Display::Draw() {
    if (!world_) return;
    SyncScreen();
    // A software renderer draws a window into the window's own picture, which the painter then
    // blends into itself (a GPU renderer's window has no such picture, and must not be given one).
    if (impl_->window && impl_->painter->software())
        impl_->painter->SetTarget(SDL_GetWindowSurface(impl_->window));
    impl_->painter->Draw(*world_, world_->screen.width, world_->screen.height);
}

void Display::Prefetch() {
    if (world_) impl_->painter->Prefetch(*world_);
}

void Display::Present() {
    if (isWindow()) SDL_RenderPresent(impl_->renderer);
}

void Display::Resize(int width, int height) {
    if (isWindow()) {
        SDL_SetWindowSize(impl_->window, width, height);
    } else {
        impl_->Release();
        impl_->MakeOffscreen(width, height, nullptr);
    }
    SyncScreen();
}

Pixels Display::ReadPixels() const {
    Pixels p;
    impl_->OutputSize(p.width, p.height);
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    if (p.rgba.empty() || SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                               p.rgba.data(), p.width * 4) != 0) {
        return {};
    }
    // A frame is opaque, whatever the window's buffer keeps in its alpha channel.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

// A frame is opaque, so its picture is 24-bit RGB: an alpha channel would say nothing.
std::string Display::EncodePng(std::string* error) const {
    if (SDL_Surface* picture = impl_->surface) {
        // The software picture is encoded from its own pixels, with no copy of the frame.
        SDL_RenderFlush(impl_->renderer);
        std::string png =
            EncodeOpaqueArgbPng(picture->w, picture->h,
                                static_cast<const uint32_t*>(picture->pixels), picture->pitch / 4);
        if (png.empty() && error) *error = "cannot encode the frame as PNG";
        return png;
    }
    Pixels p = ReadPixels();
    if (p.rgba.empty()) {
        if (error) *error = std::string("cannot read the drawn frame: ") + SDL_GetError();
        return {};
    }
    std::string png = EncodeOpaquePng(p.width, p.height, p.rgba);
    if (png.empty() && error) *error = "cannot encode the frame as PNG";
    return png;
}

bool Display::SavePng(const std::string& path, std::string* error) const {
    const std::string png = EncodePng(error);
    // A screenshot is no player data: in place whole, without waiting for the disk.
    return !png.empty() && WriteFileAtomic(path, png, error, FileFlush::IntoPlace);
}

}  // namespace engine::backend
