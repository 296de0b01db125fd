/*
 * Lets the player change the settings, each change being saved as it is made. Awake copies the
 * player's settings into the popup's own fields, and Start shows them before it begins listening
 * to the switches. From then on a change goes to the field, then to Player, and Save stores
 * Player's data, so a value must reach Player before Save runs. The two destructive actions share
 * one confirmation popup, whose button AskFirst points at the action asked for. The instructions
 * and calibration panels slide in and out by tweens.
 */
#include "game/ui/options_popup.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/storage/paths.h"
#include "engine/tween/tween.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "platform/arabic/shaper.h"
#include "platform/device/vibration.h"

using engine::Ease;
using engine::Tween;

namespace {

void Save() {
    if (Player::instance) Player::instance->SavePlayerData();
}

void Write(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget) widget->text = platform::arabic::Fix(text, true, true);
}

}  // namespace

void OptionsPopup::Awake() {
    // Without a Player the fields keep the values they had, and later changes live only in this
    // popup.
    if (!Player::instance) return;
    const Player& p = *Player::instance;
    save = p.saveSongs;
    vibrationLevel = p.vibrationLevel;
    volume = p.volume;
    vibration = p.vibration;
    _neon = p.neon;
}

// The switches are set before their listeners are added, so setting them saves nothing and does
// not vibrate.
void OptionsPopup::Start() {
    ShowVibration();
    ShowVolume();  // the label shows the stored volume, not the scene's placeholder
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(vibration);
    if (saveToggle) saveToggle->SetIsOnWithoutNotify(save);
    if (neonToggle) neonToggle->SetIsOnWithoutNotify(_neon);
    if (vibrationToggle)
        vibrationToggle->onValueChanged.AddListener(this, &OptionsPopup::ToggleValueChanged);
    if (neonToggle)
        neonToggle->onValueChanged.AddListener(this, &OptionsPopup::ToggleNeonValueChanged);
    if (saveToggle)
        saveToggle->onValueChanged.AddListener(this, &OptionsPopup::ToggleSaveValueChanged);
}

void OptionsPopup::OnEnable() {
    // The foreground fades out over 0.05 s each time the popup is enabled; OnDisable puts its
    // alpha back to 1 so that the next fade has something to start from.
    if (foreground) Tween::AlphaCanvas(*foreground, 0, 0.05f);
}

void OptionsPopup::OnDisable() {
    if (foreground) foreground->alpha = 1;
}

void OptionsPopup::ToggleValueChanged(bool isOn) {
    vibration = isOn;
    if (Player::instance) Player::instance->vibration = isOn;
    if (isOn) platform::device::Vibration::Vibrate(vibrationLevel);  // a taste of the length set
    Save();
}

void OptionsPopup::ToggleNeonValueChanged(bool isOn) {
    _neon = isOn;
    if (Player::instance) Player::instance->neon = isOn;
    Save();
}

void OptionsPopup::ToggleSaveValueChanged(bool isOn) {
    save = isOn;
    if (Player::instance) Player::instance->saveSongs = isOn;
    Save();
}

// Each step saves, also when a bound stops it. A stored value off the steps' grid (an edited
// file, another game's) stops at the bound instead of passing it.
void OptionsPopup::increaseVolume() {
    if (volume < 100) {
        // A stored 95 would step to 105 and is held at 100.
        volume = std::min(volume + 10, 100.0f);
        ShowVolume();
        if (Player::instance) Player::instance->volume = volume;
    }
    Save();
}

void OptionsPopup::decreaseVolume() {
    if (volume > 0) {
        // The upper bound matters on the way down too: a stored 130 steps to 120 and lands on 100,
        // while 5 steps to -5 and lands on 0.
        volume = std::clamp(volume - 10, 0.0f, 100.0f);
        ShowVolume();
        if (Player::instance) Player::instance->volume = volume;
    }
    Save();
}

void OptionsPopup::increaseVibration() {
    if (vibrationLevel < 500) {
        // From 450 a step gives 500, not 550. At 500 or more the press changes nothing and does
        // not vibrate.
        vibrationLevel = std::min(vibrationLevel + 100, 500);
        ShowVibration();
        if (Player::instance) Player::instance->vibrationLevel = vibrationLevel;
        platform::device::Vibration::Vibrate(vibrationLevel);
    }
    Save();
}

