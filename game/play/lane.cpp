/*
 * Filters a chart into one lane's notes and coins and spawns them as the song clock advances.
 * setData or SetTimeStamps appends to timeStamps, lengths and noteIDs, which must stay parallel
 * because SpawnNote reads all three at one index. Update checks just the entry at each spawn
 * index, and the spawn methods keep references that the Live methods later filter.
 */
#include "game/play/lane.h"

#include "engine/world.h"
#include "game/catalogue/chart_time.h"
#include "game/play/input_control.h"
#include "game/play/long_input_control.h"
#include "game/play/song_manager.h"

void Lane::setData(const Level& level) {
    for (size_t i = 0; i < level.noteNumbers.size(); ++i) {
        if (level.noteNumbers[i] != noteRestrictionNumber) continue;
        timeStamps.push_back(level.timeStamps[i]);
        lengths.push_back(level.lengths[i]);
        // The id is the position in the whole chart, not in the lane: numbers {60, 62, 60} with
        // restriction 60 give ids 0 and 2.
        noteIDs.push_back(static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < level.noteNumbers.size(); ++i)
        if (level.noteNumbers[i] == coinRestrictionNumber)
            coinTimeStamps.push_back(level.timeStamps[i]);
}

void Lane::SetTimeStamps(const std::vector<platform::midi::Note>& notes,
                         const platform::midi::TempoMap& tempoMap) {
    int32_t id = 0;
    for (const auto& note : notes) {
        if (note.noteNumber != noteRestrictionNumber) continue;
        timeStamps.push_back(ChartSeconds(tempoMap.ToMetric(note.time)));
        lengths.push_back(ChartSeconds(tempoMap.ToMetric(note.length)) * 10);
        noteIDs.push_back(id++);
    }
}

// Runs when the lane starts and again when the song controller lays the lanes out for a chart:
// an online song's chart arrives long after the lanes have started.
void Lane::setWidth() {
    rt = &transform();
    rt->size = {width, height};
}

void Lane::Start() { setWidth(); }

void Lane::Update() {
    if (SongManager::GameIsPaused || !SongManager::Instance) return;
    const double noteTime = SongManager::Instance->noteTime;
    // With noteTime 2, a note at 10 s spawns at 8 s and is halfway down its four-second fall at 10
    // s. An entry out of time order would wait behind the one before it.
    if (spawnIndex < static_cast<int>(timeStamps.size()) &&
        SongManager::GetAudioSourceTime() >= timeStamps[static_cast<size_t>(spawnIndex)] - noteTime)
        SpawnNote();
    if (coinsSpawnIndex < static_cast<int>(coinTimeStamps.size()) &&
        SongManager::GetAudioSourceTime() >=
            coinTimeStamps[static_cast<size_t>(coinsSpawnIndex)] - noteTime)
        SpawnCoin();
}

void Lane::SpawnNote() {
    const size_t i = static_cast<size_t>(spawnIndex);
    // The sign picks the template: -0.5 makes a hold note, 0 or more a tap note.
    const bool isHold = lengths[i] < 0;
    const engine::GameObject* prefab = isHold ? longNotePrefab.get() : notePrefab.get();
    if (prefab) {
        engine::GameObject& note = engine::Instantiate(*prefab, &gameObject());
        // z is 0, not 1: the notes are flat.
        note.transform.localScale = engine::Vec3(width, width, 0);
        if (isHold) {
            if (auto* judge = note.GetComponent<LongInputControl>()) {
                judge->timeStamp = timeStamps[i];
                // LongInputControl::Start sizes the bar from this length, so it must be set before
                // that runs.
                judge->length = lengths[i];
                judge->index = noteIDs[i];
                holds_.emplace_back(judge);
            }
        } else if (auto* judge = note.GetComponent<InputControl>()) {
            judge->timeStamp = timeStamps[i];
            judge->index = noteIDs[i];
            notes_.emplace_back(judge);
        }
    }
    // Advances even when the template is unset, so the lane skips that note instead of stalling on
    // it.
    ++spawnIndex;
}

void Lane::SpawnCoin() {
    if (const engine::GameObject* prefab = coinPrefab.get()) {
        engine::GameObject& coin = engine::Instantiate(*prefab, &gameObject());
        coin.transform.localScale = engine::Vec3(width, width, 0);
        if (auto* c = coin.GetComponent<Coin>()) coins_.emplace_back(c);
    }
    ++coinsSpawnIndex;
}

namespace {
// The live entries of a spawn list, dropping those destroyed since.
template <class T>
std::vector<T*> Live(std::vector<engine::Ref<T>>& list) {
    // Destroyed entries leave the stored list for good; inactive ones are left out of the result
    // but kept, so they can reappear.
    std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& r : list)
        if (T* t = r.get(); t->gameObject().activeInHierarchy()) out.push_back(t);
    return out;
}
}  // namespace

std::vector<InputControl*> Lane::LiveNotes() { return Live(notes_); }
std::vector<LongInputControl*> Lane::LiveHolds() { return Live(holds_); }
std::vector<Coin*> Lane::LiveCoins() { return Live(coins_); }
