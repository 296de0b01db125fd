/*
 * Loads a song's chart from a MIDI file, either directly from disk or through a web request
 * awaited frame by frame. Both ways build the same path from the slug, parse into midiFile and end
 * in GetDataFromMidi, which hands the notes to the lanes, sets the note count and collects the
 * countdown times. A failed read or parse is logged and ends there, so lanes, count and countdown
 * times stay as they were.
 */
#include "engine/log.h"
#include "engine/storage/paths.h"
#include "engine/web/web_request.h"
#include "game/catalogue/chart_time.h"
#include "game/play/lane.h"
#include "game/play/song_manager.h"

namespace {
std::string MidiPath(const std::string& slug) {
    return engine::Paths::streamingAssetsPath() + "/" + slug + ".midi";
}
}  // namespace

void SongManager::ReadFromFile() {
    std::string error;
    midiFile = platform::midi::MidiFile::Read(MidiPath(slug), &error);
    if (!midiFile) {
        engine::LogError(MidiPath(slug) + ": " + error);
        return;
    }
    GetDataFromMidi();
}

engine::Routine SongManager::ReadFromWebsite() {
    std::string address = MidiPath(slug);
    // A path that already carries a scheme is used as it stands; a plain one becomes a file URL,
    // so the request can take either.
    if (address.find("://") == std::string::npos) address = engine::FileUrl(address);
    auto request = engine::WebRequest::Get(address);
    request->SendWebRequest();
    while (!request->isDone()) co_await engine::NextFrame{};
    if (request->result() == engine::WebRequest::Result::ConnectionError ||
        request->result() == engine::WebRequest::Result::ProtocolError) {
        engine::LogError(request->error());
        co_return;
    }
    std::string error;
    midiFile = platform::midi::MidiFile::ReadBytes(request->bytes(), &error);
    if (!midiFile) {
        engine::LogError(address + ": " + error);
        co_return;
    }
    GetDataFromMidi();
}

// Unlike a JSON chart, every note of the file counts towards the note count and every note 60 is
// a countdown marker, wherever it stands.
void SongManager::GetDataFromMidi() {
    if (!midiFile) return;
    const std::vector<platform::midi::Note> notes = midiFile->GetNotes();
    const platform::midi::TempoMap tempoMap = midiFile->GetTempoMap();
    // Each lane gets the whole note list, together with the tempo map needed to turn note times
    // into seconds.
    for (auto& lane : lanes)
        if (lane) lane->SetTimeStamps(notes, tempoMap);
    count = static_cast<int>(notes.size());
    LayOutLanes();
    for (const auto& note : notes)
        if (note.noteNumber == 60)
            counterTimeStamps.push_back(ChartSeconds(tempoMap.ToMetric(note.time)));
}
