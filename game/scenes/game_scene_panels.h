#pragma once

namespace engine {
class GameObject;
}
class SongManager;
class ScoreManager;

// The game scene's interruptions of a song, each built as the next children of the canvas and
// wired into the song controller and the score keeper: the motivational message, the countdown
// texts, the warning meter, the pause panel and the lose popup. Built in this order, they are
// drawn in it, the lose popup in front.
namespace scenes {

void BuildMotivationalMessage(engine::GameObject& canvas, ScoreManager& score);
void BuildCountdown(engine::GameObject& canvas, SongManager& song);
void BuildWarningMeter(engine::GameObject& canvas, SongManager& song, ScoreManager& score);
void BuildPausePanel(engine::GameObject& canvas, SongManager& song);
void BuildLosePopup(engine::GameObject& canvas, ScoreManager& score);

}  // namespace scenes
