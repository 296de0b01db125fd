#include "app/game/game_run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game/assets_dir.h"
#include "app/game/scratch_data.h"
#include "app/game/song_play.h"
#include "engine/backend/display.h"
#include "engine/backend/frame_loop.h"
#include "engine/log.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/storage/paths.h"
#include "engine/storage/player_prefs.h"
#include "engine/world.h"
#include "game/scenes/scenes.h"
#include "game/scoring/vibration.h"
#include "platform/device/address_opener.h"
#include "platform/device/vibration.h"
#if ZARVELLO_DEVICE_AUDIO
#include "engine/audio_device/device_audio.h"
#endif

namespace app {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kPacedByCaller = true;  // the browser's animation frames

#else
constexpr bool kPacedByCaller = false;
#endif

void Fail(const std::string& message) { std::fprintf(stderr, "zarvello: %s\n", message.c_str()); }

// Settles the folders in an order that matters: defaults, then the options' overrides, then
// absolute paths, then a replay's copy. The preferences are reloaded last, so that they follow the
// folder finally chosen.
bool SetUpFolders(const AppOptions& o, std::unique_ptr<ScratchData>& scratch) {
    engine::Paths::SetDesktopDefaults(FindAssetsDir());
    if (!o.dataDir.empty()) engine::Paths::SetPersistentDataPath(o.dataDir);
    if (!o.cacheDir.empty()) engine::Paths::SetTemporaryCachePath(o.cacheDir);
    // Absolute from here on: files are also read through file:// addresses, which have no
    // notion of a working folder.
    std::error_code ec;
    for (const auto& [dir, set] :
         {std::pair{engine::Paths::persistentDataPath(), &engine::Paths::SetPersistentDataPath},
          std::pair{engine::Paths::temporaryCachePath(), &engine::Paths::SetTemporaryCachePath}}) {
        // The ".." parts are resolved as text, without asking the disk: run from /work,
        // "data/../save/" becomes /work/save/, and the loop below trims it to /work/save.
        const std::filesystem::path absolute =
            std::filesystem::absolute(dir, ec).lexically_normal();
        if (!ec) std::filesystem::create_directories(absolute, ec);
        if (ec) {
            Fail("cannot make the folder " + dir + ": " + ec.message());
            return false;
        }
        std::string path = absolute.string();
        while (path.size() > 1 && path.back() == '/') path.pop_back();  // the game appends "/name"
        set(std::move(path));
    }
    // A replay plays on a copy: the player's profile, coins and stars stay as they were.
    if (!o.replayPath.empty()) {
        std::string error;
        // Both paths are absolute by now, and the copy relies on it: it links to the data folder's
        // subfolders, and a relative link target would be looked up from the link's own folder.
        scratch = ScratchData::Make(engine::Paths::persistentDataPath(),
                                    engine::Paths::temporaryCachePath(), &error);
        if (!scratch) {
            Fail("--replay: " + error);
            return false;
        }
        engine::Paths::SetPersistentDataPath(scratch->path());
    }
    engine::PlayerPrefs::Reload();
    return true;
}

std::unique_ptr<engine::AudioEngine> OpenAudio(bool headless) {
    if (headless) return nullptr;  // the world's silent clock, moved by simulated time
#if ZARVELLO_DEVICE_AUDIO
    std::string error;
    engine::AudioDeviceOptions options;
#ifdef __EMSCRIPTEN__
    // A page fills its sound on the thread that draws: a buffer shorter than a slow frame would
    // come too late now and then, and each late one shifts the sound a buffer later than its
    // clock says. Twice the desktop's length keeps ahead of the frames.
    options.bufferFrames = 2048;
#endif
    if (auto device = engine::OpenDeviceAudio(options, &error)) return device;
    engine::LogError("No sound: " + error);
#endif
    return nullptr;
}

}  // namespace

// Defined here, like the destructor, because the header only forward-declares the classes its
// unique_ptr members own, and deleting those needs the full types.
GameRun::GameRun() = default;
GameRun::~GameRun() {
    loop_.reset();  // detaches from the world and the display before they go
    world_.reset();
}

