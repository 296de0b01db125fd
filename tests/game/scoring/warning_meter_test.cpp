#include "game/scoring/warning_meter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "game_rig.h"

namespace {

constexpr const char* kMeter = "Canvas/WarningMeter";

struct Pulse {
    double startedAt;  // seconds on the world clock
    float length;      // seconds
};

// Steps until `count` pulses have started, noting when each started and how long it runs.
std::vector<Pulse> WatchPulses(GameRig& rig, size_t count) {
    WarningMeter& meter = *rig.Find(kMeter).GetComponent<WarningMeter>();
    std::vector<Pulse> pulses;
    bool wasOff = meter.off;
    for (int frame = 0; frame < 60 * 40 && pulses.size() < count; ++frame) {
        rig.hw.Step();
        if (wasOff && !meter.off) pulses.push_back({rig.hw.world().time.time, meter.time});
        wasOff = meter.off;
    }
    return pulses;
}

// A meter that has never been hidden pulses once a second. Once hidden and shown again it starts
// at 1.2 s a pulse and quickens by 0.01 s each pulse; the twentieth quickening reaches 1.0 s and
// it stays there.
TEST(WarningMeter, PulsesQuickenFromOnePointTwoSecondsAfterAHide) {
    GameRig rig({.seconds = 40, .scenePanels = true});
    rig.LoadGameScene();
    rig.StartSong();
    engine::GameObject& meter = rig.Find(kMeter);
    meter.SetActive(true);  // as the score keeper shows it
    const std::vector<Pulse> first = WatchPulses(rig, 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0].length, 1.0f);

    meter.SetActive(false);
    rig.hw.Step();
    meter.SetActive(true);
    const std::vector<Pulse> pulses = WatchPulses(rig, 23);
    ASSERT_EQ(pulses.size(), 23u);
    for (size_t k = 0; k < pulses.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "pulse " << k);
        const float expected = k < 20 ? 1.2f - 0.01f * static_cast<float>(k) : 1.0f;
        EXPECT_NEAR(pulses[k].length, expected, 1e-4);
        // The next pulse starts on the frame after the wait: within two frames of its length.
        if (k > 0) {
            const double gap = pulses[k].startedAt - pulses[k - 1].startedAt;
            EXPECT_GE(gap, pulses[k - 1].length - 1e-6);
            EXPECT_LE(gap,
                      pulses[k - 1].length + 2 * engine::testing::HeadlessWorld::kFrame + 1e-6);
        }
    }
    EXPECT_FLOAT_EQ(pulses[20].length, 1.0f);
    EXPECT_FLOAT_EQ(pulses[22].length, 1.0f);
}

// The overlay brightens to 0.8 at the middle of a pulse and clears by its end; hiding the meter
// mid-pulse ends the fade, and the next showing starts clear.
TEST(WarningMeter, OnePulseFadesInAndOutAndAHideEndsIt) {
    GameRig rig({.seconds = 20, .scenePanels = true});
    rig.LoadGameScene();
    rig.StartSong();
    engine::GameObject& meter = rig.Find(kMeter);
    const engine::CanvasGroup& overlay = *meter.GetComponent<engine::CanvasGroup>();
    meter.SetActive(true);
    rig.hw.Step();
    EXPECT_LT(overlay.alpha, 0.05f);
    rig.hw.StepSeconds(0.5);
    EXPECT_NEAR(overlay.alpha, 0.8f, 0.01f);
    rig.hw.StepSeconds(0.48);
    EXPECT_LT(overlay.alpha, 0.05f);

    rig.hw.StepSeconds(0.3);  // well into the second pulse
    EXPECT_GT(overlay.alpha, 0.2f);
    meter.SetActive(false);
    rig.hw.StepSeconds(0.3);
    meter.SetActive(true);
    EXPECT_EQ(overlay.alpha, 0);
    rig.hw.Step();
    EXPECT_LT(overlay.alpha, 0.05f);
}

// The song controller hides the meter on every paused frame, so no pulse runs behind a pause.
TEST(WarningMeter, NoPulseWhileTheSongIsPaused) {
    GameRig rig({.seconds = 20, .scenePanels = true});
    rig.LoadGameScene();
    rig.StartSong();
    rig.song().OnPauseGameButton();
    engine::GameObject& meter = rig.Find(kMeter);
    meter.SetActive(true);
    rig.hw.StepSeconds(0.5);
    EXPECT_FALSE(meter.activeSelf());
    EXPECT_EQ(meter.GetComponent<engine::CanvasGroup>()->alpha, 0);
}

}  // namespace
