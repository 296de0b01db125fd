// Charts made from ordinary arrangements: what the player gets to play, read back from the chart.
#include "game/catalogue/midi_chart_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/catalogue/chart_notes.h"
#include "tests/game/catalogue/arrangement_builder.h"

namespace {

using catalogue_test::Arrangement;
using Menu::LevelDifficulty;
// At 480 ticks a quarter and 120 bpm, the values the log test below expects, one Q lasts 0.5 s and
// a bar of 4 * Q lasts 2 s. The times in seconds further down rest on this.
constexpr int Q = Arrangement::kQuarter;

// One chart entry gathered from the three parallel lists of a Level, with the questions the tests
// ask of it.
struct Entry {
    int32_t number;
    double time, length;
    // Lanes count from 1, which leaves 0 for a number that is in neither the note table nor the
    // coin table. coin() relies on that to leave out entries that belong to no lane.
    int lane() const {
        for (size_t i = 0; i < 4; ++i)
            if (chart_notes::kLaneNotes[i] == number || chart_notes::kLaneCoins[i] == number)
                return static_cast<int>(i) + 1;
        return 0;
    }
    bool playable() const { return chart_notes::IsPlayable(number); }
    bool coin() const { return lane() && !playable(); }
    // A negative length marks a hold, in tenths of a second: -10 at 18.0 s ends at 19.0 s. Other
    // notes end where they start.
    double holdEnd() const { return length < 0 ? time - length / 10 : time; }
};

std::vector<Entry> Entries(const Level& level) {
    std::vector<Entry> out;
    for (size_t i = 0; i < level.noteNumbers.size(); ++i)
        out.push_back({level.noteNumbers[i], level.timeStamps[i], level.lengths[i]});
    return out;
}

// The default of 80 s outlasts the longest arrangement here, 62 s, so the end of the audio removes
// nothing unless a test asks for it. A failure is recorded and an empty chart returned, which lets
// the test go on to its own checks.
MidiChart Make(const Arrangement& a, LevelDifficulty d, double audioSeconds = 80) {
    std::string error;
    auto chart = MakeMidiChart(a.File(), "nagham", d, audioSeconds, &error);
    EXPECT_TRUE(chart) << error;
    return chart.value_or(MidiChart{});
}

// A minute of busy music after a bar of drums: a tune of eighth notes (a long note closing every
// fourth bar), a bass, a pad of sustained chords, drums with sixteenth hats and a crash on every
// fourth bar line. The pad has the most notes; the tune is still the main voice.
Arrangement BusySong() {
    Arrangement a;
    a.Track("pad", 2);
    for (int bar = 1; bar < 31; ++bar)
        for (int p : {60, 64, 67}) a.Note(bar * 4 * Q, 4 * Q - 10, p, 50);
    a.Track("bass", 1);
    for (int t = 4 * Q; t < 31 * 4 * Q; t += Q) a.Note(t, Q - 20, 36 + (t / Q) % 5, 90);
    a.Track("melody", 0);
    const int contour[] = {0, 2, 4, 5, 7, 5, 4, 2, 4, 5, 7, 9, 7, 5, 4, 2};
    for (int bar = 1; bar < 31; ++bar) {
        // In every fourth bar the eighth notes stop halfway to make room for the long note at
        // pitch 74.
        const int end = bar % 4 == 0 ? 2 * Q : 4 * Q;
        // The index runs on across bars, so the 16 steps of the contour span two bars. Bar 1
        // begins at step 8, which is pitch 62 + 4 = 66.
        for (int t = 0; t < end; t += Q / 2)
            a.Note(bar * 4 * Q + t, Q / 2 - 20, 62 + contour[(bar * 8 + t / (Q / 2)) % 16], 96);
        if (bar % 4 == 0) a.Note(bar * 4 * Q + 2 * Q, 2 * Q, 74, 100);
    }
    a.Track("drums", Arrangement::kDrums).Beat(0, 31, Q / 4);
    for (int bar = 4; bar < 31; bar += 4) a.Note(bar * 4 * Q, Q, 49, 120);
    return a;
}

TEST(MidiChartMakerTest, ARisingScaleClimbsTheLanesAndAFallingOneStepsBack) {
    Arrangement a;
    a.Track("flute", 0);
    const int scale[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79};
    // The rise takes beats 4 to 15 and the fall beats 20 to 31. Beats 0 to 3 are left to the four
    // countdown entries.
    for (int i = 0; i < 12; ++i) a.Note((4 + i) * Q, Q - 20, scale[i]);
    for (int i = 0; i < 12; ++i) a.Note((20 + i) * Q, Q - 20, scale[11 - i]);
    a.Track("drums", Arrangement::kDrums).Beat(0, 8);
    const MidiChart chart = Make(a, LevelDifficulty::Medium);

    std::vector<Entry> entries = Entries(chart.level);
    ASSERT_GE(entries.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[static_cast<size_t>(i)].number, chart_notes::kCountdown);
        EXPECT_DOUBLE_EQ(entries[static_cast<size_t>(i)].time, 0.5 * i) << "one beat apart";
    }
    std::vector<int> rising, falling;  // lanes of the tune's notes, in time order
    for (const Entry& e : entries) {
        if (!e.playable()) continue;
        const double beat = e.time / 0.5;
        // The tune has notes on whole beats alone, so an entry between beats can't be one of its
        // notes and would blur the direction being tested.
        if (std::abs(beat - std::round(beat)) > 1e-9) continue;
        if (beat >= 4 && beat < 16) rising.push_back(e.lane());
        if (beat >= 20 && beat < 32) falling.push_back(e.lane());
    }
    // Eight of twelve is enough, as the chart needn't keep each note of the tune.
    ASSERT_GE(rising.size(), 8u);
    ASSERT_GE(falling.size(), 8u);
    // Equal neighbours count as sorted, which they must, with more pitches than lanes. The falling
    // half is read backwards for the same test.
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end())) << ::testing::PrintToString(rising);
    EXPECT_TRUE(std::is_sorted(falling.rbegin(), falling.rend()))
        << ::testing::PrintToString(falling);
    EXPECT_EQ(rising.front(), 1);
    EXPECT_EQ(rising.back(), 4);
    EXPECT_EQ(falling.front(), 4);
    EXPECT_EQ(falling.back(), 1);
}

