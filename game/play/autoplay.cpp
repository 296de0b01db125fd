#include "game/play/autoplay.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/camera.h"
#include "engine/compat/charconv.h"
#include "engine/physics2d.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/play/coin.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/note.h"
#include "game/play/play_report.h"
#include "game/play/song_manager.h"
#include "game/play/start_press.h"

namespace {

bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

class Bot {
  public:
    Bot(AutoplayMode mode, bool quitWhenOver, std::shared_ptr<Autoplay::Stats> stats)
        : mode_(mode), quitWhenOver_(quitWhenOver), stats_(std::move(stats)) {}

    void Frame(engine::World& world) {
        SongManager* song = SongManager::Instance;
        if (!song) return;
        // A song played again from its start (the pause panel's or the end screen's restart) is a
        // new game scene: its notes count from the first again, and its start button waits.
        if (song != song_.get()) {
            song_ = song;
            pressedStart_ = false;
            met_ = 0;
            seen_.clear();
        }
        if (!pressedStart_) PressStart(*song);
        // A song that cannot start (a packaging fault, or an online song that never arrives)
        // ends the bot's run as well.
        const bool stuck = !pressedStart_ && world.time.time > kStartWaitSeconds;
        if (!stats_->over && (song->ended || SongLost() || stuck)) {
            stats_->over = true;
            overAt_ = world.time.time;
        }
        if (stats_->over) {
            if (quitWhenOver_ && world.time.time - overAt_ >= 1.0) world.quitRequested = true;
            return;
        }
        if (SongManager::GameIsPaused) return;
        const bool quiet = world.input.touchCount() == 0;  // last frame's taps still show as lifted
        if (!TouchDueNotes(world, *song) && quiet &&
            !NoteDueBy(*song, SongManager::GetAudioSourceTime() + kFrame))
            TouchOneCoin(world, *song);
    }

  private:
    // A note whose time has come: a tap note or a hold note.
    struct Due {
        double time;
        int32_t index;
        InputControl* tap;
        LongInputControl* hold;
    };

    void PressStart(SongManager& song) { pressedStart_ = PressStartButton(song); }

    bool TapDue(const InputControl& note, double time) const {
        return !note.hit && time >= note.timeStamp + mode_.offsetSeconds;
    }
    bool HoldDue(const LongInputControl& hold, double time) const {
        return !hold.judged && time >= hold.timeStamp + mode_.offsetSeconds;
    }

