/*
 * Checks the MIDI reader on files built in memory and on one stored fixture. Track builders
 * collect events, the helpers wrap them in chunks, and ReadBytes gives either a file or an error
 * text. GetNotes then pairs note-ons with note-offs and lists the notes of all tracks by start
 * tick, which the tests compare as number, start and length. Times are in ticks until a TempoMap
 * turns them into microseconds.
 */
#include "platform/midi/midi_file.h"

#include <gtest/gtest.h>

#include "tests/platform/midi/midi_builder.h"

namespace platform::midi {
namespace {

using midi_test::Bytes;
using midi_test::TrackBuilder;

struct Listed {
    int number;
    int64_t time;
    int64_t length;
    friend bool operator==(const Listed&, const Listed&) = default;
};

// Keeps the order of GetNotes, so comparing two lists also checks the sorting.
std::vector<Listed> List(const MidiFile& file) {
    std::vector<Listed> out;
    for (const Note& n : file.GetNotes()) out.push_back({n.noteNumber, n.time, n.length});
    return out;
}

// A fatal assertion cannot be used in a function that returns a value. A failed read is recorded
// and an empty file returned, so the test goes on to fail its comparisons without dereferencing an
// empty result.
MidiFile MustRead(const Bytes& bytes) {
    std::string error;
    auto file = MidiFile::ReadBytes(bytes, &error);
    EXPECT_TRUE(file) << error;
    return file ? *file : MidiFile{};
}

TEST(MidiFileTest, ReadsFormatZeroWithRunningStatusAndVelocityZeroOffs) {
    TrackBuilder t;
    t.NoteOn(0, 60)
        .Channel(96, 0x90, 60, 0, /*running=*/true)  // note-on velocity 0 closes the note
        .Channel(0, 0x90, 64, 80, true)
        .NoteOff(48, 64)
        .Channel(0, 0x80, 62, 0, true)  // a note-off that closes nothing
        .EndOfTrack();
    const MidiFile file = MustRead(midi_test::File(96, {t}));
    EXPECT_EQ(file.format(), 0);
    EXPECT_EQ(file.ticksPerQuarterNote(), 96);
    // The deltas add up: 60 runs from tick 0 to 96 and 64 from 96 to 144. The stray note-off for
    // 62 adds no entry and is no error.
    EXPECT_EQ(List(file), (std::vector<Listed>{{60, 0, 96}, {64, 96, 48}}));
}

TEST(MidiFileTest, ListsNotesOfAllTracksAndChannelsByStartTime) {
    TrackBuilder conductor, a, b;
    conductor.Tempo(0, 400000).EndOfTrack();
    a.NoteOn(10, 65, 100, 0)
        .NoteOff(10, 65, 0)
        .NoteOn(30, 67, 100, 3)
        .NoteOff(5, 67, 3)
        .EndOfTrack();
    b.NoteOn(0, 71, 100, 9)
        .NoteOff(40, 71, 9)
        .NoteOn(10, 69, 100, 9)
        .NoteOff(1, 69, 9)
        .EndOfTrack();
    const MidiFile file = MustRead(midi_test::File(96, {conductor, a, b}));
    EXPECT_EQ(file.format(), 1);
    ASSERT_EQ(file.tracks().size(), 3u);
    // The two notes at tick 50 keep track order: track 1 before track 2.
    EXPECT_EQ(List(file),
              (std::vector<Listed>{{71, 0, 40}, {65, 10, 10}, {67, 50, 5}, {69, 50, 1}}));
    // The conductor has no notes but still counts as track 0, so a is track 1 and b is track 2.
    const auto notes = file.GetNotes();
    EXPECT_EQ(notes[0].channel, 9);
    EXPECT_EQ(notes[0].track, 2);
    EXPECT_EQ(notes[2].channel, 3);
    EXPECT_EQ(notes[2].track, 1);
}

// Many tracks that play together, with chords, notes of several tracks on one tick, a track
// without notes and notes never closed: the list is what a stable sort by start of the tracks'
// notes one after another gives.
TEST(MidiFileTest, ManyTracksMergeByStartKeepingTiesInTrackThenFileOrder) {
    struct Made {
        int64_t time, length;
        int number, track;
    };
    std::vector<TrackBuilder> tracks(9);
    std::vector<Made> made;
    // A fixed seed makes the same tracks at each run. The arithmetic wraps at 32 bits, and the low
    // eight bits are dropped because in such a generator they repeat after short cycles.
    uint32_t seed = 7;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525 + 1013904223;
        return (seed >> 8) % below;
    };
    for (int t = 0; t < 9; ++t) {
        if (t == 4) continue;  // a track of no notes between the others
        int64_t tick = 0;
        for (int i = 0; i < 40; ++i) {
            const uint32_t delta = next(4) * 12;  // often 0: a tie with other tracks
            const int voices = 1 + static_cast<int>(next(3));
            const int length = 1 + static_cast<int>(next(30));
            tick += delta;
            for (int v = 0; v < voices; ++v) {  // a chord: note-ons on one tick
                // Only the first voice carries the delta: with delta 24 and three voices the
                // note-ons have deltas 24, 0, 0 and share one tick.
                tracks[t].NoteOn(v ? 0 : delta, 40 + v, 90, t);
                made.push_back({tick, length, 40 + v, t});
            }
            // The first note-off waits out the length and the others follow at 0, so the chord
            // ends on one tick and no number overlaps itself within a track.
            for (int v = 0; v < voices; ++v) tracks[t].NoteOff(v ? 0 : length, 40 + v, t);
            tick += length;
        }
        tracks[t].NoteOn(0, 100, 90, t).EndOfTrack();  // never closed: not a note
    }
    // The list was filled track by track in file order, and a stable sort leaves equal starts in
    // that order; std::sort could swap them.
    std::stable_sort(made.begin(), made.end(),
                     [](const Made& a, const Made& b) { return a.time < b.time; });
    const std::vector<Note> notes = MustRead(midi_test::File(96, tracks)).GetNotes();
    ASSERT_EQ(notes.size(), made.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].time, made[i].time);
        EXPECT_EQ(notes[i].length, made[i].length);
        EXPECT_EQ(notes[i].noteNumber, made[i].number);
        EXPECT_EQ(notes[i].track, made[i].track);
    }
}