// Per difficulty: the note rate of our hand-made charts, and what a player's hands can do.
TEST(MidiChartMakerTest, EachDifficultyMeetsItsRateWithinWhatTwoFingersCanPlay) {
    const Arrangement song = BusySong();
    double previousRate = 0;
    // Runs from the easiest to the hardest difficulty, because the rate of each is compared with
    // the one before it.
    for (int d = 0; d <= 5; ++d) {
        const auto difficulty = static_cast<LevelDifficulty>(d);
        SCOPED_TRACE(std::string(Menu::NameOf(difficulty)));
        const MidiChartLevel level = MidiChartLevelOf(difficulty);
        const MidiChart chart = Make(song, difficulty);
        const std::vector<Entry> entries = Entries(chart.level);

        std::vector<Entry> notes, holds, coins;
        for (const Entry& e : entries) {
            if (e.playable()) notes.push_back(e);
            if (e.playable() && e.length < 0) holds.push_back(e);
            if (e.coin()) coins.push_back(e);
        }
        ASSERT_FALSE(notes.empty());
        // The rate is the number of notes over the span from the first to the last. The chart has
        // to report the same figure, hence the much tighter tolerance on that check; the aim
        // itself may be missed by 5 percent, so 3.20 allows 3.04 to 3.36.
        const double rate = notes.size() / (notes.back().time - notes.front().time);
        EXPECT_NEAR(rate, level.notesPerSecond, 0.05 * level.notesPerSecond);
        EXPECT_NEAR(chart.notesPerSecond, rate, 1e-9);
        EXPECT_GT(rate, previousRate);
        previousRate = rate;

        std::map<int, double> laneFreeAt;  // a hold keeps its lane until its end
        // Keyed by the exact double, so the notes of a chord must carry an identical time to count
        // as one moment.
        std::map<double, int> startsAt;
        for (const Entry& e : notes) {
            if (laneFreeAt.count(e.lane())) {
                EXPECT_GE(e.time - laneFreeAt[e.lane()], kMinLaneGapSeconds - 1e-9)
                    << "lane " << e.lane() << " at " << e.time;
            }
            // For a tap this is its own time, so the lane gap runs from start to start; after a
            // hold it runs from the release.
            laneFreeAt[e.lane()] = e.holdEnd();
            ++startsAt[e.time];
        }
        double previousMoment = -1;
        for (const auto& [t, count] : startsAt) {
            int fingers = count;
            // Adds the holds still down at this moment. One that starts at t is left out because
            // startsAt has counted it already, while one that ends at t still occupies a finger. A
            // chord during a hold would make three.
            for (const Entry& h : holds) fingers += h.time < t && t <= h.holdEnd();
            EXPECT_LE(fingers, 2) << "at " << t;
            if (previousMoment >= 0) {
                EXPECT_GE(t - previousMoment, level.minGapSeconds - 1e-3);
            }
            previousMoment = t;
        }
        // A hold is pressed and a coin taken by a lone touch.
        for (const Entry& h : holds)
            for (const Entry& e : notes)
                if (e.time != h.time || e.lane() != h.lane()) {
                    // The condition above exempts the hold itself and nothing else. A note of the
                    // same moment in another lane has a distance of 0 and fails, so a hold can't
                    // be part of a chord.
                    EXPECT_GE(std::abs(e.time - h.time), 0.149)
                        << "hold at " << h.time << ", note at " << e.time;
                }
        for (const Entry& c : coins)
            for (const Entry& e : notes) EXPECT_GE(std::abs(e.time - c.time), 0.149);
        EXPECT_GE(coins.size(), 4u);

        // Compared both ways: a difficulty that allows holds must get some, and one that doesn't
        // must get none. Chords follow the same rule.
        EXPECT_EQ(holds.empty(), !level.holds);
        EXPECT_EQ(chart.chords > 0, level.chordShare > 0);
        EXPECT_EQ(static_cast<int>(holds.size()), chart.holds);
        EXPECT_EQ(static_cast<int>(coins.size()), chart.coins);
    }
}

