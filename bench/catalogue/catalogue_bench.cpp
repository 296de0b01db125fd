// Chart import and chart load: a made-up 10,000-note file with a tempo change every bar, and our
// densest shipped chart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/atomic_file.h"
#include "game/catalogue/level.h"
#include "game/catalogue/level_creation.h"
#include "platform/midi/midi_file.h"
#include "tests/platform/midi/midi_builder.h"

namespace {

// Four tracks of 2,500 notes each on the sixteenth-note grid (480 ticks per quarter), running
// status inside each track, and a conductor track whose tempo moves every bar between 100 and 160
// bpm.
midi_test::Bytes DenseFile() {
    // 120 ticks is a quarter of the 480-tick quarter note, so one sixteenth; 16 of them make a
    // 1,920-tick bar. 2500 / 16 + 1 gives 157 tempo events, enough to cover the last, partly
    // filled bar.
    constexpr int kNotesPerTrack = 2500, kStep = 120;
    midi_test::TrackBuilder conductor;
    // Tempo values are microseconds per quarter note. Bar 0 gives 375000 (160 bpm); bar 1 gives 37
    // % 8 = 5, so 375000 + 5 * 28125 = 515625, about 116 bpm. Multiplying by 37 makes neighbouring
    // bars jump between the eight values instead of climbing through them.
    for (int bar = 0; bar < kNotesPerTrack / 16 + 1; ++bar)
        conductor.Tempo(bar ? 16 * kStep : 0, 375000 + (bar * 37 % 8) * 28125);
    conductor.EndOfTrack();
    // The list copies the conductor, so its end-of-track event has to be written before this line.
    std::vector<midi_test::TrackBuilder> tracks = {conductor};
    for (int lane = 0; lane < 4; ++lane) {
        midi_test::TrackBuilder t;
        const int number = 65 + 2 * lane;
        // Lanes start 30 ticks apart (0, 30, 60, 90), so no two notes of the file start on the
        // same tick. This first event also carries the status byte that the running-status events
        // below rely on.
        t.NoteOn(static_cast<uint32_t>(lane * kStep / 4), number);
        for (int i = 0; i < kNotesPerTrack; ++i) {
            // A note-on with velocity 0 ends the note, which keeps the status at 0x90 throughout
            // the track. Each note sounds for 60 ticks and rests for 60, which adds up to one
            // kStep.
            t.Channel(kStep / 2, 0x90, number, 0, /*running=*/true);
            // The first note was started before the loop, so the last pass only ends a note;
            // otherwise the track would hold 2,501 starts and one would never end.
            if (i + 1 < kNotesPerTrack) t.Channel(kStep / 2, 0x90, number, 100, true);
        }
        tracks.push_back(t.EndOfTrack());
    }
    return midi_test::File(480, tracks);
}

// The path is joined by the compiler, so ZARVELLO_SOURCE_DIR must be defined as a string literal.
const std::string kDensestChart = ZARVELLO_SOURCE_DIR "/assets/StreamingAssets/henna.midi";

// Times the whole import from bytes already in memory: parsing the MIDI, making the level and
// writing its JSON. The rate it reports counts the level's entries, as the importer made them, not
// the notes in the file.
void ImportBytes(benchmark::State& state, const midi_test::Bytes& bytes) {
    size_t entries = 0;
    for (auto _ : state) {
        auto file = platform::midi::MidiFile::ReadBytes(bytes);
        // SkipWithError does not leave the loop by itself, so the function returns, and no
        // counters are set for a failed run.
        if (!file) return state.SkipWithError("not a MIDI file");
        const Level level = LevelCreation::MakeLevel(*file, "bench");
        std::string json = WriteLevelJson(level);
        entries = level.noteNumbers.size();
        benchmark::DoNotOptimize(json);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries));
}

// The level is declared inside the loop, so every pass fills an empty one, and allocating and
// freeing its lists is part of the time.
void LoadJson(benchmark::State& state, const std::string& json) {
    size_t entries = 0;
    for (auto _ : state) {
        Level level;
        if (!ReadLevelJson(json, level)) return state.SkipWithError("chart not readable");
        entries = level.noteNumbers.size();
        benchmark::DoNotOptimize(level);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["bytes"] = static_cast<double>(json.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries));
}

// What the chart load is measured against: the same text parsed into an nlohmann-json document
// and its three lists copied out, with no checks at all.
void DomParse(benchmark::State& state, const std::string& json) {
    size_t entries = 0;
    for (auto _ : state) {
        // The last argument turns exceptions off, so malformed text comes back as a discarded
        // value, which the next line checks.
        const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        if (doc.is_discarded()) return state.SkipWithError("chart not readable");
        Level level;
        // Indexing a const document cannot add a missing key, so the text must hold all four keys
        // read here.
        level.slug = doc["slug"].get<std::string>();
        level.noteNumbers = doc["noteNumbers"].get<std::vector<int32_t>>();
        level.timeStamps = doc["timeStamps"].get<std::vector<double>>();
        level.lengths = doc["lengths"].get<std::vector<double>>();
        entries = level.noteNumbers.size();
        benchmark::DoNotOptimize(level);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries));
}

// An unreadable file gives empty bytes instead of an error here; ImportBytes is where a failed
// parse gets reported.
midi_test::Bytes ShippedBytes() {
    const std::string text = engine::ReadFile(kDensestChart).value_or("");
    return midi_test::Bytes(text.begin(), text.end());
}

std::string JsonOf(const midi_test::Bytes& bytes) {
    auto file = platform::midi::MidiFile::ReadBytes(bytes);
    return file ? WriteLevelJson(LevelCreation::MakeLevel(*file, "bench")) : std::string();
}

// The chart as the game holds it: read from its file (which leaves room after the text).
std::string AsReadFromFile(const std::string& json) {
    // The process id in the name keeps two benchmark processes running at once from using the same
    // file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zarvello-bench-chart-" + std::to_string(getpid()) + ".json"))
                                 .string();
    // A failed write or read falls back to the text passed in, so the benchmark still runs, though
    // on a string that did not come from a file.
    if (!engine::WriteFileAtomic(path, json, nullptr, engine::FileFlush::IntoPlace)) return json;
    std::string read = engine::ReadFile(path).value_or(json);
    std::filesystem::remove(path);
    return read;
}

// The input is built as an argument, before the timed loop starts, so making it costs the result
// nothing. The same holds for the benchmarks below.
void BM_ImportDense10000(benchmark::State& state) { ImportBytes(state, DenseFile()); }
void BM_LoadChartDense10000(benchmark::State& state) {
    LoadJson(state, AsReadFromFile(JsonOf(DenseFile())));
}
void BM_DomParseDense10000(benchmark::State& state) {
    // Takes the same text by the same route as BM_LoadChartDense10000, so the two times differ
    // only by the reader.
    DomParse(state, AsReadFromFile(JsonOf(DenseFile())));
}
void BM_ImportDensestShipped(benchmark::State& state) { ImportBytes(state, ShippedBytes()); }
void BM_LoadChartDensestShipped(benchmark::State& state) {
    LoadJson(
        state,
        engine::ReadFile(ZARVELLO_SOURCE_DIR "/assets/Resources/Levels/henna.json").value_or(""));
}

}  // namespace

BENCHMARK(BM_ImportDense10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChartDense10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomParseDense10000)->Unit(benchmark::kMillisecond);
// The shipped chart is reported in microseconds and the made-up file in milliseconds; mind the
// unit when comparing them.
BENCHMARK(BM_ImportDensestShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadChartDensestShipped)->Unit(benchmark::kMicrosecond);
