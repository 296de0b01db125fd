// Charts made from a song's sound alone, on songs rendered for the purpose from MIDI arrangements
// of our own (audio_songs/make_songs.py): the MIDI says when every sound truly begins and where
// the beats truly are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/mp3/mp3_decoder.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/audio_chart_maker.h"
#include "game/catalogue/chart_notes.h"

namespace {

using Menu::LevelDifficulty;

// What the MIDI file says about a song, against which the chart made from its sound is judged.
// Both lists are ascending, as Nearest requires.
struct Truth {
    std::vector<double> onsets;  // every note's start, seconds
    std::vector<double> beats;   // every quarter note from the first note to the last
};

// The decoded clip stays beside its analysis so that a test can analyse the same samples a second
// time.
struct Song {
    engine::AudioClipPtr clip;
    Truth truth;
    song_analysis::Analysis analysis;
};

std::string Path(const std::string& name) { return std::string(AUDIO_SONGS_DIR) + "/" + name; }

// The conversion goes through the tempo map because a tick has no fixed length in a song that
// changes tempo.
double Seconds(const platform::midi::TempoMap& tempo, int64_t tick) {
    return static_cast<double>(tempo.ToMetric(tick).totalMicroseconds) / 1e6;
}

// Each song is decoded and analysed once for every test of this file.
const Song& Load(const std::string& name) {
    // References into a std::map stay valid while other songs are added, so a caller may keep the
    // returned Song for the whole run.
    static std::map<std::string, Song> songs;
    auto it = songs.find(name);
    if (it != songs.end()) return it->second;
    Song song;
    std::string error;
    const auto bytes = engine::ReadFile(Path(name + ".mp3"));
    EXPECT_TRUE(bytes) << name;
    song.clip = engine::DecodeMp3(bytes.value_or(""), name, &error);
    EXPECT_TRUE(song.clip) << error;
    const auto midi = platform::midi::MidiFile::Read(Path(name + ".mid"), &error);
    EXPECT_TRUE(midi) << error;
    const auto tempo = midi->GetTempoMap();
    int64_t first = INT64_MAX, last = 0;
    for (const auto& n : midi->GetNotes()) {
        song.truth.onsets.push_back(Seconds(tempo, n.time));
        first = std::min(first, n.time);
        last = std::max(last, n.time);
    }
    // Nearest searches by halving, and the silent intro test takes the front of this list as the
    // first sound, so the order matters.
    std::sort(song.truth.onsets.begin(), song.truth.onsets.end());
    const int q = midi->ticksPerQuarterNote();
    // Rounds the first note up to a whole quarter: with 480 ticks a quarter, a first note at tick
    // 500 gives (500 + 479) / 480 * 480 = 960, while one at 480 stays at 480. Beats before the
    // first note are not asked for.
    for (int64_t t = (first + q - 1) / q * q; t <= last; t += q)
        song.truth.beats.push_back(Seconds(tempo, t));
    song.analysis = song_analysis::SongAnalyser::Analyse(song.clip->data, song.clip->channels,
                                                         song.clip->frequency);
    return songs.emplace(name, std::move(song)).first->second;
}

// Distance from t to the closest value. lower_bound finds the first value not below t, so only
// that one and the one before it can be closest: for {1.0, 1.5} and 1.4 the distances are 0.1 and
// 0.4, giving 0.1. An empty list gives 1e9, which fails every tolerance used here.
double Nearest(const std::vector<double>& sorted, double t) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
    double best = 1e9;
    if (it != sorted.end()) best = *it - t;
    if (it != sorted.begin()) best = std::min(best, t - *std::prev(it));
    return std::abs(best);
}

// A bpmAfter of 0 means the tempo holds throughout, and the check after the change is skipped.
struct Case {
    const char* name;
    double bpm;           // at the start
    double bpmAfter = 0;  // after the tempo change, if there is one
    double changeAt = 0;  // seconds
};

class AudioChartTest : public ::testing::TestWithParam<Case> {};

// Looks from each true beat to the grid and not the other way round, so a grid at twice the tempo,
// with extra beats between the true ones, still passes.
TEST_P(AudioChartTest, BeatsLieOnTheTrueBeatsAndFollowTheTempo) {
    const Case c = GetParam();
    const Song& song = Load(c.name);
    const auto& beats = song.analysis.beats;
    ASSERT_GT(beats.size(), 8u);
    int off = 0;
    double worst = 0;
    for (double t : song.truth.beats) {
        const double d = Nearest(beats, t);
        worst = std::max(worst, d);
        // A beat counts as missed when the nearest grid beat is more than 10 ms away; the worst
        // distance is kept for the failure message.
        off += d > 0.010;
    }
    EXPECT_EQ(off, 0) << song.truth.beats.size() << " true beats, the worst " << worst * 1000
                      << " ms from the grid";
    // The grid beats at the song's tempo (or twice it, which charts the same), before and after a
    // change.
    auto tempoNear = [&](double at) {
        // Takes the median step between beats that start within 3 s of the given time, so a single
        // odd step does not sway the result. A median of 0.5 s gives 60 / 0.5 = 120 bpm.
        std::vector<double> steps;
        for (size_t i = 0; i + 1 < beats.size(); ++i)
            if (std::abs(beats[i] - at) < 3) steps.push_back(beats[i + 1] - beats[i]);
        std::sort(steps.begin(), steps.end());
        return 60 / steps[steps.size() / 2];
    };
    // Four seconds in, the 3 s window begins a second after the first beat. The same margin after
    // a change at 19.2 s gives a window from 20.2 s to 26.2 s, wholly in the new tempo.
    const double start = song.truth.beats.front() + 4;
    // Allows 2% either way around both tempos: for 120 bpm that is 117.6 to 122.4, or 235.2 to
    // 244.8.
    auto sameTempo = [](double heard, double bpm) {
        return std::abs(heard - bpm) < bpm * 0.02 || std::abs(heard - 2 * bpm) < bpm * 0.04;
    };
    EXPECT_TRUE(sameTempo(tempoNear(start), c.bpm)) << tempoNear(start);
    if (c.bpmAfter > 0) {
        EXPECT_TRUE(sameTempo(tempoNear(c.changeAt + 4), c.bpmAfter)) << tempoNear(c.changeAt + 4);
    }
}