TEST(MidiChartMakerTest, LongTuneNotesBecomeHoldsFromMediumUp) {
    Arrangement a;
    a.Track("violin", 0);
    // Bars of four quarter notes, then a two-beat note (1 s) and a six-beat one (3 s).
    for (int bar = 1; bar < 9; ++bar) {
        for (int i = 0; i < 4; ++i) a.Note(bar * 16 * Q / 4 + i * Q, Q - 20, 60 + i * 2);
    }
    // Beats 36 and 40 are 18.0 s and 20.0 s. Two beats last 1 s and give -10; six beats last 3 s,
    // are cut to 2 s and give -20.
    a.Note(36 * Q, 2 * Q, 67).Note(40 * Q, 6 * Q, 72).Note(48 * Q, Q, 60);
    a.Track("drums", Arrangement::kDrums).Beat(0, 13);

    auto holdsOf = [&](LevelDifficulty d) {
        std::map<double, double> holds;  // time: length value
        for (const Entry& e : Entries(Make(a, d).level))
            if (e.length < 0) holds[e.time] = e.length;
        return holds;
    };
    EXPECT_TRUE(holdsOf(LevelDifficulty::Easy).empty());
    const auto holds = holdsOf(LevelDifficulty::Medium);
    EXPECT_EQ(holds, (std::map<double, double>{{18.0, -10.0}, {20.0, -20.0}}))
        << "the two-beat note held for its second, the six-beat one for the longest hold, 2 s";
}

