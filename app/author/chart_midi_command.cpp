// chart-midi: a chart made from an ordinary arrangement of a song, for one difficulty.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/author/catalogue_commands.h"
#include "app/author/command_table.h"
#include "app/author/options.h"
#include "app/author/song_files.h"
#include "engine/log.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/midi_chart_maker.h"

namespace {

constexpr uintmax_t kMaxMidiBytes = 16u << 20;  // a song's arrangement is a few kilobytes

// Gives the exit code 1 for failures after the options were accepted; wrong usage returns 2
// instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "zarvello-author chart-midi: %s\n", message.c_str());
    return 1;
}

int ChartMidi(const std::vector<std::string>& args) {
    author::Options options;
    std::string error;
    const std::vector<std::string> names = {"midi", "audio", "difficulty", "slug", "data"};
    if (!options.Parse(args, names, &error) || !options.Require(names, &error)) {
        std::fprintf(stderr, "zarvello-author chart-midi: %s\n", error.c_str());
        return 2;
    }
    Menu::LevelDifficulty difficulty;
    std::string slug;
    if (!author::ReadChartTarget(options, "chart-midi", &difficulty, &slug)) return 2;

    // The arrangement is read and parsed before the MP3 is touched, so a bad MIDI file is reported
    // without decoding a whole song first.
    const auto midiBytes = author::ReadBounded(options.Get("midi"), kMaxMidiBytes, &error);
    if (!midiBytes) return Fail(error);
    // The span only borrows midiBytes, viewed as unsigned bytes; the buffer stays alive to the end
    // of the function.
    const auto file = platform::midi::MidiFile::ReadBytes(
        std::span(reinterpret_cast<const uint8_t*>(midiBytes->data()), midiBytes->size()), &error);
    if (!file) return Fail(options.Get("midi") + ": " + error);
    const auto audioBytes =
        author::ReadBounded(options.Get("audio"), author::kMaxAudioBytes, &error);
    if (!audioBytes) return Fail(error);
    // Decoded only for its length, which MakeMidiChart takes along with the notes; the sound
    // itself has no influence on the chart here.
    const auto clip = engine::DecodeMp3(*audioBytes, slug, &error);
    if (!clip) return Fail(options.Get("audio") + ": " + error);

    const auto chart = MakeMidiChart(*file, slug, difficulty, clip->length(), &error);
    if (!chart) return Fail(options.Get("midi") + ": " + error);
    // The maker collects its messages in the result, so they are logged only when a chart was
    // made; on failure the reason is in error.
    for (const std::string& line : chart->log) engine::Log(line);

    // Only the chart is written; unlike chart-audio, this command makes no catalogue entry for the
    // song.
    const std::string path = options.Get("data") + "/Resources/Levels/" + slug + ".json";
    if (!engine::WriteFileAtomic(path, WriteLevelJson(chart->level), &error)) return Fail(error);
    std::printf("%s: %d notes, %.2f a second\n", path.c_str(), chart->notes, chart->notesPerSecond);
    return 0;
}

}  // namespace

ZV_AUTHOR_COMMAND(author::catalogue::kChartMidi.name, author::catalogue::kChartMidi.usage,
                  author::catalogue::kChartMidi.summary, ChartMidi);
