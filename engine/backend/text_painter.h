#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/blender.h"
#include "engine/backend/paint_element.h"
#include "engine/backend/texture_store.h"
#include "engine/ui/color_gradient.h"

namespace engine {
class Text;
}

namespace engine::backend {

// Draws plain texts: their lines are laid out once per text, box and font, and each line's
// picture is rendered by the font once and kept while it is drawn. A line that leaves the screen
// gives its picture back once the lines not drawn in the last frame hold more than
// kSpareLineBytes, the least recently drawn first.
class TextPainter {
  public:
    // Pictures of lines not drawn in the last frame kept, in bytes: some of a list's rows that
    // scroll back. A counter's passing values are not kept at all: a line whose text was drawn
    // in the last frame showing other lines is let go at once. At 1080 x 1920 the intro, the
    // menu and a song hold 4.2, 5.6 and 9.8 MiB of lines, spare included.
    static constexpr size_t kSpareLineBytes = 4u << 20;

    TextPainter(TextureStore& textures, Blender& blender);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    void BeginFrame(uint64_t frame, float pixelsPerCanvasUnit);
    // The text's lines within its element `e`, faded by `alpha`.
    void Draw(const Text& text, const Element& e, float alpha);
    // Where this frame's last line of the text was drawn (pixels), or null.
    const SDL_FRect* LastLineOf(const Text& text) const;
    // Drops the lines that fall outside the budget, and the layouts left undrawn for a while.
    void ForgetUnused();
    // Bytes of the lines' pictures held.
    size_t cachedBytes() const { return cachedBytes_; }

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;          // frame
        const Text* shownBy = nullptr;  // the text that drew it last
        size_t bytes() const { return texture ? static_cast<size_t>(w) * h * 4 : 0; }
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

    const CachedLayout& Layout(const std::string& text, bool wrap, float boxW, int pixelSize,
                               bool bold);
    const CachedTexture* LineTexture(const Text& text, const std::string& line, int pixelSize);
    // A line of text whose four corners take the gradient's colours (times the text's colour).
    void DrawGradientLine(SDL_Texture* texture, SDL_FRect local, const Element& e,
                          const ColorGradient& gradient, Color color, float alpha);

    TextureStore& textures_;
    Blender& blender_;
    uint64_t frame_ = 0;
    float pixelsPerCanvasUnit_ = 1;
    std::map<std::string, CachedTexture> lines_;
    std::map<LayoutKey, CachedLayout> layouts_;
    size_t cachedBytes_ = 0;
    std::map<const Text*, SDL_FRect> lastLineOf_;  // this frame's last drawn line of each text
};

}  // namespace engine::backend
