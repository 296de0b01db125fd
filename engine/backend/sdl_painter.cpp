#include "engine/backend/sdl_painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <system_error>

#include "engine/backend/fill_geometry.h"
#include "engine/backend/sdl_fonts.h"
#include "engine/backend/sdl_shapes.h"
#include "engine/backend/text_lines.h"
#include "engine/camera.h"
#include "engine/compat/bit_cast.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine::backend {
namespace {

constexpr size_t kMaxCachedTextures = 512;      // of text lines, and of exact shapes
constexpr uint64_t kCachedTextureFrames = 120;  // frames an unused one stays cached
constexpr long kMostExactShapePixels =
    4'000'000;                               // larger shapes are scaled from the common picture
constexpr float kMaxCornerCanvasUnits = 48;  // corner radius of rounded rectangles

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color Tint(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

SDL_Color White(float alpha) { return {255, 255, 255, Channel(alpha)}; }

const SpritePtr kSquare = Sprite::Builtin(Sprite::Shape::Square);
const SpritePtr kCircle = Sprite::Builtin(Sprite::Shape::Circle);

bool Usable(const Component* c) { return c && !c->destroyed() && c->enabled; }

}  // namespace

namespace {
// A picture of 32-bit pixels with the colour bytes where ARGB has them (the alpha byte of a
// window's XRGB picture is not shown).
bool ArgbLike(const SDL_Surface* s) {
    return s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                 s->format->format == SDL_PIXELFORMAT_RGB888);
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SDL_Surface* target, bool ownBlending)
    : renderer_(renderer), ownBlending_(ownBlending) {
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SetTarget(target);
}

void SdlPainter::SetTarget(SDL_Surface* target) {
    target_ = target;
    own_ = ownBlending_ && software_ && ArgbLike(target_) && !SDL_MUSTLOCK(target_);
}

SdlPainter::~SdlPainter() {
    for (auto& [path, decoding] : decoding_)
        if (SDL_Surface* surface = decoding.get().surface) SDL_FreeSurface(surface);
    for (auto& [shape, t] : shapes_) DestroyTexture(t);
    for (auto& [path, t] : pictures_) DestroyTexture(t);
    for (auto& [key, line] : lines_) DestroyTexture(line.texture);
    for (auto& [key, shape] : exactShapes_) DestroyTexture(shape.texture);
    for (auto& [key, s] : stretched_) SDL_FreeSurface(s.surface);
    if (glowTexture_) SDL_DestroyTexture(glowTexture_);
}

SDL_Texture* SdlPainter::MakeTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (!ownBlending_ || !software_) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        return texture;
    }
    // Blended here, the pixels are all most pictures need: the renderer's copy of them is made
    // only when SDL first draws them (turned, or along a polygon). Until then the texture is a
    // stand-in of one pixel that carries the picture's blend and scale modes.
    SDL_Surface* argb = surface;  // shapes, text lines and pictures come as ARGB already
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) return nullptr;
    }
    SDL_Texture* standIn =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!standIn) {
        SDL_FreeSurface(argb);
        return nullptr;
    }
    sources_[standIn] = argb;
    made_[standIn] = nullptr;
    return standIn;
}