void OptionsPopup::decreaseVibration() {
    if (vibrationLevel > 100) {
        // The lowest level is 100, not 0: 150 steps to 50 and is raised to 100, and a stored 900
        // comes down to 500 in one press.
        vibrationLevel = std::clamp(vibrationLevel - 100, 100, 500);
        ShowVibration();
        if (Player::instance) Player::instance->vibrationLevel = vibrationLevel;
        platform::device::Vibration::Vibrate(vibrationLevel);
    }
    Save();
}

void OptionsPopup::ShowVolume() {
    // The cast drops the fraction, so 72.5 reads as 72.
    Write(volumeInput, "%" + std::to_string(static_cast<int>(volume)));
}

void OptionsPopup::ShowVibration() { Write(vibrationText, std::to_string(vibrationLevel)); }

void OptionsPopup::ResetGameButton() { AskFirst(&OptionsPopup::ResetAll, kResetMessage); }

void OptionsPopup::DeleteSongsButton() {
    AskFirst(&OptionsPopup::DeleteSongs, kDeleteSongsMessage);
}

// The confirm button does only what was asked last.
void OptionsPopup::AskFirst(void (OptionsPopup::*action)(), const char* message) {
    if (approveButton) {
        // Without this, asking for a reset, dismissing it and then confirming the song deletion
        // would run both actions.
        approveButton->onClick.RemoveAllListeners();
        approveButton->onClick.AddListener(this, action);
    }
    if (desc) desc->SetText(message);
    if (infoPopup) infoPopup->SetActive(true);
}

void OptionsPopup::ResetAll() {
    if (Player::instance) Player::instance->RestorePlayerData();
    if (ProgressManager::instance) ProgressManager::instance->RestoreProgress();
    if (infoPopup) infoPopup->SetActive(false);
    // The popup's fields still hold the old settings here; only Awake reads them from Player.
    engine::SceneManager::LoadScene("IntroScene");
}

// The folders of the song cache come back empty, so a later download finds them in place.
void OptionsPopup::DeleteSongs() {
    for (const char* folder : {"/Downloads/Audio/", "/Downloads/Midi/"}) {
        // The folder is joined as text because it begins with a slash: the path operator / would
        // take it as absolute and drop the base on POSIX systems.
        const std::filesystem::path path = engine::Paths::persistentDataPath() + folder;
        std::error_code ec;
        // With an error code these calls report a file system failure instead of throwing it, so
        // trouble with one folder is logged and the other still gets its turn. A folder that does
        // not exist counts as removed.
        std::filesystem::remove_all(path, ec);
        // Skipped after a failed removal, which keeps that first error in ec for the log.
        if (!ec) std::filesystem::create_directories(path, ec);
        if (ec) engine::LogError("Deleting the songs in " + path.string() + ": " + ec.message());
    }
    if (ProgressManager::instance) ProgressManager::instance->ClearDownloaded();
    if (infoPopup) infoPopup->SetActive(false);
}

void OptionsPopup::OpenInstructions() {
    if (!instructionsPanel) return;
    instructionsPanel->SetActive(true);
    Tween::MoveLocal(*instructionsPanel, {0, -280, 0}, 0.3f).SetEase(Ease::OutCirc);
}

// The panel stays active below the popup, ready to come up again.
void OptionsPopup::CloseInstructions() {
    if (!instructionsPanel) return;
    Tween::MoveLocal(*instructionsPanel, {0, -1380, 0}, 0.3f).SetEase(Ease::OutCirc);
}

void OptionsPopup::OpenCalibration() {
    if (!calibrationPanel) return;
    calibrationPanel->SetActive(true);
    // The panel is made active first, then refreshed, before it slides into view.
    if (calibration) calibration->Refresh();
    Tween::MoveLocal(*calibrationPanel, {0, kCalibrationOpenY, 0}, 0.3f).SetEase(Ease::OutCirc);
}

void OptionsPopup::CloseCalibration() {
    if (!calibrationPanel) return;
    // Closing only moves the panel and leaves it active, so the calibration has to be stopped
    // explicitly.
    if (calibration) calibration->StopCalibration();
    Tween::MoveLocal(*calibrationPanel, {0, kCalibrationParkedY, 0}, 0.3f).SetEase(Ease::OutCirc);
}
