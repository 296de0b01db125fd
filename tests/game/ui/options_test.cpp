// The options popup of the intro, pressed as a player presses it: every switch and step writes the
// profile's file at once, the destructive actions wait for their dialog, and the music slider's
// level is heard and remembered across a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/ui/text.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/save_manager.h"
#include "game/ui/menu.h"
#include "game/ui/options_popup.h"
#include "game/ui/sound_slider.h"
#include "platform/arabic/shaper.h"
#include "platform/device/vibration.h"
#include "tests/game/ui/intro_fixture.h"

namespace intro_test {
namespace {

namespace fs = std::filesystem;
using platform::device::Vibration;

constexpr const char* kCard = "Canvas/OptionsPopup/Card/";

class OptionsTest : public IntroTest {
  protected:
    OptionsTest() { Vibration::ClearRecord(); }

    OptionsPopup& Popup() { return *Find("Canvas/OptionsPopup").GetComponent<OptionsPopup>(); }
    void Click(const std::string& below) {
        ASSERT_TRUE(hw.Click(std::string(kCard) + below)) << below;
        hw.Step();
    }
    static std::string SaveFile() {
        return engine::ReadFile(SaveManager::PlayerDataPath()).value_or("<none>");
    }
    static std::string Shaped(const std::string& s) { return platform::arabic::Fix(s, true, true); }
    std::string TextOf(const std::string& below) {
        return Find(std::string(kCard) + below).GetComponent<engine::Text>()->text;
    }
    static float MusicDecibels() {
        float db = 1;
        engine::AudioMixer::GetFloat("MusicVol", db);
        return db;
    }
};

// The popup shows the profile as it is; setting its switches on opening saves nothing and does not
// vibrate. The cover over it fades at each opening and is back when it closes.
TEST_F(OptionsTest, OpeningShowsTheStoredOptionsAndChangesNothing) {
    Player& p = ReturningPlayer();
    p.vibration = false;
    p.neon = true;
    p.saveSongs = false;
    p.vibrationLevel = 300;
    p.volume = 40;
    ASSERT_TRUE(p.SavePlayerData());
    Restart();
    hw.StepSeconds(2.5);
    const std::string before = SaveFile();
    OpenOptions();
    OptionsPopup& popup = Popup();
    EXPECT_FALSE(popup.vibrationToggle->isOn());
    EXPECT_TRUE(popup.neonToggle->isOn());
    EXPECT_FALSE(popup.saveToggle->isOn());
    EXPECT_EQ(TextOf("VibrationLength/Value"), Shaped("300"));
    EXPECT_EQ(TextOf("Volume/Value"), Shaped("%40"));
    EXPECT_EQ(SaveFile(), before);
    EXPECT_TRUE(Vibration::record().empty());
    EXPECT_EQ(popup.foreground->alpha, 0);

    ASSERT_TRUE(hw.Click(std::string(kCard) + "CloseButton"));
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.foreground->alpha, 1);
}

TEST_F(OptionsTest, EachSwitchWritesTheProfileAtOnceAndVibrationOnVibratesOnceAtTheLengthSet) {
    Player& p = ReturningPlayer();
    p.vibrationLevel = 200;
    OpenOptions();
    const struct {
        const char* row;
        bool Player::*field;
        bool PlayerData::*saved;
    } switches[] = {{"Vibration", &Player::vibration, &PlayerData::vibration},
                    {"Neon", &Player::neon, &PlayerData::neon},
                    {"KeepSongs", &Player::saveSongs, &PlayerData::saveSongs}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.row);
        for (bool expected : {false, true}) {
            Vibration::ClearRecord();
            Click(std::string(s.row) + "/Switch");
            EXPECT_EQ(Player::instance.get()->*s.field, expected);
            EXPECT_EQ(SaveManager::LoadPlayerData().value().*s.saved, expected) << "saved at once";
            const bool vibrates = std::string(s.row) == "Vibration" && expected;
            EXPECT_EQ(Vibration::record(),
                      vibrates ? std::vector<int32_t>{200} : std::vector<int32_t>{});
        }
    }
    const PlayerData saved = SaveManager::LoadPlayerData().value();
    EXPECT_TRUE(saved.vibration);
    EXPECT_TRUE(saved.neon);
    EXPECT_TRUE(saved.saveSongs);
}