TEST_P(AudioChartTest, ChartsLandOnTrueOnsetsGetDenserAndKeepTheRules) {
    const Case c = GetParam();
    const Song& song = Load(c.name);
    int previousNotes = 0;
    // The difficulties must run in rising order, since each chart has to hold more notes than the
    // one before. Starting from 0 also makes an empty first chart fail.
    for (int d = 0; d <= 5; ++d) {
        const auto difficulty = static_cast<LevelDifficulty>(d);
        std::string error;
        const auto made = MakeAudioChart(song.analysis, c.name, difficulty, &error);
        ASSERT_TRUE(made) << error;
        const Level& level = made->chart.level;
        SCOPED_TRACE(Menu::NameOf(difficulty));
        int notes = 0, near = 0, countdown = 0;
        std::map<int, double> lastInLane;
        // Keyed by the exact time, so notes share an entry only when their time stamps are equal.
        std::map<double, int> fingers;  // at each start: notes pressed then, holds included
        std::vector<std::pair<double, double>> holds;
        for (size_t i = 0; i < level.noteNumbers.size(); ++i) {
            const int number = level.noteNumbers[i];
            const double t = level.timeStamps[i];
            if (i) {
                // Equal times are allowed, because two notes may be pressed together.
                EXPECT_LE(level.timeStamps[i - 1], t);
            }
            countdown += number == chart_notes::kCountdown;
            if (!chart_notes::IsPlayable(number)) continue;
            ++notes;
            near += Nearest(song.truth.onsets, t) <= 0.030;
            if (lastInLane.count(number)) {
                // The gap is measured between notes of the same number, with 1 ms of slack.
                EXPECT_GE(t - lastInLane[number], kMinLaneGapSeconds - 1e-3);
            }
            lastInLane[number] = t;
            ++fingers[t];
            // A negative length marks a hold, in tenths of a second: -8 at 2.0 s ends at 2.0 + 0.8
            // = 2.8 s.
            if (level.lengths[i] < 0) holds.push_back({t, t - level.lengths[i] / 10});
        }
        // Adds the holds still down at each start. The strict start keeps a hold from being
        // counted twice at its own press, and the inclusive end counts a note at the moment of
        // release as overlapping: a hold from 2.0 to 2.8 s and a note at 2.8 s make two fingers.
        for (auto& [t, count] : fingers)
            for (const auto& [start, end] : holds) count += start < t && t <= end;
        for (const auto& [t, count] : fingers) EXPECT_LE(count, 2) << "at " << t;
        EXPECT_EQ(countdown, 4);
        // Up to a tenth of the notes may lie more than 30 ms from a true onset.
        EXPECT_GE(near, 0.9 * notes) << near << " of " << notes << " notes on a true onset";
        EXPECT_GT(notes, previousNotes);
        previousNotes = notes;
        if (d >= 2 && std::string(c.name) == "ballad") {
            EXPECT_GT(made->chart.holds, 0);
        }
    }
}

// At 100 bpm a beat lasts 0.6 s, so the change at 19.2 s falls after 32 beats. The song names also
// become the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Songs, AudioChartTest,
                         ::testing::Values(Case{"steady", 120},
                                           Case{"tempo_change", 100, 132, 19.2}, Case{"ballad", 72},
                                           Case{"percussive", 150}, Case{"silent_intro", 110}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same samples give the same chart, note for note.
TEST(AudioChart, IsDeterministic) {
    const Song& song = Load("steady");
    // Only the analysis and the charting are repeated; the decoded samples are shared by both
    // runs.
    const auto again = song_analysis::SongAnalyser::Analyse(song.clip->data, song.clip->channels,
                                                            song.clip->frequency);
    const auto a = MakeAudioChart(song.analysis, "steady", LevelDifficulty::Hard, nullptr);
    const auto b = MakeAudioChart(again, "steady", LevelDifficulty::Hard, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(WriteLevelJson(a->chart.level), WriteLevelJson(b->chart.level));
}

// In the song with a long silent intro nothing is charted in the silence but the countdown,
// which counts the song in at its tempo.
TEST(AudioChart, ASilentIntroHoldsOnlyTheCountdown) {
    const Song& song = Load("silent_intro");
    const auto made =
        MakeAudioChart(song.analysis, "silent_intro", LevelDifficulty::Insane, nullptr);
    ASSERT_TRUE(made);
    const Level& level = made->chart.level;
    const double firstSound = song.truth.onsets.front();
    std::vector<double> countdown;
    for (size_t i = 0; i < level.noteNumbers.size(); ++i) {
        if (level.noteNumbers[i] == chart_notes::kCountdown) {
            countdown.push_back(level.timeStamps[i]);
        } else if (chart_notes::IsPlayable(level.noteNumbers[i])) {
            // Allows the same 30 ms before the first true onset as the onset check above.
            EXPECT_GE(level.timeStamps[i], firstSound - 0.03);
        }
    }
    // Stops here on any other count, since the loop below indexes four entries.
    ASSERT_EQ(countdown.size(), 4u);
    // At 110 bpm the counts lie 60 / 110 = 0.545 s apart, give or take 10 ms.
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(countdown[i] - countdown[i - 1], 60.0 / 110, 0.01);
}

}  // namespace
