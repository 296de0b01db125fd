#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The input delay that suits each audio output, by the name the system gives the output: wired
// headphones, the phone's speaker and a wireless headset each lag the picture by their own amount,
// so each keeps its own calibration. An output never seen before starts from the one used last,
// which is usually the closest guess. Kept in its own small file beside the save file:
//
//   {"lastOutput":"Built-in Audio","outputs":[{"name":"Built-in Audio",
//    "inputDelayInMilliseconds":40},{"name":"USB Headset","inputDelayInMilliseconds":95}]}
//
// with the outputs in the order they were last used, the latest first.
class OutputLatencyStore {
  public:
    static constexpr const char* kFile = "/OutputLatency.json";
    static constexpr size_t kMostFileBytes = 64 * 1024;
    static constexpr int32_t kMostDelayMs = 500;  // either way; a delay past it is no latency
    static constexpr size_t kMostNameBytes = 256;
    static constexpr size_t kMostOutputs = 32;  // the oldest is forgotten past this
    static constexpr const char* kUnreadableSuffix = "unreadable";

    struct Output {
        std::string name;
        int32_t inputDelayInMilliseconds = 0;
    };

    static std::string Path();  // in the persistent data folder
    // The player's file. None yet: every output starts from 0. One that cannot be read is logged
    // and kept aside, and every output starts from 0 again.
    static OutputLatencyStore Load();
    // Replaces the file atomically; false, logged, when it cannot be written.
    bool Save() const;

    // The delay to judge with on this output: its own, or for one never seen the last used
    // output's (0 before any).
    int32_t DelayFor(std::string_view output) const;
    // This output is the one in use now; one never seen starts from the last used output's delay.
    // True when that changed the store.
    bool Use(std::string_view output);
    // Sets this output's delay, bounded to +-kMostDelayMs, and makes it the one in use.
    void Set(std::string_view output, int32_t delayMs);

    const std::vector<Output>& outputs() const { return outputs_; }

    std::string Encode() const;
    static std::optional<OutputLatencyStore> Decode(std::string_view text, std::string* error);

  private:
    std::vector<Output> outputs_;  // the latest used first
};