// Volume in tens from 0 to 100, vibration in hundreds from 100 to 500 milliseconds. A press past a
// bound changes nothing and does not vibrate, but still saves.
TEST_F(OptionsTest, StepsStopAtTheirBoundsAndSaveEveryPress) {
    const struct {
        const char* button;
        float volume;
        int32_t level;
        float wantVolume;
        int32_t wantLevel;
        std::vector<int32_t> vibrations;
    } cases[] = {
        {"Volume/IncreaseButton", 100, 300, 100, 300, {}},
        {"Volume/DecreaseButton", 0, 300, 0, 300, {}},
        {"Volume/IncreaseButton", 50, 300, 60, 300, {}},
        {"Volume/DecreaseButton", 50, 300, 40, 300, {}},
        {"VibrationLength/IncreaseButton", 80, 500, 80, 500, {}},
        {"VibrationLength/DecreaseButton", 80, 100, 80, 100, {}},
        {"VibrationLength/IncreaseButton", 80, 300, 80, 400, {400}},
        {"VibrationLength/DecreaseButton", 80, 300, 80, 200, {200}},
        // Stored off the grid (an edited file, another game's): the step stops at the bound.
        {"Volume/IncreaseButton", 95, 300, 100, 300, {}},
        {"Volume/DecreaseButton", 5, 300, 0, 300, {}},
        {"Volume/DecreaseButton", 150, 300, 100, 300, {}},
        {"VibrationLength/IncreaseButton", 80, 450, 80, 500, {500}},
        {"VibrationLength/DecreaseButton", 80, 150, 80, 100, {100}},
        {"VibrationLength/DecreaseButton", 80, 900, 80, 500, {500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.volume) + " / " +
                     std::to_string(c.level));
        Player& p = ReturningPlayer();
        p.volume = c.volume;
        p.vibrationLevel = c.level;
        ASSERT_TRUE(p.SavePlayerData());
        Restart();
        hw.StepSeconds(2.5);
        OpenOptions();
        fs::remove(SaveManager::PlayerDataPath());
        Vibration::ClearRecord();
        Click(c.button);
        const std::optional<PlayerData> saved = SaveManager::LoadPlayerData();
        ASSERT_TRUE(saved) << "saved";
        EXPECT_EQ(saved->volume, c.wantVolume);
        EXPECT_EQ(saved->vibrationLevel, c.wantLevel);
        EXPECT_EQ(Vibration::record(), c.vibrations);
        EXPECT_EQ(TextOf("Volume/Value"),
                  Shaped("%" + std::to_string(static_cast<int>(c.wantVolume))));
        EXPECT_EQ(TextOf("VibrationLength/Value"), Shaped(std::to_string(c.wantLevel)));
    }
}

// The reset erases results but keeps coins, gems and lives, and the intro shows the tutorial again.
TEST_F(OptionsTest, TheResetAsksFirstKeepsTheCurrenciesClearsTheStarsAndShowsTheTutorialAgain) {
    Player& p = ReturningPlayer();
    p.coins = 1234;
    p.gems = 7;
    p.metal = 2;
    p.score = 900;
    ASSERT_TRUE(p.SavePlayerData());
    ProgressManager::instance->RecordStars(3, 3);
    ProgressManager::instance->ToggleFavorite(3);
    OpenOptions();
    Click("ResetButton");
    OptionsPopup& popup = Popup();
    ASSERT_TRUE(popup.infoPopup->activeSelf());
    EXPECT_EQ(popup.desc->GetText(), OptionsPopup::kResetMessage);
    EXPECT_EQ(ProgressManager::instance->GetStars(3), 3) << "nothing before the confirmation";

    ASSERT_TRUE(hw.Click("Canvas/OptionsPopup/InfoPopup/ApproveButton"));
    hw.Step(2);  // the intro is loaded again, and its check runs a frame later
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "IntroScene");
    EXPECT_TRUE(TutorialShown());
    EXPECT_FALSE(Find("Canvas/OptionsPopup").activeSelf());
    const PlayerData saved = SaveManager::LoadPlayerData().value();
    EXPECT_EQ(saved.coins, 1234);
    EXPECT_EQ(saved.gems, 7);
    EXPECT_EQ(saved.metal, 2);
    EXPECT_EQ(saved.score, 0);
    EXPECT_TRUE(saved.firstTime);
    const Progress stored = SaveManager::LoadProgress().value();
    EXPECT_EQ(stored.stars, std::vector<int32_t>{0});
    EXPECT_EQ(stored.favorite, std::vector<bool>{true});
}

