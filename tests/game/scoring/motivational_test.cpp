#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/scoring/motivation_messages.h"
#include "game_rig.h"
#include "platform/arabic/shaper.h"

namespace {

using engine::Vec3;

constexpr const char* kMessage = "Canvas/Motivation";

// The five nested layers of the message, outermost first.
std::vector<engine::GameObject*> Layers(GameRig& rig) {
    std::vector<engine::GameObject*> layers;
    engine::GameObject* layer = &rig.Find(kMessage);
    for (int k = 0; k < 5; ++k) layers.push_back(layer = layer->GetChild(0));
    return layers;
}

// Where the innermost layer stands from the message, in canvas units.
Vec3 Innermost(GameRig& rig) {
    Vec3 at;
    for (engine::GameObject* layer : Layers(rig)) at = at + layer->transform.localPosition;
    return at;
}

bool Near(Vec3 a, Vec3 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

//  120 bpm, one beat 0.5 s:  0 ---- 0.1 ========== 0.4 ---- 0.5
//  innermost layer           moves   at (-25, 10)    back     at rest, the next beat starts
TEST(Motivational, TheMessageShakesOnceABeat) {
    GameRig rig({.notes = 100, .seconds = 20, .scenePanels = true});
    rig.LoadGameScene();
    rig.StartSong();
    rig.Hits(8);  // a milestone
    ASSERT_TRUE(rig.Active(kMessage));
    rig.hw.Step();  // the first cycle starts with this frame
    const double start = rig.hw.world().time.time - engine::testing::HeadlessWorld::kFrame;
    auto stepTo = [&](double t) {
        rig.hw.StepUntil([&] { return rig.hw.world().time.time >= start + t; }, 2);
    };

    stepTo(0.12);
    EXPECT_TRUE(Near(Innermost(rig), {-25, 10, 0}, 0.01f)) << Innermost(rig).x;
    for (engine::GameObject* layer : Layers(rig))
        EXPECT_TRUE(Near(layer->transform.localPosition, {-5, 2, 0}, 0.01f));
    stepTo(0.39);
    EXPECT_TRUE(Near(Innermost(rig), {-25, 10, 0}, 0.01f));
    stepTo(0.45);
    const Vec3 halfway = Innermost(rig);
    EXPECT_GT(halfway.x, -25);
    EXPECT_LT(halfway.x, 0);
    stepTo(0.51);
    EXPECT_TRUE(Near(Innermost(rig), {0, 0, 0}, 1.0f)) << Innermost(rig).x;
    stepTo(0.63);
    EXPECT_TRUE(Near(Innermost(rig), {-25, 10, 0}, 0.01f)) << "the second beat";
}

// A miss hides the message wherever the shake stands; the next message starts from rest.
TEST(Motivational, AMissStopsTheShakeAndTheNextMessageStartsAfresh) {
    GameRig rig({.notes = 100, .seconds = 20, .scenePanels = true});
    rig.LoadGameScene();
    rig.StartSong();
    rig.Hits(8);
    rig.hw.StepSeconds(0.2);
    ASSERT_TRUE(Near(Innermost(rig), {-25, 10, 0}, 0.01f));
    rig.Misses(1);
    EXPECT_FALSE(rig.Active(kMessage));
    EXPECT_EQ(Innermost(rig), Vec3());
    rig.hw.StepSeconds(0.4);
    EXPECT_EQ(Innermost(rig), Vec3()) << "no move while hidden";
    rig.Hits(8);
    rig.hw.Step();
    rig.hw.StepSeconds(0.11);
    EXPECT_TRUE(Near(Innermost(rig), {-25, 10, 0}, 0.01f));
}

// Every text of an entry, as the message widgets show them.
std::set<std::string> ShapedTexts(const MotivationDatabase& db, int entry) {
    std::set<std::string> shaped;
    for (const std::string& text : db.GetMotivation(entry).Name)
        shaped.insert(platform::arabic::Fix(text, true, true));
    return shaped;
}

// The game's messages: a sad song reads entries 5, 8 and 9 at a milestone of its first third and
// at the two warnings, a happy song 0, 3 and 4; a player who chose the female form reads the
// female database. All six widgets carry the same shaped text.
TEST(Motivational, MessagesComeFromTheEntryOfTheMoodAndThePhase) {
    struct Row {
        Menu::Mood mood;
        bool male;
        int milestone, warning, failing;  // entries
    };
    const Row rows[] = {
        {Menu::Mood::Sad, true, 5, 8, 9},
        {Menu::Mood::Happy, true, 0, 3, 4},
        {Menu::Mood::Love, false, 5, 8, 9},
        {Menu::Mood::Happy, false, 0, 3, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "mood " << static_cast<int>(r.mood) << (r.male ? " male" : " female"));
        GameRig rig({.mood = r.mood, .notes = 100, .seconds = 20, .scenePanels = true});
        rig.LoadGameScene();
        rig.player().male = r.male;
        rig.StartSong();
        const MotivationDatabase& db =
            r.male ? MaleMotivationDatabase() : FemaleMotivationDatabase();
        auto expectFrom = [&](int entry) {
            const std::string shown = rig.score().motivationalText->text;
            EXPECT_TRUE(ShapedTexts(db, entry).count(shown)) << "entry " << entry;
            for (const engine::Text* copy :
                 rig.Find(kMessage).GetComponentsInChildren<engine::Text>())
                EXPECT_EQ(copy->text, shown);
        };
        rig.Hits(8);
        expectFrom(r.milestone);
        rig.Hits(21);
        rig.Misses(2);  // 2 of 31 notes: the warning
        expectFrom(r.warning);
        rig.Misses(1);  // 3 of 32: failing
        expectFrom(r.failing);
    }
}

// Ten entries laid out by position, each a set of texts to draw from, in both forms of address.
TEST(Motivational, TheGameDatabasesHoldTenEntriesOfSeveralTexts) {
    for (const MotivationDatabase* db : {&MaleMotivationDatabase(), &FemaleMotivationDatabase()}) {
        ASSERT_EQ(db->motivationCount(), 10);
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            const MotivationSystem::Motivation entry = db->GetMotivation(k);
            EXPECT_EQ(entry.mood == Menu::Mood::Happy, k < 5);
            EXPECT_EQ(static_cast<int>(entry.phase), k % 5);
            EXPECT_GE(entry.Name.size(), 3u);
            EXPECT_EQ(std::set<std::string>(entry.Name.begin(), entry.Name.end()).size(),
                      entry.Name.size());
        }
    }
}

}  // namespace
