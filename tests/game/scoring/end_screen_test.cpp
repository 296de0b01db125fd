#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "engine/sprite.h"
#include "game/profile/save_manager.h"
#include "game/scoring/tween_end_game.h"
#include "game/ui/fav_button.h"
#include "game_rig.h"
#include "platform/arabic/shaper.h"
#include "tests/game/scenes/thumb_sizes.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::testing::HeadlessWorld;

constexpr const char* kPopup = "Canvas/EndGamePopup";
constexpr double kFrame = HeadlessWorld::kFrame + 1e-6;

// The popup's texts are shaped before they are set, so an expected string has to go through the
// same call with the same flags; plain digits would not compare equal.
std::string Shaped(const std::string& text) { return platform::arabic::Fix(text, true, true); }

// A song played to its end with a number of hits; the popup has started, and `Elapsed` counts from
// the moment its animation began.
struct EndOfSong {
    GameRig rig;
    double t0 = 0;

    // MenuScene is registered empty so that leaving the popup has a scene to load. The hits go in
    // after the song has started and before it ends, so they count towards its results.
    explicit EndOfSong(SongSpec spec, int hits = 0) : rig(spec) {
        rig.hw.world().scenes.Register("MenuScene", [](engine::World&) {});
        rig.LoadGameScene();
        rig.StartSong();
        rig.Hits(hits);
        // Stopping at the first frame with a visible backdrop matters: once the alpha has reached
        // 1 it no longer tells how long ago the animation began.
        EXPECT_TRUE(
            rig.hw.StepUntil([&] { return rig.song().ended && popup().bgImage->alpha > 0; }, 10));
        // The backdrop fades in linearly over 0.1 s from the popup's first frame.
        const double frames = std::round(popup().bgImage->alpha * 0.1 / HeadlessWorld::kFrame);
        // An alpha of 0.5, say, means 0.05 s have passed; that is rounded to whole frames, which
        // removes float error, and taken off the current time.
        t0 = rig.hw.world().time.time - frames * HeadlessWorld::kFrame;
    }

    TweenEndGame& popup() { return *rig.Find(kPopup).GetComponent<TweenEndGame>(); }
    double Elapsed() { return rig.hw.world().time.time - t0; }
    // A star counts only while it is active and at exactly its own size, so one that is still
    // growing or in the middle of its punch is left out. Call it when the stars have settled.
    int StarsShown() {
        int shown = 0;
        for (auto& star : popup().stars)
            shown += star->activeInHierarchy() && star->transform.localScale == Vec3(1, 1, 1);
        return shown;
    }
};

TEST(EndScreen, PercentageStarsAndStoredStars) {
    struct Row {
        int hits, notes;
        const char* percent;
        float fill;
        int shown, stored;
    };
    // The screen rates by the percentage, the progress store by the raw hit count.
    // A chart without playable notes reads 0%.
    const Row rows[] = {{45, 50, "90%", 0.90f, 3, 1},
                        {100, 300, "33%", 0.33f, 1, 3},
                        {0, 20, "0%", 0, 0, 0},
                        {12, 20, "60%", 0.60f, 2, 0},
                        {0, 0, "0%", 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hits << " of " << r.notes);
        EndOfSong end({.notes = r.notes, .seconds = 0.5}, r.hits);
        // The last piece comes to rest 4.1 s into the animation, so by now counts, stars and
        // punches are finished.
        end.rig.hw.StepSeconds(4.5);
        TweenEndGame& popup = end.popup();
        // The progress keeps its fraction, 100 of 300 being 33.33, while the text and the ring
        // below use the rounded 33, hence a fill of 0.33.
        EXPECT_FLOAT_EQ(popup.totalProgress,
                        r.notes ? static_cast<float>(r.hits) / r.notes * 100 : 0);
        EXPECT_EQ(popup.totalScoreText->text, Shaped(r.percent));
        EXPECT_FLOAT_EQ(popup.radialFill->fillAmount, r.fill);
        EXPECT_EQ(end.StarsShown(), r.shown);
        EXPECT_EQ(end.rig.store().GetStars(0), r.stored);
        EXPECT_EQ(popup.hitsScoreText->text, Shaped(std::to_string(r.hits)));
        EXPECT_EQ(popup.comboScoreText->text, Shaped(std::to_string(r.hits)));
    }
}

