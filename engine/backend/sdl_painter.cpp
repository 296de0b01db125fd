#include "engine/backend/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/backend/fill_geometry.h"
#include "engine/backend/text_lines.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine::backend {
namespace {

const SpritePtr kSquare = Sprite::Builtin(Sprite::Shape::Square);
const SpritePtr kCircle = Sprite::Builtin(Sprite::Shape::Circle);

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// What an object's canvas groups and masks make of its drawing, read before any of its
// components is drawn: a group fades the components listed before it too.
class ObjectEffects final : public ComponentVisitor {
  public:
    explicit ObjectEffects(float alpha) : alpha(alpha) {}
    float alpha;
    const RectMask2D* mask = nullptr;  // the last enabled one

    void Visit(const CanvasGroup& group) override {
        if (group.enabled) alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    }
    void Visit(const RectMask2D& m) override {
        if (m.enabled) mask = &m;
    }
};

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SDL_Surface* target, bool ownBlending)
    : software_(IsSoftware(renderer)),
      textures_(renderer, ownBlending && software_),
      blender_(renderer, textures_, software_, ownBlending),
      shapes_(textures_, blender_, software_),
      texts_(textures_, blender_),
      pictures_(textures_),
      glow_(blender_) {
    SetTarget(target);
}

void SdlPainter::SetTarget(SDL_Surface* target) {
    target_ = target;
    blender_.SetTarget(target);
}

// The world's origin is the middle of the frame and its y runs up. In a 1080 by 1920 frame at 100
// pixels per world unit, (1, 2) lands on (640, 760).
SDL_FPoint SdlPainter::ToPixels(Vec2 world) const {
    return {width_ / 2.0f + world.x * pixelsPerWorldUnit_,
            height_ / 2.0f - world.y * pixelsPerWorldUnit_};
}

Element SdlPainter::ElementOf(const GameObject& obj, Vec2 worldSize) const {
    return {ToPixels(obj.transform.position().xy()), std::fabs(worldSize.x) * pixelsPerWorldUnit_,
            std::fabs(worldSize.y) * pixelsPerWorldUnit_, -obj.transform.rotation()};
}

Element SdlPainter::RectOf(const GameObject& obj) const {
    const Vec3 s = obj.transform.lossyScale();
    return ElementOf(obj, {obj.transform.size.x * s.x, obj.transform.size.y * s.y});
}

void SdlPainter::Draw(const World& world, int width, int height) {
    world_ = &world;
    width_ = width;
    height_ = height;
    ++frame_;
    ScreenState screen;
    screen.width = width;
    screen.height = height;
    pixelsPerCanvasUnit_ = screen.pixelsPerCanvasUnit();
    pixelsPerWorldUnit_ = pixelsPerCanvasUnit_ * CanvasMetrics::kUnitsPerWorldUnit;
    blender_.frame = frame_;
    shapes_.BeginFrame(frame_, pixelsPerCanvasUnit_);
    texts_.BeginFrame(frame_, pixelsPerCanvasUnit_);
    carets_.clear();
    bloomDrawn_ = false;

    blender_.Clear();
    // Nothing is drawn into the bars beside the shown canvas.
    const Vec2 origin = screen.canvasOrigin();
    const Vec2 shown = screen.visibleCanvasSize();
    const SDL_Rect canvas{static_cast<int>(std::lround(origin.x)),
                          static_cast<int>(std::lround(origin.y)),
                          static_cast<int>(std::lround(shown.x * pixelsPerCanvasUnit_)),
                          static_cast<int>(std::lround(shown.y * pixelsPerCanvasUnit_))};
    blender_.SetClip(&canvas);
    clip_ = canvas;
    canvas_ = canvas;
    masked_ = false;

    for (const auto& root : world.roots()) VisitObject(*root, 1);
    // Carets last: the typed text is a child of its field and is drawn after it.
    for (const Caret& c : carets_) DrawCaret(c);
    blender_.SetClip(nullptr);
    blender_.Flush();  // the next frame's own drawing must not come before this one's

    texts_.ForgetUnused();
    shapes_.ForgetUnused();
    textures_.ForgetStretched(frame_);
}

