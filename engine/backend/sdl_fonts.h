#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::backend {

// The game's font (Amiri: every Arabic presentation form and Latin letters too) at the pixel sizes
// the texts need. Texts arrive shaped and in visual order, so each font is set to lay glyphs out
// left to right with the Arabic script: diacritics then sit on their letters, and nothing is
// reversed a second time. One library per process; fonts stay open until it ends.
//
// Each weight is one font, set to the size asked for. A font opened anew for every size read and
// prepared the shaping tables again for each (half a millisecond with Amiri's), and a screen
// shows a dozen sizes; a change of size costs a few glyphs loaded again.
class FontLibrary {
  public:
    struct Metrics {
        int height = 0;    // of a line's picture
        int lineSkip = 0;  // from one line to the next
    };

    static FontLibrary& Get();
    // The weight's font set to that size, until the next call; null (logged once) when no font
    // file is found.
    TTF_Font* Font(int pixelSize, bool bold);
    // Width in pixels of one line at that size.
    int LineWidth(std::string_view line, int pixelSize, bool bold);
    // False when there is no font.
    bool MetricsAt(int pixelSize, bool bold, Metrics& out);
    // The font file used, searched in the game's resources first, then among the system's fonts.
    static std::string FindFontFile(bool bold);

    ~FontLibrary();

  private:
    FontLibrary();
    // The bytes of a font file, read once: the fonts open from memory, and glyphs are loaded
    // without a seek and a read of the file each.
    const std::string* FileBytes(const std::string& path);
    TTF_Font* Open(int pixelSize, bool bold);

    struct Weight {
        TTF_Font* font = nullptr;
        int size = 0;  // the size it is set to
        bool opened = false;
    };
    std::map<std::string, std::string> files_;
    Weight weights_[2];  // regular, bold
    std::map<std::pair<int, bool>, Metrics> metrics_;
    static constexpr size_t kMostWidths = 8192;
    std::unordered_map<std::string, int> widths_;  // measured lines, by size, weight and text
    bool reportedMissing_ = false;
};

}  // namespace engine::backend
