// The song intro panel: a card with the song's cover and name, four facts on ruled lines, the
// start button with its caption and the instruction, and a back button in the corner. Every piece
// waits inside a holder at its resting place; the panel slides it in from its own offset.
#include "game/scenes/start_panel.h"

#include "engine/audio/audio_source.h"
#include "engine/scene_manager.h"
#include "engine/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/play/song_manager.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/scoring/start_game.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

using pieces::kCard;
using pieces::kGold;
using pieces::kLabel;
const Color kAccent = Color::Rgb(255, 64, 160);

// Tempo, difficulty, length, mood: the order of the facts on the card.
const char* const kFactLabels[4] = {"السرعة", "الصعوبة", "المدة", "المزاج"};
constexpr float kFirstFactY = 50;
constexpr float kFactStep = 120;

}  // namespace

StartGame& BuildStartGamePanel(GameObject& canvas, std::shared_ptr<const LevelsDatabase> levels,
                               SongManager& song) {
    engine::World& world = canvas.world();
    GameObject& panel = world.CreateObject("StartGamePanel", &canvas);
    panel.transform.size = {1080, 1920};
    auto* intro = panel.AddComponent<StartGame>();
    intro->levels = std::move(levels);

    GameObject& backdrop = kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0},
                                          kit::kScreenFill, Color::Rgb(6, 4, 16, 225));
    backdrop.GetComponent<engine::Image>()->raycastTarget =
        true;  // the stage behind takes no touch
    GameObject& card =
        kit::MakeShape(panel, "Card", Sprite::Shape::RoundedRect, {0, 10}, {920, 1560}, kCard);
    intro->titleBox = &card;
    kit::MakeShape(panel, "CardGlow", Sprite::Shape::Glow, {0, 520}, {1100, 700},
                   Color::Rgb(255, 64, 160, 70));

    // The cover, rising into place, and the name dropping onto it.
    GameObject& iconHolder = pieces::MakeHolder(panel, "IconHolder", {0, 470});
    GameObject& icon = kit::MakeShape(iconHolder, "Icon", Sprite::Shape::RoundedRect, {0, 0},
                                      {420, 420}, Color::White());
    intro->icon = icon.GetComponent<engine::Image>();
    intro->icon->preserveAspect = true;
    pieces::AddSound(icon, pieces::SwishSound());
    intro->iconObj = &icon;

    GameObject& titleHolder = pieces::MakeHolder(panel, "TitleHolder", {0, 180});
    engine::Text& title =
        pieces::MakeText(titleHolder, "Title", {0, 0}, {860, 130}, 88, Color::White());
    pieces::AddSound(title.gameObject(), pieces::SwishSound());
    intro->titleText = &title;
    intro->title = &title;
    intro->titleTextObj = &title.gameObject();

    // One row per fact: the label on the right, where reading starts, its value on the left, and
    // a ruled line under both.
    GameObject& facts = pieces::MakeHolder(panel, "Facts", {0, 0});
    engine::Ref<engine::Text>* values[4] = {&intro->bpmText, &intro->difficultyText,
                                            &intro->durationText, &intro->moodText};
    for (int k = 0; k < 4; ++k) {
        GameObject& row =
            pieces::MakeHolder(facts, "Fact" + std::to_string(k), {0, kFirstFactY - kFactStep * k});
        GameObject& line = kit::MakeShape(row, "Line", Sprite::Shape::RoundedRect, {0, 0}, {760, 6},
                                          Color::Rgb(255, 255, 255, 60));
        intro->lines.push_back(&line);
        GameObject& label =
            kit::MakeLabel(row, "Label", kFactLabels[k], {0, 0}, {360, 90}, 50, kLabel);
        pieces::AddSound(label, pieces::SwishSound(), 0.35f);
        intro->infoObjects.push_back(&label);
        engine::Text& value = pieces::MakeText(row, "Value", {0, 0}, {380, 90}, 58, kGold);
        *values[k] = &value;
        intro->infoValues.push_back(&value.gameObject());
    }

    // The start button comes in from the right; its caption follows from the left.
    GameObject& startHolder = pieces::MakeHolder(panel, "StartHolder", {0, -620});
    GameObject& startObj = kit::MakeShape(startHolder, "StartButton", Sprite::Shape::RoundedRect,
                                          {0, 0}, {560, 170}, kAccent);
    startObj.GetComponent<engine::Image>()->raycastTarget = true;
    auto* start = startObj.AddComponent<engine::Button>();
    start->onClick.AddListener(&song, &SongManager::OnStartGameButton);
    pieces::AddSound(startObj, pieces::BellSound());
    intro->buttonObj = &startObj;
    GameObject& caption =
        kit::MakeLabel(startObj, "Caption", "يلا بينا", {0, 0}, {540, 160}, 80, Color::White());
    intro->buttonTxt = &caption;

    GameObject& instructionHolder = pieces::MakeHolder(panel, "InstructionHolder", {0, -680});
    GameObject& instruction =
        kit::MakeLabel(instructionHolder, "Instruction", "دوس على النوت لما يوصل للخط", {0, 0},
                       {860, 80}, 44, kLabel);
    intro->instrct = &instruction;

    // On the right, where reading starts, as the menu's back button is.
    engine::Button& back = kit::MakeButton(panel, "BackButton", "رجوع", {370, 870}, {240, 110},
                                           Color::Rgb(255, 255, 255, 50), Color::White());
    back.onClick.AddListener([] { engine::SceneManager::LoadScene("MenuScene"); });
    intro->backButton = back.gameObject().AddComponent<engine::CanvasGroup>();

    panel.SetActive(false);
    return *intro;
}

}  // namespace scenes
