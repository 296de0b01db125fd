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
// first. The order is found by merging the runs two by two as lists of indices, and the notes are
// then moved into it in place: a second list of notes would be as big again, all of it new pages.
void MergeRuns(std::vector<Note>& notes, std::vector<size_t> bounds) {
    if (bounds.size() <= 2) return;
    std::vector<uint32_t> order(notes.size()), spare(notes.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto startsBefore = [&notes](uint32_t a, uint32_t b) { return notes[a].time < notes[b].time; };
    while (bounds.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t i = 0; i + 1 < bounds.size(); i += 2) {
            const size_t from = bounds[i], middle = bounds[i + 1];
            const size_t to = i + 2 < bounds.size() ? bounds[i + 2] : middle;
            // std::merge takes the first list's element of two equal ones: the earlier run's.
            std::merge(
                order.begin() + static_cast<long>(from), order.begin() + static_cast<long>(middle),
                order.begin() + static_cast<long>(middle), order.begin() + static_cast<long>(to),
                spare.begin() + static_cast<long>(from), startsBefore);
            merged.push_back(to);
        }
        order.swap(spare);
        bounds = std::move(merged);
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
        size_t open = 0;  // notes not closed yet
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
                ++open;
            } else if (oldest[key] != kNone) {
                const uint32_t index = oldest[key];
                Note& note = notes[firstOfTrack + index];
                note.length = e.tick - note.time;
                oldest[key] = next[index];
                --open;
            }
        }
        // Keep only the notes that were closed, in their order of note-on.
        if (open > 0) {
            const auto end =
                std::remove_if(notes.begin() + static_cast<long>(firstOfTrack), notes.end(),
                               [](const Note& n) { return n.length < 0; });
            notes.erase(end, notes.end());
        }
        if (notes.size() > bounds.back()) bounds.push_back(notes.size());
    }
    // A track's events never go back in time, so each track's notes are already in start order:
    // merging the tracks' runs keeps ties in track order, then file order.
    MergeRuns(notes, std::move(bounds));
    return notes;
}

}  // namespace platform::midi
