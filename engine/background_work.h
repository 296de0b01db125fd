#pragma once
#include <atomic>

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

}  // namespace engine
