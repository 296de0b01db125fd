// The chart import as a whole process, beside the same work done with python3-mido and with
// @tonejs/midi (mido_import.py, tonejs_import.cjs): each run reads a folder holding one MIDI file,
// turns its notes into the chart document and writes it as ours does (a temporary file renamed
// into place), start-up included. Two files, made here:
// a 10,000-note file with 200 tempo changes, and a 27,240-note arrangement of sixteen instruments
// shaped like a real one (running status, chords, drums, controllers, pitch bends, lyrics and
// markers).
//
// Before timing, each tool's chart is compared with ours byte for byte: a tool that writes other
// bytes is reported as an error, not timed. The time is the wall clock from spawning to reaping the
// process; `cpu_ms` is the process's own user and system time. At the end a table gives how many
// times faster ours is than each.
//
//   scripts/install-bench-deps.sh           python3-mido and @tonejs/midi (missing ones are
//   skipped) build-release/bench/midi_import/bench_midi_import --benchmark_repetitions=5
//
//   bench_midi_import --write-files DIR    only writes the two files into DIR
//
//   ZARVELLO_BENCH_NPM_CACHE  where install-bench-deps.sh put @tonejs/midi
//   ZARVELLO_MIDI_BASELINE    another zarvello-author to time beside ours (an older build)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bench/common/quiet_process.h"
#include "tests/platform/midi/midi_builder.h"

namespace {

namespace fs = std::filesystem;
using midi_test::Bytes;

// ---- The files ----

// The events of one track at absolute ticks, written in tick order with running status wherever
// the status repeats, as sequencers write them. At one tick the note-offs go first, so a note that
// ends where the next of its number begins is closed before that one opens.
class Track {
  public:
    explicit Track(int channel = 0, bool offAsZeroVelocity = false)
        : channel_(channel), zeroVelocityOff_(offAsZeroVelocity) {}

    void Note(int64_t tick, int64_t length, int number, int velocity) {
        Add(tick, 2,
            {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(number),
             static_cast<uint8_t>(velocity)});
        if (zeroVelocityOff_)
            Add(tick + length, 0,
                {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(number), 0});
        else
            Add(tick + length, 0,
                {static_cast<uint8_t>(0x80 | channel_), static_cast<uint8_t>(number), 64});
    }
    void Control(int64_t tick, int controller, int value) {
        Add(tick, 1,
            {static_cast<uint8_t>(0xB0 | channel_), static_cast<uint8_t>(controller),
             static_cast<uint8_t>(value)});
    }
    void Program(int64_t tick, int program) {
        Add(tick, 1, {static_cast<uint8_t>(0xC0 | channel_), static_cast<uint8_t>(program)});
    }
    void PitchBend(int64_t tick, int value) {  // 0..16383, 8192 in the middle
        Add(tick, 1,
            {static_cast<uint8_t>(0xE0 | channel_), static_cast<uint8_t>(value & 0x7F),
             static_cast<uint8_t>(value >> 7 & 0x7F)});
    }
    void Meta(int64_t tick, uint8_t type, const std::string& text) {
        Bytes event{0xFF, type};
        midi_test::PutVariableLength(event, static_cast<uint32_t>(text.size()));
        event.insert(event.end(), text.begin(), text.end());
        Add(tick, 1, event);
    }
    void Meta(int64_t tick, uint8_t type, const Bytes& data) {
        Meta(tick, type, std::string(data.begin(), data.end()));
    }
    void Tempo(int64_t tick, uint32_t micros) {
        Meta(tick, 0x51,
             Bytes{static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8),
                   static_cast<uint8_t>(micros)});
    }
    void SysEx(int64_t tick, const Bytes& data) {
        Bytes event{0xF0};
        midi_test::PutVariableLength(event, static_cast<uint32_t>(data.size()));
        event.insert(event.end(), data.begin(), data.end());
        Add(tick, 1, event);
    }

