#include "game/play/replay_player.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/play/play_report.h"
#include "game/play/replay_recorder.h"
#include "game/play/song_manager.h"
#include "game/play/start_press.h"

namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

class Playback {
  public:
    Playback(Replay replay, bool quitWhenOver, std::shared_ptr<ReplayPlayer::Stats> stats)
        : replay_(std::move(replay)), quitWhenOver_(quitWhenOver), stats_(std::move(stats)) {}

    // Before the frame's input is read: the song time is already the frame's.
    void Frame(engine::World& world) {
        if (stats_->over) {
            if (quitWhenOver_ && world.time.time - overAt_ >= 1.0) world.quitRequested = true;
            return;
        }
        SongManager* song = SongManager::Instance;
        if (!started_) {
            if (song) Start(world, *song);
            // A song that cannot start (a packaging fault, or an online song that never
            // arrives) ends the run as it would the bot's.
            if (!started_ && !stats_->over && world.time.time > kStartWaitSeconds) {
                engine::LogError("Replay: the song could not be started");
                stats_->over = true;
                overAt_ = world.time.time;
            }
            return;
        }
        ++frame_;
        if (!song || song->ended || SongLost()) {
            stats_->over = true;
            overAt_ = world.time.time;
            return;
        }
        // The run's own delay, whatever the audio output in use would give.
        song->inputDelayInMilliseconds = replay_.inputDelayInMilliseconds;
        Deliver(world);
        // A song left paused with no touch to come (a replay cut short) would stand still for
        // ever: a run that ends by itself ends there. One whose next touch the standing song
        // can never reach cannot be played on.
        if (quitWhenOver_ && SongManager::GameIsPaused && !TouchDue()) {
            if (++stillFrames_ < kStillFrames) return;
            if (next_ < replay_.touches.size()) {
                Refuse(world, "touch " + std::to_string(next_) + ": t " +
                                  Seconds(replay_.touches[next_].t) +
                                  " s comes while the song stands paused at " +
                                  Seconds(SongManager::GetAudioSourceTime()) +
                                  " s, and no touch before it goes on");
                return;
            }
            engine::LogError("Replay: the song stays paused, no touch of the replay goes on");
            stats_->over = true;
            overAt_ = world.time.time;
        } else {
            stillFrames_ = 0;
        }
    }

    // At the end of the frame, where the recorded song paused by itself between two frames.
    void EndOfFrame(engine::World& world) {
        if (!started_ || stats_->over || nextPause_ >= replay_.autoPauses.size()) return;
        if (SongManager::GameIsPaused ||
            SongManager::GetAudioSourceTime() + kEpsilon < replay_.autoPauses[nextPause_].t)
            return;
        ++nextPause_;
        world.ApplicationFocus(false);
        world.ApplicationFocus(true);
    }

  private:
    void Start(engine::World& world, SongManager& song) {
        if (!song.loaded || !song.startGamePanel || !song.startGamePanel->activeInHierarchy())
            return;
        if (song.levelId != replay_.levelId) {
            Refuse(world, "the replay is of song " + std::to_string(replay_.levelId) +
                              ", not of song " + std::to_string(song.levelId));
            return;
        }
        // A touch past the end of the song cannot be of this song (the song ends by its clip).
        constexpr double kEndLeeway = 0.5;  // seconds
        for (size_t k = 0; k < replay_.touches.size(); ++k) {
            if (replay_.touches[k].t <= song.duration + kEndLeeway) continue;
            Refuse(world, "touch " + std::to_string(k) + ": t " + Seconds(replay_.touches[k].t) +
                              " s is past the end of the song (" + Seconds(song.duration) + " s)");
            return;
        }
        if (auto* recorder = song.gameObject().GetComponent<ReplayRecorder>())
            recorder->keep = false;
        song.inputDelayInMilliseconds = replay_.inputDelayInMilliseconds;
        started_ = PressStartButton(song);
        frame_ = 0;
        if (started_) Deliver(world);
    }

    void Refuse(engine::World& world, const std::string& why) {
        stats_->error = why;
        stats_->over = true;
        world.quitRequested = true;
    }