TEST(MidiFileTest, PairsOverlappingNotesOfOneNumberFirstInFirstOut) {
    TrackBuilder t;
    // Two 60s overlap on channel 0; a 60 on channel 1 is another voice and is not confused with
    // them.
    t.NoteOn(0, 60)
        .NoteOn(10, 60)
        .NoteOn(0, 60, 100, 1)
        .NoteOff(10, 60)
        .NoteOff(10, 60, 1)
        .NoteOff(10, 60)
        .NoteOn(0, 62)  // never closed: not a note
        .EndOfTrack(50);
    // On channel 0 the note-offs come at ticks 20 and 40. The first closes the 60 begun at 0,
    // length 20, and the second the one begun at 10, length 30. The channel 1 note ends at 30,
    // before that last one, yet is listed after it: ties follow the order of the note-ons.
    EXPECT_EQ(List(MustRead(midi_test::File(96, {t}))),
              (std::vector<Listed>{{60, 0, 20}, {60, 10, 30}, {60, 10, 20}}));
}

TEST(MidiFileTest, SkipsMetaAndSystemExclusiveByTheirLength) {
    // The text and the system-exclusive data hold bytes that would read as note-ons if the reader
    // looked inside them.
    TrackBuilder t;
    // The 200-byte event needs a two-byte length, 0x81 0x48, since one byte reaches only 127. If
    // the program change took two data bytes it would swallow the next delta, and every later
    // event would be misread.
    t.Meta(0, 0x01, {0x90, 0x3C, 0x64, 0x00})
        .SysEx(0, {0x90, 0x40, 0x64, 0xF7})
        .Meta(0, 0x7F, Bytes(200, 0x91))
        .NoteOn(5, 67)
        .Channel(0, 0xC0, 5)  // program change has one data byte
        .Channel(0, 0xE0, 0, 64)
        .NoteOff(7, 67)
        .EndOfTrack()
        .Raw({0x00, 0x90, 0x40, 0x40});  // after the end of track: ignored
    EXPECT_EQ(List(MustRead(midi_test::File(96, {t}))), (std::vector<Listed>{{67, 5, 7}}));
}

TEST(MidiFileTest, SkipsChunksOfUnknownKinds) {
    TrackBuilder t;
    t.NoteOn(0, 65).NoteOff(96, 65).EndOfTrack();
    Bytes bytes = midi_test::Header(0, 1, 96);
    // The header announces one track, so this chunk must be passed over by its length and not
    // counted as that track.
    const Bytes extra = midi_test::Chunk("XFIH", {0x90, 1, 2, 3});
    const Bytes track = midi_test::Chunk("MTrk", t.bytes);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    bytes.insert(bytes.end(), track.begin(), track.end());
    EXPECT_EQ(List(MustRead(bytes)), (std::vector<Listed>{{65, 0, 96}}));
}

TEST(MidiFileTest, ReadsAFileWrittenByMido) {
    std::string error;
    auto file = MidiFile::Read(ZARVELLO_TEST_FIXTURES "/two_tracks.mid", &error);
    ASSERT_TRUE(file) << error;
    const TempoMap map = file->GetTempoMap();
    // The seconds mido reads back from the same file (make_fixtures.py prints them).
    struct Expected {
        int number;
        int64_t startMicros, lengthEndMicros;
    };
    const std::vector<Expected> expected = {{60, 0, 600000},
                                            {65, 600000, 1200000},
                                            {65, 900000, 1800000},
                                            {38, 2800000, 2900000},
                                            {71, 3000000, 3800000}};
    const auto notes = file->GetNotes();
    ASSERT_EQ(notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].noteNumber, expected[i].number);
        EXPECT_EQ(map.ToMetric(notes[i].time).totalMicroseconds, expected[i].startMicros);
        // The end is converted as a tick position of its own: with a tempo change inside the note,
        // the length in ticks alone does not give its duration.
        EXPECT_EQ(map.ToMetric(notes[i].time + notes[i].length).totalMicroseconds,
                  expected[i].lengthEndMicros);
    }
    EXPECT_EQ(notes[3].channel, 9);
    // The conductor track's name and metre label the file's tracks and bars.
    ASSERT_EQ(file->tracks().size(), 2u);
    EXPECT_EQ(file->tracks()[0].name, "conductor");
    EXPECT_EQ(file->tracks()[1].name, "");
    ASSERT_EQ(file->tracks()[0].timeSignatures.size(), 1u);
    EXPECT_EQ(file->tracks()[0].timeSignatures[0].numerator, 4);
    // The file stores the denominator as a power of two, so a stored 2 has to come out as 4.
    EXPECT_EQ(file->tracks()[0].timeSignatures[0].denominator, 4);
}

