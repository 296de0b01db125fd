#pragma once
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Work that runs outside the frames and that the game waits for: downloads. A headless run steps
// its clock as fast as the CPU allows, so without this a wait for the network would pass whole
// simulated minutes in a real second, and a polling routine or a start-up timeout would see a
// download take forever. While any is pending, the headless frame loop keeps to real time.
class BackgroundWork {
  public:
    static void Begin() { pending_.fetch_add(1, std::memory_order_relaxed); }
    static void End() { pending_.fetch_sub(1, std::memory_order_relaxed); }
    static bool Pending() { return pending_.load(std::memory_order_relaxed) > 0; }

  private:
    static inline std::atomic<int> pending_{0};
};

// Where there are no threads (a browser page), work a desktop gives a thread runs on the main
// thread instead, between two frames, so that it never lands in the middle of one (or in the
// audio callback, which a page runs on the main thread too). Each job runs once, after the frame
// in which it was posted; a job may post another for the next frame. Only the main thread posts.
class BetweenFrames {
  public:
    static void Post(std::function<void()> job) { jobs_.push_back(std::move(job)); }
    static void Run() {
        std::vector<std::function<void()>> due;
        due.swap(jobs_);
        for (auto& job : due) job();
    }

  private:
    static inline std::vector<std::function<void()>> jobs_;
};

}  // namespace engine
