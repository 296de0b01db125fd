/*
 * Checks the panel that introduces a song before play, first through its static text helpers and
 * then as a built panel in the game scene. The scene tests share one path: a GameRig is built with
 * the wanted song, LoadGameScene brings the panel up, and the test then reads texts, steps the
 * headless clock or clicks by object path. The entrance begins during that load and advances only
 * when the world is stepped, so whatever a test reads depends on how far it has stepped.
 */
#include "game/scoring/start_game.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene_manager.h"
#include "game_rig.h"
#include "platform/arabic/shaper.h"

namespace {

using engine::Vec3;
using engine::testing::HeadlessWorld;

constexpr const char* kPanel = "Canvas/StartGamePanel";

// Panel texts hold shaped glyphs, so a plain literal would not compare equal. Digits change too:
// "00:06" comes out in Arabic-Indic digits.
std::string Shaped(const std::string& text) { return platform::arabic::Fix(text, true, true); }

TEST(IntroPanel, LengthIsWholeMinutesAndWholeSecondsOfTwoDigitsAtLeast) {
    struct Row {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.9 stays at 59 seconds, and 185.4 is 3 * 60 + 5. Minutes
    // never roll over into hours, so 6000.5 s reads as 100 minutes and the text grows to three
    // digits.
    for (const Row& r : {Row{0, "00:00"}, Row{59.9f, "00:59"}, Row{60, "01:00"},
                         Row{185.4f, "03:05"}, Row{3600, "60:00"}, Row{6000.5f, "100:00"}}) {
        EXPECT_EQ(StartGame::LengthText(r.seconds), r.text) << r.seconds << " s";
    }
}

TEST(IntroPanel, TempoIsAPlainNumber) {
    EXPECT_EQ(StartGame::TempoText(128), "128");
    // A fraction survives, while the whole 128 above prints with no decimal point.
    EXPECT_EQ(StartGame::TempoText(92.5f), "92.5");
}

TEST(IntroPanel, DifficultyAndMoodNames) {
    using D = Menu::LevelDifficulty;
    // The casts make values that have no name, which must give an empty string. A std::map keeps
    // the first of two equal keys, so a cast that matched a named enumerator would drop out of the
    // table unnoticed.
    const std::map<D, std::string> difficulties = {
        {D::Training, "تدريبية"}, {D::Easy, "سهلة"},         {D::Medium, "متوسطة"},
        {D::Hard, "صعبة"},        {D::VeryHard, "صعبة قوي"}, {D::Insane, "جنان"},
        {static_cast<D>(6), ""},  {static_cast<D>(-1), ""}};
    for (const auto& [value, name] : difficulties)
        EXPECT_EQ(StartGame::DifficultyName(value), name) << static_cast<int>(value);
    using M = Menu::Mood;
    // Moods differ from difficulties here: a value outside the enum falls back to the text of Sad
    // instead of an empty one, on both sides of the range.
    const std::map<M, std::string> moods = {
        {M::Happy, "فرح"},          {M::Sad, "حزن"},
        {M::Treason, "غدر"},        {M::Hero, "جدعنة"},
        {M::Love, "غرام"},          {M::Play, "لعب"},
        {static_cast<M>(6), "حزن"}, {static_cast<M>(-3), "حزن"}};
    for (const auto& [value, name] : moods)
        EXPECT_EQ(StartGame::MoodName(value), name) << static_cast<int>(value);
}

TEST(IntroPanel, ShowsTheChosenSongShaped) {
    GameRig rig(
        {.difficulty = Menu::LevelDifficulty::VeryHard, .mood = Menu::Mood::Play, .seconds = 6.5});
    rig.LoadGameScene();
    ASSERT_TRUE(rig.Active(kPanel)) << "shown once the song is ready";
    // The four facts are, by index, tempo, difficulty, length and mood; the 6.5 s song shows as
    // six seconds.
    const std::string facts = std::string(kPanel) + "/Facts/Fact";
    EXPECT_EQ(rig.TextAt(std::string(kPanel) + "/TitleHolder/Title").text, Shaped("بروفة"));
    EXPECT_EQ(rig.TextAt(facts + "0/Value").text, Shaped("120"));
    EXPECT_EQ(rig.TextAt(facts + "1/Value").text, Shaped("صعبة قوي"));
    EXPECT_EQ(rig.TextAt(facts + "2/Value").text, Shaped("00:06"));
    EXPECT_EQ(rig.TextAt(facts + "3/Value").text, Shaped("لعب"));
    // Written out by code point, without Shaped. The check above runs the shaper on both sides, so
    // it would still pass if the digits were left Western.
    EXPECT_EQ(rig.TextAt(facts + "2/Value").text, "\u0660\u0660:\u0660\u0666")
        << "in Arabic-Indic digits";
}

TEST(IntroPanel, AnUnknownDifficultyLeavesItsTextAndLogsAnEmptyLine) {
    GameRig rig(
        {.difficulty = static_cast<Menu::LevelDifficulty>(9), .mood = static_cast<Menu::Mood>(9)});
    rig.LoadGameScene();
    EXPECT_EQ(rig.TextAt(std::string(kPanel) + "/Facts/Fact1/Value").text, "");
    EXPECT_EQ(rig.TextAt(std::string(kPanel) + "/Facts/Fact3/Value").text, Shaped("حزن"));
    bool emptyLine = false;
    // One empty line anywhere in the log is enough, so other lines logged during the load do not
    // matter.
    for (const auto& line : rig.hw.log().lines()) emptyLine |= line.text.empty();
    EXPECT_TRUE(emptyLine);
}

// Seconds from the panel's start at which each piece first leaves its waiting place, at which
// its sound first plays, and at which it comes to rest.
//  0     0.3    0.5 0.65 0.85 1.0  1.3      1.55   1.75       2.55     3.05
//  icon  name   line0 label0 value0 button  caption instruction back button fades in
TEST(IntroPanel, EntranceIsStaggeredFromTheStart) {
    GameRig rig;
    rig.LoadGameScene();  // the panel started in this frame, whose tweens have run once
    // The clock already stands one frame past the panel's start, so that frame is taken off to
    // make t = 0 the start itself.
    const double t0 = rig.hw.world().time.time - HeadlessWorld::kFrame;
    auto& panel = *rig.Find(kPanel).GetComponent<StartGame>();
    ASSERT_EQ(panel.infoObjects.size(), 4u);

    // A piece waits at `from` and rests at `to`, both local positions; `moves` and `rests` count
    // from t0.
    struct Piece {
        engine::GameObject* obj;
        Vec3 from, to;
        double moves, rests;  // seconds
    };
    std::vector<Piece> pieces = {
        {panel.iconObj.get(), {0, -400}, {0, 0}, 0, 0.3},
        {panel.titleTextObj.get(), {0, 150}, {0, 0}, 0.3, 0.6},
        {panel.buttonObj.get(), {700, 120}, {0, 120}, 1.0, 1.3},
        {panel.buttonTxt.get(), {-1500, 0}, {0, 0}, 1.3, 1.55},
        {panel.instrct.get(), {0, 150}, {0, 0}, 1.55, 1.75},
    };
    // Lines follow each other by 0.5 s, labels by a third and values by a quarter, and each move
    // lasts 0.3 s. The groups therefore drift apart: for k = 3 the value sets off at 1.6 s, just
    // before its label at 1.65 s, and the line only at 2.0 s.
    for (int k = 0; k < 4; ++k) {
        pieces.push_back(
            {panel.lines[k].get(), {-800, -50}, {0, -50}, 0.5 * k + 0.5, 0.5 * k + 0.8});
        pieces.push_back(
            {panel.infoObjects[k].get(), {170, -100}, {170, -15}, k / 3.0 + 0.65, k / 3.0 + 0.95});
        pieces.push_back({panel.infoValues[k].get(),
                          {-180, -100},
                          {-180, -15},
                          0.25 * k + 0.85,
                          0.25 * k + 1.15});
    }
    // Times are never negative, so -1 marks an event not seen yet; one that never happens keeps it
    // and fails the comparisons below.
    const double kNever = -1;
    std::vector<double> moved(pieces.size(), kNever), rested(pieces.size(), kNever);
    std::map<const engine::GameObject*, double> sounded;
    double fadeStarts = kNever, fadeEnds = kNever;
    // Runs past 3.05 s, when the last fade ends. The first pass is noted as 0, and later ones read
    // the clock after each step.
    for (double t = 0; t < 3.3; t = rig.hw.world().time.time - t0) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Vec3 at = pieces[i].obj->transform.localPosition;
            // Exact comparison is intended: a waiting piece has not moved at all, and a finished
            // tween lands on its target.
            if (moved[i] == kNever && !(at == pieces[i].from)) moved[i] = t;
            if (rested[i] == kNever && at == pieces[i].to) rested[i] = t;
            auto* sound = pieces[i].obj->GetComponent<engine::AudioSource>();
            // Only the first frame heard is kept, and pieces without an AudioSource are passed
            // over.
            if (sound && sound->isPlaying() && !sounded.count(pieces[i].obj))
                sounded[pieces[i].obj] = t;
        }
        const float alpha = panel.backButton->alpha;
        if (fadeStarts == kNever && alpha > 0) fadeStarts = t;
        if (fadeEnds == kNever && alpha == 1) fadeEnds = t;
        rig.hw.Step();
    }
    // A tween with a delay d first moves in the frame that passes d: within one frame after it.
    const double frame = HeadlessWorld::kFrame + 1e-6;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i].obj->name + " of " + pieces[i].obj->parent()->name);
        // The allowed window opens at the planned time and closes one frame later, hence the
        // centre at half a frame. Coming to rest gets a full frame on either side of that centre.
        EXPECT_NEAR(moved[i], pieces[i].moves + frame / 2, frame / 2 + 1e-4);
        EXPECT_NEAR(rested[i], pieces[i].rests + frame / 2, frame);
    }
    EXPECT_NEAR(fadeStarts, 2.55 + frame / 2, frame);
    EXPECT_NEAR(fadeEnds, 3.05 + frame / 2, frame);

    // The picture and every label sound at once (heard in the first frame watched); the name and
    // the start button as they set off.
    ASSERT_EQ(sounded.size(), 7u);
    EXPECT_LE(sounded[panel.iconObj.get()], frame);
    for (auto& label : panel.infoObjects) EXPECT_LE(sounded[label.get()], frame);
    EXPECT_NEAR(sounded[panel.titleTextObj.get()], 0.3 + frame, frame);
    EXPECT_NEAR(sounded[panel.buttonObj.get()], 1.0 + frame, frame);
}

