#include "game/play/autoplay.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/camera.h"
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

namespace {

bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

class Bot {
  public:
    Bot(AutoplayMode mode, bool quitWhenOver, std::shared_ptr<Autoplay::Stats> stats)
        : mode_(mode), quitWhenOver_(quitWhenOver), stats_(std::move(stats)) {}

    void Frame(engine::World& world) {
        SongManager* song = SongManager::Instance;
        if (!song) return;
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
        if (!TapDueNotes(world, *song) && quiet && !TapNoteDueBy(*song, SongManager::GetAudioSourceTime() + kFrame))
            TouchOneLoneTarget(world, *song);
    }

  private:
    struct Due {
        double time;
        int32_t index;
        int lane;
        InputControl* note;
    };

    void PressStart(SongManager& song) {
        engine::GameObject* panel = song.startGamePanel.get();
        if (!song.loaded || !panel || !panel->activeInHierarchy()) return;
        engine::Button* button = nullptr;
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>())
            if (!button || b->gameObject().name == "StartButton") button = b;
        if (!button || !button->IsInteractable()) return;
        pressedStart_ = true;
        button->onClick.Invoke();
    }

    // Whether a touch began on a tap note (or one was left untouched on purpose).
    bool TapDueNotes(engine::World& world, SongManager& song) {
        const double now = SongManager::GetAudioSourceTime();
        std::vector<Due> due;
        for (size_t lane = 0; lane < song.lanes.size(); ++lane) {
            Lane* l = song.lanes[lane].get();
            if (!l) continue;
            for (InputControl* note : l->gameObject().GetComponentsInChildren<InputControl>()) {
                if (note->hit || now < note->timeStamp + mode_.offsetSeconds) continue;
                if (!seen_.insert({static_cast<int>(lane), note->index}).second) continue;
                due.push_back({note->timeStamp, note->index, static_cast<int>(lane), note});
            }
        }
        std::sort(due.begin(), due.end(),
                  [](const Due& a, const Due& b) { return std::tie(a.time, a.index) < std::tie(b.time, b.index); });
        for (const Due& d : due) {
            ++met_;
            if (mode_.missEvery > 0 && met_ % mode_.missEvery == 0) {
                ++stats_->skipped;
                continue;
            }
            Tap(world, *d.note);
        }
        return !due.empty();
    }

    bool TapNoteDueBy(SongManager& song, double time) const {
        for (const auto& lane : song.lanes) {
            if (!lane) continue;
            for (InputControl* note : lane->gameObject().GetComponentsInChildren<InputControl>())
                if (!note->hit && time >= note->timeStamp + mode_.offsetSeconds) return true;
        }
        return false;
    }

