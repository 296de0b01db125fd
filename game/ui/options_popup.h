#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/latency_calibration.h"
#include "game/ui/right_to_left_text.h"

// The options popup of the intro screen. Every switch and step writes the profile and saves it at
// once, so closing the popup needs nothing more. The volume it steps is the profile's, stored only:
// what the player hears is set by the music slider (SoundSlider). The two destructive actions, the
// reset of results and the deletion of the songs kept on the device, wait behind a dialog whose
// confirm button is wired to the one asked for.
class OptionsPopup : public engine::Component {
  public:
    // Working copies of the profile's options, read when the popup wakes.
    bool vibration = false;
    bool save = false;           // keep downloaded songs
    int32_t vibrationLevel = 0;  // milliseconds, 100 to 500
    float volume = 0;            // percent, 0 to 100
    bool _neon = false;
    engine::Ref<engine::Toggle> vibrationToggle, neonToggle, saveToggle;
    engine::Ref<engine::Text> volumeInput;        // "%80"
    engine::Ref<engine::Text> vibrationText;      // "500"
    engine::Ref<engine::CanvasGroup> foreground;  // covers the popup; fades out as it opens
    engine::Ref<engine::GameObject> infoPopup;    // the confirmation dialog
    engine::Ref<engine::GameObject> instructionsPanel;
    engine::Ref<engine::GameObject> calibrationPanel;  // the timing page, a sheet like the above
    engine::Ref<LatencyCalibration> calibration;
    engine::Ref<engine::Button> approveButton;  // the dialog's confirm button
    engine::Ref<RightToLeftText> desc;          // the dialog's message

    static constexpr const char* kResetMessage =
        "عند الضغط على الزر في الأسفل، سيتم مسح كافة النتائج التي حصلتم عليها ولكن سيتم الاحتفاظ "
        "بجوائز المسابقات و العملات و الجواهر التي جمهتموها!";
    static constexpr const char* kDeleteSongsMessage =
        "عند الضغط على الزر في الأسفل، سيتم مسح جميع الأغاني المحفوظة على جهازكم!";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ToggleValueChanged(bool isOn);      // vibration
    void ToggleNeonValueChanged(bool isOn);  // neon glow
    void ToggleSaveValueChanged(bool isOn);  // keep downloaded songs

    void increaseVolume();
    void decreaseVolume();
    void increaseVibration();
    void decreaseVibration();

    void ResetGameButton();
    void DeleteSongsButton();
    void ResetAll();     // the reset of results, then the intro again (and so the tutorial)
    void DeleteSongs();  // empties the device's song cache

    void OpenInstructions();
    void CloseInstructions();
    // The timing page is taller than the instructions: open, it reaches from the screen's foot
    // to the card's title; parked, it is wholly below the screen.
    static constexpr float kCalibrationOpenY = -50, kCalibrationParkedY = -1900;
    void OpenCalibration();
    void CloseCalibration();  // the click stops with it

  private:
    void ShowVolume();
    void ShowVibration();
    void AskFirst(void (OptionsPopup::*action)(), const char* message);
};
