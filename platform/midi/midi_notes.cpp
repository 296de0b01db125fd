#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/midi/midi_file.h"

namespace platform::midi {

namespace {
constexpr uint32_t kNone = UINT32_MAX;
constexpr size_t kKeys = 16 * 128;  // a channel and a note number

// Puts the runs of `notes` (each in start order, `bounds` holding where each begins, then the end)
// into one list in start order; of notes that start together the one of the earlier run comes
// first. The order is found with a heap of the runs' next notes, as indices, and the notes are then
// moved into it in place: a second list of notes would be as big again, all of it new pages.
void MergeRuns(std::vector<Note>& notes, const std::vector<size_t>& bounds) {
    if (bounds.size() <= 2) return;
    struct Head {
        int64_t time;
        uint32_t run, at;
    };
    auto after = [](const Head& a, const Head& b) {
        return a.time != b.time ? a.time > b.time : a.run > b.run;
    };
    std::vector<Head> heads;
    for (size_t r = 0; r + 1 < bounds.size(); ++r)
        heads.push_back(
            {notes[bounds[r]].time, static_cast<uint32_t>(r), static_cast<uint32_t>(bounds[r])});
    std::make_heap(heads.begin(), heads.end(), after);
    std::vector<uint32_t> order;  // position in the merged list -> index in `notes`
    order.reserve(notes.size());
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), after);
        Head& h = heads.back();
        const size_t end = bounds[h.run + 1];
        // The run goes on while its notes come before the next run's head.
        const bool others = heads.size() > 1;
        const int64_t limit = others ? heads.front().time : INT64_MAX;
        const uint32_t other = others ? heads.front().run : UINT32_MAX;
        do {
            order.push_back(h.at++);
        } while (h.at < end &&
                 (notes[h.at].time < limit || (notes[h.at].time == limit && h.run < other)));
        if (h.at < end) {
            h.time = notes[h.at].time;
            std::push_heap(heads.begin(), heads.end(), after);
        } else {
            heads.pop_back();
        }
    }
    // Each cycle of the permutation in turn; a position done is marked by pointing at itself.
    for (uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        const Note first = notes[start];
        uint32_t at = start;
        while (order[at] != start) {
            const uint32_t from = order[at];
            notes[at] = notes[from];
            order[at] = at;
            at = from;
        }
        notes[at] = first;
        order[at] = at;
    }
}
}  // namespace

std::vector<Note> MidiFile::GetNotes() const {
    size_t events = 0;
    for (const Track& t : tracks_) events += t.events.size();
    std::vector<Note> notes;
    notes.reserve(events / 2);
    // Open notes per channel and number: a queue through `next`, oldest first, as indices into
    // `notes`. A note still open has the length -1.
    std::array<uint32_t, kKeys> oldest, newest;
    std::vector<uint32_t> next;
    std::vector<size_t> bounds{0};
    for (size_t t = 0; t < tracks_.size(); ++t) {
        oldest.fill(kNone);
        const size_t firstOfTrack = notes.size();
        next.clear();
        for (const ChannelEvent& e : tracks_[t].events) {
            const int kind = e.kind();
            const bool on = kind == 0x90 && e.data2 > 0;
            const bool off = kind == 0x80 || (kind == 0x90 && e.data2 == 0);
            if (!on && !off) continue;
            const size_t key = static_cast<size_t>(e.channel()) * 128 + e.data1;
            if (on) {
                const auto index = static_cast<uint32_t>(notes.size() - firstOfTrack);
                notes.push_back({e.data1, e.channel(), e.data2, e.tick, -1, static_cast<int>(t)});
                next.push_back(kNone);
                if (oldest[key] == kNone)
                    oldest[key] = index;
                else
                    next[newest[key]] = index;
                newest[key] = index;
            } else if (oldest[key] != kNone) {
                const uint32_t index = oldest[key];
                Note& note = notes[firstOfTrack + index];
                note.length = e.tick - note.time;
                oldest[key] = next[index];
            }
        }
        // Keep only the notes that were closed, in their order of note-on.
        const auto end = std::remove_if(notes.begin() + static_cast<long>(firstOfTrack),
                                        notes.end(), [](const Note& n) { return n.length < 0; });
        notes.erase(end, notes.end());
        if (notes.size() > bounds.back()) bounds.push_back(notes.size());
    }
    // A track's events never go back in time, so each track's notes are already in start order:
    // merging the tracks' runs keeps ties in track order, then file order.
    MergeRuns(notes, bounds);
    return notes;
}

}  // namespace platform::midi