TEST(IntroPanel, StartButtonStartsTheSongAndBackButtonLeadsToTheMenu) {
    {
        GameRig rig;
        rig.LoadGameScene();
        // Outlasts the 3.05 s entrance, so the buttons are at rest and fully visible when clicked.
        rig.hw.StepSeconds(3.1);
        ASSERT_TRUE(SongManager::GameIsPaused);
        ASSERT_TRUE(rig.hw.Click(std::string(kPanel) + "/StartHolder/StartButton"));
        EXPECT_FALSE(SongManager::GameIsPaused);
        EXPECT_EQ(rig.hw.world().Find(kPanel), nullptr) << "the panel is gone once the song runs";
    }
    {
        GameRig rig;
        // The back button loads this scene by name, so an empty one is registered under it.
        rig.hw.world().scenes.Register("MenuScene", [](engine::World&) {});
        rig.LoadGameScene();
        rig.hw.StepSeconds(3.1);
        ASSERT_TRUE(rig.hw.Click(std::string(kPanel) + "/BackButton"));
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MenuScene");
    }
    {
        // Started halfway through the entrance: the panel goes with its moves still running.
        GameRig rig;
        rig.LoadGameScene();
        // At 1.1 s the start button is between setting off at 1.0 and resting at 1.3, and later
        // pieces still wait. The 2.5 s after the start carry the clock past the end of every
        // tween, so one that outlived the panel would have had its turn.
        rig.hw.StepSeconds(1.1);
        rig.StartSong();
        rig.hw.StepSeconds(2.5);
        EXPECT_EQ(rig.hw.world().Find(kPanel), nullptr);
        EXPECT_FALSE(SongManager::GameIsPaused);
    }
}

}  // namespace
