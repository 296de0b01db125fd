#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalogue/game.h"

class LevelsDatabase;

// The panel that introduces the chosen song before it starts: its picture, its name and four facts
// (tempo, difficulty, length, mood), the lines and labels sliding in one after another, then the
// start button, its caption and the instruction, and last the back button fading in. The song
// controller shows it once the song is ready and removes it when the start button is pressed.
//
// The entrance works for any number of lines, labels and values; the scene decides how many.
class StartGame : public engine::Component {
  public:
    std::shared_ptr<const LevelsDatabase> levels;
    engine::Ref<engine::Image> icon;           // the song's picture
    engine::Ref<engine::GameObject> titleBox;  // not read
    engine::Ref<engine::Text> titleText, bpmText, difficultyText, durationText, moodText;
    // Holders of the picture and the name; each carries a sound.
    engine::Ref<engine::GameObject> iconObj, titleTextObj;
    engine::Ref<engine::GameObject> buttonObj;                 // the start button; carries a sound
    engine::Ref<engine::GameObject> buttonTxt;                 // the start button's caption
    engine::Ref<engine::GameObject> instrct;                   // the instruction line
    std::vector<engine::Ref<engine::GameObject>> infoObjects;  // fact labels, each with a sound
    std::vector<engine::Ref<engine::GameObject>> infoValues;   // fact values
    std::vector<engine::Ref<engine::GameObject>> lines;        // separator lines
    engine::Ref<engine::CanvasGroup> backButton;
    Menu::Game level;
    engine::Ref<engine::Text> title;  // not read

    // The names the panel shows. Difficulty: empty for a value outside the six. Mood: a value
    // outside the six reads as sad.
    static std::string DifficultyName(Menu::LevelDifficulty difficulty);
    static std::string MoodName(Menu::Mood mood);
    // "mm:ss" of whole minutes and whole seconds, each at least two digits: 185.4 s is "03:05".
    static std::string LengthText(float seconds);
    // The tempo as a plain number, no fixed decimals: "128", "92.5".
    static std::string TempoText(float bpm);

    void Awake() override;
    void Start() override;

  private:
    void ShowSong();
    void Entrance();
    void ButtonArrived();
    engine::Routine PlaySoundAfter(engine::Ref<engine::GameObject> holder, double delaySeconds);
};