void SdlPainter::DrawBloom(const BloomSettings& bloom) {
    bloomDrawn_ = true;
    SDL_Rect area{};
    const SDL_Rect whole{0, 0, width_, height_};
    if (!SDL_IntersectRect(&canvas_, &whole, &area)) return;
    glow_.Draw(target_, area, clip_, bloom);
}

void SdlPainter::VisitObject(const GameObject& obj, float alpha) {
    if (obj.destroyed() || !obj.activeSelf()) return;
    // Under a mask, what lies wholly outside it is skipped with its children (a list's rows keep
    // to their own rectangles), so a long list costs only the rows in its window.
    if (masked_ && obj.transform.size.x > 0 && obj.transform.size.y > 0 &&
        OutsideClip(RectOf(obj), 0))
        return;
    ObjectEffects effects(alpha);
    for (const auto& c : obj.components())
        if (!c->destroyed()) c->Accept(effects);
    if (effects.alpha <= 0) return;
    for (const auto& c : obj.components()) {
        if (c->destroyed() || !c->enabled) continue;
        alpha_ = effects.alpha;
        c->Accept(*this);
    }
    if (!effects.mask) {
        for (const auto& child : obj.children()) VisitObject(*child, effects.alpha);
        return;
    }
    // The children are drawn within the mask's rectangle (upright), and within any mask above it.
    const Element e = RectOf(obj);
    const SDL_Rect own{static_cast<int>(std::lround(e.centre.x - e.w / 2)),
                       static_cast<int>(std::lround(e.centre.y - e.h / 2)),
                       static_cast<int>(std::lround(e.w)), static_cast<int>(std::lround(e.h))};
    const SDL_Rect outer = clip_;
    const bool outerMasked = masked_;
    SDL_Rect inner{};
    if (!SDL_IntersectRect(&outer, &own, &inner)) return;
    clip_ = inner;
    masked_ = true;
    blender_.SetClip(&clip_);
    for (const auto& child : obj.children()) VisitObject(*child, effects.alpha);
    clip_ = outer;
    masked_ = outerMasked;
    blender_.SetClip(&clip_);
}

bool SdlPainter::OutsideClip(const Element& e, float overhang) const {
    if (!masked_) return false;
    // A turned element reaches as far as its corners; a text may run past its box by `overhang`
    // of its size.
    const float r = std::hypot(e.w, e.h) / 2;
    // Half the diagonal covers the box at any angle, so a box that shows is not skipped, though
    // one just outside may still be drawn. For 60 by 80 it is 50; a text with an overhang of 1
    // then reaches 110 sideways and 90 up or down.
    const float reachX = r + e.w * overhang, reachY = r + e.h * overhang / 2;
    return e.centre.x + reachX < clip_.x || e.centre.x - reachX > clip_.x + clip_.w ||
           e.centre.y + reachY < clip_.y || e.centre.y - reachY > clip_.y + clip_.h;
}

void SdlPainter::Visit(const SpriteRenderer& sr) {
    if (!sr.sprite) return;
    const Vec3 s = sr.transform().lossyScale();
    const Vec2 local = sr.LocalSize();
    Element e = ElementOf(sr.gameObject(), {local.x * s.x, local.y * s.y});
    // From the pivot to the picture's centre, turned with the object; pixel rows run downwards.
    const float dx = (0.5f - sr.pivot.x) * e.w, dy = (0.5f - sr.pivot.y) * e.h;
    const float turn = -e.angle * std::numbers::pi_v<float> / 180;
    e.centre.x += dx * std::cos(turn) - dy * std::sin(turn);
    e.centre.y -= dx * std::sin(turn) + dy * std::cos(turn);
    DrawSprite(sr.sprite, e, Tint(sr.color, alpha_), nullptr);
}