TEST(MidiFileTest, MissingFileNamesThePath) {
    std::string error;
    EXPECT_FALSE(MidiFile::Read("/nonexistent/song.midi", &error));
    EXPECT_NE(error.find("/nonexistent/song.midi"), std::string::npos) << error;
}

// Puts the body into one track chunk as it is, adding no end-of-track event, so a broken event
// reaches the reader unchanged. A trackCount above 1 changes only what the header announces.
Bytes WithTrack(const Bytes& trackBody, int trackCount = 1) {
    Bytes bytes = midi_test::Header(0, trackCount, 96);
    const Bytes chunk = midi_test::Chunk("MTrk", trackBody);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

TEST(MidiFileTest, RefusesBrokenFilesWithAClearMessage) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    Bytes truncatedChunk = WithTrack(TrackBuilder().NoteOn(0, 60).NoteOff(1, 60).bytes);
    truncatedChunk.resize(truncatedChunk.size() - 2);
    // Each entry breaks one rule. A division with its top bit set, as in 0xE728, means SMPTE time;
    // a delta may take at most four bytes; a byte from 0x80 up cannot be channel data. The
    // truncated track chunk still has the length field written before its last two bytes were
    // removed.
    const std::vector<Case> cases = {
        {"empty", {}, "not a Standard MIDI File"},
        {"wave file",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "not a Standard MIDI File"},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "header"},
        {"header length 2", midi_test::Chunk("MThd", {0, 0}), "header"},
        {"format 2", midi_test::Header(2, 0, 96), "format 2"},
        {"SMPTE division", midi_test::Header(0, 0, 0xE728), "SMPTE"},
        {"zero division", midi_test::Header(0, 0, 0), "0 ticks per quarter"},
        {"truncated track chunk", truncatedChunk, "truncated"},
        {"missing track", midi_test::Header(1, 2, 96), "announces 2 tracks"},
        {"half a chunk header",
         [] {
             // Five of the eight bytes of a chunk header: the kind is whole, the length is not.
             Bytes b = midi_test::Header(0, 1, 96);
             b.insert(b.end(), {'M', 'T', 'r', 'k', 0});
             return b;
         }(),
         "truncated chunk header"},
        {"five-byte delta", WithTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}), "delta time"},
        {"delta at the end", WithTrack({0x81}), "delta time"},
        {"data byte first", WithTrack({0x00, 0x3C, 0x40}), "without a status byte"},
        {"truncated note", WithTrack({0x00, 0x90, 0x3C}), "truncated channel message"},
        {"data above 127", WithTrack({0x00, 0x90, 0x3C, 0xC0}), "above 127"},
        {"truncated meta", WithTrack({0x00, 0xFF, 0x01, 0x10, 'a'}), "truncated meta"},
        {"short set-tempo", WithTrack({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}), "set-tempo"},
        {"truncated sysex", WithTrack({0x00, 0xF0, 0x05, 0x01}), "system-exclusive"},
        {"system message", WithTrack({0x00, 0xF8}), "not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(MidiFile::ReadBytes(c.bytes, &error));
        // Only a fragment is compared, so the wording around it may change.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(MidiFileTest, EveryCutOfAValidFileIsReadOrRefusedSafely) {
    // Run under the address sanitizer this catches any read past the end of a truncated file.
    TrackBuilder conductor, music;
    conductor.Tempo(0, 500000).Meta(0, 0x03, {'a', 'b', 'c'}).Tempo(384, 300000).EndOfTrack();
    music.SysEx(0, {1, 2, 3, 0xF7})
        .NoteOn(0, 60)
        .Channel(10, 0x90, 60, 0, true)
        .NoteOn(5, 70)
        .NoteOff(200, 70)
        .EndOfTrack();
    const Bytes whole = midi_test::File(96, {conductor, music});
    // The whole file must be readable, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(MidiFile::ReadBytes(whole));
    for (size_t size = 0; size < whole.size(); ++size) {
        // Each cut has its own buffer, so a read past its end leaves the allocation; a view into
        // the whole file would hide it. Even a cut exactly between the two tracks must be refused,
        // since the header announces both.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        std::string error;
        EXPECT_FALSE(MidiFile::ReadBytes(cut, &error)) << "cut at " << size;
        EXPECT_FALSE(error.empty()) << "cut at " << size;
    }
}

}  // namespace
}  // namespace platform::midi