// Deleting the songs empties the two cache folders (they stay, empty) and marks no song stored; it
// leaves the profile alone. The confirm button does only what was asked last: a reset asked and
// cancelled before does not run with it.
TEST_F(OptionsTest, DeletingTheSongsLeavesTwoEmptyFoldersAndNoSongStored) {
    ReturningPlayer();
    const std::string data = engine::Paths::persistentDataPath();
    for (const char* file :
         {"/Downloads/Audio/zar.mp3", "/Downloads/Midi/zar.json", "/Downloads/Audio/old/x.mp3"}) {
        fs::create_directories(fs::path(data + file).parent_path());
        std::ofstream(data + file) << "bytes";
    }
    ProgressManager::instance->RecordDownloaded(7);  // batal, an online song, kept
    ProgressManager::instance->RecordStars(2, 1);
    const std::string profileBefore = SaveFile();
    OpenOptions();

    Click("ResetButton");
    ASSERT_TRUE(hw.Click("Canvas/OptionsPopup/InfoPopup/CancelButton"));
    EXPECT_FALSE(Popup().infoPopup->activeSelf());
    Click("DeleteSongsButton");
    EXPECT_EQ(Popup().desc->GetText(), OptionsPopup::kDeleteSongsMessage);
    ASSERT_TRUE(hw.Click("Canvas/OptionsPopup/InfoPopup/ApproveButton"));

    for (const char* folder : {"/Downloads/Audio/", "/Downloads/Midi/"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(fs::is_directory(data + folder));
        EXPECT_TRUE(fs::is_empty(data + folder));
    }
    const Progress stored = SaveManager::LoadProgress().value();
    EXPECT_EQ(stored.downloaded, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(stored.stars, (std::vector<int32_t>{0, 1})) << "no reset ran";
    EXPECT_EQ(SaveFile(), profileBefore);
    EXPECT_FALSE(Popup().infoPopup->activeSelf());
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "IntroScene");
    EXPECT_TRUE(Find("Canvas/OptionsPopup").activeSelf());

    // The menu offers every online song for download again.
    LevelsDatabase catalogue;
    std::string error;
    ASSERT_TRUE(LevelsDatabase::LoadShipped(catalogue, &error)) << error;
    engine::SceneManager::LoadScene("MenuScene");
    hw.Step(3);
    ui::Menu* menu = nullptr;
    hw.world().ForEachObject([&](engine::GameObject& o) {
        if (auto* m = o.GetComponent<ui::Menu>()) menu = m;
    });
    ASSERT_NE(menu, nullptr);
    int online = 0;
    for (int level = 0; level < catalogue.levelsCount(); ++level) {
        if (!catalogue.levels[level].online) continue;
        ++online;
        EXPECT_TRUE(menu->Row(level)->GetChild(6)->activeSelf())
            << "the download marker of song " << level;
    }
    EXPECT_GE(online, 2);
}

TEST_F(OptionsTest, TheInstructionsComeUpAndGoBackDownStayingActive) {
    ReturningPlayer();
    OpenOptions();
    Click("InstructionsButton");
    engine::GameObject& panel = *Popup().instructionsPanel;
    hw.StepSeconds(0.4);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.transform.localPosition, engine::Vec3(0, -280, 0));
    ASSERT_TRUE(
        hw.Click("Canvas/OptionsPopup/InstructionsPanelHolder/InstructionsPanel/DoneButton"));
    hw.StepSeconds(0.4);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.transform.localPosition, engine::Vec3(0, -1380, 0));
}

// With nothing stored the music plays at 0.75 from the start, before the options are opened. A
// level set with the finger is heard at once and is the one of the next launch.
TEST_F(OptionsTest, TheMusicSliderStartsAtThreeQuartersAndItsLevelIsReadBackAfterARestart) {
    ReturningPlayer();
    EXPECT_NEAR(MusicDecibels(), 20 * std::log10(0.75f), 1e-4);
    OpenOptions();
    auto* slider = Find(std::string(kCard) + "Music/Slider").GetComponent<engine::Slider>();
    EXPECT_GT(slider->minValue, 0) << "the logarithm of 0 has no value";
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SoundSlider::kKey)) << "nothing to remember yet";

    // A finger at three tenths of the slider's width from its right end: it grows to the left,
    // as a right-to-left reader reads.
    const engine::Vec2 centre = engine::testing::HeadlessWorld::CanvasOf(slider->gameObject());
    const float width = slider->transform().size.x;
    hw.Tap({centre.x + width / 2 - 0.3f * width, centre.y});
    EXPECT_NEAR(slider->value(), 0.3f, 0.01f);
    EXPECT_NEAR(MusicDecibels(), 20 * std::log10(slider->value()), 1e-4);
    const float set = slider->value();

    Restart();  // a new launch: the mixer at 0 dB, the store read again from its file
    hw.Step();
    EXPECT_NEAR(MusicDecibels(), 20 * std::log10(set), 1e-4);
    OpenOptions();
    EXPECT_FLOAT_EQ(
        Find(std::string(kCard) + "Music/Slider").GetComponent<engine::Slider>()->value(), set);
}

TEST_F(OptionsTest, AStoredMusicLevelOutOfTheSlidersRangeIsReportedAndTheDefaultUsed) {
    ReturningPlayer();
    for (float stored : {0.0f, -2.0f, 7.5f}) {
        SCOPED_TRACE(stored);
        engine::PlayerPrefs::SetFloat(SoundSlider::kKey, stored);
        Restart();
        hw.Step();
        EXPECT_NEAR(MusicDecibels(), 20 * std::log10(0.75f), 1e-4);
        EXPECT_TRUE(hw.log().Contains("MusicVolume"));
        EXPECT_FLOAT_EQ(
            Find(std::string(kCard) + "Music/Slider").GetComponent<engine::Slider>()->value(),
            0.75f);
    }
}

}  // namespace
}  // namespace intro_test