    // A coin or a hold note wants a touch of its own. The earliest due one gets it, if the point
    // where it stands in this frame lands on it and on nothing drawn over it.
    void TouchOneLoneTarget(engine::World& world, SongManager& song) {
        const double now = SongManager::GetAudioSourceTime();
        struct Target {
            double time;  // when it crosses the hit line
            engine::Vec3 world;
            Coin* coin;
            LongInputControl* hold;
            int lane;
        };
        std::optional<Target> best;
        // Everything falls alike, so where the target stands now (one frame's fall behind) the
        // colliders show what the touch will meet: the centre of its area, or a point near its
        // lower or upper edge when something lies over the centre.
        auto consider = [&](Target t, const engine::BoxCollider2D* area) {
            if ((best && best->time <= t.time) || !area) return;
            const engine::Transform& at = area->transform();
            for (float edge : {0.0f, -0.4f, 0.4f}) {
                const engine::Vec3 local(area->offset.x, area->offset.y + edge * area->size.y, 0);
                const engine::Vec3 now = at.TransformPoint(local);
                if (engine::Physics2D::OverlapPoint(now.xy()) != area) continue;
                t.world = t.world + (now - at.position());
                best = t;
                return;
            }
        };
        for (size_t i = 0; i < song.lanes.size(); ++i) {
            Lane* lane = song.lanes[i].get();
            if (!lane) continue;
            const engine::Transform& place = lane->transform();
            for (Coin* coin : lane->gameObject().GetComponentsInChildren<Coin>()) {
                const float t = Note::FallFraction(coin->timeInstantiated);
                if (coin->hit || t < kLoneFromFraction || t > kLoneUntilFraction) continue;
                const engine::Vec3 at = place.TransformPoint(engine::Vec3(0, Note::FallY(t), 0));
                consider({coin->timeInstantiated + song.noteTime, at, coin, nullptr, static_cast<int>(i)},
                         coin->collid.get());
            }
            for (LongInputControl* hold : lane->gameObject().GetComponentsInChildren<LongInputControl>()) {
                if (pressed_.count({static_cast<int>(i), hold->index})) continue;
                const LongNote* fall = hold->gameObject().GetComponent<LongNote>();
                if (!fall || now < hold->timeStamp + mode_.offsetSeconds) continue;
                const float t = Note::FallFraction(fall->timeInstantiated);
                if (t > kLoneUntilFraction) continue;
                // A gliding note is moved after the touches are read: it is where the glide left it.
                const float y = fall->keepMoving ? hold->transform().localPosition.y : Note::FallY(std::clamp(t, 0.0f, 1.0f));
                const engine::Vec3 at = place.TransformPoint(engine::Vec3(hold->transform().localPosition.x, y, 0));
                consider({hold->timeStamp, at, nullptr, hold, static_cast<int>(i)}, hold->collid.get());
            }
        }
        if (!best) return;
        const engine::Vec3 screen = engine::Camera::WorldToScreenPoint(best->world);
        const int finger = kFirstFinger + nextFinger_++ % kFingers;
        if (!world.input.BeginTouchNow(finger, screen.xy())) return;
        world.input.QueueTouch(finger, screen.xy(), engine::InputState::Kind::Up);
        if (best->coin) ++stats_->coins;
        if (best->hold) {
            pressed_.insert({best->lane, best->hold->index});
            ++stats_->holds;
        }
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
            lane ? lane->TransformPoint(engine::Vec3(obj.transform.localPosition.x, y, 0)) : obj.transform.position();
        const engine::Vec3 screen = engine::Camera::WorldToScreenPoint(worldPoint);
        const int finger = kFirstFinger + nextFinger_++ % kFingers;
        if (!world.input.BeginTouchNow(finger, screen.xy())) return;
        world.input.QueueTouch(finger, screen.xy(), engine::InputState::Kind::Up);
        ++stats_->taps;
    }

    static constexpr double kStartWaitSeconds = 60;
    static constexpr double kFrame = 1.0 / 60;  // seconds
    // A coin is touched on its way between these fall fractions (0.5 is the hit line); a hold
    // note, which counts its press as a tap counts, from its time (and the mode's offset) until
    // it has fallen out of the lane.
    static constexpr float kLoneFromFraction = 0.3f, kLoneUntilFraction = 0.9f;
    // Far from the ids of a real mouse or fingers.
    static constexpr int kFirstFinger = 1000;
    static constexpr int kFingers = 64;

    AutoplayMode mode_;
    bool quitWhenOver_;
    std::shared_ptr<Autoplay::Stats> stats_;
    bool pressedStart_ = false;
    double overAt_ = 0;
    int met_ = 0;  // notes come to, in order of time
    int nextFinger_ = 0;
    std::set<std::pair<int, int32_t>> seen_;  // (lane, note id)
    std::set<std::pair<int, int32_t>> pressed_;  // hold notes touched: (lane, note id)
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
        if (!ParseInt(text.substr(7), ms)) return fail("MS in offset:MS must be a whole number of milliseconds");
        mode.offsetSeconds = ms / 1000.0;
        return mode;
    }
    return fail("the mode is miss:K or offset:MS");
}

std::shared_ptr<const Autoplay::Stats> Autoplay::Attach(engine::World& world, AutoplayMode mode, bool quitWhenOver) {
    auto stats = std::make_shared<Stats>();
    auto bot = std::make_shared<Bot>(mode, quitWhenOver, stats);
    world.beforeUpdate.push_back([bot, &world] { bot->Frame(world); });
    return stats;
}
