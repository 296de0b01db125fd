// The intro scene as a player meets it: the tutorial on the first launch and after a reset, the
// entrance otherwise, and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/storage/paths.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/profile/local_time.h"
#include "game/profile/save_manager.h"
#include "game/ui/application_settings.h"
#include "game/ui/avoid_duplicate_event_sys.h"
#include "tests/game/ui/intro_fixture.h"

namespace intro_test {
namespace {

// Two launches joined by a Restart. The profile's file is all that carries over, so the second
// launch can skip the tutorial only because the last page wrote `firstTime` false during the
// first.
TEST_F(IntroTest, TheFirstLaunchShowsTheTutorialAndTheSecondPlaysTheEntranceOneFrameAfterWaking) {
    Launch();
    engine::GameObject& background = Find("Canvas/IntroPanel/Background");
    EXPECT_FALSE(TutorialShown()) << "the check waits a frame, for the profile's file";
    hw.Step();
    EXPECT_TRUE(TutorialShown());
    // Longer than the 2.5 seconds the fixture allows a whole entrance, so one that had started
    // behind the tutorial would show in the alpha by now.
    hw.StepSeconds(3);
    EXPECT_EQ(Intro().BGAlpha->alpha, 0) << "no entrance behind the tutorial";
    EXPECT_FALSE(engine::Tween::IsTweening(background));

    AnswerTheTutorial();
    ASSERT_TRUE(hw.Click(std::string(kTutorial) + "/FinishButton"));
    EXPECT_FALSE(TutorialShown());
    hw.StepSeconds(0.2);
    EXPECT_GT(Intro().BGAlpha->alpha, 0) << "the finish button starts the entrance";

    // Restart ends with the frame that loads the scene, so the new intro is awake but has not run
    // a frame of its own. The background has to be found again, since the earlier reference
    // belongs to the scene that went.
    Restart();
    engine::GameObject& again = Find("Canvas/IntroPanel/Background");
    EXPECT_FALSE(engine::Tween::IsTweening(again));
    hw.Step();
    EXPECT_FALSE(TutorialShown());
    EXPECT_TRUE(engine::Tween::IsTweening(again))
        << "the entrance starts in the frame after waking";
}

// The whole entrance, from the background to the quit button, with the sound of each arrival in
// order: the logo, then each button's caption.
TEST_F(IntroTest, TheEntranceBringsEveryPieceToItsPlaceWithItsSoundsInOrder) {
    // This player exists only to write the save; Restart destroys it and the intro reads the file.
    // ReturningPlayer would not do here: it runs 2.5 seconds on, past the starting positions
    // checked below.
    Player& earlier = *hw.world().CreateObject("Player").AddComponent<Player>();
    earlier.firstTime = false;
    ASSERT_TRUE(earlier.SavePlayerData());
    Restart();
    IntroPanel& intro = Intro();
    ASSERT_EQ(intro.btns.size(), 2u);
    EXPECT_EQ(intro.logo->transform.localPosition, engine::Vec3(-50, 300, 0));
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(intro.btns[k]->transform.localPosition, engine::Vec3(50, 0, 0));
        EXPECT_EQ(intro.btnTxts[k]->transform.localPosition, engine::Vec3(-1000, 0, 0));
        EXPECT_EQ(intro.btnsAlpha[k]->alpha, 0) << "no button on the black screen";
    }

    std::vector<std::string> heard;
    bool buttonsBeforeBackground = false;
    // Notes a name the first time its source is found playing, so a sound lasting many frames
    // counts once and `heard` keeps the order of first starts. Two sounds starting in the same
    // frame would be noted in the order of the calls below.
    auto listen = [&](engine::GameObject& obj, const std::string& name) {
        auto* s = obj.GetComponent<engine::AudioSource>();
        if (s->isPlaying() && (heard.empty() || heard.back() != name) &&
            std::find(heard.begin(), heard.end(), name) == heard.end())
            heard.push_back(name);
    };
    // Stepped frame by frame, because the order of the sounds and of the fades can only be seen
    // between frames.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        hw.Step();
        listen(*intro.logo, "logo");
        listen(*intro.btnTxts[0], "caption 0");
        listen(*intro.btnTxts[1], "caption 1");
        // The flag stays set once one frame has broken the rule. The final state could not show
        // it, as both alphas end at 1.
        for (const auto& group : intro.btnsAlpha)
            buttonsBeforeBackground |= intro.BGAlpha->alpha < 1 && group->alpha > 0;
    }
    EXPECT_FALSE(buttonsBeforeBackground) << "the buttons fade in after the background";
    EXPECT_EQ(heard, (std::vector<std::string>{"logo", "caption 0", "caption 1"}));
    EXPECT_EQ(intro.BGAlpha->alpha, 1);
    EXPECT_EQ(intro.logoAlpha->alpha, 1);
    EXPECT_EQ(intro.quitBtn->alpha, 1);
    EXPECT_EQ(intro.logo->transform.localPosition, engine::Vec3(0, 300, 0));
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(intro.btns[k]->transform.localPosition, engine::Vec3(0, 0, 0));
        EXPECT_EQ(intro.btnTxts[k]->transform.localPosition, engine::Vec3(0, 0, 0));
        EXPECT_EQ(intro.btnsAlpha[k]->alpha, 1);
    }
    EXPECT_FALSE(hw.log().ContainsError("Invoke"));
}