TEST(EndScreen, AccuracyIsAHundredLessTheMeanErrorInHundredths) {
    struct Row {
        const char* name;
        std::vector<double> errors;  // seconds, one per hit
        const char* accuracy;
        const char* percent;
    };
    // In the first row the signs alternate: the mean size of the error is 0.08 s, or 8 hundredths,
    // and 100 - 8 gives 92%, whereas a signed mean of -0.016 s would not. In the last row 1.5 s is
    // 150 hundredths, and the result is held at 0% instead of falling to -50%. With no hits the
    // figure is 0%, not 100%.
    const Row rows[] = {
        {"five hits 0.08 s off", {-0.08, 0.08, -0.08, 0.08, -0.08}, "92%", "50%"},
        {"nothing hit", {}, "0%", "0%"},
        {"late by more than a second", {1.4, 1.6}, "0%", "20%"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameRig rig({.notes = 10, .seconds = 0.5});
        rig.LoadGameScene();
        rig.StartSong();
        for (size_t i = 0; i < r.errors.size(); ++i) {
            ScoreManager::Hit(static_cast<int32_t>(i));
            ScoreManager::Inacurate(r.errors[i]);
        }
        ASSERT_TRUE(rig.hw.StepUntil([&] { return rig.song().ended; }, 5));
        rig.hw.StepSeconds(2);
        auto& popup = *rig.Find(kPopup).GetComponent<TweenEndGame>();
        EXPECT_EQ(popup.accuracyScoreText->text, Shaped(r.accuracy));
        EXPECT_EQ(popup.totalScoreText->text, Shaped(r.percent));
    }
}

TEST(EndScreen, FiguresRoundToTheNearestWholeAndHalvesToEven) {
    EndOfSong end({.notes = 10, .seconds = 0.5});
    end.rig.hw.StepSeconds(4.5);  // the counting is over
    TweenEndGame& popup = end.popup();
    struct Row {
        float value;
        const char* shown;
        int stars;
    };
    for (const Row& r :
         {Row{32.5f, "32", 0}, Row{33.5f, "34", 1}, Row{33.0f, "33", 1}, Row{32.99f, "33", 0},
          Row{0.5f, "0", 0}, Row{1.5f, "2", 0}, Row{59.99f, "60", 1}, Row{90, "90", 3}}) {
        SCOPED_TRACE(r.value);
        popup.setScore(r.value);
        EXPECT_EQ(popup.totalScoreText->text, Shaped(std::string(r.shown) + "%"));
        popup.setHits(r.value);
        EXPECT_EQ(popup.hitsScoreText->text, Shaped(r.shown));
        // Stars go by the unrounded value: 32.99 reads 33 but earns none, and 59.99 reads 60 but
        // earns only one.
        EXPECT_EQ(TweenEndGame::StarsShown(r.value), r.stars);
    }
    popup.setRadial(32.5f);
    EXPECT_FLOAT_EQ(popup.radialFill->fillAmount, 0.32f);
}

// The rig's artist k has k + 1 pictures; the last is never drawn, and one picture always shows.
TEST(EndScreen, ArtistSlotsByTheNumberOfArtists) {
    struct Row {
        std::vector<int32_t> artists;
        std::vector<float> x;         // where slots 1..n come to rest
        std::vector<double> setsOff;  // seconds
        bool hidesTheRest;
    };
    // In the rows with two and four artists the slots set off a third of a second apart, the first
    // at 0.2 + 1/3 = 0.533 s; a single one starts at 0.5 s. Five are more than the four slots can
    // hold, so nothing moves and no slot is hidden.
    const Row rows[] = {
        {{2}, {0}, {0.5}, true},
        {{4, 1}, {125, -125}, {1 / 3.0 + 0.2, 2 / 3.0 + 0.2}, true},
        {{0, 1, 2, 3}, {250, 75, -100, -275}, {0.533, 0.867, 1.2, 1.533}, true},
        {{0, 1, 2, 3, 4}, {}, {}, false},
        {{}, {}, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.artists.size() << " artists");
        EndOfSong end({.notes = 10, .seconds = 0.5, .artists = r.artists});
        TweenEndGame& popup = end.popup();
        ASSERT_EQ(popup.pics.size(), 5u);
        std::vector<Vec3> from;
        // pics[0] is left out, so slot k is pics[k], and the arrays here hold it at k - 1. The
        // waiting places must be read before 0.5 s, when the earliest slot leaves.
        for (int k = 1; k <= 4; ++k) from.push_back(popup.pics[k]->transform.localPosition);
        std::vector<double> moved(4, -1);
        while (end.Elapsed() < 1.8) {
            for (int k = 0; k < 4; ++k)
                if (moved[k] < 0 && !(popup.pics[k + 1]->transform.localPosition == from[k]))
                    moved[k] = end.Elapsed();
            end.rig.hw.Step();
        }
        const size_t n = r.artists.size();
        ASSERT_EQ(popup.aPics.size(), n);
        for (size_t k = 0; k < 4; ++k) {
            GameObject& slot = *popup.pics[k + 1];
            auto* image = slot.GetComponent<engine::Image>();
            if (k < r.x.size()) {
                EXPECT_TRUE(slot.activeSelf());
                EXPECT_EQ(slot.transform.localPosition, Vec3(r.x[k], -100, 0)) << "slot " << k + 1;
                // The window runs from 2 ms before the set-off to 2 ms after one more frame,
                // because a move is first seen at the next frame; the 2 ms also cover table values
                // rounded to a millisecond, such as 0.533 for 0.5333.
                EXPECT_NEAR(moved[k], r.setsOff[k] + kFrame / 2, kFrame / 2 + 2e-3)
                    << "slot " << k + 1;
                const auto& pictures =
                    popup.artistsDB->artists[static_cast<size_t>(r.artists[k])].Icon;
                // Artist 4 has five pictures, of which the first four can appear; artist 0 has
                // one, which is shown although it is also the last.
                const size_t drawable = pictures.size() == 1 ? 1 : pictures.size() - 1;
                bool drawn = false;
                for (size_t p = 0; p < drawable; ++p) drawn |= image->sprite == pictures[p];
                EXPECT_TRUE(drawn) << "slot " << k + 1 << " shows "
                                   << (image->sprite ? image->sprite->name : "nothing");
                EXPECT_EQ(popup.aPics[k], image->sprite);
            } else {
                EXPECT_EQ(slot.activeSelf(), !r.hidesTheRest) << "slot " << k + 1;
                EXPECT_EQ(moved[k], -1) << "slot " << k + 1 << " stays where it waits";
                EXPECT_EQ(image->sprite->shape, engine::Sprite::Shape::Circle)
                    << "slot " << k + 1 << " shows no artist";
            }
        }
    }
}

// Seconds from the start of the animation:
//  1.4 accuracy row   1.7 buttons' step   2.5 stars' step   3.2 favourite in   4.1 exit in (last)
TEST(EndScreen, ButtonsStarsFavouriteAndExitArriveInTurn) {
    EndOfSong end({.notes = 10, .seconds = 0.5}, 10);
    TweenEndGame& popup = end.popup();
    struct Piece {
        GameObject* obj;
        Vec3 from, to;
        double moves, rests;
    };
    // The order matters, since places 5 and 6 are compared below. Neighbours may overlap: the
    // replay button leaves at 2.0 s while the share button is still on its way until 2.1 s.
    const Piece pieces[] = {
        {popup.accuracyScoreTitle.get(), {900, 0}, {165, 0}, 1.4, 1.7},
        {popup.shareButton.get(), {220, -800}, {220, -300}, 1.8, 2.1},
        {popup.replayButton.get(), {0, -800}, {0, -300}, 2.0, 2.3},
        {popup.menuButton.get(), {-220, -800}, {-220, -300}, 2.2, 2.5},
        {popup.starsHolder.get(), {0, 1350}, {0, 700}, 2.5, 2.7},
        {popup.favButton.get(), {-300, 1350}, {-300, 700}, 2.9, 3.2},
        {popup.exitButton.get(), {300, 1350}, {300, 700}, 3.7, 4.1},
    };
    std::vector<double> moved(std::size(pieces), -1), rested(std::size(pieces), -1);
    std::vector<double> starShown(3, -1);
    while (end.Elapsed() < 4.4) {
        const double t = end.Elapsed();
        for (size_t i = 0; i < std::size(pieces); ++i) {
            const Vec3 at = pieces[i].obj->transform.localPosition;
            if (moved[i] < 0 && !(at == pieces[i].from)) moved[i] = t;
            if (rested[i] < 0 && at == pieces[i].to) rested[i] = t;
        }
        for (int k = 0; k < 3; ++k)
            if (starShown[k] < 0 && popup.stars[k]->transform.localScale.x > 0) starShown[k] = t;
        end.rig.hw.Step();
    }
    // A step that a completed tween begins runs from the frame after it: one frame of slack.
    for (size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(pieces[i].obj->name);
        // The window reaches from half a frame before the planned time to two and a half frames
        // after it.
        EXPECT_NEAR(moved[i], pieces[i].moves + kFrame, 1.5 * kFrame);
        EXPECT_NEAR(rested[i], pieces[i].rests + kFrame, 1.5 * kFrame);
    }
    EXPECT_GT(rested[6], rested[5]) << "the exit button arrives last";
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(starShown[k], 2.5 + 0.2 * k + kFrame, 1.5 * kFrame) << "star " << k;
}

// Once everything has come in, its texts and buttons, the corner ones too, are large enough for
// an eye and a thumb on a phone.
TEST(EndScreen, MadeForAThumbOnceItHasComeIn) {
    EndOfSong end({.notes = 10, .seconds = 0.5}, 10);
    end.rig.hw.StepSeconds(4.5);
    ASSERT_TRUE(end.popup().exitButton->transform.localPosition == Vec3(300, 700, 0));
    ExpectMadeForAThumb(end.rig.hw.world(), "end screen");
}

// Once the percentage has counted up it punches: it swells while reading its final figure and
// settles back at its own size; each star punches the same way after it has grown in. Neither
// punch changes what the count wrote or stops the stars' entrance.
TEST(EndScreen, ThePercentageAndTheStarsPunchOnceTheyLandAndSettleBack) {
    EndOfSong end({.notes = 10, .seconds = 0.5}, 10);
    TweenEndGame& popup = end.popup();
    GameObject& total = popup.totalScoreText->gameObject();
    float totalPeak = 0;
    std::string readingAtPeak;
    std::vector<float> starPeak(3, 0);
    std::vector<bool> starFullBeforePeak(3, false);
    while (end.Elapsed() < 4.6) {
        const float s = total.transform.localScale.x;
        // The text is read in the same frame as the largest size, so a punch that peaked during
        // the count would leave a lower figure here.
        if (s > totalPeak) {
            totalPeak = s;
            readingAtPeak = popup.totalScoreText->text;
        }
        for (int k = 0; k < 3; ++k) {
            const float sk = popup.stars[k]->transform.localScale.x;
            // Full size counts only while no larger size has been seen; without that check, a star
            // settling back to 1 after its punch would also pass.
            if (sk == 1 && starPeak[k] == 0) starFullBeforePeak[k] = true;
            if (sk > 1) starPeak[k] = std::max(starPeak[k], sk);
        }
        end.rig.hw.Step();
    }
    EXPECT_GT(totalPeak, 1.5f);
    EXPECT_EQ(readingAtPeak, Shaped("100%")) << "the punch comes after the count";
    EXPECT_EQ(total.transform.localScale, Vec3::one());
    EXPECT_EQ(popup.totalScoreText->text, Shaped("100%"));
    EXPECT_FLOAT_EQ(popup.radialFill->fillAmount, 1);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(starFullBeforePeak[k]) << "the star grows in before it punches";
        EXPECT_GT(starPeak[k], 1.5f);
    }
    EXPECT_EQ(end.StarsShown(), 3) << "every star back at its own size";
}

