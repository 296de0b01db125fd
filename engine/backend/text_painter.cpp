/*
 * Draws text widgets line by line through two caches: laid-out lines with their widths, and one
 * white picture per distinct line, tinted as it is drawn. BeginFrame sets the frame number and
 * pixel scale that the other methods rely on. Draw then gets a layout, fetches each line's picture
 * and records where the line landed. ForgetUnused belongs after a frame's draws, because it tells
 * live entries from spare ones by the current frame number and by which texts have drawn since
 * BeginFrame.
 */
#include "engine/backend/text_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/backend/sdl_fonts.h"
#include "engine/backend/text_lines.h"
#include "engine/camera.h"
#include "engine/compat/bit_cast.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace engine::backend {
namespace {

// Up to this many layouts, none is dropped, however old.
constexpr size_t kMaxCachedLayouts = 512;
constexpr uint64_t kCachedLayoutFrames = 120;  // frames an unused one stays cached

}  // namespace

TextPainter::TextPainter(TextureStore& textures, Blender& blender)
    : textures_(textures), blender_(blender) {}

TextPainter::~TextPainter() {
    // The store is held by reference, so it must outlive the painter.
    for (auto& [key, line] : lines_) textures_.Destroy(line.texture);
}

void TextPainter::BeginFrame(uint64_t frame, float pixelsPerCanvasUnit) {
    frame_ = frame;
    pixelsPerCanvasUnit_ = pixelsPerCanvasUnit;
    // Pointers handed out by LastLineOf end here.
    lastLineOf_.clear();
}

const SDL_FRect* TextPainter::LastLineOf(const Text& text) const {
    auto it = lastLineOf_.find(&text);
    return it == lastLineOf_.end() ? nullptr : &it->second;
}

const TextPainter::CachedTexture* TextPainter::LineTexture(const Text& text,
                                                           const std::string& line, int pixelSize) {
    const bool bold = text.bold;
    // Size 32 gives "32b:Score" in bold and "32:Score" otherwise. Colour is not part of the key,
    // as the pictures are white, so texts of different colours share one.
    const std::string key = std::to_string(pixelSize) + (bold ? "b:" : ":") + line;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* font = FontLibrary::Get().Font(pixelSize, bold);
        // Nothing is cached without a font, so the next draw asks again.
        if (!font) return nullptr;
        CachedTexture entry;
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
            // The size is read first because Make frees the surface.
            entry.w = surface->w;
            entry.h = surface->h;
            entry.texture = textures_.Make(surface);
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
        // A line that failed to render is stored too, with a null texture and 0 bytes, so it is
        // not rendered again while its entry lasts.
        cachedBytes_ += entry.bytes();
        it = lines_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    it->second.shownBy = &text;
    return it->second.texture ? &it->second : nullptr;
}

void TextPainter::ForgetUnused() {
    // Keeps cachedBytes_ in step with the map and returns the next iterator. Erasing from a
    // std::map leaves other iterators valid, which is why `spare` can hold them.
    const auto forget = [this](decltype(lines_)::iterator it) {
        cachedBytes_ -= it->second.bytes();
        textures_.Destroy(it->second.texture);
        return lines_.erase(it);
    };
    std::vector<std::pair<uint64_t, decltype(lines_)::iterator>> spare;
    size_t spareBytes = 0;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.lastUsed == frame_) {
            // Lines drawn this frame stay and do not count towards the spare budget.
            ++it;
        } else if (lastLineOf_.count(it->second.shownBy)) {
            it = forget(it);  // its text shows something else now: a counter's last value
        } else {
            spare.emplace_back(it->second.lastUsed, it);
            spareBytes += it->second.bytes();
            ++it;
        }
    }
    if (spareBytes > kSpareLineBytes) {
        // Oldest first: with 6 MiB spare, lines go until at most 4 MiB is left.
        std::sort(spare.begin(), spare.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [lastUsed, it] : spare) {
            if (spareBytes <= kSpareLineBytes) break;
            spareBytes -= it->second.bytes();
            forget(it);
        }
    }
    if (layouts_.size() > kMaxCachedLayouts)
        std::erase_if(layouts_, [this](auto& entry) {
            // At frame 500 a layout last used in frame 380 goes and one from 381 stays.
            return frame_ - entry.second.lastUsed >= kCachedLayoutFrames;
        });
}