    // Every touch whose time the song has reached, one recorded frame at a time.
    void Deliver(engine::World& world) {
        const double now = SongManager::GetAudioSourceTime();
        const double inputNow = world.input.Now();
        const bool standsStill = SongManager::GameIsPaused;
        const bool framed = !replay_.frames.empty();
        std::optional<int64_t> group;
        while (next_ < replay_.touches.size()) {
            const ReplayTouch& touch = replay_.touches[next_];
            if (!Reached(touch, now)) break;
            if (framed) {
                const int64_t recorded = replay_.frames[next_];
                if (group && recorded != *group) break;
                // A touch from after the song paused by itself waits for that pause.
                if (nextPause_ < replay_.autoPauses.size() &&
                    recorded > replay_.autoPauses[nextPause_].frame)
                    break;
                // On the pause panel the interface moves by frames, not by song time.
                if (!group && lastGroup_ && standsStill &&
                    frame_ - lastGroupFrame_ < recorded - *lastGroup_)
                    break;
                group = recorded;
            }
            // Its own moment: as long before the frame as the song time has passed it. On a
            // song standing still the song time says nothing of it: the frame's own moment.
            Give(world, touch, standsStill ? inputNow : inputNow - std::max(0.0, now - touch.t));
            ++next_;
        }
        if (group) {
            lastGroup_ = group;
            lastGroupFrame_ = frame_;
        }
    }

    // Whether the song, at `now`, has reached a touch. A recording's clock runs on a little after
    // the pause is pressed (the pause takes hold a frame later, and a window's clock moves
    // between its audio's callbacks), so on the pause panel of a recording with frames a touch
    // a little ahead of the standing song is reached too, and its frame paces it.
    bool Reached(const ReplayTouch& touch, double now) const {
        const bool panel = SongManager::GameIsPaused && !replay_.frames.empty();
        return touch.t <= now + (panel ? kPausedClockLeeway : kEpsilon);
    }

    // Whether a touch is left that the song time, standing where it is, has reached.
    bool TouchDue() const {
        return next_ < replay_.touches.size() &&
               Reached(replay_.touches[next_], SongManager::GetAudioSourceTime());
    }

    void Give(engine::World& world, const ReplayTouch& touch, double moment) {
        using Kind = engine::InputState::Kind;
        Kind kind = Kind::Down;
        switch (touch.phase) {
            case ReplayPhase::Began:
                kind = Kind::Down;
                break;
            case ReplayPhase::Moved:
                kind = Kind::Move;
                break;
            case ReplayPhase::Stationary:
                return;  // a finger down rests by itself
            case ReplayPhase::Ended:
                kind = Kind::Up;
                break;
        }
        const engine::Vec2 screen = engine::Camera::CanvasToScreen({touch.x, touch.y});
        world.input.QueueTouch(ReplayPlayer::kFirstFinger + touch.finger, screen, kind, moment);
        ++stats_->played;
    }

    static constexpr double kStartWaitSeconds = 60;
    static constexpr double kEpsilon = 1e-7;  // seconds, far below a sample
    // How far a recording's clock may have run on past where the song stood paused: a few
    // frames, with room for a slow one.
    static constexpr double kPausedClockLeeway = 0.25;  // seconds
    // Frames of a paused song with nothing to give before a run that ends by itself ends.
    static constexpr int kStillFrames = 60;

    Replay replay_;
    bool quitWhenOver_;
    std::shared_ptr<ReplayPlayer::Stats> stats_;
    bool started_ = false;
    double overAt_ = 0;
    int64_t frame_ = 0;  // frames since the start press
    size_t next_ = 0;    // the next touch to give
    size_t nextPause_ = 0;
    std::optional<int64_t> lastGroup_;  // the recorded frame of the touches given last
    int64_t lastGroupFrame_ = 0;        // and the frame they were given in
    int stillFrames_ = 0;               // frames the song has stood still with nothing to give
};

}  // namespace

std::shared_ptr<const ReplayPlayer::Stats> ReplayPlayer::Attach(engine::World& world, Replay replay,
                                                                bool quitWhenOver) {
    auto stats = std::make_shared<Stats>();
    auto player = std::make_shared<Playback>(std::move(replay), quitWhenOver, stats);
    world.beforeInput.push_back([player, &world] { player->Frame(world); });
    world.endOfFrame.push_back([player, &world] { player->EndOfFrame(world); });
    return stats;
}
