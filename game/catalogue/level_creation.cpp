#include "game/catalogue/level_creation.h"

#include <algorithm>
#include <filesystem>

#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "game/catalogue/chart_time.h"

namespace fs = std::filesystem;

namespace {
// Always returns false, so a caller can log, report and leave in one statement.
bool Fail(const std::string& message, std::string* error) {
    engine::LogError(message);
    if (error) *error = message;
    return false;
}
}  // namespace

bool LevelCreation::Read(std::string* error) {
    const std::string folder = engine::Paths::streamingAssetsPath();
    engine::Log("Streaming Assets Path: " + folder);

    std::error_code ec;
    std::vector<std::string> names;
    // Errors go to `ec` instead of being thrown, so a folder that cannot be opened ends the loop
    // at once and is reported below it. The extension must match exactly: "a.mid" and "a.MIDI" are
    // passed over.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".midi")
            names.push_back(it->path().filename().string());
    if (ec) return Fail("MIDI import: cannot list " + folder + ": " + ec.message(), error);
    // Name order, so that which of two files with one slug wins does not depend on the disk.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        engine::Log(name);
        std::string message;
        midiFile = platform::midi::MidiFile::Read(folder + "/" + name, &message);
        if (!midiFile) return Fail("MIDI import stopped at " + name + ": " + message, error);
        const std::string stem = fs::path(name).stem().string();
        // Without a space, find gives npos and substr keeps the whole stem.
        const std::string slug = stem.substr(0, stem.find(' '));
        // A name that begins with a space has no first word, and its chart would be ".json".
        if (slug.empty())
            return Fail("MIDI import stopped at \"" + name +
                            "\": the name begins with a space, so it gives no slug",
                        error);
        if (!GetDataFromMidi(slug, error)) return false;
    }
    return true;
}

Level LevelCreation::MakeLevel(const platform::midi::MidiFile& file, const std::string& slug) {
    Level level;
    level.slug = slug;
    const platform::midi::TempoMap tempoMap = file.GetTempoMap();
    const std::vector<platform::midi::Note> notes = file.GetNotes();
    level.noteNumbers.reserve(notes.size());
    level.timeStamps.reserve(notes.size());
    level.lengths.reserve(notes.size());
    // The notes come in order of time, and their lengths are short: each kind of tick is looked
    // up from where the last one of its kind was found.
    size_t timeSegment = 0, lengthSegment = 0;
    for (const platform::midi::Note& note : notes) {
        level.noteNumbers.push_back(note.noteNumber);
        level.timeStamps.push_back(ChartSeconds(tempoMap.ToMetric(note.time, timeSegment)));
        // The length is converted as if it were a time counted from the start of the file.
        level.lengths.push_back(ChartSeconds(tempoMap.ToMetric(note.length, lengthSegment)) * 10);
    }
    return level;
}

bool LevelCreation::GetDataFromMidi(const std::string& slug, std::string* error) {
    if (!midiFile) return Fail("MIDI import: no MIDI file to convert for \"" + slug + "\"", error);
    const std::string folder = engine::Paths::dataPath() + "/Resources/Levels";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Fail("MIDI import: the chart folder " + folder + " does not exist", error);
    const std::string path = folder + "/" + slug + ".json";
    std::string message;
    // A chart made from a MIDI file of the content is whole or absent, like any file a run leaves
    // behind, and made again by running the import again: it is not waited for to reach the disk.
    if (!engine::WriteFileAtomic(path, WriteLevelJson(MakeLevel(*midiFile, slug)), &message,
                                 engine::FileFlush::IntoPlace))
        return Fail("MIDI import: " + message, error);
    return true;
}
