#pragma once
#include <SDL.h>

#include <future>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/backend/bloom_pass.h"
#include "engine/backend/pixel_compositor.h"
#include "engine/math.h"
#include "engine/post_processing.h"
#include "engine/sprite.h"
#include "engine/ui/color_gradient.h"

namespace engine {
class World;
class GameObject;
class Image;
class Text;
class InputField;
class SpriteRenderer;
class Slider;
class Toggle;
}  // namespace engine

namespace engine::backend {

// Draws a world's frame with an SDL renderer: the 1080 x 1920 canvas scaled to fit the target
// and centred (black bars beside or above it), and in it every sprite renderer, image, text and
// plain widget of the active objects, in hierarchy order (a parent before its children, children
// in order), each faded by the canvas groups above it. The same drawing serves the window and the
// offscreen picture; on the software renderer it gives the same pixels on every run.
class SdlPainter {
  public:
    // `target`: the picture a software renderer draws into, whose pixels the bloom works on in
    // place; null where the renderer draws elsewhere (a GPU), and the frame is read back instead.
    // On a 32-bit (X)RGB target, fills and upright copies are blended straight into its pixels
    // (`ownBlending`), the rest by SDL.
    explicit SdlPainter(SDL_Renderer* renderer, SDL_Surface* target = nullptr,
                        bool ownBlending = true);
    // The picture a software renderer now draws into: a window's changes as the window is resized.
    void SetTarget(SDL_Surface* target);
    bool software() const { return software_; }
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Draw(const World& world, int width, int height);
    // Starts decoding, on other threads, the pictures of the world's active objects that have not
    // been drawn yet: a scene just built draws its first frame without waiting for its files.
    void Prefetch(const World& world);

    // Where an element lies on the target: centre and size in pixels, turned by `angle` degrees
    // clockwise on screen.
    struct Element {
        SDL_FPoint centre;
        float w, h;
        float angle;
    };

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;  // frame
    };
    // A text's lines and their widths, kept until its text, box or font change: measuring a
    // line asks the font for every glyph.
    struct CachedLayout {
        std::vector<std::string> lines;
        std::vector<float> widths;  // pixels at the font's size
        uint64_t lastUsed = 0;      // frame
    };
    using LayoutKey = std::tuple<std::string, bool, uint32_t, int,
                                 bool>;  // text, wrap, box width bits, size, bold
    struct Caret {
        const InputField* field;
        float alpha;
    };

    void Visit(const GameObject& obj, float alpha);
    // An opaque upright rounded rectangle in software: its rim blended from the exact shape, its
    // inside filled. False where that would not give the same pixels as blending it whole.
    bool DrawOpaqueRoundedRect(SDL_Texture* exact, int tw, int th, const Element& e,
                               SDL_Color color);
    const CachedLayout& Layout(const std::string& text, bool wrap, float boxW, int pixelSize,
                               bool bold);
    // Inside a mask, whether the element lies wholly outside the clip (nothing of it would show),
    // allowing it to reach `overhang` of its size past its box.
    bool OutsideClip(const Element& e, float overhang) const;
    void DrawSpriteRenderer(const SpriteRenderer& sr, float alpha);
    void DrawImage(const Image& image, float alpha);
    void DrawText(const Text& text, float alpha);
    void DrawSlider(const Slider& slider, float alpha);
    void DrawToggle(const Toggle& toggle, float alpha);
    void DrawInputFieldBox(const InputField& field, float alpha);
    void DrawCaret(const Caret& caret);

    // A sprite over the element: the whole picture, the part of it a fill shows (polygon in the
    // element's unit square), or, for a rounded rectangle shown whole, nine slices.
    void DrawSprite(const SpritePtr& sprite, const Element& e, SDL_Color color,
                    const std::vector<Vec2>* fill);
    // A plain square's colour over the element, or over the rectangle a fill shows (upright only).
    void FillUprightRect(const Element& e, const std::vector<Vec2>* fill, SDL_Color color);
    // The texture's `src` rectangle onto `local` (pixels from the element's centre, y down).
    void Blit(SDL_Texture* texture, SDL_FRect src, SDL_FRect local, const Element& e,
              SDL_Color color);
    void DrawPolygon(SDL_Texture* texture, SDL_FRect src, const std::vector<Vec2>& polygon,
                     const Element& e, SDL_Color color);
    void DrawRoundedRect(const Element& e, SDL_Color color);
    // A line of text whose four corners take the gradient's colours (times the text's colour).
    void DrawGradientLine(SDL_Texture* texture, SDL_FRect local, const Element& e,
                          const ColorGradient& gradient, Color color, float alpha);

