// Leaving the game mid-song: the window losing focus or minimised, the app sent to the
// background, the audio output lost. Each pauses the song as the pause button does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/backend/display.h"
#include "engine/world.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

// Notes in lane 0 every half second from 3 s: any second of the song running unwatched past 3.6 s
// would miss one.
std::vector<PlayRig::Entry> Chart() {
    std::vector<PlayRig::Entry> chart;
    for (int i = 0; i < 12; ++i) chart.push_back({65, 3.0 + 0.5 * i});
    return chart;
}

struct Away {
    const char* what;
    std::function<void(engine::World&)> leave, comeBack;
};

const Away kWays[] = {
    {"focus lost", [](engine::World& w) { w.ApplicationFocus(false); },
     [](engine::World& w) { w.ApplicationFocus(true); }},
    {"to the background", [](engine::World& w) { w.ApplicationPause(true); },
     [](engine::World& w) { w.ApplicationPause(false); }},
    {"audio output lost", [](engine::World& w) { w.AudioOutputLost(); }, [](engine::World&) {}},
};

//  song time  2.0 (leave)  ...10 s away, clock stopped...  2.0 (resume)  3.6 first possible miss
TEST(AutoPause, LeavingMidSongPausesItAndNothingIsMissedWhileAway) {
    for (const Away& way : kWays) {
        SCOPED_TRACE(way.what);
        PlayRig rig(Chart(), 20);
        engine::World& w = rig.hw().world();
        rig.Start();
        rig.StepToSongTime(2.0);
        const double at = rig.SongTime();
        const double remaining = rig.song().remainingTime;

        way.leave(w);
        EXPECT_TRUE(SongManager::GameIsPaused);
        EXPECT_TRUE(rig.song().pauseGamePanel->activeSelf()) << "the pause panel is shown";
        rig.hw().StepSeconds(10);
        way.comeBack(w);
        rig.hw().Step();
        EXPECT_TRUE(SongManager::GameIsPaused) << "coming back finds the song paused";
        EXPECT_TRUE(rig.song().pauseGamePanel->activeSelf());
        EXPECT_DOUBLE_EQ(rig.SongTime(), at) << "the clock stood still";
        EXPECT_DOUBLE_EQ(rig.song().remainingTime, remaining);
        EXPECT_EQ(ScoreManager::totalMiss, 0);

        rig.song().OnResumeGameButton();
        rig.hw().StepSeconds(1.0);
        EXPECT_NEAR(rig.SongTime(), at + 1.0, 1.0 / 60) << "the song goes on from where it was";
        rig.StepToSongTime(3.65);
        EXPECT_EQ(ScoreManager::totalMiss, 1) << "and judges again once it runs";
    }
}

TEST(AutoPause, ALostOutputIsReopenedAndOnlyARunningSongPauses) {
    PlayRig rig(Chart(), 20);
    engine::World& w = rig.hw().world();
    w.ApplicationFocus(false);  // before the start button: nothing to pause
    EXPECT_FALSE(rig.song().pauseGamePanel->activeSelf());
    rig.Start();
    rig.StepToSongTime(1.0);
    w.AudioOutputLost();
    EXPECT_EQ(w.audio().timesReopened(), 1);
    EXPECT_TRUE(SongManager::GameIsPaused);
    rig.song().OnResumeGameButton();
    rig.StepToSongTime(1.5);
    EXPECT_FALSE(SongManager::GameIsPaused);
}

// In a real window the same pause comes from the window's own events.
TEST(AutoPause, AWindowThatLosesTheFocusPausesTheSong) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    PlayRig rig(Chart(), 20);
    std::string error;
    auto display = engine::backend::Display::OpenWindow("test", 540, 960, &error);
    ASSERT_TRUE(display) << error;
    display->Attach(rig.hw().world());
    rig.Start();
    rig.StepToSongTime(2.0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    ASSERT_TRUE(display->PollEvents());
    rig.hw().StepSeconds(10);
    EXPECT_TRUE(SongManager::GameIsPaused);
    EXPECT_TRUE(rig.song().pauseGamePanel->activeSelf());
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    display->Detach();
}

}  // namespace