TEST(MidiChartMakerTest, TheSameFileGivesTheSameChartAndTheLogSaysWhatWasChosen) {
    const Arrangement song = BusySong();
    const MidiChart one = Make(song, LevelDifficulty::VeryHard);
    const MidiChart two = Make(song, LevelDifficulty::VeryHard);
    // Comparing the JSON text covers the slug and the three lists at once.
    EXPECT_EQ(WriteLevelJson(one.level), WriteLevelJson(two.level));
    EXPECT_EQ(one.log, two.log);

    std::string log;
    for (const std::string& line : one.log) log += line + "\n";
    // The tune's 219 notes are 23 bars of eight plus 7 closing bars of four eighths and a long
    // note. Channels are logged one higher than they are passed to Track, so the pad's 2 appears
    // as channel 3. The first note at 2.000 s is the start of bar 1.
    for (const char* expected : {
             "5 tracks, 480 ticks a quarter note, tempo 120.00 bpm (500000 us a quarter), metre "
             "4/4",
             "\"melody\" channel 1: 219 notes, pitch 62-74: main voice: the tune",
             "\"pad\" channel 3: 90 notes, pitch 60-67: accompaniment",
             "\"bass\" channel 2: 120 notes, pitch 36-40: accompaniment",
             "\"drums\" channel 10:",
             "VeryHard: first note at 2.000 s",
             "notes a second (aim 3.20)",
         })
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

TEST(MidiChartMakerTest, FilesWithoutATuneToPlayAreRefused) {
    Arrangement empty;
    empty.Track("silence", 0);
    Arrangement drums;
    drums.Track("drums", Arrangement::kDrums).Beat(0, 8);
    Arrangement early;  // the whole tune within the countdown's four beats
    early.Track("flute", 0);
    // The eight starts run from beat 0 to beat 3.5, so the last comes at 1.75 s, before the
    // countdown is over at 2 s.
    for (int i = 0; i < 8; ++i) early.Note(i * Q / 2, Q / 4, 60 + i);
    const Arrangement busy = BusySong();

    struct Case {
        const char* name;
        const Arrangement* song;
        double audioSeconds;
        const char* message;
    };
    // With 2.2 s of audio, the last half second begins at 1.7 s. The first tune note of the busy
    // song comes at 2.0 s, so none is left to play.
    const Case cases[] = {
        {"no notes", &empty, 60, "the MIDI file holds no notes"},
        {"drums only", &drums, 60, "every note is on the drum channel"},
        {"tune in the countdown", &early, 60, "no note of the tune comes after the four-beat"},
        {"audio ends first", &busy, 2.2, "before the audio's last half second (audio 2.2 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Calls MakeMidiChart directly, since Make reports a refused file as a test failure.
        EXPECT_FALSE(
            MakeMidiChart(c.song->File(), "x", LevelDifficulty::Easy, c.audioSeconds, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(MidiChartMakerTest, TheTuneContinuesInAnotherVoiceWhereTheMainVoiceRests) {
    Arrangement a;
    a.Track("lead", 0);
    for (int bar = 1; bar < 5; ++bar)
        for (int i = 0; i < 4; ++i) a.Note(bar * 4 * Q + i * Q, Q - 20, 64 + i);
    a.Track("answer", 1);  // answers in bars 5 and 6, where the lead is silent
    for (int bar = 5; bar < 7; ++bar)
        for (int i = 0; i < 4; ++i) a.Note(bar * 4 * Q + i * Q, Q - 20, 76 - i);
    const MidiChart chart = Make(a, LevelDifficulty::Hard);
    int answered = 0;
    // The lead ends with bar 4, just before 10 s, so a playable entry from there on must come from
    // the other track. It offers eight notes, of which two may be dropped.
    for (const Entry& e : Entries(chart.level)) answered += e.playable() && e.time >= 10;
    EXPECT_GE(answered, 6) << "bars 5 and 6 (from 10 s) are played from the answering voice";
    // Picks the log line by position, so a line added ahead of the answering voice's would shift
    // the index.
    EXPECT_NE(chart.log[2].find("fills the main voice's silent bars"), std::string::npos)
        << chart.log[2];
}

}  // namespace
