/*
 * Creates a fixed set of hidden coins once and replays them as a staggered burst. Awake fills the
 * list, and Animate resets and launches the same objects each time, so no burst creates new ones.
 * Without a coin to copy, the list gains nothing and just the sound plays.
 */
#include "game/economy/coins_spawner.h"

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

void CoinsSpawner::Awake() {
    targetPosition = {1.38f, 4.31f, 1};
    if (!burstCoin) return;
    for (int32_t i = 0; i < coinsNum; ++i) {
        engine::GameObject& coin = engine::Instantiate(*burstCoin, &gameObject());
        coin.SetActive(false);
        coins.push_back(&coin);
    }
}

void CoinsSpawner::Animate() {
    using engine::Tween;
    for (size_t i = 0; i < coins.size(); ++i) {
        engine::GameObject* coin = coins[i].get();
        if (!coin) continue;
        // Coins leave a fifteenth of a second apart: coin 0 at once, coin 3 after 0.2 seconds.
        const float d = static_cast<float>(i) / 15;
        // A burst starts from the spawner, whatever the last one left behind.
        Tween::Cancel(*coin);
        coin->transform.localPosition = {0, 0, 0};
        auto* group = coin->GetComponent<engine::CanvasGroup>();
        if (group) group->alpha = 1;
        coin->SetActive(true);
        Tween::MoveX(*coin, 1, 0.2f).SetDelay(d);
        Tween::Move(*coin, targetPosition, 0.2f).SetDelay(d).SetEase(engine::Ease::InOutCubic);
        // The delay adds the 0.2-second flight, so a coin vanishes on arrival.
        if (group) Tween::AlphaCanvas(*group, 0, 0.01f).SetDelay(d + 0.2f);
    }
    if (sound) sound->Play();
}