    // A texture made from `surface`, whose pixels are kept (as 32-bit ARGB) where this painter
    // blends them itself. Frees the surface.
    SDL_Texture* MakeTexture(SDL_Surface* surface);
    // The texture SDL draws for `texture`: itself, or the one made on first use for a stand-in.
    SDL_Texture* Real(SDL_Texture* texture);
    void Size(SDL_Texture* texture, int& w, int& h) const;  // pixels of the picture
    void DestroyTexture(SDL_Texture* texture);
    // Before drawing on the target's pixels: what SDL still has queued is drawn first.
    void FlushSdl();
    // The texture's `s` rectangle onto the target's `d`, blended here; false where SDL must do it.
    bool OwnCopy(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color color);
    // `picture` (the texture's pixels): its `s` rectangle smoothly stretched to w x h pixels, as
    // SDL's renderer stretches it, kept while it is drawn every frame.
    bool Stretched(SDL_Texture* texture, const SDL_Rect& s, int w, int h, ArgbPixels& picture);
    SDL_Texture* ShapeTexture(Sprite::Shape shape);
    // The shape painted at the element's own size (software renderer).
    SDL_Texture* ExactShapeTexture(Sprite::Shape shape, const Element& e);
    float CornerRadius(const Element& e) const;  // pixels, of a rounded rectangle
    struct DecodedPicture {
        SDL_Surface* surface = nullptr;  // 32-bit ARGB; null when it could not be read
        bool opaque = false;
        std::string error;
    };
    static DecodedPicture Decode(const std::string& path);
    SDL_Texture* PictureTexture(const Sprite& sprite);
    const CachedTexture* LineTexture(const std::string& line, int pixelSize, bool bold);
    void ForgetUnused();
    // The halo of the bright parts of what has been drawn so far, over the canvas.
    void DrawBloom(const BloomSettings& bloom);

    Element ElementOf(const GameObject& obj, Vec2 worldSize) const;
    Element RectOf(const GameObject& obj) const;  // the object's own rectangle (transform size)
    SDL_FPoint ToPixels(Vec2 world) const;

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    bool bloomDrawn_ = false;  // this frame's bloom is done
    SDL_Rect canvas_{};
    BloomPass bloomPass_;
    std::vector<uint32_t> readBack_;  // a window's frame, for its bloom
    SDL_Texture* glowTexture_ = nullptr;
    int glowW_ = 0, glowH_ = 0;
    const World* world_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelsPerWorldUnit_ = 1;
    float pixelsPerCanvasUnit_ = 1;
    uint64_t frame_ = 0;
    std::map<Sprite::Shape, SDL_Texture*> shapes_;
    std::map<std::string, SDL_Texture*> pictures_;
    std::map<std::string, std::future<DecodedPicture>> decoding_;  // prefetched, not yet drawn
    std::set<SDL_Texture*> opaquePictures_;  // pictures without a transparent pixel
    std::map<std::string, CachedTexture> lines_;
    std::map<LayoutKey, CachedLayout> layouts_;
    std::map<std::tuple<int, int, int, int>, CachedTexture>
        exactShapes_;  // shape, width, height, corner
    bool software_ = false;
    bool ownBlending_ = true;
    bool own_ = false;         // fills and upright copies are blended by `compositor_`
    bool sdlPending_ = false;  // SDL has drawing queued that is not yet on the target
    PixelCompositor compositor_;
    std::unordered_map<SDL_Texture*, SDL_Surface*> sources_;  // pixels of textures, as ARGB
    std::unordered_map<SDL_Texture*, SDL_Texture*> made_;  // stand-ins, and what SDL draws for them
    struct CachedStretch {
        SDL_Surface* surface = nullptr;
        uint64_t lastUsed = 0;  // frame
    };
    std::map<std::tuple<SDL_Texture*, int, int, int, int, int, int>, CachedStretch>
        stretched_;                                // texture, source rectangle, size
    std::map<const Text*, SDL_FRect> lastLineOf_;  // this frame's last drawn line of each text
    std::vector<Caret> carets_;
    SDL_Rect clip_{};  // what may be drawn on now: the canvas, or the masks' rectangle within it
    bool masked_ = false;  // under a mask: elements wholly outside it are skipped
};

}  // namespace engine::backend
