/*
 * Pins down the order in which the engine calls a component's lifecycle methods, and when
 * activating, disabling and destroying take effect. Recorders append their tag and the callback's
 * name to a shared log, which each test compares after a step and then clears, so every check sees
 * only the calls since the last one. The later tests use Ref handles to see whether an object
 * still exists, and check positions through parent and child.
 */
#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"
#include "recorder.h"

using engine::testing::HeadlessWorld;
using Log = std::vector<std::string>;

namespace {

// The log and tag are set only after AddComponent returns, so a callback run inside it would come
// too early for them. Tests that check Awake therefore add the recorder in a scene builder or to
// an inactive object. The log stays the caller's.
Recorder& AddRecorder(engine::GameObject& obj, Log& log, std::string tag) {
    auto* r = obj.AddComponent<Recorder>();
    r->out = &log;
    r->tag = std::move(tag);
    return *r;
}

TEST(Lifecycle, SceneObjectsWakeTogetherThenStartBeforeTheirFirstUpdate) {
    Log log;  // outlives the world: recorders still write while it tears down
    HeadlessWorld hw;
    // The builder runs at LoadScene, not here. Its objects wake only once it has finished, when
    // the recorders already have their log.
    hw.world().scenes.Register("S", [&](engine::World& w) {
        auto& a = w.CreateObject("A");
        AddRecorder(a, log, "A");
        AddRecorder(w.CreateObject("B", &a), log, "B");
    });
    hw.LoadScene("S");
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    log.clear();
    hw.Step();
    // Both objects start before either one updates, so an Update can rely on every Start of its
    // scene.
    EXPECT_EQ(log, (Log{"A.Start", "B.Start", "A.Update", "B.Update"}));
    log.clear();
    hw.Step();
    EXPECT_EQ(log, (Log{"A.Update", "B.Update"}));
}

// An object switched on by another component's update wakes at once, starts later in that same
// frame (after the other's update) and has its first update in the next frame.
struct Activator : engine::Component {
    engine::Ref<engine::GameObject> target;
    std::vector<std::string>* out = nullptr;
    void Update() override {
        out->push_back("Activator.Update");
        // The activeSelf check makes this happen once; in later frames the target is already on.
        if (target && !target->activeSelf()) target->SetActive(true);
    }
};

TEST(Lifecycle, ObjectActivatedDuringUpdateStartsAfterThatUpdateInTheSameFrame) {
    Log log;  // outlives the world: recorders still write while it tears down
    HeadlessWorld hw;
    auto& a = hw.world().CreateObject("A");
    auto& b = hw.world().CreateObject("B");
    // Switched off before the recorder is added, so that Awake is still to come when the Activator
    // turns the object on.
    b.SetActive(false);
    AddRecorder(b, log, "B");
    auto* act = a.AddComponent<Activator>();
    act->out = &log;
    act->target = engine::Ref<engine::GameObject>(b);
    EXPECT_TRUE(log.empty()) << "an inactive object does not wake";
    hw.Step();
    EXPECT_EQ(log, (Log{"Activator.Update", "B.Awake", "B.OnEnable", "B.Start"}));
    log.clear();
    hw.Step();
    EXPECT_EQ(log, (Log{"Activator.Update", "B.Update"}));
}

TEST(Lifecycle, DisableEnableAndDestroyAtTheEndOfTheFrame) {
    Log log;  // outlives the world: recorders still write while it tears down
    HeadlessWorld hw;
    auto& a = hw.world().CreateObject("A");
    auto& r = AddRecorder(a, log, "A");
    // Uses up Awake, Start and the first Update, so the log afterwards holds only what the changes
    // below cause.
    hw.Step();
    log.clear();
    r.enabled = false;
    hw.Step();
    r.enabled = true;
    // No step follows the second assignment, so setting enabled to true must call OnEnable at
    // once.
    EXPECT_EQ(log, (Log{"A.OnDisable", "A.OnEnable"}))
        << "no update while disabled, start only once";
    log.clear();
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(log, (Log{"A.OnDisable", "A.OnEnable"}));
    log.clear();

    engine::Ref<engine::GameObject> handle(a);
    engine::Ref<Recorder> compHandle(r);
    engine::Destroy(a);
    EXPECT_TRUE(handle) << "destroying takes effect at the end of the frame";
    hw.Step();
    // The object still gets its update in the frame that destroys it, then OnDisable comes before
    // OnDestroy.
    EXPECT_EQ(log, (Log{"A.Update", "A.OnDisable", "A.OnDestroy"}));
    // From here on the plain references a and r must not be used; only the handles can tell that
    // their targets are gone.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(hw.world().roots().empty());
}

TEST(Lifecycle, DestroyingAParentDestroysItsChildrenAndADelayedDestroyWaits) {
    HeadlessWorld hw;
    auto& parent = hw.world().CreateObject("P");
    auto& child = hw.world().CreateObject("C", &parent);
    engine::Ref<engine::GameObject> childRef(child);
    auto& later = hw.world().CreateObject("Later");
    engine::Ref<engine::GameObject> laterRef(later);
    // Half a second is many frames, so this object outlives the single step that removes the
    // parent.
    engine::Destroy(later, 0.5);
    engine::Destroy(parent);
    hw.Step();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(laterRef);
    hw.StepSeconds(0.5);
    EXPECT_FALSE(laterRef);
}

TEST(Lifecycle, WorldPositionFollowsTheParentChain) {
    HeadlessWorld hw;
    auto& root = hw.world().CreateObject("Root");
    root.transform.localPosition = {1, 2, 0};
    root.transform.localScale = {2, 3, 1};
    auto& child = hw.world().CreateObject("Child", &root);
    child.transform.localPosition = {1, 1, 0};
    // The parent's scale applies before its position: 1 + 2 * 1 = 3 and 2 + 3 * 1 = 5. SetPosition
    // goes the other way: (5 - 1) / 2 = 2 and (8 - 2) / 3 = 2. Unequal scales would show up
    // swapped axes.
    EXPECT_EQ(child.transform.position(), engine::Vec3(3, 5, 0));
    child.transform.SetPosition({5, 8, 0});
    EXPECT_EQ(child.transform.localPosition, engine::Vec3(2, 2, 0));
    EXPECT_EQ(hw.world().Find("Root/Child"), &child);
    EXPECT_EQ(root.GetChild(0), &child);
}

}  // namespace
