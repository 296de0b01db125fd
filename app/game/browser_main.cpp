// zarvello in a browser page. The page's address carries the command line's options
// ("?scene=GameScene&song=3&autoplay"); the browser drives the frames (one per animation frame,
// no blocking loop); the page reads back what a script needs:
//   window.zarvelloReady   true after the first frame has been shown
//   window.zarvelloScene   the name of the scene on screen
//   window.zarvelloReport  the run's report (the JSON of --report), once the run has ended
//   window.zarvelloError   the message, when the address or the start-up failed
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/app_options.h"
#include "app/game/game_run.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/ui_measure.h"
#include "engine/world.h"
#include "game/play/play_report.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "game/ui/own_song_adder.h"

namespace {

// The page mounts the browser's IndexedDB here before the game starts (app/game/web/index.html);
// what the game saves below it outlives the tab.
constexpr const char* kDataDir = "/data";
constexpr const char* kCacheDir = "/cache";
constexpr const char* kChosenSong = "/tmp/chosen-song";  // written by the page's file input

app::GameRun* run = nullptr;
long frames = 0;
std::string shownScene;

// What the page's script gives and is told. (JavaScript: clang-format would take it for C++.)
// clang-format off
EM_JS(char*, PageQuery, (), {
    const query = location.search || "";
    const size = lengthBytesUTF8(query) + 1;
    const text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});

// The folder of the page's address ("http://host:8000/"), or nothing for a page opened from a file.
EM_JS(char*, PageFolder, (), {
    const web = location.protocol == "http:" || location.protocol == "https:";
    const path = location.pathname;
    const folder = web ? location.origin + path.substring(0, path.lastIndexOf("/") + 1) : "";
    const size = lengthBytesUTF8(folder) + 1;
    const text = _malloc(size);
    stringToUTF8(folder, text, size);
    return text;
});

// The pixels the page wants the canvas drawn at (its fit()), packed as width * 65536 + height; 0
// before the page has said.
EM_JS(int, PageScreen, (), {
    const s = Module.zarvelloScreen;
    return s ? s.width * 65536 + s.height : 0;
});

EM_JS(void, PublishScene, (const char* name), { window.zarvelloScene = UTF8ToString(name); });
EM_JS(void, PublishReady, (), { window.zarvelloReady = true; });
EM_JS(void, PublishSmallest, (const char* json), {
    window.zarvelloSmallest = JSON.parse(UTF8ToString(json));
});
EM_JS(void, PublishReport, (const char* json, int exitCode), {
    window.zarvelloExitCode = exitCode;
    window.zarvelloReport = JSON.parse(UTF8ToString(json));
    console.log("The run has ended (exit code " + exitCode + ")");
});
EM_JS(void, PublishHits, (const char* json), { window.zarvelloHits = JSON.parse(UTF8ToString(json)); });
// The page's file input (index.html), opened by the menu's add-song button.
EM_JS(void, OpenSongPicker, (), { if (Module.zarvelloPickSong) Module.zarvelloPickSong(); });
EM_JS(void, PublishSongSamples, (const float* samples, int frames, int rate), {
    window.zarvelloSongSamples = { rate: rate, samples: HEAPF32.slice(samples >> 2, (samples >> 2) + frames) };
});
EM_JS(void, PublishError, (const char* message), {
    window.zarvelloError = UTF8ToString(message);
    if (Module.zarvelloShowError) Module.zarvelloShowError(window.zarvelloError);
});
// clang-format on

void Fail(const std::string& message) {
    std::fprintf(stderr, "zarvello: %s\n", message.c_str());
    PublishError(message.c_str());
}

bool IsLoopback(std::string_view url) {
    for (std::string_view host :
         {"http://127.0.0.1:", "http://localhost:", "http://127.0.0.1/", "http://localhost/"})
        if (url.starts_with(host)) return true;
    return false;
}

// The shipped settings name our development server on the machine's loopback address, which on
// a phone is the phone itself. A page asks the server it came from instead, which serves the
// songs beside it (zarvello-author serve-content --web); a setting given in the address stays.
void AskThePagesServer(app::AppOptions& options) {
    char* text = PageFolder();
    const std::string folder = text;
    std::free(text);
    std::string error;
    if (folder.empty() || !engine::Settings::Load(ZARVELLO_ASSETS_DIR "/settings.json", {}, &error))
        return;  // a broken settings file is reported when the game loads it
    for (const char* key : {"content.baseUrl", "update.jsonDataURL"}) {
        const std::string given = std::string(key) + "=";
        bool inAddress = false;
        for (const std::string& set : options.settings) inAddress |= set.starts_with(given);
        if (inAddress || !engine::Settings::Has(key)) continue;
        const std::string url = engine::Settings::GetString(key);
        if (!IsLoopback(url)) continue;
        // The path after the server's address stays ("version.json").
        const size_t path = url.find('/', url.find("//") + 2);
        options.settings.insert(
            options.settings.begin(),
            given + folder + (path == std::string::npos ? "" : url.substr(path + 1)));
    }
}

// The page is played, not debugged: the debug log is off unless the address asks for it
// ("?set=log.enabled=true").
void QuietUnlessAsked(app::AppOptions& options) {
    for (const std::string& set : options.settings)
        if (set.starts_with("log.enabled=")) return;
    options.settings.insert(options.settings.begin(), "log.enabled=false");
}

int drawnScreen = 0;    // the size the canvas is drawn at, as PageScreen packs it
bool pageSizes = true;  // the page's screen gives the size (the address did not)

void BrowserFrame() {
    // A turned phone, or a browser bar that hides, gives the canvas a new size before the frame.
    if (const int asked = PageScreen(); pageSizes && asked != 0 && asked != drawnScreen) {
        drawnScreen = asked;
        run->Resize(asked >> 16, asked & 0xffff);
    }
    const bool more = run->Step();
    if (engine::World* world = run->world(); world && world->scenes.activeScene != shownScene) {
        shownScene = world->scenes.activeScene;
        PublishScene(shownScene.c_str());
    }
    if (++frames == 1) PublishReady();
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = run->Close();
    // The world stays, so the last frame stays on the canvas and the report reads its profile.
    PublishReport(PlayReportJson().c_str(), code);
}

}  // namespace

