/*
 * Finds, opens and measures the font that texts are drawn with, and keeps what it learns. Font
 * opens a weight on first use through Open, which lets SDL_ttf read the file's bytes out of
 * files_; later calls just change the size. MetricsAt and LineWidth look in their caches first and
 * go to Font on a miss. All sizes of a weight share one TTF_Font, so a measurement at another size
 * also changes the font a caller still holds.
 */
#include "engine/backend/sdl_fonts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log.h"
#include "engine/storage/paths.h"

namespace engine::backend {
namespace {
constexpr std::uintmax_t kMostFontBytes = 64 << 20;  // Amiri's files are under 1 MiB
}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0)
        LogError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts close before SDL_ttf quits, and while files_ still exists, because they read from its
    // bytes for as long as they are open.
    for (Weight& w : weights_)
        if (w.font) TTF_CloseFont(w.font);
    TTF_Quit();
}

std::string FontLibrary::FindFontFile(bool bold) {
    const std::string file = bold ? "Amiri-Bold.ttf" : "Amiri-Regular.ttf";
    const std::vector<std::string> folders = {
        Paths::dataPath() + "/Resources/Fonts",
        "/usr/share/fonts/opentype/fonts-hosny-amiri",
        "/usr/share/fonts/truetype/amiri",
        "/usr/share/fonts/truetype/fonts-hosny-amiri",
    };
    std::error_code ec;
    for (const auto& folder : folders)
        if (std::filesystem::exists(folder + "/" + file, ec)) return folder + "/" + file;
    return {};
}

// The pointer stays good while the library lives, since a map does not move its values. A failed
// read is not stored, so a later call would try again.
const std::string* FontLibrary::FileBytes(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return &it->second;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMostFontBytes) {
        LogError("Font not readable: " + path +
                 (ec ? ": " + ec.message()
                     : ": larger than " + std::to_string(kMostFontBytes) + " bytes"));
        return nullptr;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        LogError("Font not readable: " + path);
        return nullptr;
    }
    return &(files_[path] = std::move(bytes));
}

TTF_Font* FontLibrary::Font(int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    Weight& w = weights_[bold ? 1 : 0];
    // Marked as opened before the attempt, so a weight whose font cannot be opened stays null
    // without another search of the folders.
    if (!w.opened) {
        w.opened = true;
        w.font = Open(pixelSize, bold);
        w.size = pixelSize;
    }
    if (w.font && w.size != pixelSize) {
        if (TTF_SetFontSize(w.font, pixelSize) != 0) {
            LogError("Font size " + std::to_string(pixelSize) + " not set: " + TTF_GetError());
            return nullptr;
        }
        w.size = pixelSize;
    }
    return w.font;
}

TTF_Font* FontLibrary::Open(int pixelSize, bool bold) {
    std::string path = FindFontFile(bold);
    if (path.empty() && bold) path = FindFontFile(false);
    const std::string* bytes = path.empty() ? nullptr : FileBytes(path);
    // SDL_RWFromConstMem makes no copy, so the bytes must outlive the font; the 64 MiB limit keeps
    // their count within an int.
    SDL_RWops* in =
        bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    TTF_Font* font = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
    if (!font) {
        if (!reportedMissing_)
            LogError(path.empty()
                         ? std::string(
                               "No font for texts: install fonts-hosny-amiri (Amiri-Regular.ttf)")
                         : "Font not readable: " + path + ": " + TTF_GetError());
        reportedMissing_ = true;
        return nullptr;
    }
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, "Arab");
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

bool FontLibrary::MetricsAt(int pixelSize, bool bold, Metrics& out) {
    const auto key = std::make_pair(std::max(1, pixelSize), bold);
    if (auto it = metrics_.find(key); it != metrics_.end()) return out = it->second, true;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return false;
    out = {TTF_FontHeight(font), TTF_FontLineSkip(font)};
    metrics_.emplace(key, out);
    return true;
}

int FontLibrary::LineWidth(std::string_view line, int pixelSize, bool bold) {
    if (line.empty()) return 0;
    // A text is measured when its widget breaks its lines and again when it is drawn, each time
    // shaped anew; the key is the size, the weight and the line.
    std::string key = std::to_string(pixelSize) + (bold ? "b " : " ");
    key.append(line);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    TTF_Font* font = Font(pixelSize, bold);
    int w = 0, h = 0;
    // SDL_ttf needs a terminating zero, which a string_view may lack, so the line is read from the
    // key's tail: for "32b abc" that is its last 3 bytes. A failure gives 0 and is not cached.
    if (!font || TTF_SizeUTF8(font, key.c_str() + key.size() - line.size(), &w, &h) != 0) return 0;
    // Counters change every frame: the widths of a long session are let go now and then.
    if (widths_.size() >= kMostWidths) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

}  // namespace engine::backend
