#include "engine/audio_device/callback_clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr double kStartBandwidthHz = 3.0;
constexpr int kNarrowingCallbacks = 200;  // about 4.6 s of 1024-frame buffers at 44.1 kHz
}  // namespace

CallbackClock::CallbackClock(int frequency, int nominalFrames, double settledBandwidthHz)
    : frequency_(frequency),
      nominalFrames_(std::max(1, nominalFrames)),
      settledBandwidthHz_(settledBandwidthHz) {}

void CallbackClock::Reset() { started_ = false; }

void CallbackClock::OnCallback(double now, int frames) {
    const double nominal = static_cast<double>(nominalFrames_) / frequency_;
    const double share = static_cast<double>(std::max(1, frames)) / nominalFrames_;
    if (started_) {
        const double error = now - t1_;
        // A callback far off its prediction means the device stalled or was restarted: the old
        // timeline says nothing about the new one.
        if (std::abs(error) <= 4 * nominal) {
            const double progress =
                std::min(1.0, static_cast<double>(++callbacks_) / kNarrowingCallbacks);
            const double bandwidth =
                kStartBandwidthHz * std::pow(settledBandwidthHz_ / kStartBandwidthHz, progress);
            const double omega = 2.0 * std::numbers::pi * bandwidth * nominal;
            t0_ = t1_;
            t1_ = t0_ +
                  std::max(std::numbers::sqrt2 * omega * error + period_, 0.25 * nominal) * share;
            period_ += omega * omega * error;
            // Keeps a run of wild errors from driving the loop to a nonsense rate.
            period_ = std::clamp(period_, 0.5 * nominal, 2.0 * nominal);
            frames_ = frames;
            return;
        }
    }
    started_ = true;
    callbacks_ = 0;
    period_ = nominal;
    t0_ = now;
    t1_ = now + nominal * share;
    frames_ = frames;
}

double CallbackClock::FramesSinceCallback(double now) const {
    if (!started_ || t1_ <= t0_) return 0.0;
    return std::max(-static_cast<double>(frames_), frames_ * (now - t0_) / (t1_ - t0_));
}

}  // namespace engine
