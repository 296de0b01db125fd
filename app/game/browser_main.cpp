// zarvello in a browser page. The page's address carries the command line's options
// ("?scene=GameScene&song=3&autoplay"); the browser drives the frames (one per animation frame,
// no blocking loop); the page reads back what a script needs:
//   window.zarvelloReady   true after the first frame has been shown
//   window.zarvelloScene   the name of the scene on screen
//   window.zarvelloReport  the run's report (the JSON of --report), once the run has ended
//   window.zarvelloError   the message, when the address or the start-up failed
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game/app_options.h"
#include "app/game/game_run.h"
#include "engine/world.h"
#include "game/play/play_report.h"
#include "game/play/song_manager.h"

namespace {

// The page mounts the browser's IndexedDB here before the game starts (app/game/web/index.html);
// what the game saves below it outlives the tab.
constexpr const char* kDataDir = "/data";
constexpr const char* kCacheDir = "/cache";

app::GameRun* run = nullptr;
long frames = 0;
std::string shownScene;

EM_JS(char*, PageQuery, (), {
    const query = location.search || "";
    const size = lengthBytesUTF8(query) + 1;
    const text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});

EM_JS(void, PublishScene, (const char* name), { window.zarvelloScene = UTF8ToString(name); });
EM_JS(void, PublishReady, (), { window.zarvelloReady = true; });
EM_JS(void, PublishReport, (const char* json, int exitCode), {
    window.zarvelloExitCode = exitCode;
    window.zarvelloReport = JSON.parse(UTF8ToString(json));
    console.log("zarvello: the run has ended (" + exitCode + ")");
});
EM_JS(void, PublishError, (const char* message), {
    window.zarvelloError = UTF8ToString(message);
    if (Module.zarvelloShowError) Module.zarvelloShowError(window.zarvelloError);
});

void Fail(const std::string& message) {
    std::fprintf(stderr, "zarvello: %s\n", message.c_str());
    PublishError(message.c_str());
}

void BrowserFrame() {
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