// The song's clock in seconds, for the page's measurement of how smoothly it runs.
extern "C" EMSCRIPTEN_KEEPALIVE double zarvello_song_time() {
    return SongManager::Instance ? SongManager::GetAudioSourceTime() : -1;
}

// The judged errors of the song's hits so far (seconds, signed), and its hit and miss counts,
// into window.zarvelloHits: how a script measures the page's timing as a player feels it.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvello_publish_hits() {
    nlohmann::json hits = {
        {"hits", 0}, {"misses", ScoreManager::totalMiss}, {"errors", nlohmann::json::array()}};
    if (const ScoreManager* s = ScoreManager::Instance.get()) {
        hits["hits"] = s->totalHits;
        for (double e : s->backward) hits["errors"].push_back(e);
        for (double e : s->forward) hits["errors"].push_back(e);
    }
    PublishHits(hits.dump().c_str());
}

// The song's own decoded sound, its first channel from `firstFrame` on, into
// window.zarvelloSongSamples: what a script compares the page's output with, to tell how far the
// song clock is from what is heard.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvello_publish_song_samples(double firstFrame, int frames) {
    SongManager* song = SongManager::Instance;
    engine::AudioSource* source = song ? song->audioSource.get() : nullptr;
    engine::AudioClipPtr clip = source ? source->clip() : nullptr;
    if (!clip || frames <= 0 || clip->channels <= 0) return;
    const auto first = std::clamp<int64_t>(static_cast<int64_t>(firstFrame), 0, clip->samples);
    const int64_t count = std::min<int64_t>(frames, clip->samples - first);
    std::vector<float> all(static_cast<size_t>(count * clip->channels));
    clip->ReadFrames(first, count, all.data());
    std::vector<float> mono(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        mono[static_cast<size_t>(i)] = all[static_cast<size_t>(i * clip->channels)];
    PublishSongSamples(mono.data(), static_cast<int>(count), clip->frequency);
}

// The page was hidden, frozen or left (app/game/web/page_visibility.js): between frames, as a
// phone's app goes to the background, so a running song pauses at this very moment.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvello_page_hidden() {
    if (engine::World* world = run ? run->world() : nullptr) world->ApplicationPause(true);
}
extern "C" EMSCRIPTEN_KEEPALIVE void zarvello_page_shown() {
    if (engine::World* world = run ? run->world() : nullptr) world->ApplicationPause(false);
}

// A song file the player chose in the page's file input: the page has written it and its name
// into the page's memory (kChosenSong), and it is taken in as the menu's add-song button takes a
// file. The page's copy goes once read; the game keeps its own in the data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvello_add_song() {
    auto bytes = engine::ReadFile(kChosenSong);
    const std::string name =
        engine::ReadFile(std::string(kChosenSong) + ".name").value_or("song.mp3");
    std::remove(kChosenSong);
    std::remove((std::string(kChosenSong) + ".name").c_str());
    if (bytes) ui::OwnSongAdder::Offer(std::move(*bytes), name);
}

// The smallest text and button on the screen now (canvas units), for the page's test of what a
// thumb and an eye can use: published as window.zarvelloSmallest, with (as "under") every text
// smaller than `leastText` and every button narrower than `leastButton`: with large bounds, what
// the screen shows.
extern "C" EMSCRIPTEN_KEEPALIVE void zarvello_measure(double leastText, double leastButton) {
    engine::World* world = run ? run->world() : nullptr;
    if (!world) return;
    const engine::UiSmallest s = engine::MeasureSmallest(*world, static_cast<float>(leastText),
                                                         static_cast<float>(leastButton));
    const nlohmann::json figures = {
        {"textSize", s.textSize},     {"text", s.text},
        {"buttonSide", s.buttonSide}, {"button", s.button},
        {"under", s.under},           {"shownHeight", world->screen.visibleCanvasSize().y}};
    PublishSmallest(figures.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

int main() {
    char* query = PageQuery();
    std::vector<std::string> args;
    std::string error;
    const bool read = app::AddressArguments(query, args, &error);
    std::free(query);
    app::AppOptions options;
    if (!read || !app::ParseAppOptions(args, options, &error)) {
        Fail(error + "\n\n" + app::Usage());
        return app::kExitBadInput;
    }
    if (options.dataDir.empty()) options.dataDir = kDataDir;
    if (options.cacheDir.empty()) options.cacheDir = kCacheDir;
    AskThePagesServer(options);
    ui::OwnSongAdder::openPicker = [] { OpenSongPicker(); };
    QuietUnlessAsked(options);
    // The page's screen, unless the address asks for a size ("?size=540x960").
    pageSizes = std::none_of(args.begin(), args.end(),
                             [](const std::string& a) { return a.starts_with("--size"); });
    if (const int screen = PageScreen(); pageSizes && screen != 0) {
        drawnScreen = screen;
        options.width = screen >> 16;
        options.height = screen & 0xffff;
    }
    run = new app::GameRun;  // lives as long as the page
    if (const int failed = run->Open(options); failed != app::kExitOk) {
        Fail("the game could not start (exit code " + std::to_string(failed) +
             "); the console says why");
        return failed;
    }
    // Returns at once; the browser calls the frames from here on.
    emscripten_set_main_loop(BrowserFrame, 0, false);
    return 0;
}
