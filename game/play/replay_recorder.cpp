#include "game/play/replay_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/play/play_report.h"
#include "game/play/replay_folder.h"
#include "game/play/score_keeper.h"
#include "game/play/song_manager.h"

namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

// The song's start is its first running frame: the start button is pressed before the
// components' updates (by a click, or by the bot or a replay ahead of them).
void ReplayRecorder::Update() {
    SongManager* song = SongManager::Instance;
    if (!keep || done_ || !song) return;
    if (!recording_) {
        if (SongManager::GameIsPaused || song->ended) return;
        Begin();
    } else {
        ++frame_;
    }
    Record();
    running_ = !SongManager::GameIsPaused;
    if (song->ended || SongLost()) Store();
}

void ReplayRecorder::Begin() {
    const SongManager& song = *SongManager::Instance;
    recording_ = true;
    frame_ = 0;
    replay_.levelId = song.levelId;
    replay_.slug = song.slug;
    replay_.inputDelayInMilliseconds =
        std::clamp(song.inputDelayInMilliseconds, -Replay::kMostDelayMs, Replay::kMostDelayMs);
}

// A finger's story starts with its coming down: one already down at the start (the finger that
// pressed the start button) is left out, and a resting finger adds nothing the input does not
// give by itself.
void ReplayRecorder::Record() {
    for (const engine::Touch& touch : engine::World::Current().input.touches()) {
        if (touch.fingerId < 0 || touch.fingerId > Replay::kMostFinger) continue;
        ReplayPhase phase = ReplayPhase::Began;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                down_.insert(touch.fingerId);
                break;
            case engine::TouchPhase::Moved:
                if (!down_.count(touch.fingerId)) continue;
                phase = ReplayPhase::Moved;
                break;
            case engine::TouchPhase::Stationary:
                continue;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:  // a lost press lifts the finger all the same
                if (!down_.erase(touch.fingerId)) continue;
                phase = ReplayPhase::Ended;
                break;
        }
        const engine::Vec2 canvas = engine::Camera::ScreenToCanvas(touch.position);
        if (std::fabs(canvas.x) > Replay::kMostX || std::fabs(canvas.y) > Replay::kMostY) continue;
        if (replay_.touches.size() >= Replay::kMostTouches) {
            if (!full_) engine::LogError("Replay: too many touches, the rest are not recorded");
            full_ = true;
            continue;
        }
        const double t = std::max(0.0, SongManager::SongTimeAt(touch.time));
        replay_.touches.push_back({t, touch.fingerId, canvas.x, canvas.y, phase});
        replay_.frames.push_back(frame_);
    }
}

void ReplayRecorder::Store() {
    done_ = true;
    if (const ScoreKeeper* keeper = ScoreKeeper::current.get()) {
        const ScoreKeeper::Tally s = keeper->Figures();
        ReplayResult r;
        r.totalHits = s.totalHits;
        r.totalMiss = s.totalMiss;
        r.bestComboScore = s.bestComboScore;
        r.inacurateScore = s.inacurateScore;
        r.starsNumber = s.starsNumber;
        r.coinsCollected = s.coinsCollected;
        r.notesIndex = s.notesIndex;
        r.ended = SongManager::Instance && SongManager::Instance->ended;
        r.lost = SongLost();
        replay_.result = r;
    }
    replay_.recordedAt = UtcNow();
    std::string error;
    const std::string path =
        ReplayFolder::Save(ReplayFolder::Path(), replay_, ReplayFolder::MaxBytesSetting(), &error);
    if (path.empty())
        engine::LogError("Replay not kept: " + error);
    else
        engine::Log("Replay kept: " + path);
}

// Between frames, after this component's last update: the song ran then, and the song
// controller pauses it now (before or after this call).
void ReplayRecorder::NoteAutoPause() {
    const SongManager* song = SongManager::Instance;
    if (!keep || !recording_ || done_ || !running_ || !song || song->ended || SongLost()) return;
    running_ = false;  // one leave, one pause, however many calls tell of it
    replay_.autoPauses.push_back({SongManager::GetAudioSourceTime(), frame_});
}

void ReplayRecorder::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) NoteAutoPause();
}
void ReplayRecorder::OnApplicationPause(bool paused) {
    if (paused) NoteAutoPause();
}
void ReplayRecorder::OnAudioOutputLost() { NoteAutoPause(); }
