#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

// The coin burst after coins were won: a stream of coins flies from the spawner to the coins
// meter and vanishes there, with one sound. It plays each time the component is enabled.
class CoinsSpawner : public engine::Component {
  public:
    int32_t coinsNum = 0;                       // coins in one burst
    engine::Ref<engine::GameObject> burstCoin;  // copied for each coin; carries a canvas group
    std::vector<engine::Ref<engine::GameObject>> coins;
    engine::Vec3 targetPosition;  // world units: where the coins fly
    engine::Ref<engine::AudioSource> sound;

    void Awake() override;
    void OnEnable() override { Animate(); }
    void Animate();
};
