#pragma once
#include <SDL.h>

#include <vector>

#include "engine/backend/blender.h"
#include "engine/backend/glow_painter.h"
#include "engine/backend/paint_element.h"
#include "engine/backend/picture_loader.h"
#include "engine/backend/shape_painter.h"
#include "engine/backend/text_painter.h"
#include "engine/backend/texture_store.h"
#include "engine/component_visitor.h"
#include "engine/math.h"
#include "engine/post_processing.h"
#include "engine/sprite.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::backend {

// Draws a world's frame with an SDL renderer: the canvas scaled to fit the target and centred, as
// much of it as the screen's shape shows (black bars beside or above it past that), and in it every
// sprite renderer, image, text and plain widget of the active objects, in hierarchy order (a parent
// before its children, children in order), each faded by the canvas groups above it. The same
// drawing serves the window and the offscreen picture; on the software renderer it gives the same
// pixels on every run.
//
// This is the walk over the objects and the geometry of each element; its pieces keep the
// textures (TextureStore), put pixels on the target (Blender), paint the shapes (ShapePainter),
// lay out and draw the texts (TextPainter), read the pictures (PictureLoader) and lay the glow
// over the frame (GlowPainter).
class SdlPainter final : private ComponentVisitor {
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
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Draw(const World& world, int width, int height);
    // Bytes of pixels held by the shapes painted at their size, and by the text lines' pictures.
    size_t cachedShapeBytes() const { return shapes_.cachedBytes(); }
    size_t cachedLineBytes() const { return texts_.cachedBytes(); }
    // Starts decoding, on other threads, the pictures of the world's active objects that have not
    // been drawn yet: a scene just built draws its first frame without waiting for its files.
    void Prefetch(const World& world) { pictures_.Prefetch(world); }

  private:
    struct Caret {
        const InputField* field;
        float alpha;
    };

    void VisitObject(const GameObject& obj, float alpha);
    // Each component of the object being visited is drawn through these, faded by `alpha_`.
    void Visit(const SpriteRenderer& sr) override;
    void Visit(const Image& image) override;
    void Visit(const Text& text) override;
    void Visit(const Slider& slider) override;
    void Visit(const Toggle& toggle) override;
    void Visit(const InputField& field) override;
    void Visit(const PostProcessVolume& volume) override;

    // Inside a mask, whether the element lies wholly outside the clip (nothing of it would show),
    // allowing it to reach `overhang` of its size past its box.
    bool OutsideClip(const Element& e, float overhang) const;
    void DrawCaret(const Caret& caret);

    // A sprite over the element: the whole picture, the part of it a fill shows (polygon in the
    // element's unit square), or, for a rounded rectangle shown whole, nine slices.
    void DrawSprite(const SpritePtr& sprite, const Element& e, SDL_Color color,
                    const std::vector<Vec2>* fill);
    // A plain square's colour over the element, or over the rectangle a fill shows (upright only).
    void FillUprightRect(const Element& e, const std::vector<Vec2>* fill, SDL_Color color);
    // The halo of the bright parts of what has been drawn so far, over the canvas.
    void DrawBloom(const BloomSettings& bloom);

    Element ElementOf(const GameObject& obj, Vec2 worldSize) const;
    Element RectOf(const GameObject& obj) const;  // the object's own rectangle (transform size)
    SDL_FPoint ToPixels(Vec2 world) const;

    bool software_ = false;
    SDL_Surface* target_ = nullptr;
    // Declared in the order they rely on each other: the store outlives every piece.
    TextureStore textures_;
    Blender blender_;
    ShapePainter shapes_;
    TextPainter texts_;
    PictureLoader pictures_;
    GlowPainter glow_;

    bool bloomDrawn_ = false;  // this frame's bloom is done
    SDL_Rect canvas_{};
    const World* world_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelsPerWorldUnit_ = 1;
    float pixelsPerCanvasUnit_ = 1;
    uint64_t frame_ = 0;
    float alpha_ = 1;  // of the object whose components are being drawn
    std::vector<Caret> carets_;
    SDL_Rect clip_{};  // what may be drawn on now: the canvas, or the masks' rectangle within it
    bool masked_ = false;  // under a mask: elements wholly outside it are skipped
};

}  // namespace engine::backend
