// chart-midi: a chart made from an ordinary arrangement of a song, for one difficulty.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/author/command_table.h"
#include "app/author/options.h"
#include "engine/log.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/midi_chart_maker.h"

namespace {

constexpr uintmax_t kMaxMidiBytes = 16u << 20;    // a song's arrangement is a few kilobytes
constexpr uintmax_t kMaxAudioBytes = 128u << 20;  // an hour of MP3 at 256 kbit/s is 115 MB

// For failures after the command line was accepted; bad options, difficulty or slug return 2
// instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "zarvello-author chart-midi: %s\n", message.c_str());
    return 1;
}

// The slug names the chart's file: lower-case letters, digits, '-' and '_' only, so that it can
// never lead the file out of the Levels folder.
bool IsSlug(const std::string& slug) {
    // An empty slug would pass the loop below and name a file ".json".
    if (slug.empty() || slug.size() > 64) return false;
    for (char c : slug)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// Asks for the size first, so that a file over the limit is refused before any of it is loaded. An
// empty result comes with a message in `error`, which the caller prefixes with nothing more than
// the command name.
std::optional<std::string> ReadBounded(const std::string& path, uintmax_t most,
                                       std::string* error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The comma operator sets the message first and then makes nullopt the returned value; the
    // size check below uses the same form.
    if (ec) return *error = path + ": cannot be read (" + ec.message() + ")", std::nullopt;
    // The limit itself is still accepted: with 16u << 20, a file of 16777216 bytes passes and one
    // of 16777217 is refused.
    if (size > most)
        return *error = path + ": " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(most) + " a song's file may have",
               std::nullopt;
    auto bytes = engine::ReadFile(path);
    if (!bytes) *error = path + ": cannot be read";
    return bytes;
}

// Checks run from cheap to costly: options, difficulty and slug first, then the arrangement, then
// the audio. The chart is written only after it has been made in full, so an earlier failure
// leaves a chart already at that path as it was.
int ChartMidi(const std::vector<std::string>& args) {
    author::Options options;
    std::string error;
    const std::vector<std::string> names = {"midi", "audio", "difficulty", "slug", "data"};
    // The same list serves as the known and the required names, so all five options must be given,
    // each exactly once.
    if (!options.Parse(args, names, &error) || !options.Require(names, &error)) {
        std::fprintf(stderr, "zarvello-author chart-midi: %s\n", error.c_str());
        return 2;
    }
    const auto difficulty = Menu::LevelDifficultyFromName(options.Get("difficulty"));
    if (!difficulty) {
        std::fprintf(stderr,
                     "zarvello-author chart-midi: unknown difficulty \"%s\" (Training, Easy, "
                     "Medium, Hard, VeryHard or Insane)\n",
                     options.Get("difficulty").c_str());
        return 2;
    }
    const std::string slug = options.Get("slug");
    if (!IsSlug(slug)) {
        std::fprintf(stderr,
                     "zarvello-author chart-midi: the slug \"%s\" is not a song's slug (lower-case "
                     "letters, digits, '-' and '_', at most 64)\n",
                     slug.c_str());
        return 2;
    }

    const auto midiBytes = ReadBounded(options.Get("midi"), kMaxMidiBytes, &error);
    if (!midiBytes) return Fail(error);
    // The span only views the bytes held by midiBytes and copies nothing; that string has to stay
    // alive and unchanged while the file is parsed.
    const auto file = platform::midi::MidiFile::ReadBytes(
        std::span(reinterpret_cast<const uint8_t*>(midiBytes->data()), midiBytes->size()), &error);
    if (!file) return Fail(options.Get("midi") + ": " + error);
    const auto audioBytes = ReadBounded(options.Get("audio"), kMaxAudioBytes, &error);
    if (!audioBytes) return Fail(error);
    // The audio is decoded for its length alone, which the chart maker takes beside the parsed
    // arrangement; no samples are used here.
    const auto clip = engine::DecodeMp3(*audioBytes, slug, &error);
    if (!clip) return Fail(options.Get("audio") + ": " + error);

    const auto chart = MakeMidiChart(*file, slug, *difficulty, clip->length(), &error);
    if (!chart) return Fail(options.Get("midi") + ": " + error);
    // Logged before the write, so the maker's remarks are seen even when the chart can't be saved.
    for (const std::string& line : chart->log) engine::Log(line);

    const std::string path = options.Get("data") + "/Resources/Levels/" + slug + ".json";
    if (!engine::WriteFileAtomic(path, WriteLevelJson(chart->level), &error)) return Fail(error);
    std::printf("%s: %d notes, %.2f a second\n", path.c_str(), chart->notes, chart->notesPerSecond);
    return 0;
}

}  // namespace

ZV_AUTHOR_COMMAND("chart-midi", "--midi FILE --audio FILE --difficulty NAME --slug SLUG --data DIR",
                  "makes <data>/Resources/Levels/<slug>.json from an ordinary arrangement of the "
                  "song (tune, bass, drums on channel 10) at the difficulty's note rate",
                  ChartMidi);
