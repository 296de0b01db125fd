// Calls into every library of the web prefix once, through the same entry points the game uses, and
// says what fails.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <mpg123.h>
#include <simdjson.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Raised only by Check; main turns it into the closing message and the exit code.
int failures = 0;

// Prints one line per check and counts a failure without stopping, so one broken library doesn't
// hide the state of the next. The detail is printed on success too. Check(false, "mpg123 start")
// prints "FAIL mpg123 start".
void Check(bool ok, const char* what, const std::string& detail = {}) {
    std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", what, detail.empty() ? "" : ": ",
                detail.c_str());
    if (!ok) ++failures;
}

void CheckZlib() {
    const std::string text(4000, 'z');
    // The worst-case packed size, needed as room up front. compress then overwrites packed_size
    // with the length really used, which uncompress must be given.
    uLongf packed_size = compressBound(text.size());
    std::vector<Bytef> packed(packed_size);
    const bool packed_ok =
        compress(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(text.data()),
                 text.size()) == Z_OK;
    std::string back(text.size(), '\0');
    uLongf back_size = back.size();
    const bool unpacked_ok = uncompress(reinterpret_cast<Bytef*>(back.data()), &back_size,
                                        packed.data(), packed_size) == Z_OK;
    // 4000 equal bytes have to shrink below 100, so data merely stored unpacked would not pass.
    Check(packed_ok && unpacked_ok && back == text && packed_size < 100, "zlib round trip",
          zlibVersion());
}

// A PNG written by libpng through SDL_image and read back gives the same pixels.
void CheckPng() {
    // Three 4-byte pixels make a 12-byte row without padding, so the six pixels can be filled
    // below with one running index.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Check(false, "SDL surface", SDL_GetError());
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    // Gives each pixel its own colour: i = 1 yields 0xff020406.
    for (int i = 0; i < 6; ++i) pixels[i] = 0xff000000u | (0x10203u * (i + 1));
    // A memory stream can't grow, so the buffer is made far larger than a 3 by 2 PNG needs.
    std::vector<char> file(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    // The final 0 leaves the stream open after saving; its position is then the PNG's length and
    // must be read before the close.
    const bool saved = IMG_SavePNG_RW(surface, out, 0) == 0;
    const Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_Surface* loaded =
        saved ? IMG_LoadPNG_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(size))) : nullptr;
    bool same = false;
    if (loaded) {
        // The loader may pick another pixel layout, so the image is brought to the format of the
        // original before bytes are compared.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        same = rgba && rgba->w == 3 && rgba->h == 2 &&
               std::memcmp(rgba->pixels, surface->pixels, 3 * 4) == 0;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
    Check(saved && same, "libpng through SDL_image", saved ? IMG_GetError() : "save failed");
    SDL_FreeSurface(surface);
}

// Arabic text shaped by HarfBuzz through SDL_ttf.
void CheckTtf() {
    if (TTF_Init() != 0) return Check(false, "SDL_ttf start", TTF_GetError());
    TTF_Font* font = TTF_OpenFont("/check/font.ttf", 48);
    if (!font) return Check(false, "SDL_ttf font", TTF_GetError());
    // Both calls fail in an SDL_ttf built without HarfBuzz. They come before measuring because
    // script and direction affect the widths.
    const bool shaping = TTF_SetFontScriptName(font, "Arab") == 0 &&
                         TTF_SetFontDirection(font, TTF_DIRECTION_RTL) == 0;
    // Shaped, the word's letters join (lam and alef into one glyph): narrower than the letters
    // alone.
    const char* letters[] = {"\u0633", "\u0644", "\u0627", "\u0645"};  // س ل ا م
    int joined = 0, apart = 0, w = 0, h = 0;
    TTF_SizeUTF8(font, "\u0633\u0644\u0627\u0645", &joined, &h);  // سلام
    for (const char* letter : letters) {
        TTF_SizeUTF8(font, letter, &w, &h);
        apart += w;
    }
    SDL_Surface* text =
        TTF_RenderUTF8_Blended(font, "\u0632\u0627\u0631\u0641\u0644\u0648", {255, 255, 255, 255});
    // Whole-number form of "joined is under 90% of apart": with apart at 100 px, 89 passes and 90
    // does not.
    Check(shaping && text && text->w > 0 && joined > 0 && joined * 10 < apart * 9,
          "SDL_ttf with FreeType and HarfBuzz",
          "joined " + std::to_string(joined) + " px, apart " + std::to_string(apart) + " px");
    SDL_FreeSurface(text);
    // The font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

void CheckFribidi() {
    const char* text = "abc \u0627\u0628\u062c";  // a left-to-right word, then ابج
    std::vector<FriBidiChar> logical(64), visual(64);
    // Counts code points, not bytes: the text is 10 bytes of UTF-8 but n is 7.
    const FriBidiStrIndex n =
        fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, text,
                                   static_cast<FriBidiStrIndex>(std::strlen(text)), logical.data());
    // A left-to-right base keeps "abc " in places 0 to 3, which leaves places 4 to 6 for the
    // Arabic word. The call may write the resolved direction back here.
    FriBidiParType base = FRIBIDI_PAR_LTR;
    const bool ok =
        fribidi_log2vis(logical.data(), n, &base, visual.data(), nullptr, nullptr, nullptr) != 0;
    // The Arabic word comes reversed and joined: final jeem first, isolated alef last.
    Check(ok && n == 7 && visual[3] == ' ' && visual[4] == 0xfe9e && visual[6] == 0xfe8d,
          "FriBidi reorders and joins", FRIBIDI_VERSION);
}

