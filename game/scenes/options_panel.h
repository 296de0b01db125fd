#pragma once

namespace engine {
class GameObject;
}
class OptionsPopup;

namespace scenes {

// The options popup "OptionsPopup" under `canvas`, hidden until the intro's options button shows
// it. Children, top-down: Backdrop, Card (Title, CloseButton, the rows Music, Volume, Vibration,
// VibrationLength, Neon, KeepSongs, and the buttons InstructionsButton, ResetButton,
// DeleteSongsButton), Foreground, InstructionsPanelHolder/InstructionsPanel, InfoPopup (the
// confirmation dialog with Desc, ApproveButton and CancelButton). The music slider is
// Card/Music/Slider; the component that sets the music level from it, SoundSlider, sits on
// `levelHolder`, which is awake from the start.
OptionsPopup& BuildOptionsPopup(engine::GameObject& canvas, engine::GameObject& levelHolder);

}  // namespace scenes
