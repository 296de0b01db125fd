#include <gtest/gtest.h>

#include "game_rig.h"

namespace {

// The miss-ratio rule: limits of 5 %, 7.5 % and 10 % of every note judged, checked only past the
// thirtieth note. The misses come last, so the rule sees them at exactly `hits + misses` notes.
struct Row {
    int hits, misses;
    bool meter;   // warning meter on
    int message;  // entry of the message on screen, -1 for none
    bool lost;
};

TEST(MissRatio, ThresholdsByNotesJudged) {
    const Row rows[] = {
        {25, 5, false, -1, false},  // 30 notes: never judged, whatever the misses
        {29, 2, true, 3, false},    // 31: 2 >= 1.55, the warning
        {28, 3, true, 4, false},    // 31: 3 >= 2.325, failing
        {27, 4, false, 4, true},    // 31: 4 >= 3.1, lost
        {36, 4, false, 4, true},    // 40: 4 >= 4.0 exactly
        {37, 4, true, 4, false},    // 41: 4 < 4.1, still failing
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hits << " hits, " << r.misses << " misses");
        GameRig rig;
        rig.LoadGameScene();
        rig.StartSong();
        ASSERT_FALSE(SongManager::GameIsPaused);
        rig.Hits(r.hits);
        rig.Misses(r.misses);
        EXPECT_EQ(rig.Active("Canvas/WarningMeter"), r.meter);
        EXPECT_EQ(rig.Active("Canvas/Message"), r.message >= 0);
        if (r.message >= 0) {
            EXPECT_EQ(rig.TextAt("Canvas/Message/Text2").text, GameRig::MessageOf(r.message));
        }
        EXPECT_EQ(rig.Active("Canvas/LoseGamePopup"), r.lost);
        EXPECT_EQ(SongManager::GameIsPaused, r.lost);
        EXPECT_EQ(rig.score().notesIndex, r.hits + r.misses);
    }
}

TEST(MissRatio, LossStopsTheSongClock) {
    GameRig rig;
    rig.LoadGameScene();
    rig.StartSong();
    rig.hw.StepSeconds(0.5);
    rig.Hits(27);
    rig.Misses(4);
    rig.hw.Step();  // the controller sees the flag
    const double at = SongManager::GetAudioSourceTime();
    rig.hw.StepSeconds(1);
    EXPECT_DOUBLE_EQ(SongManager::GetAudioSourceTime(), at);
    EXPECT_FALSE(rig.Active("Canvas/WarningMeter"));
    EXPECT_TRUE(rig.Active("Canvas/LoseGamePopup"));
}

//  notes judged  50         55          56
//  misses        5 (lost)   5 < 5.5     6 >= 5.6 (lost again)
//                resume: misses counted from 0, notes keep counting
TEST(MissRatio, ResumeGivesAFreshBudgetAgainstAllNotesJudged) {
    GameRig rig;
    rig.LoadGameScene();
    rig.StartSong();
    rig.Hits(45);
    rig.Misses(5);
    ASSERT_TRUE(SongManager::GameIsPaused);
    ASSERT_TRUE(rig.Active("Canvas/LoseGamePopup"));

    // What the granted resume reward does.
    rig.song().Resume();
    rig.score().Resume();
    rig.Find("Canvas/LoseGamePopup").SetActive(false);
    rig.hw.Step();
    EXPECT_FALSE(SongManager::GameIsPaused);
    EXPECT_EQ(rig.score().warningIndex, 0);

    rig.Misses(5);
    EXPECT_FALSE(SongManager::GameIsPaused) << "5 misses of 55 notes";
    EXPECT_TRUE(rig.Active("Canvas/WarningMeter")) << "but failing: 5 >= 4.125";
    EXPECT_FALSE(rig.Active("Canvas/LoseGamePopup"));
    rig.Misses(1);
    EXPECT_TRUE(SongManager::GameIsPaused) << "6 misses of 56 notes";
    EXPECT_TRUE(rig.Active("Canvas/LoseGamePopup"));
    EXPECT_FALSE(rig.Active("Canvas/WarningMeter"));
    EXPECT_EQ(ScoreManager::totalMiss, 11);
}

TEST(MissRatio, ATrainingSongIsNeverLost) {
    GameRig rig({.difficulty = Menu::LevelDifficulty::Training});
    rig.LoadGameScene();
    rig.StartSong();
    for (int i = 0; i < 40; ++i) {
        rig.Misses(1);
        ASSERT_FALSE(rig.Active("Canvas/WarningMeter")) << "after " << i + 1 << " misses";
    }
    EXPECT_FALSE(SongManager::GameIsPaused);
    EXPECT_FALSE(rig.Active("Canvas/LoseGamePopup"));
    EXPECT_EQ(rig.score().lose, 0) << "the rule never ran";
}

}  // namespace

namespace {

// Forty notes a quarter second apart, every fourth left alone: the misses are judged 0.6 s late,
// and the 31st note judged (note 30, hit at 8.5 s) finds 7 misses, well past 3.1.
std::vector<double> FortyNotes() {
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) times.push_back(1.0 + 0.25 * i);
    return times;
}
bool AllButEveryFourth(int i) { return i % 4 != 3; }

TEST(MissRatioThroughNotes, MissedNotesLoseTheSongAndEverythingStops) {
    GameRig rig({.seconds = 12, .tapNotes = FortyNotes()});
    rig.LoadGameScene();
    rig.StartSong();
    rig.PlayNotes(AllButEveryFourth);
    ASSERT_TRUE(SongManager::GameIsPaused);
    EXPECT_FALSE(rig.song().ended);
    EXPECT_EQ(rig.score().notesIndex, 31);
    EXPECT_EQ(ScoreManager::totalMiss, 7);
    EXPECT_TRUE(rig.Active("Canvas/LoseGamePopup"));
    EXPECT_LT(rig.score().inacurateScore, 2.5 / 60) << "taps land within a frame or two";

    const double at = SongManager::GetAudioSourceTime();
    rig.hw.StepSeconds(2);
    EXPECT_EQ(rig.score().notesIndex, 31) << "no note is judged missed while the song is lost";
    EXPECT_DOUBLE_EQ(SongManager::GetAudioSourceTime(), at);
}

TEST(MissRatioThroughNotes, ATrainingSongPlaysToItsEndWhateverTheMisses) {
    GameRig rig(
        {.difficulty = Menu::LevelDifficulty::Training, .seconds = 12, .tapNotes = FortyNotes()});
    rig.LoadGameScene();
    rig.StartSong();
    rig.PlayNotes(AllButEveryFourth);
    EXPECT_TRUE(rig.song().ended);
    EXPECT_EQ(rig.score().totalHits, 30);
    EXPECT_EQ(ScoreManager::totalMiss, 10);
    EXPECT_FALSE(rig.Active("Canvas/LoseGamePopup"));
    EXPECT_EQ(rig.score().bestComboScore, 5) << "notes 0, 1, 2, 4 and 5 before note 3's miss";
}

}  // namespace
