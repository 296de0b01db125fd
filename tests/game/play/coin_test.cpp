/*
 * Follows a single coin down lane 0 and checks when a touch collects it, what collecting does and
 * how the coin leaves. The fixture makes a coin template, hands it to the four lanes and notes the
 * player's coin balance. A test then starts the song with FallTo, touches the canvas and steps a
 * frame so that the touch is seen. The outcome is read from the coin itself, the score and the
 * player's balance. Two ways out compete: the end of the fall at song time 2.0 and the end of the
 * 0.8 s flight after a hit.
 */
#include "game/play/coin.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/play/lane.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/scoring/score_manager.h"
#include "game/scoring/vibration.h"
#include "platform/device/vibration.h"
#include "tests/game/play/play_rig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::testing::HeadlessWorld;

constexpr Vec2 kEmpty{-405, -900};  // lane 0, far below the falling coin

// A coin in lane 0 (note number 64) due at the hit line at 1.0 s, on its way from song time 0,
// made from a plain coin template like the game's.
class LaneCoin : public ::testing::Test {
  protected:
    explicit LaneCoin(double seconds = 10) : rig({{64, 1.0}}, seconds) {
        engine::World& w = rig.hw().world();
        GameObject& coin = w.CreateTemplate("Coin");
        coin.AddComponent<engine::SpriteRenderer>()->enabled = false;
        auto* area = coin.AddComponent<engine::BoxCollider2D>();
        area->size = {0.5f, 0.5f};
        area->enabled = false;
        auto* sound = coin.AddComponent<engine::AudioSource>();
        sound->SetClip(Clip());
        coin.AddComponent<Coin>()->sound = sound;
        for (int i = 0; i < 4; ++i) rig.lane(i).coinPrefab = &coin;
        Player::instance->vibrationLevel = 100;
        Player::instance->vibration = true;
        coinsBefore = Player::instance->coins;
    }
    // The handler outlives a test, so it is taken off here, where it also happens after a failed
    // ASSERT.
    ~LaneCoin() override { scoring::SetVibrationHandler(nullptr); }

    // One second of mono sound, long enough to be still playing when the test looks right after
    // the hit.
    static engine::AudioClipPtr Clip() {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->frequency = 44100;
        clip->channels = 1;
        clip->samples = 44100;
        clip->data.assign(44100, 0.1f);
        return clip;
    }

    // Null once the lane holds no coin, which is how the tests see that it is gone. Ask again
    // after stepping, because a coin kept by reference dies with its object.
    Coin* TheCoin() {
        auto coins = rig.lane(0).gameObject().GetComponentsInChildren<Coin>();
        return coins.empty() ? nullptr : coins[0];
    }
    // Where the coin will be in the next frame, so a touch begun now lands on it.
    Vec2 NextSpot() {
        // The coin falls 1336 canvas units a second, about 22.3 a frame.
        const Vec2 now = HeadlessWorld::CanvasOf(TheCoin()->gameObject());
        return {now.x, now.y - 1336.0f / 60};
    }
    void FallTo(double songTime) {
        rig.Start();
        rig.StepToSongTime(songTime);
    }
    // Counted from the balance before the song, so the player's starting coins do not matter.
    int CoinsGained() const { return Player::instance->coins - coinsBefore; }

    PlayRig rig;
    int coinsBefore = 0;
};

TEST_F(LaneCoin, ATouchThatBeginsOnItCollectsItOnceAndItFliesOutOfTheLane) {
    scoring::SetVibrationHandler(&platform::device::Vibration::Vibrate);
    platform::device::Vibration::ClearRecord();
    FallTo(0.8);
    rig.hw().BeginTouch(0, NextSpot());
    rig.hw().Step();
    Coin& coin = *TheCoin();
    ASSERT_TRUE(coin.hit);
    EXPECT_EQ(rig.score().coinsCollected, 1);
    EXPECT_EQ(CoinsGained(), 1);
    ASSERT_EQ(&coin.sound->gameObject(), &coin.gameObject()) << "its own sound, not the template's";
    EXPECT_TRUE(coin.sound->isPlaying());
    EXPECT_EQ(platform::device::Vibration::record(), std::vector<int32_t>{500})
        << "a coin buzzes for half a second whatever the length setting (100 ms)";
    EXPECT_EQ(ScoreManager::totalMiss + rig.score().notesIndex, 0) << "a coin is no note";

    rig.hw().EndTouch(0);
    rig.hw().Step();
    // The first finger is already up, so this is a lone new touch right on the coin; only the
    // earlier hit keeps it from counting again.
    rig.hw().BeginTouch(1, HeadlessWorld::CanvasOf(coin.gameObject()));
    rig.hw().Step();
    EXPECT_EQ(rig.score().coinsCollected, 1) << "collected once";

    rig.hw().StepSeconds(0.4);
    const Vec3 at = coin.transform().position();
    EXPECT_GT(at.y, 2) << "on its way up, no longer placed by the fall";
    EXPECT_LT(coin.transform().localScale.x, 100) << "shrinking from the lane's width";
    EXPECT_EQ(coin.GetComponent<engine::SpriteRenderer>()->color, engine::Color::White());
    // By now about 0.88 s have passed since the hit, more than the flight's 0.8 s, yet the song is
    // only near 1.7 s. So it is the flight that removes the coin, not the end of its fall at 2.0
    // s.
    rig.hw().StepSeconds(0.45);
    EXPECT_EQ(TheCoin(), nullptr) << "gone when its 0.8 s flight ends";
}

