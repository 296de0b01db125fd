#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// The gems popup: the gems held, when the next free gem comes, and an exchange of coins for gems.
// With the gold status its offer is hidden and its content moves to the middle.
class GemsManager : public engine::Component {
  public:
    static inline engine::Ref<GemsManager> instance;  // declared for other parts; never assigned

    int32_t levelPrice = 0;  // coins of the exchange
    int32_t pack1 = 0;       // gems it gives
    engine::Ref<engine::Text> gemsCounter, gemsCounterFace, gemsMain, gemsMainFace;
    engine::Ref<engine::Text> coinsMainCounter, coinsMainCounterFace;
    engine::Ref<engine::Text> nextGemText;  // the day the next free gem comes
    engine::Ref<engine::GameObject> coinsPopup, gemWinPanel, buttons, content;

    void Awake() override;
    // The popup's third child holds the exchange offer, whose first text is its price label.
    void Start() override;
    // Shown again, it shows the gems of now (a song bought since).
    void OnEnable() override;
    void onPack1();  // the coins-for-gems exchange
    // Refreshes the popup's labels and saves the profile.
    void UpdateGems();

    // The stored moment of the next free gem as the player reads it: its day ("24/01/2027"),
    // "النهارده" (today) once it has come, and a dash when it cannot be read.
    static std::string NextGemDay(const std::string& stored);
};
