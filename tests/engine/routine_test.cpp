/*
 * Checks when coroutines and delayed calls resume, and what stops them, by stepping a headless
 * world in fixed frames. Components carry the routines: they append times to a list or bump a
 * counter at points between waits, and the tests compare those records after a known number of
 * steps. A routine runs at once up to its first wait, so the state right after the start is
 * checked before the first step. Waits are tested one frame short of their due time and again on
 * it, which makes the exact step counts matter.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/testing/headless_world.h"

using engine::testing::HeadlessWorld;

namespace {

// Records the world time at each point a routine reaches.
struct Waiter : engine::Component {
    std::vector<double> marks;
    bool flag = false;
    int called = 0;

    // Leaves six marks when it runs to its end: the start, after the timed wait, after the next
    // frame, after the flag, Nested's -1, and the return from Nested. The tests index marks by
    // these positions, so a new push shifts them.
    engine::Routine Sequence() {
        marks.push_back(engine::Time::time());
        co_await engine::WaitForSeconds{0.5};
        marks.push_back(engine::Time::time());
        co_await engine::NextFrame{};
        marks.push_back(engine::Time::time());
        co_await engine::WaitUntil{[this] { return flag; }};
        marks.push_back(engine::Time::time());
        co_await Nested();
        marks.push_back(engine::Time::time());
    }
    engine::Routine Nested() {
        co_await engine::WaitForSeconds{0.25};
        // No world time is negative, so -1 shows that the nested body ended before the outer
        // routine's last mark.
        marks.push_back(-1);
    }
    // Has no end of its own, so a counter that stands still means something outside stopped it.
    // The count rises after the wait, so starting it adds nothing until a frame has passed.
    engine::Routine Forever() {
        for (;;) {
            co_await engine::NextFrame{};
            ++called;
        }
    }
    void Loading() { ++called; }
    // Invoke finds a method by the string registered here; a name that isn't in the table ends as
    // a logged error.
    void DeclareMethods(engine::MethodTable& m) override { m.Add("Loading", &Waiter::Loading); }
};

constexpr double kFrame = HeadlessWorld::kFrame;

// Starts its routine while it wakes, as panels start their first-frame checks.
struct EarlyStarter : Waiter {
    void Awake() override { StartCoroutine(Sequence()); }
};

TEST(Routines, StartWhileTheirComponentWakesAndStopWhenItsObjectGoesBeforeItIsEnabled) {
    HeadlessWorld hw;
    auto* w = hw.world().CreateObject("W").AddComponent<EarlyStarter>();
    ASSERT_EQ(w->marks.size(), 1u) << "started in Awake";
    hw.StepSeconds(0.5 + kFrame);
    EXPECT_GE(w->marks.size(), 2u) << "and resumed like any other";
    EXPECT_FALSE(hw.log().Contains("Routine not started"));

    // An object switched off by its own Awake takes the routine down with it.
    struct Hider : Waiter {
        void Awake() override {
            StartCoroutine(Sequence());
            // The order matters: the routine is already waiting when the object goes inactive, so
            // the count of 0 below shows it was dropped.
            gameObject().SetActive(false);
        }
    };
    auto* h = hw.world().CreateObject("H").AddComponent<Hider>();
    EXPECT_EQ(h->runningRoutines(), 0);
}

TEST(Routines, ResumeAfterTheirSimulatedWaits) {
    HeadlessWorld hw;
    auto* w = hw.world().CreateObject("W").AddComponent<Waiter>();
    // Starting at 1/60 rather than 0 shows that the wait counts from the routine's start: it is
    // due at 31/60, not at 30/60.
    hw.Step();  // t = 1/60
    w->StartCoroutine(w->Sequence());
    ASSERT_EQ(w->marks.size(), 1u) << "a routine runs at once up to its first wait";
    hw.StepSeconds(0.5 - kFrame);  // t = 0.5: not yet 0.5 s after the start
    EXPECT_EQ(w->marks.size(), 1u);
    hw.Step();  // t = 0.5 + 1/60
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_NEAR(w->marks[1] - w->marks[0], 0.5, 1e-9);
    hw.Step();
    ASSERT_EQ(w->marks.size(), 3u);
    EXPECT_NEAR(w->marks[2] - w->marks[1], kFrame, 1e-9);
    hw.Step(10);
    EXPECT_EQ(w->marks.size(), 3u) << "waits until the condition holds";
    w->flag = true;
    hw.Step();
    ASSERT_EQ(w->marks.size(), 4u);
    // The quarter second takes 15 frames, and one more gives slack; Nested's mark and the outer
    // one after it bring 4 to 6.
    hw.StepSeconds(0.25 + kFrame);
    ASSERT_EQ(w->marks.size(), 6u) << "the nested routine ran to its end, then the outer went on";
    EXPECT_EQ(w->marks[4], -1);
}

TEST(Routines, StopWhenTheirComponentIsDisabledOrDestroyed) {
    HeadlessWorld hw;
    auto& obj = hw.world().CreateObject("W");
    auto* w = obj.AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    hw.Step(3);
    EXPECT_EQ(w->called, 3);
    w->enabled = false;
    hw.Step(3);
    EXPECT_EQ(w->called, 3);
    EXPECT_EQ(w->runningRoutines(), 0);

    // Enabling again does not revive the stopped routine: one step takes the count from 3 to 4,
    // where two live routines would make it 5.
    w->enabled = true;
    w->StartCoroutine(w->Forever());
    hw.Step();
    EXPECT_EQ(w->called, 4);
    obj.SetActive(false);  // deactivating the object stops them too
    obj.SetActive(true);
    hw.Step();
    EXPECT_EQ(w->called, 4);

    w->StartCoroutine(w->Forever());
    // Keeps the component's memory so its counter can be read after the world lets it go.
    auto keep = std::static_pointer_cast<Waiter>(w->shared_from_this());
    engine::Destroy(obj);
    hw.Step(3);  // the frame of the destroy still runs it once
    EXPECT_EQ(w->called, 5);
}

TEST(Routines, DelayedCallsByName) {
    HeadlessWorld hw;
    auto* w = hw.world().CreateObject("W").AddComponent<Waiter>();
    w->Invoke("Loading", 0.5);
    w->Invoke("NoSuchMethod", 0.1);
    EXPECT_TRUE(w->IsInvoking("Loading"));
    // Due at 0.5 s, which is frame 30; this stops at frame 29.
    hw.StepSeconds(0.5 - kFrame);
    EXPECT_EQ(w->called, 0);
    hw.Step();
    EXPECT_EQ(w->called, 1);
    EXPECT_FALSE(w->IsInvoking("Loading"));
    EXPECT_TRUE(hw.log().ContainsError("NoSuchMethod"));

    w->Invoke("Loading", 0.2);
    w->CancelInvoke("Loading");
    // Runs well past the 0.2 s delay, so a call that survived the cancel would have raised the
    // count to 2.
    hw.StepSeconds(0.5);
    EXPECT_EQ(w->called, 1);
}

// Slowed time slows the frame clock, timed waits and delayed calls; real-time waits, the real clock
// and the song's audio keep the player's pace.
TEST(Routines, TimeScaleSlowsScaledWaitsOnly) {
    struct Paced : engine::Component {
        // -1 stands for not resumed yet, which the test checks halfway through.
        double scaledAt = -1, realAt = -1;
        int called = 0;
        engine::Routine Scaled() {
            co_await engine::WaitForSeconds{0.5};
            scaledAt = engine::Time::realtimeSinceStartup();
        }
        engine::Routine Real() {
            co_await engine::WaitForSecondsRealtime{0.5};
            realAt = engine::Time::realtimeSinceStartup();
        }
        void Loading() { ++called; }
        void DeclareMethods(engine::MethodTable& m) override { m.Add("Loading", &Paced::Loading); }
    };
    HeadlessWorld hw;
    auto* p = hw.world().CreateObject("P").AddComponent<Paced>();
    auto* song = hw.world().CreateObject("Song").AddComponent<engine::AudioSource>();
    song->SetClip(engine::MakeSilentClip("song", 10));
    song->Play();
    engine::Time::SetTimeScale(0.5);
    p->StartCoroutine(p->Scaled());
    p->StartCoroutine(p->Real());
    p->Invoke("Loading", 0.5);
    hw.Step();
    EXPECT_NEAR(engine::Time::deltaTime(), kFrame / 2, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), kFrame, 1e-6);
    // 31 frames in all: about 0.517 s of real time but only 0.258 s of scaled time, so just the
    // real-time wait is over.
    hw.StepSeconds(0.5);
    EXPECT_NEAR(engine::Time::time(), (0.5 + kFrame) / 2, 1e-9);
    EXPECT_NEAR(p->realAt, 0.5, kFrame + 1e-9);
    EXPECT_LT(p->scaledAt, 0);
    EXPECT_EQ(p->called, 0);
    EXPECT_NEAR(song->timeSamples() / 44100.0, 0.5 + kFrame, 1e-3)
        << "the song plays at its own pace";
    // At 61 frames scaled time is about 0.508 s, so the scaled wait and the delayed call have both
    // come due, about one real second after their start.
    hw.StepSeconds(0.5);
    EXPECT_NEAR(p->scaledAt, 1.0, kFrame + 1e-9);
    EXPECT_EQ(p->called, 1);
}

TEST(Routines, EndOfFrameResumesInTheSameFrameAfterUpdates) {
    struct Eof : engine::Component {
        std::vector<std::string> log;
        void Update() override { log.push_back("Update"); }
        engine::Routine Run() {
            co_await engine::EndOfFrame{};
            log.push_back("EndOfFrame");
        }
    };
    HeadlessWorld hw;
    auto* c = hw.world().CreateObject("E").AddComponent<Eof>();
    hw.Step();
    c->StartCoroutine(c->Run());
    hw.Step();
    // The first Update is from the step before the routine started. Resuming ahead of updates
    // would put EndOfFrame second, and resuming a frame late would leave it out.
    EXPECT_EQ(c->log, (std::vector<std::string>{"Update", "Update", "EndOfFrame"}));
}

}  // namespace
