#include "game/play/touch_area.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "game/play/coin.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/note.h"
#include "game/play/song_manager.h"

namespace play {
namespace {

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

struct Area {
    const BoxCollider2D* collider = nullptr;
    // Lane-local y the object had at the moment tested, when the song clock places it.
    std::optional<float> placedY;
    bool tap = false;  // a tap note's area
};

// A falling object's touch area and where the clock had it at song time `seconds`.
Area AreaOf(const GameObject& o, double seconds) {
    auto placedAt = [&](double since) {
        const SongManager* s = SongManager::Instance;
        const double fall = (seconds - since) / (2.0 * (s ? s->noteTime : 1.0));
        return Note::FallY(static_cast<float>(std::clamp(fall, 0.0, 1.0)));
    };
    if (const auto* judge = o.GetComponent<InputControl>()) {
        if (judge->hit && judge->judgedInFrame != engine::Time::frameCount()) return {};
        const auto* fall = o.GetComponent<Note>();
        return {judge->collid.get(),
                fall ? std::optional<float>(placedAt(fall->timeInstantiated)) : std::nullopt, true};
    }
    if (const auto* judge = o.GetComponent<LongInputControl>()) {
        const auto* fall = o.GetComponent<LongNote>();
        const bool byClock = fall && !fall->keepMoving && !judge->hit && !judge->dragging;
        return {judge->collid.get(),
                byClock ? std::optional<float>(placedAt(fall->timeInstantiated)) : std::nullopt};
    }
    if (const auto* coin = o.GetComponent<Coin>()) {
        if (coin->hit) return {};
        return {coin->collid.get(), placedAt(coin->timeInstantiated)};
    }
    return {};
}

// World units apart within which two falling objects count as due at once: at the fall speed of
// 1336 canvas units a second, about 7 ms.
constexpr float kDueTogether = 0.05f;

bool Live(const BoxCollider2D& c) {
    return c.enabled && !c.destroyed() && c.gameObject().activeInHierarchy() &&
           !c.gameObject().destroyed();
}

const BoxCollider2D* Find(const engine::Touch& touch) {
    const Vec2 point =
        engine::Camera::ScreenToWorldPoint(Vec3(touch.position.x, touch.position.y, 0)).xy();
    const SongManager* song = SongManager::Instance;
    if (!song) return engine::Physics2D::OverlapPoint(point);
    const double seconds = SongManager::SeenTimeAt(touch.time);
    const BoxCollider2D* best = nullptr;
    float bestY = 0;
    bool bestIsTap = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& laneRef : song->lanes) {
        const Lane* lane = laneRef.get();
        if (!lane) continue;
        const engine::Transform& laneSpace = lane->transform();
        for (const auto& child : lane->gameObject().children()) {
            if (child->destroyed()) continue;
            const Area a = AreaOf(*child, seconds);
            if (!a.collider || !Live(*a.collider)) continue;
            // The touch is moved by as much as the object has fallen since, which tests it
            // against the area where it was.
            Vec2 tested = point;
            if (a.placedY) {
                const float nowY = child->transform.localPosition.y;
                tested = point - (laneSpace.TransformPoint(Vec3(0, *a.placedY, 0)) -
                                  laneSpace.TransformPoint(Vec3(0, nowY, 0)))
                                     .xy();
            }
            if (!a.collider->Contains(tested)) continue;
            const engine::Transform& t = a.collider->transform();
            const Vec2 centre =
                t.TransformPoint(Vec3(a.collider->offset.x, a.collider->offset.y, 0)).xy();
            const Vec2 d = tested - centre;
            const float distance = d.x * d.x + d.y * d.y;
            // Of two tap notes of a lane, the lower is due first and takes the touch (a player
            // tapping late for a note means that note, not the next); anything else, and notes
            // due at once, go to the nearer, and on a tie the later object wins, as the top-most
            // does for the physics.
            const bool takes =
                best && bestIsTap && a.tap && std::abs(centre.y - bestY) > kDueTogether
                    ? centre.y < bestY
                    : distance <= bestDistance;
            if (takes) {
                bestY = centre.y;
                bestIsTap = a.tap;
                bestDistance = distance;
                best = a.collider;
            }
        }
    }
    return best;
}

bool SameTouch(const engine::Touch& a, const engine::Touch& b) {
    return a.fingerId == b.fingerId && a.position.x == b.position.x &&
           a.position.y == b.position.y && a.time == b.time;
}

}  // namespace

const BoxCollider2D* TouchTarget(const engine::Touch& touch) {
    SongManager* song = SongManager::Instance;
    if (!song) return Find(touch);
    TouchAnswers& kept = song->touchAnswers;
    const int64_t frame = engine::Time::frameCount();
    if (kept.frame != frame) {
        kept.frame = frame;
        kept.answers.clear();
    }
    for (const auto& [asked, target] : kept.answers)
        if (SameTouch(asked, touch)) return target;
    const BoxCollider2D* target = Find(touch);
    kept.answers.emplace_back(touch, target);
    return target;
}

}  // namespace play