// On the two question pages the next button is locked until yes or no is pressed: pressing it
// there changes nothing.
TEST_F(IntroTest, TheNextButtonWaitsForAnAnswerOnEachQuestionPage) {
    Launch();
    hw.Step();
    Tutorial& tutorial = TheTutorial();
    // No on the first question and yes on the second; the save test below answers the other way
    // round, so between them each of the four buttons is seen to unlock next.
    const struct {
        const char* answer;
        const char* mark;   // the ring of the answer given
        const char* other;  // the ring of the other answer
        int page;
    } questions[] = {
        {"Page1/NoHolder/NoButton", "Page1/NoHolder/Chosen", "Page1/YesHolder/Chosen", 1},
        {"Page2/YesHolder/YesButton", "Page2/YesHolder/Chosen", "Page2/NoHolder/Chosen", 2}};
    for (const auto& q : questions) {
        SCOPED_TRACE(q.page);
        // The first press leaves the page before, the second meets the lock. In the first pass `i`
        // goes from 0 to 1, stays 1 while locked, and the answer lets the next pass reach 2.
        Press("NextButton");
        ASSERT_EQ(tutorial.i, q.page);
        EXPECT_FALSE(tutorial.nxtBtn->interactable);
        Press("NextButton");
        EXPECT_EQ(tutorial.i, q.page) << "locked";
        EXPECT_TRUE(
            Find(std::string(kTutorial) + "/Dots/Dot" + std::to_string(q.page)).activeSelf());
        Press(q.answer);
        EXPECT_TRUE(tutorial.nxtBtn->interactable);
        EXPECT_TRUE(Find(std::string(kTutorial) + "/" + q.mark).activeSelf());
        EXPECT_FALSE(Find(std::string(kTutorial) + "/" + q.other).activeSelf());
    }
    Press("NextButton");
    EXPECT_EQ(tutorial.i, 3);
    // A page in view rests at x 0 and one already passed at x 1500. The positions are compared
    // exactly, which works because Press gives the slide half a second to end.
    EXPECT_EQ(Find(std::string(kTutorial) + "/Page3").transform.localPosition,
              engine::Vec3(0, 100, 0));
    EXPECT_EQ(Find(std::string(kTutorial) + "/Page2").transform.localPosition,
              engine::Vec3(1500, 100, 0));
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(Find(std::string(kTutorial) + "/Dots/Dot" + std::to_string(k)).activeSelf())
            << k;
    EXPECT_TRUE(Find(std::string(kTutorial) + "/FinishButton").activeSelf());
    EXPECT_FALSE(Find(std::string(kTutorial) + "/NextButton").activeSelf());
    // There is no page after the last one: a stray press of next moves nothing.
    tutorial.OnNextButton();
    // Time enough for a slide, so a page wrongly set moving would be out of place when checked.
    hw.StepSeconds(0.5);
    EXPECT_EQ(tutorial.i, 3);
    EXPECT_EQ(Find(std::string(kTutorial) + "/Page3").transform.localPosition,
              engine::Vec3(0, 100, 0));
}

// Reaching the last page writes `firstTime` false and the answers at once, so a player who quits
// there never sees the tutorial again; nothing is written before.
TEST_F(IntroTest,
       ArrivingAtTheLastPageSavesTheAnswersAndTheEndOfTheTutorialEvenWhenTheGameQuitsThere) {
    Launch();
    hw.Step();
    // The presses are written out instead of calling AnswerTheTutorial, so that the file can be
    // looked at just before the last one.
    Press("NextButton");
    Press("Page1/YesHolder/YesButton");
    Press("NextButton");
    Press("Page2/NoHolder/NoButton");
    EXPECT_FALSE(SaveManager::LoadPlayerData()) << "answers alone are not saved";
    Press("NextButton");
    const std::optional<PlayerData> saved = SaveManager::LoadPlayerData();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->firstTime);
    // The two answers differ on purpose: if age and net were swapped on the way to the file, both
    // checks would fail.
    EXPECT_TRUE(saved->age);
    EXPECT_FALSE(saved->net);
    EXPECT_TRUE(TheTutorial().age);
    EXPECT_FALSE(TheTutorial().net);

    Restart();  // quit on the last page, without pressing the finish button
    hw.Step();
    EXPECT_FALSE(TutorialShown());
    EXPECT_TRUE(Player::instance->age);
    EXPECT_FALSE(Player::instance->net);
}