TEST_F(LaneCoin, TwoFingersOrASlidingTouchDoNotCollectIt) {
    FallTo(0.6);
    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().BeginTouch(1, NextSpot());
    rig.hw().Step();
    EXPECT_FALSE(TheCoin()->hit) << "two fingers down";
    rig.hw().EndTouch(1);
    rig.hw().Step();
    // With the second finger lifted, finger 0 is alone again, so what rules it out now is that its
    // touch began on the empty spot.
    rig.hw().MoveTouch(0, NextSpot());
    rig.hw().Step();
    EXPECT_FALSE(TheCoin()->hit) << "a finger that slides onto it";
    EXPECT_EQ(rig.score().coinsCollected, 0);
}

TEST_F(LaneCoin, WhilePausedItStandsStillAndATapStillCollectsIt) {
    FallTo(0.7);
    rig.song().OnPauseGameButton();
    rig.hw().Step();
    const Vec2 still = HeadlessWorld::CanvasOf(TheCoin()->gameObject());
    rig.hw().Step(10);
    EXPECT_EQ(HeadlessWorld::CanvasOf(TheCoin()->gameObject()), still);
    // The coin does not move while paused, so the touch goes where it stands and not to NextSpot.
    rig.hw().BeginTouch(0, still);
    rig.hw().Step();
    EXPECT_TRUE(TheCoin()->hit);
    EXPECT_EQ(CoinsGained(), 1);
}

//  song time  0.0     1.0       2.0
//  coin       spawn   hit line  out of the lane: gone, never a miss
TEST_F(LaneCoin, AnUntouchedCoinFallsOutUnreportedAndCannotBeTakenAfterwards) {
    FallTo(1.95);
    const Vec2 last = HeadlessWorld::CanvasOf(TheCoin()->gameObject());
    // The fall takes two seconds, so one frame past 2.0 s its progress is about 1.008, just above
    // the 1 at which the coin is removed.
    rig.StepToSongTime(2.0 + 1.0 / 60);
    EXPECT_EQ(TheCoin(), nullptr);
    rig.hw().BeginTouch(0, last);
    rig.hw().Step();
    EXPECT_EQ(rig.score().coinsCollected, 0);
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    EXPECT_EQ(rig.score().notesIndex, 0);
}

TEST_F(LaneCoin, ACoinTakenJustBeforeItLeavesIsGoneBeforeItsFlightEndsAndStillCounts) {
    FallTo(1.9);
    rig.hw().BeginTouch(0, NextSpot());
    rig.hw().Step();
    ASSERT_TRUE(TheCoin()->hit);
    // The hit came near 1.92 s, so the flight alone would have lasted until about 2.72 s.
    rig.StepToSongTime(2.0 + 1.0 / 60);
    EXPECT_EQ(TheCoin(), nullptr) << "the fall removes it at t above 1, mid-flight";
    EXPECT_EQ(rig.score().coinsCollected, 1);
    EXPECT_EQ(CoinsGained(), 1);
}

class CoinAtTheEnd : public LaneCoin {
  protected:
    // The song ends at 1.2 s, 0.8 s before the coin would fall out by itself.
    CoinAtTheEnd() : LaneCoin(1.2) {}
};

TEST_F(CoinAtTheEnd, ACoinStillFallingWhenTheSongEndsLeavesTheLane) {
    FallTo(1.0);
    ASSERT_NE(TheCoin(), nullptr);
    ASSERT_TRUE(rig.hw().StepUntil([&] { return rig.song().ended; }, 1));
    rig.hw().Step();
    EXPECT_EQ(TheCoin(), nullptr);
    EXPECT_EQ(rig.score().coinsCollected, 0);
}

}  // namespace
