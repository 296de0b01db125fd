#include "game/play/autoplay.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/camera.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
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
        TapDueNotes(world, *song);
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

    void TapDueNotes(engine::World& world, SongManager& song) {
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
