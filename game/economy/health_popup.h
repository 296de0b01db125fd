#pragma once
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// The lives popup: lives for an advertisement (offer 1) or for coins (offer 2). Lives bought here
// may go above the five that regeneration restores.
class HealthPopup : public engine::Component {
  public:
    static inline engine::Ref<HealthPopup> instance;  // declared for other parts; never assigned

    int32_t levelPrice = 0;  // coins of offer 2
    int32_t pack1 = 0;       // lives of offer 1 (the advertisement)
    int32_t pack2 = 0;       // lives of offer 2
    engine::Ref<engine::Text> healthCounter, healthCounterFace, healthMain, healthMainFace;
    engine::Ref<engine::Text> coinsMainCounter, coinsMainCounterFace;
    engine::Ref<engine::GameObject> coinsPopup;  // opened instead when coins are short
    engine::Ref<engine::AudioSource> audio;      // purchase sound

    // The popup's third child holds the offers; the first child of each holds its label.
    void Start() override;
    // Shown again, it shows the lives of now.
    void OnEnable() override;
    void onPack1();  // the earned reward of a life advertisement
    void onPack2();
    // Refreshes every label of the popup and saves the profile.
    void UpdateHealth();
};
