/*
 * Turns a Replay into JSON text and back. A read goes from file to text to Reader, which parses
 * under a depth limit, checks the required keys and each touch, then takes the optional frames,
 * pauses and result. The first failure ends the read with a message, so a caller gets a fully
 * checked Replay or nothing. Writing checks nothing: it relies on the Replay already keeping the
 * bounds in its header.
 */
#include "game/play/replay.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/atomic_file.h"

namespace {

using Json = nlohmann::json;

// Indexed by the value of ReplayPhase, so both must stay in the same order; PhaseFromName and
// NameOf rely on it, and the loop bound of 4 is the length of this list.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended"};

std::optional<ReplayPhase> PhaseFromName(const std::string& name) {
    for (int k = 0; k < 4; ++k)
        if (name == kPhaseNames[k]) return static_cast<ReplayPhase>(k);
    return std::nullopt;
}

// A whole JSON number within [low, high]; nothing for a fraction, another type or out of range.
std::optional<int64_t> WholeNumber(const Json& v, int64_t low, int64_t high) {
    int64_t n = 0;
    // The library counts unsigned values as integers too, so they are tested first. Without the
    // limit, 18446744073709551615 would turn into -1 in the cast and pass as a delay of -1 ms.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        n = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else {
        // A number written as 3.0 is held as a floating-point value and ends here too, although it
        // has no fraction.
        return std::nullopt;
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

// At most `maxBytes` of a text, cut before a character rather than inside one: the text came from
// the JSON parser as valid UTF-8 and stays so, or writing it out again would fail.
std::string CutAtCharacter(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The byte at `end` is the first one left out. If it continues a character, the cut moves back
    // to that character's lead byte: with a limit of 200 and a two-byte character at 199 and 200,
    // the result is 199 bytes.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::optional<double> FiniteNumber(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Nothing in a replay nests deeper than a touch inside the list of touches.
struct TooDeep {};

// Used for one document. The error pointer may be null, in which case a failure is still reported
// by the empty result but its reason is dropped.
class Reader {
  public:
    explicit Reader(std::string* error) : error_(error) {}

    std::optional<Replay> Read(const std::string& text) {
        Json j;
        try {
            // The root object starts at depth 0, the list of touches at 1 and one touch at 2, so a
            // list inside a touch starts at 3 and is refused. Throwing from the callback stops the
            // parser there, before the deeper value is built.
            j = Json::parse(text, [](int depth, Json::parse_event_t event, Json&) {
                if ((event == Json::parse_event_t::object_start ||
                     event == Json::parse_event_t::array_start) &&
                    depth > 2)
                    throw TooDeep{};
                return true;
            });
        } catch (const TooDeep&) {
            return Fail("lists or objects nested deeper than a replay has them");
        } catch (const Json::exception& e) {
            // The library's messages open with a tag such as "[json.exception.parse_error.101] ";
            // the text after it is what gets shown.
            std::string why = e.what();
            if (const auto close = why.find("] "); close != std::string::npos)
                why.erase(0, close + 2);
            return Fail("not valid JSON: " + why);
        }
        if (!j.is_object()) return Fail("expected a JSON object");
        Replay r;
        // A document without a version is read by the current rules, so one written by hand need
        // not give it.
        if (auto it = j.find("version"); it != j.end()) {
            const auto v = WholeNumber(*it, 1, std::numeric_limits<int32_t>::max());
            if (!v) return Fail("\"version\" must be a whole number from 1");
            if (*v > Replay::kVersion)
                return Fail("written by a newer game (version " + std::to_string(*v) + ")");
        }
        // Key has already stored the message when it gives null, so the caller just returns.
        const auto level = Key(j, "levelId");
        if (!level) return std::nullopt;
        const auto id = WholeNumber(*level, 0, std::numeric_limits<int32_t>::max());
        if (!id) return Fail("\"levelId\" must be a level id (a whole number from 0)");
        r.levelId = static_cast<int32_t>(*id);
        const auto delay = Key(j, "inputDelayInMilliseconds");
        if (!delay) return std::nullopt;
        const auto ms = WholeNumber(*delay, -Replay::kMostDelayMs, Replay::kMostDelayMs);
        if (!ms)
            return Fail("\"inputDelayInMilliseconds\" must be a whole number from " +
                        std::to_string(-Replay::kMostDelayMs) + " to " +
                        std::to_string(Replay::kMostDelayMs));
        r.inputDelayInMilliseconds = static_cast<int32_t>(*ms);
        // The slug and the recording date don't affect play, so a value of another type is skipped
        // rather than refused, and a long one is shortened.
        if (auto it = j.find("slug"); it != j.end() && it->is_string())
            r.slug = CutAtCharacter(it->get<std::string>(), 200);
        if (auto it = j.find("recordedAt"); it != j.end() && it->is_string())
            r.recordedAt = CutAtCharacter(it->get<std::string>(), 64);

        const auto touches = Key(j, "touches");
        if (!touches) return std::nullopt;
        if (!touches->is_array()) return Fail("\"touches\" must be a list");
        // Checked before the reserve below, so the count in the document cannot ask for more room
        // than kMostTouches entries.
        if (touches->size() > Replay::kMostTouches)
            return Fail("more than " + std::to_string(Replay::kMostTouches) + " touches");
        r.touches.reserve(touches->size());
        for (size_t k = 0; k < touches->size(); ++k) {
            auto touch = ReadTouch((*touches)[k], k);
            if (!touch) return std::nullopt;
            r.touches.push_back(*touch);
        }
        // The touches must be complete by now: ReadFrames compares its list's length with theirs.
        if (!ReadFrames(j, r) || !ReadAutoPauses(j, r) || !ReadResult(j, r)) return std::nullopt;
        return r;
    }

  private:
    std::nullopt_t Fail(const std::string& why) {
        if (error_) *error_ = why;
        return std::nullopt;
    }
    // Fail for the steps that answer with a bool instead of an optional.
    bool Refuse(const std::string& why) {
        Fail(why);
        return false;
    }
    static std::string Where(size_t k) { return "touch " + std::to_string(k) + ": "; }

    // For required keys only; optional ones are looked up with find so that their absence leaves
    // no message. The pointer leads into `j` and lasts no longer than it.
    const Json* Key(const Json& j, const char* key) {
        auto it = j.find(key);
        if (it != j.end()) return &*it;
        Fail(std::string("no \"") + key + "\"");
        return nullptr;
    }

    // Takes the five values in the order ReplayToJson writes them. Times are not compared with the
    // touch before, because touches read in one frame may be out of time order.
    std::optional<ReplayTouch> ReadTouch(const Json& e, size_t k) {
        if (!e.is_array() || e.size() != 5)
            return Fail(Where(k) + "expected [t, finger, x, y, phase]");
        ReplayTouch touch;
        const auto t = FiniteNumber(e[0]);
        if (!t || *t < 0 || *t > Replay::kMostSeconds)
            return Fail(Where(k) + "t must be a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(Replay::kMostSeconds)));
        touch.t = *t;
        const auto finger = WholeNumber(e[1], 0, Replay::kMostFinger);
        if (!finger)
            return Fail(Where(k) + "the finger must be a whole number from 0 to " +
                        std::to_string(Replay::kMostFinger));
        touch.finger = static_cast<int>(*finger);
        const auto x = FiniteNumber(e[2]), y = FiniteNumber(e[3]);
        if (!x || !y) return Fail(Where(k) + "x and y must be numbers of canvas units");
        // Tested while still double: converting a value beyond the range of float is undefined.
        // The bounds themselves are accepted, so x may be exactly 5400.
        if (std::fabs(*x) > Replay::kMostX || std::fabs(*y) > Replay::kMostY)
            return Fail(Where(k) + "the point lies too far off the canvas");
        touch.x = static_cast<float>(*x);
        touch.y = static_cast<float>(*y);
        if (!e[4].is_string()) return Fail(Where(k) + "the phase must be a text");
        const auto phase = PhaseFromName(e[4].get<std::string>());
        if (!phase)
            return Fail(Where(k) + "unknown phase \"" +
                        CutAtCharacter(e[4].get<std::string>(), 40) +
                        "\" (began, moved, stationary or ended)");
        touch.phase = *phase;
        return touch;
    }

    // No "frames" key leaves the list empty, which is valid. An empty list in the document is
    // accepted only when there are no touches either.
    bool ReadFrames(const Json& j, Replay& r) {
        auto it = j.find("frames");
        if (it == j.end()) return true;
        if (!it->is_array() || it->size() != r.touches.size())
            return Refuse("\"frames\" must be a list with one frame per touch");
        r.frames.reserve(it->size());
        for (size_t k = 0; k < it->size(); ++k) {
            const auto f = WholeNumber((*it)[k], 0, std::numeric_limits<int32_t>::max());
            // Equal neighbours are fine, since several touches can share a frame: 3, 3, 5 passes,
            // while 3, 5, 4 is refused at frame 2, counting from 0.
            if (!f || (!r.frames.empty() && *f < r.frames.back()))
                return Refuse("frame " + std::to_string(k) +
                              ": frames are whole numbers from 0 that never go back");
            r.frames.push_back(*f);
        }
        return true;
    }

    bool ReadAutoPauses(const Json& j, Replay& r) {
        auto it = j.find("autoPauses");
        if (it == j.end()) return true;
        const char* why = "\"autoPauses\" must be a list of [t, frame], neither going back";
        if (!it->is_array() || it->size() > Replay::kMostTouches) return Refuse(why);
        for (const Json& v : *it) {
            if (!v.is_array() || v.size() != 2) return Refuse(why);
            const auto t = FiniteNumber(v[0]);
            const auto frame = WholeNumber(v[1], 0, std::numeric_limits<int32_t>::max());
            if (!t || *t < 0 || *t > Replay::kMostSeconds || !frame) return Refuse(why);
            // Time and frame are each held against the previous pause: after [1.5, 90], another
            // [1.5, 90] passes, but [2.0, 80] is refused for its frame.
            if (!r.autoPauses.empty() &&
                (*t < r.autoPauses.back().t || *frame < r.autoPauses.back().frame))
                return Refuse(why);
            r.autoPauses.push_back({*t, *frame});
        }
        return true;
    }

    // The recorded result is for people and tests to compare with; a replay plays without it.
    bool ReadResult(const Json& j, Replay& r) {
        // Without a score object there is no result at all, and "ended" and "lost" are not looked
        // at. Once the object is there, each of its figures is required.
        auto score = j.find("score");
        if (score == j.end() || !score->is_object()) return true;
        ReplayResult result;
        // Ties each key to its field in the local result, so a new count needs one more row here
        // and its key in ReplayToJson.
        const std::pair<const char*, int32_t*> counts[] = {
            {"totalHits", &result.totalHits},           {"totalMiss", &result.totalMiss},
            {"bestComboScore", &result.bestComboScore}, {"starsNumber", &result.starsNumber},
            {"coinsCollected", &result.coinsCollected}, {"notesIndex", &result.notesIndex}};
        for (const auto& [key, field] : counts) {
            auto it = score->find(key);
            const auto v = it == score->end()
                               ? std::nullopt
                               : WholeNumber(*it, 0, std::numeric_limits<int32_t>::max());
            if (!v) return Refuse(std::string("\"score\".\"") + key + "\" must be a count");
            *field = static_cast<int32_t>(*v);
        }
        auto error = score->find("inacurateScore");
        const auto seconds = error == score->end() ? std::nullopt : FiniteNumber(*error);
        if (!seconds) return Refuse("\"score\".\"inacurateScore\" must be a number of seconds");
        result.inacurateScore = *seconds;
        // Unlike the figures, these flags may be absent and then read as false; only a value of
        // another type is refused.
        for (auto [key, field] :
             {std::pair{"ended", &result.ended}, std::pair{"lost", &result.lost}}) {
            auto it = j.find(key);
            if (it != j.end() && !it->is_boolean())
                return Refuse(std::string("\"") + key + "\" must be true or false");
            *field = it != j.end() && it->get<bool>();
        }
        r.result = result;
        return true;
    }

    std::string* error_;
};

}  // namespace

// There is no range check, so the phase must be one of the four declared values.
const char* NameOf(ReplayPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

// The ordered JSON type keeps keys as they are added, which is what puts the touches last. The
// slug and the date must be valid UTF-8, or dump throws.
std::string ReplayToJson(const Replay& r) {
    nlohmann::ordered_json j;
    j["version"] = Replay::kVersion;
    j["levelId"] = r.levelId;
    j["slug"] = r.slug;
    j["inputDelayInMilliseconds"] = r.inputDelayInMilliseconds;
    if (!r.recordedAt.empty()) j["recordedAt"] = r.recordedAt;
    if (r.result) {
        const ReplayResult& s = *r.result;
        j["score"] = {{"totalHits", s.totalHits},           {"totalMiss", s.totalMiss},
                      {"bestComboScore", s.bestComboScore}, {"inacurateScore", s.inacurateScore},
                      {"starsNumber", s.starsNumber},       {"coinsCollected", s.coinsCollected},
                      {"notesIndex", s.notesIndex}};
        j["ended"] = s.ended;
        j["lost"] = s.lost;
    }
    // Ordered JSON keeps its keys in a vector, so adding another key can move the values and leave
    // this reference dangling. The list is therefore filled before "frames" is added.
    auto& pauses = j["autoPauses"] = nlohmann::ordered_json::array();
    // The first value is a number, so the library makes each pair a two-item list and not a key
    // with its value.
    for (const Replay::AutoPause& p : r.autoPauses) pauses.push_back({p.t, p.frame});
    // Left out when empty, because the reader wants one frame per touch and would refuse an empty
    // list beside recorded touches.
    if (!r.frames.empty()) j["frames"] = r.frames;
    auto& touches = j["touches"] = nlohmann::ordered_json::array();
    for (const ReplayTouch& t : r.touches)
        touches.push_back({t.t, t.finger, t.x, t.y, NameOf(t.phase)});
    return j.dump();
}

std::optional<Replay> ReadReplayJson(const std::string& text, std::string* error) {
    return Reader(error).Read(text);
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error) {
    // The caller's error may be null, so the reason is collected here first and passed on only if
    // wanted.
    std::string why;
    const auto text = engine::ReadFileAtMost(path, Replay::kMostBytes, &why);
    if (!text) {
        if (error) *error = why;
        return std::nullopt;
    }
    return ReadReplayJson(*text, error);
}