// Nine songs already played: this one shifts the histories, and only once however often the
// results write is asked for.
TEST(EndScreen, ResultsAreWrittenOncePerSong) {
    GameRig rig({.notes = 10, .seconds = 0.5});
    rig.LoadGameScene();
    // The history is full before the song, so the write must drop the oldest entry, 1, and add the
    // new count at the end. Nine hits continue the row, giving 2 to 9.
    rig.player().scoreGame = {1, 2, 3, 4, 5, 6, 7, 8};
    rig.player().gameNum = 8;
    rig.player().gameNumAcuracy = 8;
    rig.StartSong();
    rig.Hits(9);
    ASSERT_TRUE(rig.hw.StepUntil([&] { return rig.song().ended; }, 5));
    rig.hw.Step();
    const std::array<int32_t, 8> once{2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(rig.player().scoreGame, once);
    auto& popup = *rig.Find(kPopup).GetComponent<TweenEndGame>();
    // A second write would shift again and leave 3 to 9 followed by another 9.
    popup.SaveGame();
    rig.hw.StepSeconds(1);
    EXPECT_EQ(rig.player().scoreGame, once);
}

// The menu and replay buttons save the profile with this song's histories and leave; replaying
// spends no life.
TEST(EndScreen, MenuAndReplayButtonsSaveAndLeave) {
    struct Row {
        const char* button;
        const char* scene;
    };
    for (const Row& r :
         {Row{"ButtomBG/MenuButton", "MenuScene"}, Row{"ButtomBG/ReplayButton", "GameScene"},
          Row{"ExitButton", "MenuScene"}}) {
        SCOPED_TRACE(r.button);
        EndOfSong end({.notes = 10, .seconds = 0.5}, 7);
        const int lives = end.rig.player().metal;
        end.rig.hw.StepSeconds(4.5);
        auto before = SaveManager::LoadPlayerData();
        ASSERT_TRUE(before);
        EXPECT_EQ(before->scoreGame[0], 0) << "the end-of-song save came before the histories";
        ASSERT_TRUE(end.rig.hw.Click(std::string(kPopup) + "/" + r.button));
        end.rig.hw.Step();
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), r.scene);
        // Both readings are loaded from the save, not taken from the live player, so they show
        // what the button press stored.
        auto after = SaveManager::LoadPlayerData();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->scoreGame[0], 7);
        EXPECT_EQ(after->metal, lives);
    }
}

}  // namespace

namespace {

// The favourite mark of the end screen is the song's own: pressed, it marks the song just played
// a favourite in the progress store, and pressed again it takes the mark back.
TEST(EndScreen, FavouriteMarkFlipsTheSongJustPlayed) {
    EndOfSong end({.notes = 10, .seconds = 0.5}, 5);
    const int level = end.rig.player().lastSelectedLevel;
    while (end.Elapsed() < 3.4) end.rig.hw.Step();
    // The favourite button comes to rest at 3.2 s, so after 3.4 s a click at its place reaches it.
    auto* mark = end.popup().favButton->GetComponentInChildren<FavButton>(true);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->level, level);
    EXPECT_FALSE(mark->fav);
    ASSERT_TRUE(end.rig.hw.Click(std::string(kPopup) + "/FavButton"));
    EXPECT_TRUE(end.rig.store().IsFavorite(level));
    EXPECT_TRUE(mark->fav);
    EXPECT_EQ(end.rig.store()._progress.id.size(), 1u)
        << "the entry the results made, not a second one";
    ASSERT_TRUE(end.rig.hw.Click(std::string(kPopup) + "/FavButton"));
    EXPECT_FALSE(end.rig.store().IsFavorite(level));
}

}  // namespace
