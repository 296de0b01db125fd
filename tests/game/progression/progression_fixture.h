#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"

namespace progression_test {

using namespace std::chrono_literals;

// A fresh headless world with a new player's profile. Moments are written into the profile as the
// save would hold them, relative to the device's clock; `LocalTime::offset` moves that clock as a
// player setting it forward would, and the world's clock runs the routines.
class ProgressionTest : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;
    Player* player = nullptr;

    void SetUp() override {
        LocalTime::offset = 0s;
        player = hw.world().CreateObject("Player").AddComponent<Player>();
    }
    void TearDown() override { LocalTime::offset = 0s; }

    // The date-time string of now plus `shift`.
    static std::string Moment(std::chrono::seconds shift) {
        return LocalTime::ToString(LocalTime::Now() + shift);
    }
    // Moves the device's clock on by `shift`.
    static void Advance(std::chrono::seconds shift) { LocalTime::offset += shift; }
};

}  // namespace progression_test
