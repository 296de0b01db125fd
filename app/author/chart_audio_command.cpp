// chart-audio: a chart made from a song's sound alone, for one difficulty, by the same listening
// and charting the game does for a song the player adds.
#include <cstdio>

#include "app/author/catalogue_commands.h"
#include "app/author/command_table.h"
#include "app/author/options.h"
#include "app/author/song_files.h"
#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/song_import.h"

namespace {

// Gives the exit code 1 for failures after the options were accepted; wrong usage returns 2
// instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "zarvello-author chart-audio: %s\n", message.c_str());
    return 1;
}

int ChartAudio(const std::vector<std::string>& args) {
    author::Options options;
    std::string error;
    const std::vector<std::string> names = {"audio", "difficulty", "slug", "data"};
    if (!options.Parse(args, names, &error) || !options.Require(names, &error)) {
        std::fprintf(stderr, "zarvello-author chart-audio: %s\n", error.c_str());
        return 2;
    }
    // Has no value until ReadChartTarget fills it, so nothing may use it before the check below.
    Menu::LevelDifficulty difficulty;
    std::string slug;
    if (!author::ReadChartTarget(options, "chart-audio", &difficulty, &slug)) return 2;
    auto bytes = author::ReadBounded(options.Get("audio"), author::kMaxAudioBytes, &error);
    if (!bytes) return Fail(error);

    // The bytes are moved into the import and must not be used after this line.
    const SongImport import = SongImport::Run(std::move(*bytes), options.Get("audio"), slug);
    if (!import.Result()) return Fail(import.Detail());
    // A copy, since the import is const and the entry's difficulty is changed next.
    ImportedSong song = *import.Result();
    song.entry.difficulty = std::string(Menu::NameOf(difficulty));
    // The enumerator's number is the index into charts and, further down, into notes, so the
    // enum's order must match both. This reference points into song, which has to outlive it.
    const Level& chart = song.charts[static_cast<size_t>(difficulty)];

    const std::string data = options.Get("data");
    const std::string chartPath = data + "/Resources/Levels/" + slug + ".json";
    const std::string entryPath = data + "/Resources/Databases/Songs/" + slug + ".json";
    // The chart goes first, and || skips the entry when that fails, so no new entry is written for
    // a chart that could not be saved. If only the entry fails, the new chart stays on disk.
    if (!engine::WriteFileAtomic(chartPath, WriteLevelJson(chart), &error) ||
        !engine::WriteFileAtomic(entryPath, engine::json::ToJson(song.entry), &error))
        return Fail(error);
    // The " by " part is left out when the artist is empty, and %+ prints the gain's sign for a
    // boost as well as a cut.
    std::printf(
        "%s: %d notes, %.1f bpm, %.1f s; %s: \"%s\"%s%s; loudness %.1f LUFS, true peak %.1f dBTP, "
        "played at %+.1f dB\n",
        chartPath.c_str(), song.notes[static_cast<size_t>(difficulty)], song.entry.bpm,
        song.entry.duration, entryPath.c_str(), song.entry.Name.c_str(),
        song.artist.empty() ? "" : " by ", song.artist.c_str(), song.loudness.integratedLufs,
        song.loudness.truePeakDbtp, song.gainDb);
    return 0;
}

}  // namespace

ZV_AUTHOR_COMMAND(author::catalogue::kChartAudio.name, author::catalogue::kChartAudio.usage,
                  author::catalogue::kChartAudio.summary, ChartAudio);
