#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A song played, as its touches: enough to play it again and reach the same result. Stored as
// JSON {"levelId": L, "inputDelayInMilliseconds": D, "touches": [[t, finger, x, y, phase], ...]}
// with optional fields beside them (the recorded result, the frame of each touch, the moments
// the song paused by itself). A replay written by hand with only the first three keys plays.

enum class ReplayPhase { Began, Moved, Stationary, Ended };

struct ReplayTouch {
    double t = 0;        // song time in seconds at the touch's own moment
    int finger = 0;      // 0 to Replay::kMostFinger
    float x = 0, y = 0;  // canvas units, origin at the centre, y up
    ReplayPhase phase = ReplayPhase::Began;
};

// What the recorded run came to, as the run's report gives it.
struct ReplayResult {
    int32_t totalHits = 0, totalMiss = 0, bestComboScore = 0;
    double inacurateScore = 0;  // seconds
    int32_t starsNumber = 0, coinsCollected = 0, notesIndex = 0;
    bool ended = false, lost = false;
};

struct Replay {
    static constexpr int kVersion = 1;
    // Bounds of what a reader takes in: a long song touched hard stays far below them.
    static constexpr size_t kMostBytes = 16u << 20;
    static constexpr size_t kMostTouches = 200000;
    static constexpr int kMostFinger = 9999;
    static constexpr int32_t kMostDelayMs = 1000;  // either way
    static constexpr double kMostSeconds = 3600;   // no song lasts an hour
    // Ten canvases either way: a touch on a wide window's side bars lies off the canvas.
    static constexpr float kMostX = 5400, kMostY = 9600;

    int32_t levelId = 0;
    std::string slug;  // for people reading the folder; the level id is what plays
    int32_t inputDelayInMilliseconds = 0;
    // In the order they were read. They play in that order, each once the song time reaches its
    // t; one behind a later touch plays with it (touches read in one frame need not be in order
    // of time: a finger that moved late in the frame comes before one that came down early).
    std::vector<ReplayTouch> touches;
    // Empty, or one per touch: the frame that read it, counted from the song's start. Touches of
    // different frames are never played in one frame, and while the song stands still (paused)
    // the frames between them are waited for, as the player's pause panel took them.
    std::vector<int64_t> frames;
    // Where the song paused by itself (the game lost the focus or went to the background), not
    // by a touch: between the frame given (counted as `frames` are) and the next.
    struct AutoPause {
        double t = 0;       // song time, seconds
        int64_t frame = 0;  // the last frame before the pause
        bool operator==(const AutoPause&) const = default;
    };
    std::vector<AutoPause> autoPauses;
    std::optional<ReplayResult> result;
    std::string recordedAt;  // UTC, ISO 8601; empty when not known
};

// The replay as JSON, compact, touches last.
std::string ReplayToJson(const Replay& replay);

// Reads a replay document, refusing with a message that names what is wrong: not JSON, a
// missing key or one of the wrong type, an unknown phase, a time that is not a finite number of
// seconds from 0, a finger or a position out of range, too many touches.
std::optional<Replay> ReadReplayJson(const std::string& text, std::string* error);
// The same from a file of at most Replay::kMostBytes.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error);

const char* NameOf(ReplayPhase phase);