SDL_Texture* SdlPainter::Real(SDL_Texture* texture) {
    auto it = made_.find(texture);
    if (it == made_.end()) return texture;  // made whole from the start
    if (!it->second) {
        auto source = sources_.find(texture);
        if (source == sources_.end()) return nullptr;
        it->second = SDL_CreateTextureFromSurface(renderer_, source->second);
        if (!it->second) return nullptr;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(texture, &scale);
        SDL_SetTextureScaleMode(it->second, scale);
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;  // set on the stand-in, and changed for pictures
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(it->second, mode);
    return it->second;
}

void SdlPainter::Size(SDL_Texture* texture, int& w, int& h) const {
    if (auto it = sources_.find(texture); it != sources_.end()) {
        w = it->second->w;
        h = it->second->h;
        return;
    }
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
}

void SdlPainter::DestroyTexture(SDL_Texture* texture) {
    if (!texture) return;
    if (auto it = sources_.find(texture); it != sources_.end()) {
        SDL_FreeSurface(it->second);
        sources_.erase(it);
    }
    std::erase_if(stretched_, [texture](auto& entry) {
        if (std::get<0>(entry.first) != texture) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
    if (auto it = made_.find(texture); it != made_.end()) {
        if (it->second) SDL_DestroyTexture(it->second);
        made_.erase(it);
    }
    SDL_DestroyTexture(texture);
}

void SdlPainter::FlushSdl() {
    if (!sdlPending_) return;
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

SDL_FPoint SdlPainter::ToPixels(Vec2 world) const {
    return {width_ / 2.0f + world.x * pixelsPerWorldUnit_,
            height_ / 2.0f - world.y * pixelsPerWorldUnit_};
}

SdlPainter::Element SdlPainter::ElementOf(const GameObject& obj, Vec2 worldSize) const {
    return {ToPixels(obj.transform.position().xy()), std::fabs(worldSize.x) * pixelsPerWorldUnit_,
            std::fabs(worldSize.y) * pixelsPerWorldUnit_, -obj.transform.rotation()};
}

SdlPainter::Element SdlPainter::RectOf(const GameObject& obj) const {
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
    lastLineOf_.clear();
    carets_.clear();
    bloomDrawn_ = false;

    if (own_) {
        FlushSdl();
        compositor_.SetTarget(
            {static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, target_->w, target_->h});
        compositor_.SetClip({0, 0, target_->w, target_->h});
        compositor_.Fill({0, 0, target_->w, target_->h}, {0, 0, 0, 255});
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Nothing is drawn into the bars beside the canvas.
    const Vec2 origin = screen.canvasOrigin();
    const SDL_Rect canvas{
        static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)),
        static_cast<int>(std::lround(CanvasMetrics::kWidth * pixelsPerCanvasUnit_)),
        static_cast<int>(std::lround(CanvasMetrics::kHeight * pixelsPerCanvasUnit_))};
    SDL_RenderSetClipRect(renderer_, &canvas);
    compositor_.SetClip(canvas);
    clip_ = canvas;
    canvas_ = canvas;
    masked_ = false;

    for (const auto& root : world.roots()) Visit(*root, 1);
    // Carets last: the typed text is a child of its field and is drawn after it.
    for (const Caret& c : carets_) DrawCaret(c);
    SDL_RenderSetClipRect(renderer_, nullptr);
    FlushSdl();  // the next frame's own drawing must not come before this one's

    ForgetUnused();
}

void SdlPainter::DrawBloom(const BloomSettings& bloom) {
    bloomDrawn_ = true;
    SDL_Rect area{};
    const SDL_Rect whole{0, 0, width_, height_};
    if (!SDL_IntersectRect(&canvas_, &whole, &area)) return;
    if (ArgbLike(target_)) {
        // The software renderer draws straight into the picture: the halo is added in place.
        SDL_RenderFlush(renderer_);
        sdlPending_ = false;
        if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return;
        const int pitch = target_->pitch / 4;
        uint32_t* at =
            static_cast<uint32_t*>(target_->pixels) + static_cast<size_t>(area.y) * pitch + area.x;
        bloomPass_.Glow(at, pitch, area.w, area.h, bloom.threshold, bloom.intensity);
        bloomPass_.AddTo(at, pitch);
        if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
        return;
    }
    // A window's frame is read back, and its halo drawn added over it, stretched smoothly.
    readBack_.resize(static_cast<size_t>(area.w) * area.h);
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, readBack_.data(),
                             area.w * 4) != 0)
        return;
    bloomPass_.Glow(readBack_.data(), area.w, area.w, area.h, bloom.threshold, bloom.intensity);
    if (!bloomPass_.any()) return;
    if (!glowTexture_ || glowW_ != bloomPass_.glowWidth() || glowH_ != bloomPass_.glowHeight()) {
        if (glowTexture_) SDL_DestroyTexture(glowTexture_);
        glowW_ = bloomPass_.glowWidth();
        glowH_ = bloomPass_.glowHeight();
        glowTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, glowW_, glowH_);
        if (!glowTexture_) return;
        SDL_SetTextureBlendMode(glowTexture_, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(glowTexture_, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(glowTexture_, nullptr, bloomPass_.glow().data(), glowW_ * 4);
    // The halo's last column and row may reach past the frame: only the part over it is drawn.
    const float f = static_cast<float>(bloomPass_.factor());
    const SDL_Rect src{0, 0, glowW_, glowH_};
    const SDL_FRect dst{static_cast<float>(area.x), static_cast<float>(area.y), glowW_ * f,
                        glowH_ * f};
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_RenderCopyF(renderer_, glowTexture_, &src, &dst);
    sdlPending_ = true;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlPainter::Visit(const GameObject& obj, float alpha) {
    if (obj.destroyed() || !obj.activeSelf()) return;
    // Under a mask, what lies wholly outside it is skipped with its children (a list's rows keep
    // to their own rectangles), so a long list costs only the rows in its window.
    if (masked_ && obj.transform.size.x > 0 && obj.transform.size.y > 0 &&
        OutsideClip(RectOf(obj), 0))
        return;
    for (auto* group : obj.GetComponents<CanvasGroup>())
        if (group->enabled) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    for (const auto& c : obj.components()) {
        if (!Usable(c.get())) continue;
        if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get()))
            DrawSpriteRenderer(*sr, alpha);
        else if (auto* image = dynamic_cast<const Image*>(c.get()))
            DrawImage(*image, alpha);
        else if (auto* text = dynamic_cast<const Text*>(c.get()))
            DrawText(*text, alpha);
        else if (auto* slider = dynamic_cast<const Slider*>(c.get()))
            DrawSlider(*slider, alpha);
        else if (auto* toggle = dynamic_cast<const Toggle*>(c.get()))
            DrawToggle(*toggle, alpha);
        else if (auto* field = dynamic_cast<const InputField*>(c.get())) {
            DrawInputFieldBox(*field, alpha);
            if (field->isFocused()) carets_.push_back({field, alpha});
        } else if (auto* volume = dynamic_cast<const PostProcessVolume*>(c.get())) {
            if (volume->IsBloomShown() && !bloomDrawn_) DrawBloom(volume->bloom);
        }
    }
    const RectMask2D* mask = nullptr;
    for (auto* m : obj.GetComponents<RectMask2D>())
        if (m->enabled) mask = m;
    if (!mask) {
        for (const auto& child : obj.children()) Visit(*child, alpha);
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
    SDL_RenderSetClipRect(renderer_, &clip_);
    compositor_.SetClip(clip_);
    for (const auto& child : obj.children()) Visit(*child, alpha);
    clip_ = outer;
    masked_ = outerMasked;
    SDL_RenderSetClipRect(renderer_, &clip_);
    compositor_.SetClip(clip_);
}

bool SdlPainter::OutsideClip(const Element& e, float overhang) const {
    if (!masked_) return false;
    // A turned element reaches as far as its corners; a text may run past its box by `overhang`
    // of its size.
    const float r = std::hypot(e.w, e.h) / 2;
    const float reachX = r + e.w * overhang, reachY = r + e.h * overhang / 2;
    return e.centre.x + reachX < clip_.x || e.centre.x - reachX > clip_.x + clip_.w ||
           e.centre.y + reachY < clip_.y || e.centre.y - reachY > clip_.y + clip_.h;
}

void SdlPainter::DrawSpriteRenderer(const SpriteRenderer& sr, float alpha) {
    if (!sr.sprite) return;
    const Vec3 s = sr.transform().lossyScale();
    const Vec2 local = sr.LocalSize();
    Element e = ElementOf(sr.gameObject(), {local.x * s.x, local.y * s.y});
    // From the pivot to the picture's centre, turned with the object; pixel rows run downwards.
    const float dx = (0.5f - sr.pivot.x) * e.w, dy = (0.5f - sr.pivot.y) * e.h;
    const float turn = -e.angle * std::numbers::pi_v<float> / 180;
    e.centre.x += dx * std::cos(turn) - dy * std::sin(turn);
    e.centre.y -= dx * std::sin(turn) + dy * std::cos(turn);
    DrawSprite(sr.sprite, e, Tint(sr.color, alpha), nullptr);
}

void SdlPainter::DrawImage(const Image& image, float alpha) {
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
        if (!polygon.empty()) DrawSprite(sprite, e, Tint(image.color, alpha), &polygon);
        return;
    }
    DrawSprite(sprite, e, Tint(image.color, alpha), nullptr);
}

void SdlPainter::DrawSprite(const SpritePtr& sprite, const Element& e, SDL_Color color,
                            const std::vector<Vec2>* fill) {
    if (color.a == 0 || e.w <= 0 || e.h <= 0) return;
    if (sprite->shape == Sprite::Shape::RoundedRect && !fill) {
        DrawRoundedRect(e, color);
        return;
    }
    const bool upright = std::fabs(e.angle) < 1e-3f;
    if (sprite->shape == Sprite::Shape::Square && upright && (!fill || fill->size() == 4)) {
        FillUprightRect(e, fill,
                        color);  // plain colour: no picture to scale, much cheaper in software
        return;
    }
    SDL_Texture* texture = sprite->shape == Sprite::Shape::Picture ? PictureTexture(*sprite)
                           : software_ ? ExactShapeTexture(sprite->shape, e)
                                       : ShapeTexture(sprite->shape);
    if (!texture) return;
    int tw = 0, th = 0;
    Size(texture, tw, th);
    const SDL_FRect whole{0, 0, static_cast<float>(tw), static_cast<float>(th)};
    if (!fill) {
        Blit(texture, whole, {-e.w / 2, -e.h / 2, e.w, e.h}, e, color);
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
        Blit(texture, src, {u0 * e.w, -v1 * e.h, (u1 - u0) * e.w, (v1 - v0) * e.h}, e, color);
        return;
    }
    DrawPolygon(texture, whole, p, e, color);
}

void SdlPainter::FillUprightRect(const Element& e, const std::vector<Vec2>* fill, SDL_Color color) {
    float u0 = -0.5f, u1 = 0.5f, v0 = -0.5f, v1 = 0.5f;
    if (fill) {
        const auto& p = *fill;
        u0 = std::min(p[0].x, p[2].x), u1 = std::max(p[0].x, p[2].x);
        v0 = std::min(p[0].y, p[2].y), v1 = std::max(p[0].y, p[2].y);
    }
    const SDL_FRect r{e.centre.x + u0 * e.w, e.centre.y - v1 * e.h, (u1 - u0) * e.w,
                      (v1 - v0) * e.h};
    if (own_) {
        // Whole pixels as SDL's software renderer takes them: corner and size truncated.
        FlushSdl();
        compositor_.Fill({static_cast<int>(r.x), static_cast<int>(r.y),
                          std::max(1, static_cast<int>(r.w)), std::max(1, static_cast<int>(r.h))},
                         color);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::Blit(SDL_Texture* texture, SDL_FRect src, SDL_FRect local, const Element& e,
                      SDL_Color color) {
    if (local.w <= 0 || local.h <= 0 || src.w <= 0 || src.h <= 0) return;
    // An opaque picture drawn at full alpha (a background) covers what lies under it: copied, not
    // blended, which the software renderer does several times faster.
    if (opaquePictures_.count(texture))
        SDL_SetTextureBlendMode(texture, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     std::max(1, static_cast<int>(std::lround(src.w))),
                     std::max(1, static_cast<int>(std::lround(src.h)))};
    const SDL_FRect d{e.centre.x + local.x, e.centre.y + local.y, local.w, local.h};
    const bool upright = std::fabs(e.angle) < 1e-3f;
    if (upright && own_ &&
        OwnCopy(texture, s,
                {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                 static_cast<int>(d.h)},
                color))
        return;
    sdlPending_ = true;
    SDL_Texture* real = Real(texture);
    if (!real) return;
    SDL_SetTextureColorMod(real, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(real, color.a);
    if (upright) {
        SDL_RenderCopyF(renderer_, real, &s, &d);
    } else {
        const SDL_FPoint pivot{-local.x, -local.y};  // the element's centre, from the copy's corner
        SDL_RenderCopyExF(renderer_, real, &s, &d, e.angle, &pivot, SDL_FLIP_NONE);
    }
}

void SdlPainter::DrawPolygon(SDL_Texture* texture, SDL_FRect src, const std::vector<Vec2>& polygon,
                             const Element& e, SDL_Color color) {
    int tw = 0, th = 0;
    Size(texture, tw, th);
    const float radians = e.angle * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(polygon.size());
    for (const Vec2& p : polygon) {
        const float x = p.x * e.w, y = -p.y * e.h;  // y down
        SDL_Vertex v;
        v.position = {e.centre.x + x * c - y * s, e.centre.y + x * s + y * c};
        v.color = color;
        v.tex_coord = {(src.x + (p.x + 0.5f) * src.w) / tw, (src.y + (0.5f - p.y) * src.h) / th};
        vertices.push_back(v);
    }
    std::vector<int> indices;
    for (size_t i = 1; i + 1 < vertices.size(); ++i)
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_Texture* real = Real(texture);
    if (!real) return;
    SDL_SetTextureColorMod(real, 255, 255, 255);
    SDL_SetTextureAlphaMod(real, 255);
    sdlPending_ = true;
    SDL_RenderGeometry(renderer_, real, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlPainter::DrawGradientLine(SDL_Texture* texture, SDL_FRect local, const Element& e,
                                  const ColorGradient& g, Color color, float alpha) {
    auto times = [&](Color c) {
        return Tint({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}, alpha);
    };
    const SDL_Color corners[4] = {times(g.topLeft), times(g.topRight), times(g.bottomRight),
                                  times(g.bottomLeft)};
    const SDL_FPoint at[4] = {{local.x, local.y},
                              {local.x + local.w, local.y},
                              {local.x + local.w, local.y + local.h},
                              {local.x, local.y + local.h}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float radians = e.angle * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {e.centre.x + at[i].x * c - at[i].y * s,
                                e.centre.y + at[i].x * s + at[i].y * c};
        vertices[i].color = corners[i];
        vertices[i].tex_coord = uv[i];
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Texture* real = Real(texture);
    if (!real) return;
    SDL_SetTextureColorMod(real, 255, 255, 255);
    SDL_SetTextureAlphaMod(real, 255);
    sdlPending_ = true;
    SDL_RenderGeometry(renderer_, real, vertices, 4, indices, 6);
}

bool SdlPainter::OwnCopy(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& d,
                         SDL_Color color) {
    auto it = sources_.find(texture);
    if (it == sources_.end()) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_GetTextureScaleMode(texture, &scale);
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
    if (d.w <= 0 || d.h <= 0) return true;  // nothing to draw, as SDL would draw nothing
    const SDL_Surface* surface = it->second;
    ArgbPixels picture{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                       surface->h};
    SDL_Rect from{};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&s, &whole, &from) || from.w != s.w || from.h != s.h) return false;
    if ((from.w != d.w || from.h != d.h) && scale != SDL_ScaleModeNearest) {
        if (!Stretched(texture, from, d.w, d.h, picture)) return false;
        from = {0, 0, d.w, d.h};
    }
    FlushSdl();
    compositor_.Copy(picture, from, d, color, mode == SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlPainter::Stretched(SDL_Texture* texture, const SDL_Rect& s, int w, int h,
                           ArgbPixels& picture) {
    const auto key = std::make_tuple(texture, s.x, s.y, s.w, s.h, w, h);
    auto it = stretched_.find(key);
    if (it == stretched_.end()) {
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                               picture.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const bool ok = from && to && SDL_SoftStretchLinear(from, &s, to, nullptr) == 0;
        if (from) SDL_FreeSurface(from);
        if (!ok) {
            if (to) SDL_FreeSurface(to);
            return false;
        }
        it = stretched_.emplace(key, CachedStretch{to, 0}).first;
    }
    it->second.lastUsed = frame_;
    SDL_Surface* surface = it->second.surface;
    picture = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
    return true;
}

float SdlPainter::CornerRadius(const Element& e) const {
    return std::min({0.3f * std::min(e.w, e.h), kMaxCornerCanvasUnits * pixelsPerCanvasUnit_});
}

bool SdlPainter::DrawOpaqueRoundedRect(SDL_Texture* exact, int tw, int th, const Element& e,
                                       SDL_Color color) {
    // Only where the shape is copied pixel for pixel (upright, unscaled: the software renderer
    // truncates the target rectangle), so the result is the very same as blending it whole.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const float x = e.centre.x - e.w / 2, y = e.centre.y - e.h / 2;
    const int rim =
        static_cast<int>(std::lround(CornerRadius(e))) + 2;  // what the edges' smoothing touches
    if (color.a != 255 || std::fabs(e.angle) >= 1e-3f || scaleX != 1 || scaleY != 1 ||
        static_cast<int>(e.w) != tw || static_cast<int>(e.h) != th || tw <= 2 * rim ||
        th <= 2 * rim)
        return false;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const auto part = [&](int px, int py, int pw, int ph) {
        const SDL_Rect s{px, py, pw, ph}, d{x0 + px, y0 + py, pw, ph};
        if (own_ && OwnCopy(exact, s, d, color)) return;
        SDL_Texture* real = Real(exact);
        if (!real) return;
        SDL_SetTextureColorMod(real, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(real, 255);
        sdlPending_ = true;
        SDL_RenderCopy(renderer_, real, &s, &d);
    };
    part(0, 0, tw, rim);
    part(0, th - rim, tw, rim);
    part(0, rim, rim, th - 2 * rim);
    part(tw - rim, rim, rim, th - 2 * rim);
    // The inside is opaque: a plain fill, not a blend.
    const SDL_Rect inside{x0 + rim, y0 + rim, tw - 2 * rim, th - 2 * rim};
    if (own_) {
        FlushSdl();
        compositor_.Fill(inside, {color.r, color.g, color.b, 255});
        return true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderFillRect(renderer_, &inside);
    return true;
}

void SdlPainter::DrawRoundedRect(const Element& e, SDL_Color color) {
    if (software_) {
        if (SDL_Texture* exact = ExactShapeTexture(Sprite::Shape::RoundedRect, e)) {
            int tw = 0, th = 0;
            Size(exact, tw, th);
            if (!DrawOpaqueRoundedRect(exact, tw, th, e, color))
                Blit(exact, {0, 0, static_cast<float>(tw), static_cast<float>(th)},
                     {-e.w / 2, -e.h / 2, e.w, e.h}, e, color);
            return;
        }
    }
    SDL_Texture* texture = Real(ShapeTexture(Sprite::Shape::RoundedRect));
    if (!texture) return;
    const float r = CornerRadius(e);
    const float k = kRoundedCornerPixels, mid = kShapeSize - 2 * k;
    const float srcX[4] = {0, k, k + mid, kShapeSize};
    float x[4] = {-e.w / 2, -e.w / 2 + r, e.w / 2 - r, e.w / 2};
    float y[4] = {-e.h / 2, -e.h / 2 + r, e.h / 2 - r, e.h / 2};
    const bool upright = std::fabs(e.angle) < 1e-3f;
    if (upright) {
        // The slices meet on whole pixels, or the seams between them show as lines.
        for (float& v : x) v = std::round(e.centre.x + v);
        for (float& v : y) v = std::round(e.centre.y + v);
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_FRect src{srcX[col], srcX[row], srcX[col + 1] - srcX[col],
                                srcX[row + 1] - srcX[row]};
            const SDL_FRect local{x[col], y[row], x[col + 1] - x[col], y[row + 1] - y[row]};
            if (local.w <= 0 || local.h <= 0) continue;
            if (upright) {
                const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y),
                                 static_cast<int>(src.w), static_cast<int>(src.h)};
                const SDL_Rect d{static_cast<int>(local.x), static_cast<int>(local.y),
                                 static_cast<int>(local.w), static_cast<int>(local.h)};
                sdlPending_ = true;
                SDL_RenderCopy(renderer_, texture, &s, &d);
            } else {
                Blit(texture, src, local, e, color);
            }
        }
    }
}

SDL_Texture* SdlPainter::ShapeTexture(Sprite::Shape shape) {
    if (auto it = shapes_.find(shape); it != shapes_.end()) return it->second;
    SDL_Texture* texture = MakeTexture(MakeShapeSurface(shape));
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return shapes_[shape] = texture;
}

SDL_Texture* SdlPainter::ExactShapeTexture(Sprite::Shape shape, const Element& e) {
    const int w = std::max(1, static_cast<int>(std::lround(e.w)));
    const int h = std::max(1, static_cast<int>(std::lround(e.h)));
    if (shape == Sprite::Shape::Square || static_cast<long>(w) * h > kMostExactShapePixels)
        return ShapeTexture(shape);
    const int corner =
        shape == Sprite::Shape::RoundedRect ? static_cast<int>(std::lround(CornerRadius(e))) : 0;
    const auto key = std::make_tuple(static_cast<int>(shape), w, h, corner);
    auto it = exactShapes_.find(key);
    if (it == exactShapes_.end()) {
        CachedTexture entry;
        entry.texture = MakeTexture(MakeShapeSurface(shape, w, h, static_cast<float>(corner)));
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        it = exactShapes_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

namespace {
// Whether every pixel of a 32-bit ARGB picture is fully opaque.
bool Opaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] >> 24 != 255) return false;
    }
    return true;
}
}  // namespace

SdlPainter::DecodedPicture SdlPainter::Decode(const std::string& path) {
    // Kept as 32-bit ARGB: one conversion serves the opacity check, the texture and the pixels
    // this painter blends itself.
    DecodedPicture picture;
    picture.surface = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (picture.surface && picture.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(picture.surface);
        picture.surface = argb;
    }
    if (picture.surface)
        picture.opaque = Opaque(picture.surface);
    else
        picture.error = IMG_GetError();  // SDL's errors belong to the thread that had them
    return picture;
}

void SdlPainter::Prefetch(const World& world) {
#ifdef __EMSCRIPTEN__
    // The page runs without threads (a thread would wait forever for its future there): its
    // pictures are decoded when first drawn.
    (void)world;
    return;
#endif
    std::vector<std::string> paths;
    std::function<void(const GameObject&)> visit = [&](const GameObject& obj) {
        if (obj.destroyed() || !obj.activeSelf()) return;
        for (const auto& c : obj.components()) {
            const SpritePtr* sprite = nullptr;
            if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get()))
                sprite = &sr->sprite;
            else if (auto* image = dynamic_cast<const Image*>(c.get()))
                sprite = &image->sprite;
            if (!sprite || !*sprite || (*sprite)->shape != Sprite::Shape::Picture) continue;
            const std::string& path = (*sprite)->path;
            if (!path.empty() && !pictures_.count(path) && !decoding_.count(path) &&
                std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        for (const auto& child : obj.children()) visit(*child);
    };
    for (const auto& root : world.roots()) visit(*root);
    for (const std::string& path : paths) {
        try {
            decoding_[path] = std::async(std::launch::async, [path] {
                DecodedPicture picture = Decode(path);
                SDL_TLSCleanup();  // SDL's thread-local error text, on a thread SDL did not make
                return picture;
            });
        } catch (const std::system_error&) {
            return;  // no threads here: pictures are decoded when first drawn
        }
    }
}

SDL_Texture* SdlPainter::PictureTexture(const Sprite& sprite) {
    if (auto it = pictures_.find(sprite.path); it != pictures_.end()) return it->second;
    DecodedPicture picture;
    if (auto it = decoding_.find(sprite.path); it != decoding_.end()) {
        picture = it->second.get();
        decoding_.erase(it);
    } else {
        picture = Decode(sprite.path);
    }
    SDL_Texture* texture = MakeTexture(picture.surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        if (picture.opaque) opaquePictures_.insert(texture);
    }
    if (!texture) {
        LogError("Picture not drawable: " + (sprite.path.empty() ? sprite.name : sprite.path) +
                 ": " + (picture.surface ? std::string(SDL_GetError()) : picture.error));
    }
    return pictures_[sprite.path] = texture;  // a broken picture is reported once
}

const SdlPainter::CachedTexture* SdlPainter::LineTexture(const std::string& line, int pixelSize,
                                                         bool bold) {
    const std::string key = std::to_string(pixelSize) + (bold ? "b:" : ":") + line;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* font = FontLibrary::Get().Font(pixelSize, bold);
        if (!font) return nullptr;
        CachedTexture entry;
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
            entry.w = surface->w;
            entry.h = surface->h;
            entry.texture = MakeTexture(surface);
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
        it = lines_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void SdlPainter::ForgetUnused() {
    auto forget = [this](auto& cache) {
        if (cache.size() <= kMaxCachedTextures) return;
        std::erase_if(cache, [this](auto& entry) {
            if (frame_ - entry.second.lastUsed < kCachedTextureFrames) return false;
            DestroyTexture(entry.second.texture);
            return true;
        });
    };
    forget(lines_);
    forget(exactShapes_);
    // A stretched copy drawn this frame is likely drawn the same next frame; one that grows in a
    // tween is not, and holds as many pixels as it covers.
    std::erase_if(stretched_, [this](auto& entry) {
        if (entry.second.lastUsed == frame_) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
    if (layouts_.size() > kMaxCachedTextures)
        std::erase_if(layouts_, [this](auto& entry) {
            return frame_ - entry.second.lastUsed >= kCachedTextureFrames;
        });
}

const SdlPainter::CachedLayout& SdlPainter::Layout(const std::string& text, bool wrap, float boxW,
                                                   int pixelSize, bool bold) {
    const LayoutKey key{text, wrap, engine::bit_cast<uint32_t>(boxW), pixelSize, bold};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        const auto measure = [&](std::string_view line) {
            return static_cast<float>(FontLibrary::Get().LineWidth(line, pixelSize, bold));
        };
        CachedLayout layout;
        layout.lines = BreakLines(text, wrap, boxW, measure);
        for (const std::string& line : layout.lines) layout.widths.push_back(measure(line));
        it = layouts_.emplace(key, std::move(layout)).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void SdlPainter::DrawText(const Text& text, float alpha) {
    if (text.text.empty()) return;
    const Element e = ElementOf(text.gameObject(), text.WorldSize());
    if (OutsideClip(e, 1)) return;
    // Laid out at the canvas's own scale (so a text that grows in a tween keeps its lines), then
    // scaled with its object.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(text.fontSize * pixelsPerCanvasUnit_)));
    const float scale =
        std::fabs(text.transform().lossyScale().y) * CanvasMetrics::kUnitsPerWorldUnit;
    if (scale <= 0) return;
    FontLibrary::Metrics metrics;
    if (!FontLibrary::Get().MetricsAt(pixelSize, text.bold, metrics)) return;
    const float boxW = e.w / scale, boxH = e.h / scale;
    const CachedLayout& layout = Layout(text.text, text.wrap, boxW, pixelSize, text.bold);
    const std::vector<std::string>& lines = layout.lines;
    const float lineStep = metrics.lineSkip * text.lineSpacing;
    const float total = lineStep * static_cast<float>(lines.size() - 1) + metrics.height;
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
    float top = row == 0 ? -boxH / 2 : row == 1 ? -total / 2 : boxH / 2 - total;
    const SDL_Color color = Tint(text.color, alpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const float w = layout.widths[i];
        const float left = column == 0 ? -boxW / 2 : column == 1 ? -w / 2 : boxW / 2 - w;
        const SDL_FRect local{left * scale, top * scale, w * scale, metrics.height * scale};
        if (!line.empty()) {
            if (const CachedTexture* t = LineTexture(line, pixelSize, text.bold)) {
                const SDL_FRect src{0, 0, static_cast<float>(t->w), static_cast<float>(t->h)};
                const SDL_FRect dst{local.x, local.y, t->w * scale, t->h * scale};
                if (text.colorGradientPreset)
                    DrawGradientLine(t->texture, dst, e, *text.colorGradientPreset, text.color,
                                     alpha);
                else
                    Blit(t->texture, src, dst, e, color);
            }
        }
        lastLineOf_[&text] = {e.centre.x + local.x, e.centre.y + local.y, local.w, local.h};
        top += lineStep;
    }
}

void SdlPainter::DrawSlider(const Slider& slider, float alpha) {
    if (slider.fill.get()) return;  // the scene's own fill image shows the value
    const Element e = RectOf(slider.gameObject());
    const float range = slider.maxValue - slider.minValue;
    const float t =
        range == 0 ? 0 : std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f);
    Element track = e;
    track.h = e.h * 0.35f;
    DrawRoundedRect(track, White(0.3f * alpha));
    Element filled = track;
    filled.w = track.w * t;
    filled.centre.x = e.centre.x - (track.w - filled.w) / 2;  // plain sliders are drawn upright
    if (filled.w > 0) DrawRoundedRect(filled, White(0.85f * alpha));
    Element knob = e;
    knob.w = knob.h = e.h;
    knob.centre.x = e.centre.x - e.w / 2 + e.w * t;
    DrawSprite(kCircle, knob, White(alpha), nullptr);
}

void SdlPainter::DrawToggle(const Toggle& toggle, float alpha) {
    if (toggle.gameObject().childCount() > 0) return;  // the scene gave it pieces of its own
    Element box = RectOf(toggle.gameObject());
    box.w = box.h = std::min(box.w, box.h);
    DrawRoundedRect(box, White(0.3f * alpha));
    if (!toggle.isOn()) return;
    Element mark = box;
    mark.w = mark.h = box.w * 0.55f;
    DrawRoundedRect(mark, White(0.95f * alpha));
}

void SdlPainter::DrawInputFieldBox(const InputField& field, float alpha) {
    if (field.gameObject().GetComponent<Graphic>()) return;  // the scene drew its own box
    const Element e = RectOf(field.gameObject());
    DrawRoundedRect(e, White(0.18f * alpha));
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
    auto it = lastLineOf_.find(text);
    if (it != lastLineOf_.end() && !caret.field->text().empty()) {
        // Typing goes on at the line's end: its left end for a right-to-left line.
        x = HasRightToLeft(caret.field->text()) ? it->second.x - 2
                                                : it->second.x + it->second.w + 2;
    } else {
        const int column = static_cast<int>(text->alignment) % 3;
        x = column == 0 ? e.centre.x - e.w / 2 : column == 1 ? e.centre.x : e.centre.x + e.w / 2;
    }
    const float y = it != lastLineOf_.end() ? it->second.y + it->second.h / 2 : e.centre.y;
    const Element bar{{x, y}, std::max(2.0f, h * 0.06f), h, 0};
    DrawSprite(kSquare, bar, Tint(text->color, caret.alpha), nullptr);
}

}  // namespace engine::backend