    Bytes Chunk() {
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return std::tie(a.tick, a.rank) < std::tie(b.tick, b.rank);
        });
        Bytes body;
        int64_t last = 0;
        uint8_t running = 0;
        for (const Event& e : events_) {
            midi_test::PutVariableLength(body, static_cast<uint32_t>(e.tick - last));
            last = e.tick;
            const bool channelMessage = e.bytes[0] < 0xF0;
            const size_t from = channelMessage && e.bytes[0] == running ? 1 : 0;
            body.insert(body.end(), e.bytes.begin() + static_cast<long>(from), e.bytes.end());
            // Meta and system-exclusive events leave running status alone in our reader; writers
            // disagree, so one is never relied on across them.
            running = channelMessage ? e.bytes[0] : 0;
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        return midi_test::Chunk("MTrk", body);
    }

  private:
    struct Event {
        int64_t tick;
        int rank;  // 0 note-off, 1 anything else, 2 note-on
        Bytes bytes;
    };
    void Add(int64_t tick, int rank, Bytes bytes) {
        events_.push_back({tick, rank, std::move(bytes)});
    }
    int channel_;
    bool zeroVelocityOff_;
    std::vector<Event> events_;
};

Bytes FileOf(int ticksPerQuarter, std::vector<Track>& tracks) {
    Bytes out = midi_test::Header(1, static_cast<int>(tracks.size()), ticksPerQuarter);
    for (Track& t : tracks) {
        const Bytes chunk = t.Chunk();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// 10,000 notes of the chart's numbers one after another, and 200 tempo changes spread over them.
Bytes TempoHeavyFile() {
    constexpr int kTicks = 480, kNotes = 10'000, kTempos = 200, kStep = 120;
    std::vector<Track> tracks(2);
    for (int i = 0; i < kTempos; ++i)
        tracks[0].Tempo(int64_t{i} * kNotes * kStep / kTempos,
                        static_cast<uint32_t>(380'000 + (i * 7919) % 240'000));
    const int numbers[] = {65, 67, 69, 71, 60, 65, 69};
    for (int i = 0; i < kNotes; ++i)
        tracks[1].Note(int64_t{i} * kStep, 40 + (i * 37) % 70, numbers[i % 7], 100);
    return FileOf(kTicks, tracks);
}

// A five-minute arrangement: a conductor track, fifteen instruments and the drums, 27,240 notes.
Bytes ArrangementFile() {
    constexpr int kTicks = 480, kBars = 160, kBar = 4 * kTicks;
    std::vector<Track> tracks;
    Track conductor;
    conductor.Meta(0, 0x03, std::string("Arrangement"));
    conductor.Meta(0, 0x58, Bytes{4, 2, 24, 8});
    conductor.Meta(0, 0x59, Bytes{0xFD, 1});
    for (int bar = 0; bar < kBars; bar += 8) {
        conductor.Tempo(int64_t{bar} * kBar, static_cast<uint32_t>(480'000 + (bar % 24) * 2'500));
        conductor.Meta(int64_t{bar} * kBar, 0x06, "Section " + std::to_string(bar / 8 + 1));
    }
    conductor.Tempo(int64_t{kBars - 2} * kBar, 600'000);  // the ending slows down
    conductor.Tempo(int64_t{kBars - 1} * kBar, 750'000);
    tracks.push_back(std::move(conductor));

    // A pitch of the chord of a bar: four chords of the key in turn.
    auto pitchOf = [](int bar, int degree, int octave) {
        static const int roots[] = {0, 9, 5, 7};
        static const int chord[] = {0, 4, 7, 11};
        return 48 + octave * 12 + roots[bar % 4] + chord[degree % 4];
    };
    for (int instrument = 0; instrument < 15; ++instrument) {
        const int channel = instrument < 9 ? instrument : instrument + 1;  // 9 is the drums'
        Track t(channel, instrument % 3 == 1);
        t.Meta(0, 0x03, "Instrument " + std::to_string(instrument + 1));
        t.Program(0, (instrument * 11) % 128);
        t.Control(0, 7, 100);
        t.Control(0, 10, 16 + instrument * 6);
        if (instrument == 0) t.SysEx(0, Bytes{0x7E, 0x7F, 0x09, 0x01, 0xF7});
        // Instruments alternate between long chords, eighths, sixteenths and arpeggios.
        const int kind = instrument % 4;
        const int step = kind == 0   ? kTicks * 2
                         : kind == 1 ? kTicks / 2
                         : kind == 2 ? kTicks / 4
                                     : kTicks / 3;
        const int voices = kind == 0 ? 3 : 1;
        for (int bar = 0; bar < kBars; ++bar) {
            const int64_t barStart = int64_t{bar} * kBar;
            if (bar % 8 == 7 && kind == 2) continue;  // a bar of rest now and then
            for (int64_t at = 0; at < kBar; at += step)
                for (int v = 0; v < voices; ++v) {
                    const int degree = static_cast<int>(at / step) + v;
                    const int number = pitchOf(bar, degree, instrument % 3);
                    t.Note(barStart + at, step - 10 - (instrument % 5) * 4, number,
                           60 + (degree * 13 + instrument) % 60);
                }
            if (kind == 0)  // an expression swell over each bar
                for (int64_t at = 0; at < kBar; at += kTicks / 8)
                    t.Control(barStart + at, 11, 64 + static_cast<int>(at * 63 / kBar));
            if (instrument == 5)  // a lead that bends into the bar
                for (int i = 0; i < 16; ++i) t.PitchBend(barStart + i * 10, 8192 - 2048 + i * 128);
            if (instrument == 6) t.Meta(barStart, 0x05, "la");
        }
        tracks.push_back(std::move(t));
    }
    Track drums(9);
    drums.Meta(0, 0x03, std::string("Drums"));
    for (int bar = 0; bar < kBars; ++bar)
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const int64_t at = int64_t{bar} * kBar + sixteenth * kTicks / 4;
            drums.Note(at, 30, 42, 70 + (sixteenth % 4) * 10);  // hi-hat
            if (sixteenth % 4 == 0) drums.Note(at, 60, 36, 110);
            if (sixteenth % 8 == 4) drums.Note(at, 60, 38, 105);
            if (sixteenth == 14 && bar % 4 == 3) drums.Note(at, 120, 49, 120);
        }
    tracks.push_back(std::move(drums));
    return FileOf(kTicks, tracks);
}

// ---- The tools ----

struct Tool {
    std::string name;
    std::vector<std::string> command;  // the folder arguments follow
    std::vector<std::string> after;    // what comes after them
    std::string missing;               // why it cannot run here, "" when it can
};

std::string Env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

struct Outcome {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int exitCode = -1;
};

Outcome RunProcess(const std::vector<std::string>& args) {
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    const bench::ProcessEnd end = bench::RunQuietly(args);
    if (!end.started) return outcome;
    outcome.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    outcome.cpuSeconds = seconds(end.usage.ru_utime) + seconds(end.usage.ru_stime);
    outcome.exitCode = end.exitCode;
    outcome.ok = outcome.exitCode == 0;
    return outcome;
}

std::vector<Tool> Tools() {
    std::vector<Tool> tools;
    tools.push_back({"ours", {ZARVELLO_AUTHOR, "import-midi", "--streaming-assets"}, {}, ""});
    if (const char* baseline = std::getenv("ZARVELLO_MIDI_BASELINE"))
        tools.push_back({"baseline", {baseline, "import-midi", "--streaming-assets"}, {}, ""});
    // The scripts take the two folders in the same order, without the option names.
    Tool mido{"mido", {"/usr/bin/python3", ZARVELLO_BENCH_DIR "/mido_import.py"}, {}, ""};
    if (!RunProcess({"/usr/bin/python3", "-c", "import mido"}).ok)
        mido.missing = "python3-mido is not installed: run scripts/install-bench-deps.sh";
    tools.push_back(mido);
    const std::string modules =
        Env("ZARVELLO_BENCH_NPM_CACHE", Env("XDG_CACHE_HOME", Env("HOME", "/root") + "/.cache") +
                                            "/zarvello/bench-midi-import") +
        "/node_modules";
    Tool tonejs{"tonejs", {"node", ZARVELLO_BENCH_DIR "/tonejs_import.cjs"}, {modules}, ""};
    if (!RunProcess({"node", "--version"}).ok)
        tonejs.missing = "node is not installed: run scripts/install-bench-deps.sh";
    else if (!fs::exists(modules + "/@tonejs/midi/package.json"))
        tonejs.missing =
            "@tonejs/midi is not in " + modules + ": run scripts/install-bench-deps.sh";
    tools.push_back(tonejs);
    return tools;
}

// ---- One folder per file and tool ----

const fs::path kRoot = fs::temp_directory_path() / "zarvello-bench-midi-import";

struct Case {
    std::string file;  // the slug
    fs::path streaming, data;
};

Case Prepare(const std::string& slug, const Bytes& bytes, const std::string& tool) {
    Case c{slug, kRoot / tool / slug / "streaming", kRoot / tool / slug / "data"};
    fs::create_directories(c.streaming);
    fs::create_directories(c.data / "Resources" / "Levels");
    std::ofstream(c.streaming / (slug + ".midi"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return c;
}

std::vector<std::string> CommandOf(const Tool& tool, const Case& c) {
    std::vector<std::string> args = tool.command;
    args.push_back(c.streaming.string());
    if (tool.name == "ours" || tool.name == "baseline") args.push_back("--data");
    args.push_back(c.data.string());
    args.insert(args.end(), tool.after.begin(), tool.after.end());
    return args;
}

std::optional<std::string> ChartOf(const Case& c) {
    std::ifstream in(c.data / "Resources" / "Levels" / (c.file + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> ourCharts;  // by file: what ours wrote, the bytes to match

void BM_Import(benchmark::State& state, Tool tool, std::string slug, Bytes bytes) {
    if (!tool.missing.empty()) {
        state.SkipWithError(("skipped: " + tool.missing).c_str());
        return;
    }
    const Case c = Prepare(slug, bytes, tool.name);
    const Outcome first = RunProcess(CommandOf(tool, c));
    const std::optional<std::string> chart = ChartOf(c);
    if (!first.ok || !chart) {
        state.SkipWithError(
            (tool.name + " failed (exit " + std::to_string(first.exitCode) + ") or wrote no chart")
                .c_str());
        return;
    }
    if (tool.name == "ours") ourCharts[slug] = *chart;
    if (!ourCharts.count(slug)) {
        // A filter left ours out: its chart is made once here to compare with.
        const Tool ours = Tools().front();
        const Case reference = Prepare(slug, bytes, ours.name);
        if (RunProcess(CommandOf(ours, reference)).ok)
            if (const auto made = ChartOf(reference)) ourCharts[slug] = *made;
    }
    const auto ours = ourCharts.find(slug);
    if (ours == ourCharts.end()) {
        state.SkipWithError("ours wrote no chart, so there is nothing to compare with");
        return;
    }
    if (*chart != ours->second) {
        state.SkipWithError((tool.name + " wrote other bytes than ours (" +
                             std::to_string(chart->size()) + " against " +
                             std::to_string(ours->second.size()) + ")")
                                .c_str());
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const Outcome run = RunProcess(CommandOf(tool, c));
        if (!run.ok) {
            state.SkipWithError((tool.name + " failed").c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["chart_bytes"] = static_cast<double>(chart->size());
    state.SetLabel(std::to_string(bytes.size()) + "-byte file");
}

// ---- The ratios ----

// Prints the console report, and at the end how many times faster ours is than each tool for each
// file: the medians when the run has repetitions, else the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            Figure& f = figures_[r.run_name.function_name];
            if (median || !f.fromMedian) {
                const auto cpu = r.counters.find("cpu_ms");
                f = {r.GetAdjustedRealTime(), cpu == r.counters.end() ? 0 : cpu->second.value,
                     median};
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nwhole process, ms of wall clock / ms of CPU, and ours N times faster:\n");
        for (const auto& [name, figure] : figures_) {
            const size_t slash = name.rfind('/');
            const std::string file = name.substr(0, slash), tool = name.substr(slash + 1);
            const auto ours = figures_.find(file + "/ours");
            std::printf("  %-40s %8.2f ms %8.2f ms CPU", name.c_str(), figure.wall, figure.cpu);
            if (tool != "ours" && ours != figures_.end() && ours->second.wall > 0)
                std::printf("   ours %5.1fx faster (wall), %5.1fx (CPU)",
                            figure.wall / ours->second.wall,
                            ours->second.cpu > 0 ? figure.cpu / ours->second.cpu : 0.0);
            std::printf("\n");
        }
        double load[3] = {0, 0, 0};
        if (getloadavg(load, 3) == 3)
            std::printf("load average at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    }

  private:
    struct Figure {
        double wall = 0, cpu = 0;  // in the report's unit (ms)
        bool fromMedian = false;
    };
    std::map<std::string, Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"tempo10k", TempoHeavyFile()}, {"arrangement27k", ArrangementFile()}};
    // `--write-files DIR` only writes the two files there, for a profiler's runs of one tool.
    if (argc == 3 && std::string(argv[1]) == "--write-files") {
        for (const auto& [slug, bytes] : files)
            std::ofstream(fs::path(argv[2]) / (slug + ".midi"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<long>(bytes.size()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
        benchmark::AddCustomContext("load average at the start", text);
    }
    const std::vector<Tool> tools = Tools();
    // Ours first for each file: the others' charts are compared with what it wrote.
    for (const auto& [slug, bytes] : files)
        for (const Tool& tool : tools)
            benchmark::RegisterBenchmark(("MidiImport/" + slug + "/" + tool.name).c_str(),
                                         BM_Import, tool, slug, bytes)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(kRoot);
    return 0;
}