void CheckMpg123() {
    std::ifstream in("/check/song.mp3", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. A file that can't
    // be opened gives an empty vector, tested below.
    const std::vector<unsigned char> mp3((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle || mp3.empty()) return Check(false, "mpg123 start");
    // Feed mode: the handle takes its input from the memory passed to mpg123_decode instead of
    // opening a file.
    mpg123_open_feed(handle);
    std::vector<unsigned char> pcm(1 << 16);
    size_t decoded = 0, total = 0;
    // Hands over the whole file at once; the calls in the loop pass no input and only draw out
    // what is still buffered.
    int status = mpg123_decode(handle, mp3.data(), mp3.size(), pcm.data(), pcm.size(), &decoded);
    total += decoded;
    // A new format is announced before the sound goes on, and OK means more output may be waiting.
    // Any other status, such as a request for more input, ends the loop.
    while (status == MPG123_NEW_FORMAT || status == MPG123_OK) {
        status = mpg123_decode(handle, nullptr, 0, pcm.data(), pcm.size(), &decoded);
        total += decoded;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    // Asked after decoding, when the stream's format is known; if it fails, rate stays 0 and the
    // check fails.
    mpg123_getformat(handle, &rate, &channels, &encoding);
    Check(total > 10000 && rate > 0, "mpg123 decodes",
          std::string(mpg123_current_decoder(handle)) + " decoder, " + std::to_string(total) +
              " bytes at " + std::to_string(rate) + " Hz");
    mpg123_delete(handle);
}

void CheckJson() {
    simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is held in a string with
    // padding.
    const simdjson::padded_string doc(std::string(R"({"notes":[1,2,3]})"));
    int64_t sum = 0;
    for (int64_t v : parser.parse(doc)["notes"].get_array()) sum += v;
    Check(sum == 6, "simdjson", simdjson::get_active_implementation()->name());

    bool caught = false;
    // Shows that a C++ exception thrown by the parser reaches its handler, which needs exception
    // support in the build.
    try {
        (void)nlohmann::json::parse("{\"broken\": ");
    } catch (const nlohmann::json::parse_error&) {
        caught = true;
    }
    Check(caught && nlohmann::json::parse("[1]")[0] == 1, "nlohmann-json, its parse error caught");
}

}  // namespace

int main() {
    SDL_version sdl;
    // Asks the linked library for its version, which may differ from that of the headers.
    SDL_GetVersion(&sdl);
    Check(sdl.major == 2, "SDL",
          std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
              std::to_string(sdl.patch));
    CheckZlib();
    CheckPng();
    CheckTtf();
    CheckFribidi();
    CheckMpg123();
    CheckJson();
    std::printf("%s\n", failures == 0 ? "all libraries work" : "some libraries fail");
    return failures == 0 ? 0 : 1;
}
