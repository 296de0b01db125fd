#pragma once
#include <cstdint>

namespace engine {

// Turns the instants of the audio callbacks into a smooth clock of device frames.
//
// A callback arrives each time the device wants another buffer, but never exactly on time: the
// operating system wakes the audio thread a little early or late, and some drivers (SDL's dummy
// driver among them) run a few percent off their nominal rate. Reading the position at the last
// callback gives a staircase with steps of a whole buffer; stretching the staircase with the
// wall clock from each raw callback instant still jumps by the callback's jitter. So the callback
// instants go through a second-order delay-locked loop (as JACK does): it predicts when the next
// callback is due, corrects the prediction by a fraction of each error, and learns the real
// period. Frames are then interpolated along the filtered instants.
class CallbackClock {
  public:
    // `nominalFrames` frames per callback at `frequency` frames per second. The loop's bandwidth
    // starts wide, to learn the device's real rate within a second, and narrows over the first
    // few seconds to `settledBandwidthHz`: lower is smoother, higher follows a drifting rate
    // faster.
    CallbackClock(int frequency, int nominalFrames, double settledBandwidthHz = 0.3);

    // A callback asking for `frames` frames began at `nowSeconds` (a monotonic clock).
    void OnCallback(double nowSeconds, int frames);
    // Forgets the loop's state, as after the device was stopped; the next callback starts afresh.
    void Reset();
    bool started() const { return started_; }

    // Device frames played since the filtered instant of the latest callback, at `nowSeconds`.
    // Negative just after a callback that came early (its filtered instant is still to come);
    // grows past the buffer's length when the next callback is late (the caller decides how far
    // to trust that). 0 before the first callback.
    double FramesSinceCallback(double nowSeconds) const;
    // The filtered length of one callback period, in seconds.
    double periodSeconds() const { return t1_ - t0_; }

  private:
    int frequency_;
    int nominalFrames_;
    double settledBandwidthHz_;
    bool started_ = false;
    int callbacks_ = 0;  // since the loop started, while its bandwidth narrows
    int frames_ = 0;     // frames of the latest callback
    double t0_ = 0;      // filtered instant of the latest callback, seconds
    double t1_ = 0;      // predicted instant of the next one
    double period_ = 0;  // the loop's estimate of one nominal period, seconds
};

}  // namespace engine
