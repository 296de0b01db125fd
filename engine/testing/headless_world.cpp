/*
 * Gives a test a world with its own folders and steps it frame by frame on simulated time. Input
 * is only queued here, in screen pixels converted from canvas units, and a later Step lets the
 * world act on it. The last position of each touch is remembered so that its end or cancel can be
 * sent from there.
 */
#include "engine/testing/headless_world.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/camera.h"
#include "engine/settings.h"
#include "engine/storage/paths.h"
#include "engine/storage/player_prefs.h"

namespace fs = std::filesystem;

namespace engine::testing {

HeadlessWorld::HeadlessWorld() {
    std::string pattern = (fs::temp_directory_path() / "zarvello-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    tempDir_ = pattern;
    dataDir_ = tempDir_ + "/data";
    cacheDir_ = tempDir_ + "/cache";
    fs::create_directories(dataDir_);
    fs::create_directories(cacheDir_);
    Paths::SetPersistentDataPath(dataDir_);
    Paths::SetTemporaryCachePath(cacheDir_);
    Paths::SetDataPath(ZARVELLO_ASSETS_DIR);
    Paths::SetStreamingAssetsPath(std::string(ZARVELLO_ASSETS_DIR) + "/StreamingAssets");
    PlayerPrefs::Reload();
    std::string error;
    if (!Settings::Load(std::string(ZARVELLO_ASSETS_DIR) + "/settings.json", {}, &error))
        throw std::runtime_error(error);
    LogSettings::enabled = true;
    world_ = std::make_unique<World>();
}

HeadlessWorld::~HeadlessWorld() {
    // The world ends before its folders are removed, so its teardown still finds them.
    world_.reset();
    PlayerPrefs::Reload();
    std::error_code ec;
    if (!std::getenv("ZARVELLO_KEEP_TEST_DATA")) fs::remove_all(tempDir_, ec);
}

void HeadlessWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(kFrame);
}

void HeadlessWorld::StepSeconds(double seconds) {
    // The small allowance absorbs rounding in the summed frame times: one second takes 60 steps,
    // not a 61st when the sum falls just short.
    const double end = world_->time.realtimeSinceStartup + seconds - 1e-9;
    while (world_->time.realtimeSinceStartup < end) world_->Step(kFrame);
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = world_->time.realtimeSinceStartup + maxSeconds;
    // The condition is tested before any step and again after the last one, so one that already
    // holds costs no frame.
    while (!condition()) {
        if (world_->time.realtimeSinceStartup >= end) return false;
        world_->Step(kFrame);
    }
    return true;
}

void HeadlessWorld::LoadScene(const std::string& name) { world_->LoadSceneNow(name); }

namespace {
Vec2 ToScreen(World& w, Vec2 canvas) {
    // Canvas positions count from the centre, so half the screen is added: at 0.5 pixels per unit
    // on 540 x 960, (100, 0) becomes (320, 480).
    const float k = w.screen.pixelsPerCanvasUnit();
    return {canvas.x * k + w.screen.width / 2.0f, canvas.y * k + w.screen.height / 2.0f};
}
}  // namespace

std::optional<double> HeadlessWorld::MomentAfterFrame(std::optional<double> seconds) const {
    if (!seconds) return std::nullopt;
    // Clamped to one frame, so 0.5 seconds counts as 1/60.
    return world_->time.realtimeSinceStartup + std::clamp(*seconds, 0.0, kFrame);
}

void HeadlessWorld::BeginTouch(int id, Vec2 canvas, std::optional<double> afterFrameSeconds) {
    touchAt_[id] = canvas;
    world_->input.QueueTouch(id, ToScreen(*world_, canvas), InputState::Kind::Down,
                             MomentAfterFrame(afterFrameSeconds));
}
void HeadlessWorld::MoveTouch(int id, Vec2 canvas, std::optional<double> afterFrameSeconds) {
    touchAt_[id] = canvas;
    world_->input.QueueTouch(id, ToScreen(*world_, canvas), InputState::Kind::Move,
                             MomentAfterFrame(afterFrameSeconds));
}
void HeadlessWorld::EndTouch(int id, std::optional<double> afterFrameSeconds) {
    world_->input.QueueTouch(id, ToScreen(*world_, touchAt_[id]), InputState::Kind::Up,
                             MomentAfterFrame(afterFrameSeconds));
}
void HeadlessWorld::CancelTouch(int id) {
    world_->input.QueueTouch(id, ToScreen(*world_, touchAt_[id]), InputState::Kind::Cancel);
}

void HeadlessWorld::PressKey(std::optional<double> afterFrameSeconds) {
    world_->input.QueueKeyDown(MomentAfterFrame(afterFrameSeconds));
}

void HeadlessWorld::Tap(Vec2 canvas, int id) {
    BeginTouch(id, canvas);
    // This frame separates press from release; a tap takes two frames in all.
    Step();
    EndTouch(id);
    Step();
}

Vec2 HeadlessWorld::CanvasOf(const GameObject& obj) {
    const Vec3 p = obj.transform.position();
    return {p.x * CanvasMetrics::kUnitsPerWorldUnit, p.y * CanvasMetrics::kUnitsPerWorldUnit};
}

bool HeadlessWorld::Click(const std::string& path) {
    GameObject* obj = world_->Find(path);
    // A missing or inactive object steps no frame. True means that the tap was sent, not that
    // anything reacted.
    if (!obj || !obj->activeInHierarchy()) return false;
    Tap(CanvasOf(*obj));
    return true;
}

}  // namespace engine::testing
