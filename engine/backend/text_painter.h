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
// picture is rendered by the font once and kept while it is drawn.
class TextPainter {
  public:
    TextPainter(TextureStore& textures, Blender& blender);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    void BeginFrame(uint64_t frame, float pixelsPerCanvasUnit);
    // The text's lines within its element `e`, faded by `alpha`.
    void Draw(const Text& text, const Element& e, float alpha);
    // Where this frame's last line of the text was drawn (pixels), or null.
    const SDL_FRect* LastLineOf(const Text& text) const;
    // Drops the lines and layouts left undrawn for a while.
    void ForgetUnused();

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

    const CachedLayout& Layout(const std::string& text, bool wrap, float boxW, int pixelSize,
                               bool bold);
    const CachedTexture* LineTexture(const std::string& line, int pixelSize, bool bold);
    // A line of text whose four corners take the gradient's colours (times the text's colour).
    void DrawGradientLine(SDL_Texture* texture, SDL_FRect local, const Element& e,
                          const ColorGradient& gradient, Color color, float alpha);

    TextureStore& textures_;
    Blender& blender_;
    uint64_t frame_ = 0;
    float pixelsPerCanvasUnit_ = 1;
    std::map<std::string, CachedTexture> lines_;
    std::map<LayoutKey, CachedLayout> layouts_;
    std::map<const Text*, SDL_FRect> lastLineOf_;  // this frame's last drawn line of each text
};

}  // namespace engine::backend
