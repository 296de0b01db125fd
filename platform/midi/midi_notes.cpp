#include <algorithm>

#include "platform/midi/midi_file.h"

namespace platform::midi {

std::vector<Note> MidiFile::GetNotes() const {
    std::vector<Note> notes;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        // Open notes per channel and number, as indices into `notes`, oldest first from `head`.
        std::vector<std::vector<size_t>> open(16 * 128);
        std::vector<size_t> head(16 * 128, 0);
        std::vector<bool> closed;
        const size_t firstOfTrack = notes.size();
        for (const ChannelEvent& e : tracks_[t].events) {
            const bool on = e.kind() == 0x90 && e.data2 > 0;
            const bool off = e.kind() == 0x80 || (e.kind() == 0x90 && e.data2 == 0);
            if (!on && !off) continue;
            const size_t key = static_cast<size_t>(e.channel()) * 128 + e.data1;
            std::vector<size_t>& waiting = open[key];
            if (on) {
                waiting.push_back(notes.size());
                notes.push_back({e.data1, e.channel(), e.data2, e.tick, 0, static_cast<int>(t)});
                closed.push_back(false);
            } else if (head[key] < waiting.size()) {
                const size_t index = waiting[head[key]++];
                notes[index].length = e.tick - notes[index].time;
                closed[index - firstOfTrack] = true;
                if (head[key] == waiting.size()) waiting.clear(), head[key] = 0;
            }
        }
        // Keep only the notes that were closed, in their order of note-on.
        size_t kept = firstOfTrack;
        for (size_t i = firstOfTrack; i < notes.size(); ++i)
            if (closed[i - firstOfTrack]) notes[kept++] = notes[i];
        notes.resize(kept);
    }
    // Tracks were appended in order and each in note-on order, so a stable sort by start keeps
    // ties in track order, then file order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.time < b.time; });
    return notes;
}

}  // namespace platform::midi
