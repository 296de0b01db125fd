#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine::backend {

// The game's font (Amiri: every Arabic presentation form and Latin letters too) at the pixel sizes
// the texts need. Texts arrive shaped and in visual order, so each font is set to lay glyphs out
// left to right with the Arabic script: diacritics then sit on their letters, and nothing is
// reversed a second time. One library per process; fonts stay open until it ends.
class FontLibrary {
  public:
    static FontLibrary& Get();
    // Null (logged once) when no font file is found.
    TTF_Font* Font(int pixelSize, bool bold);
    // Width in pixels of one line at that size.
    int LineWidth(std::string_view line, int pixelSize, bool bold);
    // The font file used, searched in the game's resources first, then among the system's fonts.
    static std::string FindFontFile(bool bold);

    ~FontLibrary();

  private:
    FontLibrary();
    // The bytes of a font file, read once: every size opens from memory, and glyphs are loaded
    // without a seek and a read of the file each.
    const std::string* FileBytes(const std::string& path);
    std::map<std::string, std::string> files_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool reportedMissing_ = false;
};

}  // namespace engine::backend
