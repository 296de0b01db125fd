// The options' timing page, played as a player plays it: a click track heard through the world's
// audio, taps on the pad or keys between frames, the delay that comes out kept per audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "game/profile/output_latency_store.h"
#include "game/ui/latency_calibration.h"
#include "game/ui/options_popup.h"
#include "platform/arabic/shaper.h"
#include "tests/game/ui/calibration_player.h"
#include "tests/game/ui/intro_fixture.h"

namespace intro_test {
namespace {

constexpr const char* kPage = "Canvas/OptionsPopup/CalibrationPanelHolder/CalibrationPanel/";

class CalibrationTest : public IntroTest {
  protected:
    LatencyCalibration& OpenPage(const std::string& output) {
        hw.world().audio().SetOutputName(output);
        ReturningPlayer();
        OpenOptions();
        EXPECT_TRUE(hw.Click("Canvas/OptionsPopup/Card/CalibrationButton"));
        hw.StepSeconds(0.4);
        return *Find("Canvas/OptionsPopup/CalibrationPanelHolder/CalibrationPanel")
                    .GetComponent<LatencyCalibration>();
    }
    void Press(const std::string& below) {
        ASSERT_TRUE(hw.Click(std::string(kPage) + below)) << below;
    }
    static int32_t Stored(const std::string& output) {
        return OutputLatencyStore::Load().DelayFor(output);
    }
    std::string Message() {
        return Find(std::string(kPage) + "Message").GetComponent<RightToLeftText>()->GetText();
    }
    std::string Value() {
        return Find(std::string(kPage) + "Delay/Value").GetComponent<engine::Text>()->text;
    }
    // Late by `lateSeconds` give or take up to 10 ms, the jitter spread evenly and shuffled, and
    // one wild tap a quarter second late, within half a beat of its click.
    static std::vector<std::optional<double>> LatePlayer(double lateSeconds) {
        const int n = LatencyCalibration::kTappedBeats;
        std::vector<double> jitter;
        for (int k = 0; k < n; ++k) jitter.push_back(-0.010 + 0.020 * k / (n - 1));
        std::shuffle(jitter.begin(), jitter.end(), std::mt19937(16));
        std::vector<std::optional<double>> taps;
        for (double j : jitter) taps.push_back(lateSeconds + j);
        taps[9] = 0.25;
        return taps;
    }
};

// On the pad, with a key now and then, or on the keyboard alone: each tap counts at its own moment.
TEST_F(CalibrationTest, APlayerTappingLateCalibratesToTheirDelayOnTheirOutput) {
    for (const TapBy by : {TapBy::SomeKeys, TapBy::Keys}) {
        SCOPED_TRACE(by == TapBy::Keys ? "keys" : "pad and keys");
        LatencyCalibration& page = OpenPage("Headphones");
        EXPECT_NE(Message(), "");
        TapAlong(hw, page, LatePlayer(0.040), by);
        EXPECT_FALSE(page.running());
        EXPECT_NEAR(page.delayMs(), 40, 2);
        EXPECT_EQ(Stored("Headphones"), page.delayMs());
        EXPECT_EQ(Value(), platform::arabic::Fix(
                               "+" + std::to_string(page.delayMs()) + " مللي ثانية", true, true));
        EXPECT_NE(Message().find("تمام"), std::string::npos) << Message();
        std::filesystem::remove(OutputLatencyStore::Path());
    }
}

// Too few taps near the clicks (five, and a bar of taps all over the place) keep the old value.
TEST_F(CalibrationTest, TooFewUsableTapsSaySoAndKeepTheOldDelay) {
    LatencyCalibration& page = OpenPage("Speaker");
    for (int i = 0; i < 3; ++i) Press("Delay/IncreaseButton");
    ASSERT_EQ(page.delayMs(), 15);
    std::vector<std::optional<double>> taps(LatencyCalibration::kTappedBeats);
    for (int k = 0; k < 5; ++k) taps[k] = 0.030;
    TapAlong(hw, page, taps);
    EXPECT_EQ(page.delayMs(), 15);
    EXPECT_EQ(Stored("Speaker"), 15);
    EXPECT_NE(Message().find("قليلة"), std::string::npos) << Message();
}

// Each output keeps its own delay; one never seen starts from the one used last.
TEST_F(CalibrationTest, TwoOutputsKeepTwoDelaysAndANewOneStartsFromTheLastUsed) {
    LatencyCalibration& page = OpenPage("Headphones");
    TapAlong(hw, page, LatePlayer(0.040));
    const int32_t headphones = page.delayMs();

    hw.world().audio().SetOutputName("USB Speaker");
    hw.Step();
    EXPECT_EQ(page.output(), "USB Speaker");
    EXPECT_EQ(page.delayMs(), headphones) << "a new output starts from the last one used";
    TapAlong(hw, page, LatePlayer(0.120));
    EXPECT_NEAR(page.delayMs(), 120, 2);
    EXPECT_EQ(Stored("USB Speaker"), page.delayMs());
    EXPECT_EQ(Stored("Headphones"), headphones);

    hw.world().audio().SetOutputName("Headphones");
    hw.Step();
    EXPECT_EQ(page.delayMs(), headphones);
}

// The page names the output the sound goes to: by its own name, or in Arabic where the system
// gives it none (a browser's one output, or no name at all). The delay stays stored under the
// system's name.
TEST_F(CalibrationTest, TheOutputIsNamedInArabicWhereItHasNoNameOfItsOwn) {
    struct Case {
        const char* output;
        const char* shown;
    };
    for (const Case& c :
         {Case{"USB Headset", "USB Headset"}, Case{"System audio output device", "سماعة الجهاز"},
          Case{"", "سماعة الجهاز"}}) {
        SCOPED_TRACE(c.output);
        hw.world().audio().SetOutputName(c.output);
        hw.Step();
        LatencyCalibration& page = OpenPage(c.output);
        EXPECT_EQ(Find(std::string(kPage) + "Output").GetComponent<RightToLeftText>()->GetText(),
                  std::string("الصوت طالع من: ") + c.shown);
        EXPECT_EQ(page.output(), c.output);
    }
}

// The nudges step by 5 ms, each saved at once, and stop at 500 ms either way.
TEST_F(CalibrationTest, NudgesStepByFiveAndStopAtTheBounds) {
    LatencyCalibration& page = OpenPage("Headphones");
    Press("Delay/DecreaseButton");
    EXPECT_EQ(page.delayMs(), -5);
    EXPECT_EQ(Stored("Headphones"), -5);
    EXPECT_EQ(Value(), platform::arabic::Fix("-5 مللي ثانية", true, true));
    OutputLatencyStore store;
    store.Set("Headphones", 497);
    ASSERT_TRUE(store.Save());
    page.Refresh();
    Press("Delay/IncreaseButton");
    EXPECT_EQ(page.delayMs(), 500);
    Press("Delay/IncreaseButton");
    EXPECT_EQ(page.delayMs(), 500);
    EXPECT_EQ(Stored("Headphones"), 500);
}

// Closing the page mid-run stops the click and changes nothing.
TEST_F(CalibrationTest, ClosingThePageStopsTheClick) {
    LatencyCalibration& page = OpenPage("Headphones");
    Press("StartButton");
    hw.StepSeconds(2);
    EXPECT_TRUE(page.running());
    EXPECT_TRUE(page.clickSource->isPlaying());
    Press("CloseButton");
    EXPECT_FALSE(page.running());
    EXPECT_FALSE(page.clickSource->isPlaying());
    EXPECT_FALSE(engine::ReadFile(OutputLatencyStore::Path()).has_value());
}

}  // namespace
}  // namespace intro_test