void SdlPainter::Visit(const Image& image) {
    Element e = ElementOf(image.gameObject(), image.WorldSize());
    if (OutsideClip(e, 0)) return;
    if (image.preserveAspect && image.sprite && image.sprite->width > 0 &&
        image.sprite->height > 0) {
        const float aspect = static_cast<float>(image.sprite->width) / image.sprite->height;
        if (e.w / e.h > aspect)
            e.w = e.h * aspect;
        else
            e.h = e.w / aspect;
    }
    // An image without a sprite is a plain rectangle of its colour.
    const SpritePtr& sprite = image.sprite ? image.sprite : kSquare;
    if (image.type == Image::Type::Filled && image.fillAmount < 1) {
        const auto polygon =
            FillPolygon(image.fillMethod, image.fillAmount, image.fillOrigin, image.fillClockwise);
        if (!polygon.empty()) DrawSprite(sprite, e, Tint(image.color, alpha_), &polygon);
        return;
    }
    DrawSprite(sprite, e, Tint(image.color, alpha_), nullptr);
}

void SdlPainter::Visit(const Text& text) {
    if (text.text.empty()) return;
    const Element e = ElementOf(text.gameObject(), text.WorldSize());
    if (OutsideClip(e, 1)) return;
    texts_.Draw(text, e, alpha_);
}

void SdlPainter::Visit(const PostProcessVolume& volume) {
    if (volume.IsBloomShown() && !bloomDrawn_) DrawBloom(volume.bloom);
}

void SdlPainter::DrawSprite(const SpritePtr& sprite, const Element& e, SDL_Color color,
                            const std::vector<Vec2>* fill) {
    if (color.a == 0 || e.w <= 0 || e.h <= 0) return;
    if (sprite->shape == Sprite::Shape::RoundedRect && !fill) {
        shapes_.DrawRoundedRect(e, color);
        return;
    }
    const bool upright = Upright(e);
    if (sprite->shape == Sprite::Shape::Square && upright && (!fill || fill->size() == 4)) {
        FillUprightRect(e, fill,
                        color);  // plain colour: no picture to scale, much cheaper in software
        return;
    }
    // A glow is painted as it is drawn: one that swells with the music would need a picture of
    // each size it passes through.
    if (sprite->shape == Sprite::Shape::Glow && !fill && software_ && shapes_.DrawGlow(e, color))
        return;
    SDL_Texture* texture = sprite->shape == Sprite::Shape::Picture ? pictures_.Texture(*sprite)
                           : software_                             ? shapes_.Exact(sprite->shape, e)
                                                                   : shapes_.Shared(sprite->shape);
    if (!texture) return;
    int tw = 0, th = 0;
    textures_.Size(texture, tw, th);
    const SDL_FRect whole{0, 0, static_cast<float>(tw), static_cast<float>(th)};
    if (!fill) {
        blender_.Blit(texture, whole, {-e.w / 2, -e.h / 2, e.w, e.h}, e, color);
        return;
    }
    const auto& p = *fill;
    // An upright rectangle of the picture is copied as a rectangle (smoother scaling than
    // triangles).
    const bool rectangle = p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x &&
                           p[2].y == p[3].y && p[3].x == p[0].x;
    if (rectangle) {
        const float u0 = std::min(p[0].x, p[2].x), u1 = std::max(p[0].x, p[2].x);
        const float v0 = std::min(p[0].y, p[2].y), v1 = std::max(p[0].y, p[2].y);
        const SDL_FRect src{(u0 + 0.5f) * tw, (0.5f - v1) * th, (u1 - u0) * tw, (v1 - v0) * th};
        blender_.Blit(texture, src, {u0 * e.w, -v1 * e.h, (u1 - u0) * e.w, (v1 - v0) * e.h}, e,
                      color);
        return;
    }
    blender_.DrawPolygon(texture, whole, p, e, color);
}

