#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/ui/intro_panel.h"
#include "game/ui/tutorial.h"

namespace intro_test {

// The game's intro scene in a fresh headless world with its own data folder. A "restart" drops the
// profile, the progress store, the remembered settings and the mixer's levels, then opens the
// intro again: what survives is only what the game wrote to its files.
class IntroTest : public ::testing::Test {
  protected:
    static constexpr const char* kPanel = "Canvas/IntroPanel";
    static constexpr const char* kTutorial = "Canvas/IntroPanel/Tutorial";

    engine::testing::HeadlessWorld hw;

    IntroTest() { scenes::RegisterScenes(hw.world().scenes); }

    // The intro scene built and awake, as at the game's start; no frame has run yet.
    void Launch() { hw.LoadScene("IntroScene"); }

    void Restart() {
        if (Player::instance) engine::Destroy(Player::instance->gameObject());
        if (ProgressManager::instance) engine::Destroy(ProgressManager::instance->gameObject());
        hw.Step();
        engine::PlayerPrefs::Reload();
        engine::AudioMixer::SetFloat("MusicVol", 0);
        engine::AudioMixer::SetFloat("EffectsVol", 0);
        engine::SceneManager::LoadScene("IntroScene");
        hw.Step();  // the load happens at the end of this frame; the new scene is awake after it
    }

    // A player who has finished the tutorial, as the save says, at the intro after its entrance.
    Player& ReturningPlayer() {
        Player* p = Player::instance ? Player::instance.get()
                                     : hw.world().CreateObject("Player").AddComponent<Player>();
        p->firstTime = false;
        EXPECT_TRUE(p->SavePlayerData());
        Restart();
        hw.StepSeconds(2.5);
        return *Player::instance;
    }
    // The options popup, opened by its button and faded in.
    void OpenOptions() {
        ASSERT_TRUE(hw.Click("Canvas/IntroPanel/OptionsButtonHolder/OptionsButton"));
        hw.StepSeconds(0.2);
    }

    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* obj = hw.world().Find(path);
        EXPECT_NE(obj, nullptr) << path;
        if (!obj) throw std::runtime_error("no object " + path);
        return *obj;
    }
    IntroPanel& Intro() { return *Find(kPanel).GetComponent<IntroPanel>(); }
    Tutorial& TheTutorial() { return *Find(kTutorial).GetComponent<Tutorial>(); }
    bool TutorialShown() { return Find(kTutorial).activeInHierarchy(); }

    // Presses a button by its path below the tutorial, and lets its page slide.
    void Press(const std::string& pathBelowTutorial) {
        ASSERT_TRUE(hw.Click(std::string(kTutorial) + "/" + pathBelowTutorial))
            << pathBelowTutorial;
        hw.StepSeconds(0.5);
    }
    // Next, yes to the age, next, no to the network, next: the last page.
    void AnswerTheTutorial() {
        Press("NextButton");
        Press("Page1/YesHolder/YesButton");
        Press("NextButton");
        Press("Page2/NoHolder/NoButton");
        Press("NextButton");
    }
};

}  // namespace intro_test