TEST_F(IntroTest, TheButtonsLeadToTheMenuToTheOptionsAndOutOfTheGame) {
    Player& p = *hw.world().CreateObject("Player").AddComponent<Player>();
    p.firstTime = false;
    ASSERT_TRUE(p.SavePlayerData());
    Restart();
    // Lets the entrance finish, so the buttons are in place and visible before they are pressed.
    hw.StepSeconds(2.5);
    ASSERT_TRUE(hw.Click("Canvas/IntroPanel/OptionsButtonHolder/OptionsButton"));
    EXPECT_TRUE(Intro().optionsPopup->activeInHierarchy());
    ASSERT_TRUE(hw.Click("Canvas/OptionsPopup/Card/CloseButton"));
    EXPECT_FALSE(Intro().optionsPopup->activeInHierarchy());

    ASSERT_TRUE(hw.Click("Canvas/IntroPanel/QuitButton"));
    EXPECT_TRUE(hw.world().quitRequested);
    // Lowered again so the test can go on in the same world. Start comes last because it leaves
    // the intro.
    hw.world().quitRequested = false;

    ASSERT_TRUE(hw.Click("Canvas/IntroPanel/StartButtonHolder/StartButton"));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MenuScene");
}

TEST_F(IntroTest, WithTheGoldStatusTheLogoIsTheGoldOne) {
    for (bool gold : {false, true}) {
        SCOPED_TRACE(gold);
        // The first pass has no player yet and makes one; the second reuses the one living since
        // the restart.
        Player& p = Player::instance ? *Player::instance
                                     : *hw.world().CreateObject("Player").AddComponent<Player>();
        p.firstTime = false;
        p.VIP = gold;
        // The same in both passes, a day ahead, which leaves VIP as the only field that differs.
        p.End_Temp_VIP = LocalTime::ToString(LocalTime::Now() + std::chrono::hours(24));
        ASSERT_TRUE(p.SavePlayerData());
        Restart();
        IntroPanel& intro = Intro();
        // Without this, a missing gold sprite would let the plain pass succeed for nothing, as no
        // shown sprite equals null.
        ASSERT_TRUE(intro.logoPlus);
        const engine::SpritePtr shown = intro.logo->GetComponent<engine::Image>()->sprite;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown == intro.logoPlus, gold) << shown->path;
        EXPECT_NE(shown->width, 0) << "a real picture";
    }
}

// The intro sets the frame rate and the log; a build whose settings ask for the log keeps it.
TEST_F(IntroTest, ApplicationSettingsSetTheFrameRateAndSwitchTheLogOff) {
    std::string error;
    const std::string file = engine::Paths::dataPath() + "/settings.json";
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        ASSERT_TRUE(engine::Settings::Load(
            file, {std::string("log.enabled=") + (wanted ? "true" : "false")}, &error))
            << error;
        // Both start at values other than the expected ones, so the checks pass only if the intro
        // itself set them.
        engine::Application::SetTargetFrameRate(30);
        engine::LogSettings::enabled = !wanted;
        Restart();
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_EQ(engine::LogSettings::enabled, wanted);
    }
    // The switch is static and the last pass leaves it off, which would silence the log for tests
    // that run later in this process.
    engine::LogSettings::enabled = true;
}

TEST_F(IntroTest, OnlyOneEventSystemObjectLives) {
    Launch();
    hw.Step();
    // A Ref turns false once its object is destroyed, so it can be asked afterwards which of the
    // two survived; a plain reference could not.
    const engine::Ref<engine::GameObject> first(Find("EventSystem"));
    ASSERT_EQ(AvoidDuplicateEventSys::instance.get(),
              first->GetComponent<AvoidDuplicateEventSys>());
    engine::Ref<engine::GameObject> second(hw.world().CreateObject("EventSystem2"));
    second->AddComponent<AvoidDuplicateEventSys>();
    hw.Step();
    EXPECT_FALSE(second) << "the second one went";
    EXPECT_TRUE(first);
    // The next scene brings its own, which takes the place of the one that went with the old scene.
    Restart();
    // The old scene's instance must not linger here, or the new scene's object would be taken for
    // a duplicate and removed, leaving none.
    EXPECT_TRUE(AvoidDuplicateEventSys::instance);
    EXPECT_EQ(AvoidDuplicateEventSys::instance.get(),
              Find("EventSystem").GetComponent<AvoidDuplicateEventSys>());
}

}  // namespace
}  // namespace intro_test