void SdlPainter::FillUprightRect(const Element& e, const std::vector<Vec2>* fill, SDL_Color color) {
    float u0 = -0.5f, u1 = 0.5f, v0 = -0.5f, v1 = 0.5f;
    if (fill) {
        const auto& p = *fill;
        u0 = std::min(p[0].x, p[2].x), u1 = std::max(p[0].x, p[2].x);
        v0 = std::min(p[0].y, p[2].y), v1 = std::max(p[0].y, p[2].y);
    }
    blender_.FillRect(
        {e.centre.x + u0 * e.w, e.centre.y - v1 * e.h, (u1 - u0) * e.w, (v1 - v0) * e.h}, color);
}

void SdlPainter::Visit(const Slider& slider) {
    if (slider.fill.get()) return;  // the scene's own fill image shows the value
    const Element e = RectOf(slider.gameObject());
    const float range = slider.maxValue - slider.minValue;
    const float t =
        range == 0 ? 0 : std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f);
    Element track = e;
    track.h = e.h * 0.35f;
    shapes_.DrawRoundedRect(track, White(0.3f * alpha_));
    // Plain sliders are drawn upright, filled from the end their value grows from.
    const float fromRight = slider.direction == Slider::Direction::RightToLeft ? -1.0f : 1.0f;
    Element filled = track;
    filled.w = track.w * t;
    filled.centre.x = e.centre.x - fromRight * (track.w - filled.w) / 2;
    if (filled.w > 0) shapes_.DrawRoundedRect(filled, White(0.85f * alpha_));
    Element knob = e;
    knob.w = knob.h = e.h;
    knob.centre.x = e.centre.x - fromRight * (e.w / 2 - e.w * t);
    DrawSprite(kCircle, knob, White(alpha_), nullptr);
}

void SdlPainter::Visit(const Toggle& toggle) {
    if (toggle.gameObject().childCount() > 0) return;  // the scene gave it pieces of its own
    Element box = RectOf(toggle.gameObject());
    box.w = box.h = std::min(box.w, box.h);
    shapes_.DrawRoundedRect(box, White(0.3f * alpha_));
    if (!toggle.isOn()) return;
    Element mark = box;
    mark.w = mark.h = box.w * 0.55f;
    shapes_.DrawRoundedRect(mark, White(0.95f * alpha_));
}

void SdlPainter::Visit(const InputField& field) {
    // The scene may draw its own box.
    if (!field.gameObject().GetComponent<Graphic>())
        shapes_.DrawRoundedRect(RectOf(field.gameObject()), White(0.18f * alpha_));
    if (field.isFocused()) carets_.push_back({&field, alpha_});
}

void SdlPainter::DrawCaret(const Caret& caret) {
    // The caret blinks twice a second on the world's own clock.
    if (std::fmod(world_->time.realtimeSinceStartup, 1.0) >= 0.5) return;
    const Text* text = caret.field->textComponent.get();
    if (!text || !text->gameObject().activeInHierarchy()) return;
    const Element e = ElementOf(text->gameObject(), text->WorldSize());
    const float h = text->fontSize * pixelsPerCanvasUnit_ *
                    std::fabs(text->transform().lossyScale().y) * CanvasMetrics::kUnitsPerWorldUnit;
    float x;
    const SDL_FRect* line = texts_.LastLineOf(*text);
    if (line && !caret.field->text().empty()) {
        // Typing goes on at the line's end: its left end for a right-to-left line.
        x = HasRightToLeft(caret.field->text()) ? line->x - 2 : line->x + line->w + 2;
    } else {
        const int column = static_cast<int>(text->alignment) % 3;
        x = column == 0 ? e.centre.x - e.w / 2 : column == 1 ? e.centre.x : e.centre.x + e.w / 2;
    }
    const float y = line ? line->y + line->h / 2 : e.centre.y;
    const Element bar{{x, y}, std::max(2.0f, h * 0.06f), h, 0};
    DrawSprite(kSquare, bar, Tint(text->color, caret.alpha), nullptr);
}

}  // namespace engine::backend