int GameRun::Open(const AppOptions& o) {
    options_ = o;
    if (!SetUpFolders(o, scratch_)) return kExitFailed;
    std::string error;
    const std::string settingsFile = engine::Paths::dataPath() + "/settings.json";
    if (!engine::Settings::Load(settingsFile, o.settings, &error)) {
        Fail(error);
        return kExitBadInput;
    }
    if (engine::Settings::Has("replays.maxFolderBytes") &&
        engine::Settings::GetNumber("replays.maxFolderBytes") < 0) {
        Fail("setting \"replays.maxFolderBytes\" must be 0 or more bytes");
        return kExitBadInput;
    }
    if (engine::Settings::Has("log.enabled"))
        engine::LogSettings::enabled = engine::Settings::GetBool("log.enabled");

    engine::RegisterMp3Decoder();  // the songs' audio
    // The phone's buzz: recorded and logged, and felt on a rumbling controller in a window.
    platform::device::Vibration::EnableRumble(!o.headless);
    scoring::SetVibrationHandler(&platform::device::Vibration::Vibrate);
    // Links open in the desktop's browser from a window; a headless run only keeps the address.
    platform::device::AddressOpener::SetHeadless(o.headless);

    engine::SceneRegistry known;
    scenes::RegisterScenes(known);
    if (!known.Has(o.scene)) {
        Fail("unknown scene \"" + o.scene +
             "\" (the scenes are IntroScene, MenuScene and GameScene)");
        return kExitBadInput;
    }

    display_ = o.headless
                   ? engine::backend::Display::OpenOffscreen(o.width, o.height, &error)
                   : engine::backend::Display::OpenWindow("Zarvello", o.width, o.height, &error);
    if (!display_) {
        Fail(error);
        if (!o.headless)
            Fail(
                "run it with --headless (no window), or under a virtual display: xvfb-run -a "
                "zarvello ...");
        return kExitFailed;
    }

    world_ = std::make_unique<engine::World>(OpenAudio(o.headless));
    engine::World& world = *world_;
    scenes::RegisterScenes(world.scenes);
    display_->Attach(world);  // the first scene is built for the real screen size
    if (!PrepareSongPlay(world, o, &error)) {
        Fail(error);
        return kExitBadInput;
    }
    const auto sceneAskedAt = std::chrono::steady_clock::now();
    world.LoadSceneNow(o.scene);

    engine::backend::FrameLoopOptions loop;
    loop.sceneAskedAt = sceneAskedAt;
    loop.fixedStep = o.headless;
    if (o.secondsGiven) loop.seconds = o.seconds;
    loop.screenshotPath = o.screenshotPath;
    loop.screenshotAtSeconds = o.screenshotAtSeconds;
    loop.pacedByCaller = kPacedByCaller;
    loop_ = std::make_unique<engine::backend::FrameLoop>(world, *display_, loop);
    return kExitOk;
}

bool GameRun::Step() { return loop_ && loop_->Step(); }

void GameRun::Resize(int width, int height) {
    if (display_) display_->Resize(width, height);
}

// The order of the checks decides the exit code. A refused replay returns first, so no report is
// written for it.
int GameRun::Close() {
    if (!loop_) return kExitFailed;
    if (const std::string refusal = ReplayRefusal(options_); !refusal.empty()) {
        Fail(refusal);
        return kExitBadInput;
    }
    std::string error;
    if (!WriteSongPlayReport(options_, &error)) {
        Fail(error);
        return kExitFailed;
    }
    // A report that was asked for is already written here: a run that ends at 20 seconds with its
    // screenshot due at 30 still leaves one, then exits with 1.
    const auto& result = loop_->result();
    if (!result.ok) {
        Fail(result.error);
        return kExitFailed;
    }
    if (!options_.screenshotPath.empty() && !result.screenshotTaken) {
        Fail("the run ended before the screenshot's time (--at)");
        return kExitFailed;
    }
    return kExitOk;
}

// The run is a local, so a replay's folder is removed on return, after Close has written the
// report.
int RunGame(const AppOptions& o) {
    GameRun run;
    if (const int failed = run.Open(o); failed != kExitOk) return failed;
    while (run.Step()) {
    }
    return run.Close();
}

}  // namespace app
