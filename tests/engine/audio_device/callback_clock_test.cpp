#include "engine/audio_device/callback_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using engine::CallbackClock;

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;

// Callbacks of a device that runs `speed` times its nominal rate, each woken up to
// `jitterSeconds` early or late, as an audio thread is.
std::vector<double> CallbackInstants(int count, double speed, double jitterSeconds,
                                     unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-jitterSeconds, jitterSeconds);
    std::vector<double> at;
    for (int k = 0; k < count; ++k) at.push_back(k * kBuffer / (kRate * speed) + jitter(random));
    return at;
}

// The clock read between callbacks: frames before the latest callback plus frames since it.
double ReadAt(const CallbackClock& clock, int callbacksSoFar, double now) {
    return (callbacksSoFar - 1) * static_cast<double>(kBuffer) + clock.FramesSinceCallback(now);
}

TEST(CallbackClock, SmoothsJitteryCallbacksAndLearnsTheDevicesRealRate) {
    // 3 % slow, with callbacks up to 3 ms off: the raw stairs are a whole 23 ms buffer high.
    const double speed = 0.97;
    const auto at = CallbackInstants(900, speed, 0.003);
    CallbackClock clock(kRate, kBuffer);
    std::vector<double> errorsMs;
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        clock.OnCallback(at[k], kBuffer);
        if (k < 400) continue;  // the loop needs a few seconds to settle on the real rate
        // Sampled in ten steps between this callback and the next, against the true position.
        for (int s = 0; s < 10; ++s) {
            const double now = at[k] + s * (at[k + 1] - at[k]) / 10;
            const double truth = now * kRate * speed;
            errorsMs.push_back(1000.0 * (ReadAt(clock, static_cast<int>(k) + 1, now) - truth) /
                               kRate);
        }
    }
    // A constant offset would be harmless, but the jitter itself must not come through.
    double mean = 0;
    for (double e : errorsMs) mean += e / static_cast<double>(errorsMs.size());
    double worstMs = 0;
    for (double e : errorsMs) worstMs = std::max(worstMs, std::abs(e - mean));
    EXPECT_LT(std::abs(mean), 3.0);
    EXPECT_LT(worstMs, 1.5) << "the clock follows the jitter of the callbacks (raw: 23 ms stairs)";
    EXPECT_NEAR(clock.periodSeconds(), kBuffer / (kRate * speed), 0.0005)
        << "the period was not learnt";
}

TEST(CallbackClock, RestartsAfterAStallInsteadOfAveragingIt) {
    CallbackClock clock(kRate, kBuffer);
    const double period = static_cast<double>(kBuffer) / kRate;
    for (int k = 0; k < 50; ++k) clock.OnCallback(k * period, kBuffer);
    const double resumedAt = 49 * period + 2.0;  // the device stopped for two seconds
    clock.OnCallback(resumedAt, kBuffer);
    EXPECT_DOUBLE_EQ(clock.FramesSinceCallback(resumedAt), 0.0);
    EXPECT_NEAR(clock.FramesSinceCallback(resumedAt + period / 2), kBuffer / 2.0, 1.0);
    EXPECT_NEAR(clock.periodSeconds(), period, 1e-9);
}

TEST(CallbackClock, ReadsNothingBeforeTheFirstCallbackAndAtMostABufferBeforeOne) {
    CallbackClock clock(kRate, kBuffer);
    EXPECT_EQ(clock.FramesSinceCallback(5.0), 0.0);
    clock.OnCallback(1.0, kBuffer);
    EXPECT_EQ(clock.FramesSinceCallback(0.5), -kBuffer) << "long before the callback";
}

}  // namespace
