#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/catalogue/level.h"
#include "game/play/coin.h"
#include "game/play/input_control.h"
#include "game/play/long_input_control.h"
#include "platform/midi/note.h"
#include "platform/midi/tempo_map.h"

// One of the four lanes. It takes its own notes and coins out of the chart by note number and
// creates each falling object from its template when the song time reaches the object's time
// minus the song's noteTime, at most one note and one coin per frame.
class Lane : public engine::Component {
  public:
    float width = 0, height = 0;  // canvas units, set by the song controller
    int32_t noteRestrictionNumber = 0;
    int32_t coinRestrictionNumber = 0;
    engine::Ref<engine::GameObject> notePrefab;      // tap-note template
    engine::Ref<engine::GameObject> longNotePrefab;  // hold-note template
    engine::Ref<engine::GameObject> coinPrefab;      // coin template

    std::vector<double> timeStamps;      // seconds, in chart order
    std::vector<double> lengths;         // length values; negative for a hold note
    std::vector<int32_t> noteIDs;        // a JSON chart's entry positions
    std::vector<double> coinTimeStamps;  // seconds, in chart order
    engine::Transform* rt = nullptr;     // the lane's own rectangle
    int spawnIndex = 0;
    int coinsSpawnIndex = 0;

    void setData(const Level& level);
    // From a MIDI file's notes, with its tempo map for the seconds; ids count within the lane.
    void SetTimeStamps(const std::vector<platform::midi::Note>& notes,
                       const platform::midi::TempoMap& tempoMap);
    void setWidth();

    void Start() override;
    void Update() override;

    // What this lane spawned that is still in the scene and awake, oldest first: the bot finds
    // what is due in a lane here instead of searching the lane's children.
    std::vector<InputControl*> LiveNotes();
    std::vector<LongInputControl*> LiveHolds();
    std::vector<Coin*> LiveCoins();

  private:
    void SpawnNote();
    void SpawnCoin();

    std::vector<engine::Ref<InputControl>> notes_;
    std::vector<engine::Ref<LongInputControl>> holds_;
    std::vector<engine::Ref<Coin>> coins_;
};
