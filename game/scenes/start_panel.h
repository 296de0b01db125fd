#pragma once
#include <memory>

class LevelsDatabase;
class SongManager;
class StartGame;

namespace engine {
class GameObject;
}

namespace scenes {

// The song intro panel "StartGamePanel" under `canvas`, hidden until the song controller shows it.
// Children, top-down: Background, Card, IconHolder/Icon, TitleHolder/Title, Facts/Fact<k> (each
// with Line, Label, Value; tempo, difficulty, length, mood), StartHolder/StartButton/Caption,
// InstructionHolder/Instruction, BackButton. The start button starts the song; the back button
// leads to the menu scene.
StartGame& BuildStartGamePanel(engine::GameObject& canvas,
                               std::shared_ptr<const LevelsDatabase> levels, SongManager& song);

}  // namespace scenes