const TextPainter::CachedLayout& TextPainter::Layout(const std::string& text, bool wrap, float boxW,
                                                     int pixelSize, bool bold) {
    // The width is keyed by its bits, so any change of it makes a new layout and the map's order
    // holds even for a NaN.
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
    // Marked on hits as well as on new entries, since ForgetUnused judges age by it.
    it->second.lastUsed = frame_;
    return it->second;
}

void TextPainter::Draw(const Text& text, const Element& e, float alpha) {
    // Laid out at the canvas's own scale (so a text that grows in a tween keeps its lines), then
    // scaled with its object.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(text.fontSize * pixelsPerCanvasUnit_)));
    const float scale =
        std::fabs(text.transform().lossyScale().y) * CanvasMetrics::kUnitsPerWorldUnit;
    // The box is divided by the scale below, so zero must leave here.
    if (scale <= 0) return;
    FontLibrary::Metrics metrics;
    if (!FontLibrary::Get().MetricsAt(pixelSize, text.bold, metrics)) return;
    // Back to layout pixels, the units of the measured widths: an element 300 wide at scale 1.5
    // wraps at 200.
    const float boxW = e.w / scale, boxH = e.h / scale;
    const CachedLayout& layout = Layout(text.text, text.wrap, boxW, pixelSize, text.bold);
    const std::vector<std::string>& lines = layout.lines;
    const float lineStep = metrics.lineSkip * text.lineSpacing;
    // BreakLines gives at least one line, even for an empty text, so size() - 1 cannot wrap
    // around. Three lines with a step of 30 and a height of 28 take 88.
    const float total = lineStep * static_cast<float>(lines.size() - 1) + metrics.height;
    const int a = static_cast<int>(text.alignment);
    // An alignment of 5 gives column 2 and row 1: right, middle.
    const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
    float top = row == 0 ? -boxH / 2 : row == 1 ? -total / 2 : boxH / 2 - total;
    const SDL_Color color = Tint(text.color, alpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const float w = layout.widths[i];
        const float left = column == 0 ? -boxW / 2 : column == 1 ? -w / 2 : boxW / 2 - w;
        const SDL_FRect local{left * scale, top * scale, w * scale, metrics.height * scale};
        // An empty line has no picture but still takes its step and counts as a last line.
        if (!line.empty()) {
            if (const CachedTexture* t = LineTexture(text, line, pixelSize)) {
                const SDL_FRect src{0, 0, static_cast<float>(t->w), static_cast<float>(t->h)};
                // Uses the picture's own size, not the measured one, so the glyphs are not
                // stretched.
                const SDL_FRect dst{local.x, local.y, t->w * scale, t->h * scale};
                if (text.colorGradientPreset)
                    DrawGradientLine(t->texture, dst, e, *text.colorGradientPreset, text.color,
                                     alpha);
                else
                    blender_.Blit(t->texture, src, dst, e, color);
            }
        }
        // Each line overwrites the one before, which leaves the last.
        lastLineOf_[&text] = {e.centre.x + local.x, e.centre.y + local.y, local.w, local.h};
        top += lineStep;
    }
}

void TextPainter::DrawGradientLine(SDL_Texture* texture, SDL_FRect local, const Element& e,
                                   const ColorGradient& g, Color color, float alpha) {
    auto times = [&](Color c) {
        return Tint({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}, alpha);
    };
    // Corners, positions and texture coordinates share one order, clockwise from the top left; the
    // indices below rely on it.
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
        // Turns each corner about the element's centre, as vertices carry final positions: at 90
        // degrees an offset of (10, 0) becomes (0, 10).
        vertices[i].position = {e.centre.x + at[i].x * c - at[i].y * s,
                                e.centre.y + at[i].x * s + at[i].y * c};
        vertices[i].color = corners[i];
        vertices[i].tex_coord = uv[i];
    }
    // Two triangles that share the diagonal from top left to bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    blender_.DrawGeometry(texture, vertices, 4, indices, 6);
}

}  // namespace engine::backend
