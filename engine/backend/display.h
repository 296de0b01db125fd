#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::backend {

// The pixels of a drawn frame, rows from the top, four bytes (R, G, B, A) per pixel.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    struct Rgba {
        uint8_t r, g, b, a;
        bool operator==(const Rgba&) const = default;
    };
    // (x, y) from the top-left corner.
    Rgba At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Where a world is drawn: a resizable window (mouse, touch and keyboard come from it), or a
// picture in memory drawn in software, which needs no display and gives the same pixels on every
// run. A world attached to a display has its screen size kept equal to the display's, and its
// screen captures (engine/screen_capture.h) are drawn here.
class Display {
  public:
    // A resizable portrait window. Null, with a message, when no window can be opened (no display).
    static std::unique_ptr<Display> OpenWindow(const std::string& title, int width, int height,
                                               std::string* error);
    // An offscreen picture of width x height pixels.
    static std::unique_ptr<Display> OpenOffscreen(int width, int height, std::string* error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool isWindow() const;
    int width() const;  // pixels of the drawing target
    int height() const;

    void Attach(World& world);
    void Detach();
    World* world() const { return world_; }

    // Window: passes the pending events into the attached world's input (the mouse as finger 0,
    // touches as fingers from 1, typed text with "\b" for backspace and "\n" for enter) and follows
    // resizes. False once the player has closed the window. Offscreen: nothing to do.
    bool PollEvents();
    // Draws the attached world as it is now.
    void Draw();
    // Starts reading the pictures of the attached world's scene, on other threads, ahead of the
    // frame that first draws them.
    void Prefetch();
    // Shows what was drawn (window only).
    void Present();
    // Offscreen: a new picture size; window: asks for a new window size.
    void Resize(int width, int height);

    // What was drawn last (read before it is presented).
    Pixels ReadPixels() const;
    std::string EncodePng(std::string* error) const;
    bool SavePng(const std::string& path, std::string* error) const;

    struct Impl;

  private:
    explicit Display(std::unique_ptr<Impl> impl);
    void SyncScreen();
    std::unique_ptr<Impl> impl_;
    World* world_ = nullptr;
};

}  // namespace engine::backend
