/*
 * Groups the notes by track and channel, measures each group, scores it and ranks the scores to
 * choose a main and a fill voice. The score is a product, so one poor trait pulls down an
 * otherwise strong voice. Drums and voices with too few onsets keep the score 0; they are still
 * listed but never chosen. The notes must arrive in order of start tick, because a new onset is
 * recognised by comparing with the note before.
 */
#include "game/catalogue/main_voice.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr int kFewestOnsets = 8;  // below this a voice is an ornament, not a tune

// The mean is a fraction, so the bounds matter: 88 still counts in full, while 88.5 drops to 0.6.
double RegisterFactor(double meanPitch) {
    if (meanPitch < 48) return 0.25;  // a bass line
    if (meanPitch < 55) return 0.6;
    if (meanPitch <= 88) return 1.0;
    return 0.6;  // piccolo heights: a descant more often than the tune
}

}  // namespace

VoiceChoice ChooseVoices(const std::vector<platform::midi::Note>& notes,
                         const platform::midi::MidiFile& file) {
    // The map's key order gives the order of `voices` and settles equal scores later. A group
    // exists only once it has a note, so the divisions and the median below never meet an empty
    // list.
    std::map<std::pair<int, int>, std::vector<const platform::midi::Note*>> byVoice;
    for (const platform::midi::Note& n : notes) byVoice[{n.track, n.channel}].push_back(&n);

    VoiceChoice choice;
    for (const auto& [key, list] : byVoice) {
        VoiceSummary v;
        v.track = key.first;
        v.channel = key.second;
        if (v.track >= 0 && static_cast<size_t>(v.track) < file.tracks().size())
            v.trackName = file.tracks()[static_cast<size_t>(v.track)].name;
        v.notes = static_cast<int>(list.size());
        v.lowestPitch = 127;
        // The notes come by start tick, so the highest note of each onset is found in one pass.
        std::vector<int> tops;
        // No note starts at -1, so the first one opens an onset and tops.back() always has an
        // element. Pitches 60 and 67 at tick 0 and 64 at tick 480 give the tops 67, 64.
        int64_t onsetTick = -1;
        for (const platform::midi::Note* n : list) {
            v.lowestPitch = std::min(v.lowestPitch, n->noteNumber);
            v.highestPitch = std::max(v.highestPitch, n->noteNumber);
            if (n->time != onsetTick) {
                tops.push_back(n->noteNumber);
                onsetTick = n->time;
            } else {
                tops.back() = std::max(tops.back(), n->noteNumber);
            }
        }
        v.onsets = static_cast<int>(tops.size());
        double sum = 0;
        for (int p : tops) sum += p;
        v.meanPitch = sum / static_cast<double>(tops.size());
        std::vector<int64_t> lengths;
        for (const platform::midi::Note* n : list) lengths.push_back(n->length);
        // Only the middle element has to be in place, so a full sort is not needed. With an even
        // count the upper middle is taken: 120, 240, 480, 960 give 480, one beat at 480 ticks a
        // quarter.
        std::nth_element(lengths.begin(), lengths.begin() + static_cast<long>(lengths.size() / 2),
                         lengths.end());
        v.medianBeats = static_cast<double>(lengths[lengths.size() / 2]) /
                        std::max(1, file.ticksPerQuarterNote());

        if (!v.drums() && v.onsets >= kFewestOnsets) {
            // The share is squared to punish chords: 100 onsets made of 200 notes count as 100 *
            // 0.5 * 0.5 = 25, less than a single line of 40 onsets.
            const double single = static_cast<double>(v.onsets) / v.notes;
            std::vector<int> distinct = tops;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            const double variety = distinct.size() < 3 ? 0.3 : 1.0;
            const double sustained = v.medianBeats > 2 ? 0.5 : 1.0;
            v.melodyScore =
                v.onsets * single * single * RegisterFactor(v.meanPitch) * variety * sustained;
        }
        choice.voices.push_back(std::move(v));
    }

    // Best first; equal scores go to the earlier track, so the choice never depends on chance.
    std::vector<int> order;
    for (size_t i = 0; i < choice.voices.size(); ++i)
        if (choice.voices[i].melodyScore > 0) order.push_back(static_cast<int>(i));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return choice.voices[static_cast<size_t>(a)].melodyScore >
               choice.voices[static_cast<size_t>(b)].melodyScore;
    });
    if (!order.empty()) choice.main = order[0];
    // With a best score of 50 the second voice needs at least 10; otherwise `fill` stays -1.
    if (order.size() > 1 && choice.voices[static_cast<size_t>(order[1])].melodyScore >=
                                0.2 * choice.voices[static_cast<size_t>(order[0])].melodyScore)
        choice.fill = order[1];
    return choice;
}
