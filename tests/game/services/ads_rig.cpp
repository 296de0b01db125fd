/*
 * Builds the advertisement test world and steps it until a house advertisement appears or can be
 * closed. Waits are bounded, so a missing advertisement gives null or false instead of a hang.
 */
#include "ads_rig.h"

#include <gtest/gtest.h>

#include "engine/settings.h"

AdsRig::AdsRig(const std::vector<std::string>& settings) {
    for (const std::string& kv : settings) {
        // Splits at the first '=', so a value may itself contain one.
        const size_t eq = kv.find('=');
        std::string error;
        EXPECT_TRUE(engine::Settings::Set(kv.substr(0, eq), kv.substr(eq + 1), &error)) << error;
    }
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.Step();
}

platform::ads::HousePanel* AdsRig::WaitForAd() {
    hw.StepUntil([] { return platform::ads::AdServices::showingPanel() != nullptr; }, 2);
    return platform::ads::AdServices::showingPanel();
}

bool AdsRig::WatchToTheEnd() {
    platform::ads::HousePanel* panel = WaitForAd();
    if (!panel) return false;
    if (!hw.StepUntil(
            [] {
                // Looked up afresh on each poll, because the panel may go away during the wait.
                auto* p = platform::ads::AdServices::showingPanel();
                return p && p->closable();
            },
            70))
        return false;
    return hw.Click("HouseAd/CloseButton");
}
