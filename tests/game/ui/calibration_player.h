#pragma once
#include <optional>
#include <vector>

#include "engine/testing/headless_world.h"
#include "game/ui/latency_calibration.h"

namespace intro_test {

// How the player taps: on the pad, on a key every third tap, or only on keys.
enum class TapBy { Pad, SomeKeys, Keys };

// A player on the timing page: presses start, then taps at each tapped beat's click plus the
// offset given for it, between frames as a real finger does. A beat given no offset is left
// untapped. Steps until the page has judged the taps.
inline void TapAlong(engine::testing::HeadlessWorld& hw, LatencyCalibration& page,
                     const std::vector<std::optional<double>>& offsetsSeconds,
                     TapBy by = TapBy::Pad) {
    page.StartCalibration();
    hw.Step();
    const engine::Vec2 pad = engine::testing::HeadlessWorld::CanvasOf(page.pad->gameObject());
    const double rate = page.clickSource->clip()->frequency;
    auto heard = [&] { return page.clickSource->timeSamples() / rate; };
    std::vector<double> due;
    for (size_t k = 0; k < offsetsSeconds.size(); ++k)
        if (offsetsSeconds[k])
            due.push_back(LatencyCalibration::ClickSeconds(LatencyCalibration::kListenBeats +
                                                           static_cast<int>(k)) +
                          *offsetsSeconds[k]);
    size_t next = 0;
    bool fingerDown = false;
    for (int frame = 0; page.running() && frame < 60 * 30; ++frame) {
        if (fingerDown) hw.EndTouch(7);
        fingerDown = false;
        const double now = heard();
        if (next < due.size() && due[next] <= now + engine::testing::HeadlessWorld::kFrame) {
            const double after = std::max(0.0, due[next] - now);
            if (by == TapBy::Keys || (by == TapBy::SomeKeys && next % 3 == 2)) {
                hw.PressKey(after);
            } else {
                hw.BeginTouch(7, pad, after);
                fingerDown = true;
            }
            ++next;
        }
        hw.Step();
    }
    if (fingerDown) hw.EndTouch(7);
    hw.Step();
}

}  // namespace intro_test