    // Every note whose time has come gets a finger in this frame, as a player's fingers come
    // down together on a chord, hold notes alongside tap notes. Whether one was touched (or left
    // untouched on purpose).
    bool TouchDueNotes(engine::World& world, SongManager& song) {
        const double now = SongManager::GetAudioSourceTime();
        std::vector<Due> due;
        for (size_t lane = 0; lane < song.lanes.size(); ++lane) {
            Lane* l = song.lanes[lane].get();
            if (!l) continue;
            auto first = [&](int32_t index) {
                return seen_.insert({static_cast<int>(lane), index}).second;
            };
            for (InputControl* note : l->LiveNotes())
                if (TapDue(*note, now) && first(note->index))
                    due.push_back({note->timeStamp, note->index, note, nullptr});
            for (LongInputControl* hold : l->LiveHolds())
                if (HoldDue(*hold, now) && first(hold->index))
                    due.push_back({hold->timeStamp, hold->index, nullptr, hold});
        }
        std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            return std::tie(a.time, a.index) < std::tie(b.time, b.index);
        });
        for (const Due& d : due) {
            ++met_;
            if (mode_.missEvery > 0 && met_ % mode_.missEvery == 0) {
                ++stats_->skipped;
                continue;
            }
            if (d.tap) Tap(world, *d.tap);
            if (d.hold) Press(world, *d.hold);
        }
        return !due.empty();
    }

    // Whether a note not yet given a finger is due by `time`.
    bool NoteDueBy(SongManager& song, double time) const {
        for (size_t lane = 0; lane < song.lanes.size(); ++lane) {
            Lane* l = song.lanes[lane].get();
            if (!l) continue;
            auto fresh = [&](int32_t index) {
                return !seen_.count({static_cast<int>(lane), index});
            };
            for (InputControl* note : l->LiveNotes())
                if (TapDue(*note, time) && fresh(note->index)) return true;
            for (LongInputControl* hold : l->LiveHolds())
                if (HoldDue(*hold, time) && fresh(hold->index)) return true;
        }
        return false;
    }

    // Everything falls alike, so where a touch area stands now (one frame's fall behind) the
    // colliders show what a touch will meet once it has moved by `fall`: the centre of the area,
    // or a point near its lower or upper edge when something lies over the centre.
    static std::optional<engine::Vec3> AimAt(const engine::BoxCollider2D* area, engine::Vec3 fall) {
        if (!area) return std::nullopt;
        const engine::Transform& at = area->transform();
        for (float edge : {0.0f, -0.4f, 0.4f}) {
            const engine::Vec3 local(area->offset.x, area->offset.y + edge * area->size.y, 0);
            const engine::Vec3 now = at.TransformPoint(local);
            if (engine::Physics2D::OverlapPoint(now.xy()) == area) return now + fall;
        }
        return std::nullopt;
    }

    // A coin is only collected by a lone touch: it gets the first quiet frame while it passes
    // the hit line, a frame with no other finger down and no note due in it or the next one.
    // The earliest coin gets it, if the point where it stands lands on it and on nothing over it.
    void TouchOneCoin(engine::World& world, SongManager& song) {
        Coin* best = nullptr;
        engine::Vec3 aim;
        for (const auto& lane : song.lanes) {
            if (!lane) continue;
            const engine::Transform& place = lane->transform();
            for (Coin* coin : lane->LiveCoins()) {
                const float t = Note::FallFraction(coin->timeInstantiated);
                if (coin->hit || t < kCoinFromFraction || t > kCoinUntilFraction) continue;
                if (best && best->timeInstantiated <= coin->timeInstantiated) continue;
                const engine::Vec3 fall = place.TransformPoint(engine::Vec3(0, Note::FallY(t), 0)) -
                                          coin->transform().position();
                if (auto point = AimAt(coin->collid.get(), fall)) {
                    best = coin;
                    aim = *point;
                }
            }
        }
        if (best && Touch(world, aim)) ++stats_->coins;
    }

    // Aims where the note stands in this frame: its fall is recomputed from the song time, so the
    // point follows from the same rule whether or not the note has moved yet.
    void Tap(engine::World& world, const InputControl& note) {
        const engine::GameObject& obj = note.gameObject();
        float y = obj.transform.localPosition.y;
        if (auto* fall = obj.GetComponent<Note>())
            y = Note::FallY(std::clamp(Note::FallFraction(fall->timeInstantiated), 0.0f, 1.0f));
        const engine::Transform* lane = obj.transform.parent();
        const engine::Vec3 worldPoint =
            lane ? lane->TransformPoint(engine::Vec3(obj.transform.localPosition.x, y, 0))
                 : obj.transform.position();
        if (Touch(world, worldPoint, MomentOf(world, note.timeStamp))) ++stats_->taps;
    }

    // A hold note is pressed on its tile, where the tile stands in this frame. A gliding note is
    // moved after the touches are read: it is where the glide left it.
    void Press(engine::World& world, const LongInputControl& hold) {
        const engine::Transform& note = hold.transform();
        engine::Vec3 fall;
        const LongNote* motion = hold.gameObject().GetComponent<LongNote>();
        const engine::Transform* lane = note.parent();
        if (motion && lane && !motion->keepMoving) {
            const float t = std::clamp(Note::FallFraction(motion->timeInstantiated), 0.0f, 1.0f);
            fall = lane->TransformPoint(engine::Vec3(note.localPosition.x, Note::FallY(t), 0)) -
                   note.position();
        }
        const std::optional<engine::Vec3> aim = AimAt(hold.collid.get(), fall);
        if (aim && Touch(world, *aim, MomentOf(world, hold.timeStamp))) ++stats_->holds;
    }

    // The moment on the input clock at which the song time reached the note's time (with the
    // mode's offset): the bot's finger comes down exactly then, within the frame that reads it.
    double MomentOf(engine::World& world, double noteTime) const {
        const double late = SongManager::GetAudioSourceTime() - (noteTime + mode_.offsetSeconds);
        return world.input.Now() - std::max(0.0, late);
    }

    // A finger comes down at a world point in this frame (at `moment`, or at the frame) and
    // lifts in the next.
    bool Touch(engine::World& world, engine::Vec3 worldPoint,
               std::optional<double> moment = std::nullopt) {
        const engine::Vec3 screen = engine::Camera::WorldToScreenPoint(worldPoint);
        const int finger = kFirstFinger + nextFinger_++ % kFingers;
        if (!world.input.BeginTouchNow(finger, screen.xy(), moment)) return false;
        world.input.QueueTouch(finger, screen.xy(), engine::InputState::Kind::Up);
        return true;
    }

    static constexpr double kStartWaitSeconds = 60;
    static constexpr double kFrame = 1.0 / 60;  // seconds
    // A coin is touched on its way between these fall fractions (0.5 is the hit line).
    static constexpr float kCoinFromFraction = 0.3f, kCoinUntilFraction = 0.9f;
    // Far from the ids of a real mouse or fingers.
    static constexpr int kFirstFinger = 1000;
    static constexpr int kFingers = 64;

    AutoplayMode mode_;
    bool quitWhenOver_;
    std::shared_ptr<Autoplay::Stats> stats_;
    engine::Ref<SongManager> song_;  // the song being played; empty once its scene is gone
    bool pressedStart_ = false;
    double overAt_ = 0;
    int met_ = 0;  // notes come to, in order of time
    int nextFinger_ = 0;
    std::set<std::pair<int, int32_t>>
        seen_;  // notes given a finger or left on purpose: (lane, note id)
};

}  // namespace

std::optional<AutoplayMode> AutoplayMode::Parse(std::string_view text, std::string* error) {
    AutoplayMode mode;
    if (text.empty()) return mode;
    auto fail = [&](const std::string& why) -> std::optional<AutoplayMode> {
        if (error) *error = "--autoplay=" + std::string(text) + ": " + why;
        return std::nullopt;
    };
    if (text.starts_with("miss:")) {
        if (!ParseInt(text.substr(5), mode.missEvery) || mode.missEvery < 1)
            return fail("K in miss:K must be a whole number of 1 or more");
        return mode;
    }
    if (text.starts_with("offset:")) {
        int ms = 0;
        if (!ParseInt(text.substr(7), ms))
            return fail("MS in offset:MS must be a whole number of milliseconds");
        mode.offsetSeconds = ms / 1000.0;
        return mode;
    }
    return fail("the mode is miss:K or offset:MS");
}

std::shared_ptr<const Autoplay::Stats> Autoplay::Attach(engine::World& world, AutoplayMode mode,
                                                        bool quitWhenOver) {
    auto stats = std::make_shared<Stats>();
    auto bot = std::make_shared<Bot>(mode, quitWhenOver, stats);
    world.beforeUpdate.push_back([bot, &world] { bot->Frame(world); });
    return stats;
}
