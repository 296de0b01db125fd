// The game scene: the song controller and the score keeper, the dark stage with its four lanes and
// the hit line, the note and coin templates, the score, combo and progress displays, the countdown,
// the warning meter, and the pause, start, end-of-song and lose panels.
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/scene_manager.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/note.h"
#include "game/play/song_manager.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"
#include "game/scoring/score_manager.h"
#include "game/scoring/tween_end_game.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

const Color kStage = Color::Rgb(10, 8, 22);
const Color kPanel = Color::Rgb(20, 14, 40, 235);
// Left to right: pink, cyan, gold, green; each lane's notes glow in its colour.
const Color kLaneColor[4] = {Color::Rgb(255, 64, 160), Color::Rgb(40, 200, 255), Color::Rgb(255, 200, 40),
                             Color::Rgb(80, 230, 120)};
const Color kLaneBright[4] = {Color::Rgb(255, 140, 200), Color::Rgb(140, 230, 255), Color::Rgb(255, 230, 140),
                              Color::Rgb(160, 250, 180)};
constexpr int kLaneNote[4] = {65, 67, 69, 71};
constexpr int kLaneCoin[4] = {64, 66, 68, 70};
constexpr float kHitLineY = -400;  // the song controller's noteTapY
const char* const kCountdown[4] = {"٣", "٢", "١", "يلا!"};

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

GameObject& Picture(GameObject& parent, const std::string& name, Sprite::Shape shape, Vec2 position, Vec2 size,
                    Color color, bool shown) {
    GameObject& o = parent.world().CreateObject(name, &parent);
    o.transform.localPosition = {position.x, position.y};
    auto* sr = o.AddComponent<engine::SpriteRenderer>();
    sr->sprite = Sprite::Builtin(shape);
    sr->size = size;
    sr->color = color;
    sr->enabled = shown;
    return o;
}

engine::Text& Number(GameObject& parent, const std::string& name, Vec2 position, Vec2 size, float fontSize,
                     Color color) {
    GameObject& o = parent.world().CreateObject(name, &parent);
    o.transform.localPosition = {position.x, position.y};
    o.transform.size = size;
    auto* text = o.AddComponent<engine::Text>();
    text->text = "٠";
    text->fontSize = fontSize;
    text->color = color;
    text->bold = true;
    text->wrap = false;
    return *text;
}

// Sizes are in the note's own units: the lane scales a note by its width.
// Children, in order: the hit glow, the hit afterimage, the star mark.
GameObject& TapNoteTemplate(engine::World& w, int lane) {
    GameObject& note = w.CreateTemplate("TapNote" + std::to_string(lane));
    auto* sr = note.AddComponent<engine::SpriteRenderer>();
    sr->sprite = Sprite::Builtin(Sprite::Shape::RoundedRect);
    sr->size = {0.86f, 0.26f};
    sr->enabled = false;  // shown once the fall has placed it
    auto* area = note.AddComponent<engine::BoxCollider2D>();
    area->size = {1.0f, 0.5f};
    area->enabled = false;
    note.AddComponent<Note>();
    auto* judge = note.AddComponent<InputControl>();
    judge->Colors = {kLaneColor[lane], kLaneBright[lane]};
    Picture(note, "Glow", Sprite::Shape::Glow, {0, 0}, {1.5f, 0.9f}, WithAlpha(kLaneBright[lane], 0.9f), false);
    Picture(note, "Ghost", Sprite::Shape::RoundedRect, {0, 0}, {0.9f, 0.3f}, Color::Rgb(255, 255, 255, 170), false);
    Picture(note, "Star", Sprite::Shape::Circle, {0, 0}, {0.12f, 0.12f}, Color::White(), true);
    return note;
}

// Children, in order: the tile (the touch area), the arrow with its two nested arrows, the hit
// afterimage, the glow, the star mark. The note's own picture is the hold bar.
GameObject& HoldNoteTemplate(engine::World& w, int lane) {
    GameObject& note = w.CreateTemplate("HoldNote" + std::to_string(lane));
    auto* bar = note.AddComponent<engine::SpriteRenderer>();
    bar->sprite = Sprite::Builtin(Sprite::Shape::RoundedRect);
    bar->size = {0.4f, 1.0f};
    bar->color = WithAlpha(kLaneColor[lane], 0.5f);
    bar->enabled = false;
    auto* area = note.AddComponent<engine::BoxCollider2D>();
    area->size = {0.4f, 1.0f};
    area->enabled = false;
    note.AddComponent<LongNote>();
    note.AddComponent<LongInputControl>()->Colors = {kLaneColor[lane], kLaneBright[lane]};
    GameObject& tile = Picture(note, "Tile", Sprite::Shape::RoundedRect, {0, 0}, {0.86f, 0.26f}, kLaneColor[lane], false);
    tile.AddComponent<engine::BoxCollider2D>()->size = {1.0f, 0.5f};
    GameObject* parent = &note;
    Vec2 step{0, 0.18f};
    for (const char* name : {"Arrow", "Arrow2", "Arrow3"}) {
        parent = &Picture(*parent, name, Sprite::Shape::Triangle, step, {0.22f, 0.12f}, Color::White(), false);
        step = {0, 0.14f};
    }
    Picture(note, "Ghost", Sprite::Shape::RoundedRect, {0, 0}, {0.9f, 0.3f}, Color::Rgb(255, 255, 255, 170), false);
    Picture(note, "Glow", Sprite::Shape::Glow, {0, 0}, {1.5f, 0.9f}, WithAlpha(kLaneBright[lane], 0.9f), false);
    Picture(note, "Star", Sprite::Shape::Circle, {0, 0}, {0.12f, 0.12f}, Color::White(), true);
    return note;
}

GameObject& CoinTemplate(engine::World& w) {
    GameObject& coin = w.CreateTemplate("Coin");
    auto* sr = coin.AddComponent<engine::SpriteRenderer>();
    sr->sprite = Sprite::Builtin(Sprite::Shape::Circle);
    sr->size = {0.36f, 0.36f};
    sr->color = Color::Rgb(255, 205, 60);
    sr->enabled = false;
    auto* area = coin.AddComponent<engine::BoxCollider2D>();
    area->size = {0.5f, 0.5f};
    area->enabled = false;
    coin.AddComponent<engine::AudioSource>()->outputMixerGroup = "Effects";
    return coin;
}

// A dimmed full-screen panel with a title, hidden until its owner shows it.
GameObject& Panel(GameObject& canvas, const std::string& name, const std::string& title) {
    GameObject& panel = canvas.world().CreateObject(name, &canvas);
    panel.transform.size = {1080, 1920};
    GameObject& backdrop = kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920},
                                          Color::Rgb(0, 0, 0, 170));
    backdrop.GetComponent<engine::Image>()->raycastTarget = true;  // the stage behind takes no touch
    backdrop.AddComponent<engine::CanvasGroup>();
    kit::MakeShape(panel, "Box", Sprite::Shape::RoundedRect, {0, 0}, {820, 980}, kPanel);
    kit::MakeLabel(panel, "Title", title, {0, 340}, {760, 160}, 96, Color::White());
    panel.SetActive(false);
    return panel;
}

engine::Button& PanelButton(GameObject& panel, const std::string& name, const std::string& label, Vec2 at,
                            Color color) {
    return kit::MakeButton(panel, name, label, at, {520, 140}, color, Color::Rgb(20, 10, 40));
}

void LoadOnClick(engine::Button& button, const char* scene) {
    button.onClick.AddListener([scene] { engine::SceneManager::LoadScene(scene); });
}

}  // namespace

void BuildGameScene(engine::World& world) {
    auto catalogue = std::make_shared<LevelsDatabase>();
    std::string error;
    if (!LevelsDatabase::LoadShipped(*catalogue, &error)) engine::LogError(error);

    // First in the tree: the controller starts before the lanes, so they take its sizes.
    GameObject& controllerObject = world.CreateObject("SongManager");
    auto* song = controllerObject.AddComponent<SongManager>();
    auto* music = controllerObject.AddComponent<engine::AudioSource>();
    music->outputMixerGroup = "Music";
    song->audioSource = music;
    song->levelsDB = catalogue;

    GameObject& keeperObject = world.CreateObject("ScoreManager");
    auto* score = keeperObject.AddComponent<ScoreManager>();
    score->levelsDB = catalogue;

    GameObject& canvas = kit::MakeCanvas(world);
    song->CanvasUIElement = &canvas;
    kit::MakeShape(canvas, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920}, kStage);
    kit::MakeShape(canvas, "StageGlow", Sprite::Shape::Glow, {0, kHitLineY}, {1500, 900}, Color::Rgb(120, 40, 200, 90));

    // The lanes: the song controller sizes them (a quarter of the canvas each) and places them.
    GameObject& lanes = world.CreateObject("Lanes", &canvas);
    GameObject& coin = CoinTemplate(world);
    for (int i = 0; i < 4; ++i) {
        GameObject& laneObject = world.CreateObject("Lane" + std::to_string(i), &lanes);
        auto* look = laneObject.AddComponent<engine::Image>();
        look->sprite = Sprite::Builtin(Sprite::Shape::Square);
        look->color = WithAlpha(kLaneColor[i], 0.16f);
        look->raycastTarget = false;
        auto* lane = laneObject.AddComponent<Lane>();
        lane->noteRestrictionNumber = kLaneNote[i];
        lane->coinRestrictionNumber = kLaneCoin[i];
        lane->notePrefab = &TapNoteTemplate(world, i);
        lane->longNotePrefab = &HoldNoteTemplate(world, i);
        lane->coinPrefab = &coin;
        // The lane's mark on the hit line, in front of the lane's colour and behind its notes.
        kit::MakeShape(laneObject, "Target", Sprite::Shape::RoundedRect, {0, kHitLineY}, {230, 60},
                       WithAlpha(kLaneColor[i], 0.45f));
        song->lanes.push_back(lane);
    }
    for (int i = 1; i < 4; ++i)
        kit::MakeShape(canvas, "Divider" + std::to_string(i), Sprite::Shape::Square, {-540.0f + 270 * i, 0},
                       {3, 1920}, Color::Rgb(255, 255, 255, 40));
    kit::MakeShape(canvas, "HitLineGlow", Sprite::Shape::Glow, {0, kHitLineY}, {1200, 90}, Color::Rgb(255, 255, 255, 90));
    kit::MakeShape(canvas, "HitLine", Sprite::Shape::Square, {0, kHitLineY}, {1080, 8}, Color::Rgb(255, 255, 255, 220));

    // Top of the screen: the progress bar, the score (slides in at the start), the pause button.
    kit::MakeShape(canvas, "ProgressBack", Sprite::Shape::Square, {0, 948}, {1080, 24}, Color::Rgb(255, 255, 255, 40));
    GameObject& fill = kit::MakeShape(canvas, "ProgressFill", Sprite::Shape::Square, {0, 948}, {1080, 24},
                                      Color::Rgb(255, 64, 160));
    song->progressFill = fill.GetComponent<engine::Image>();
    song->progressFill->type = engine::Image::Type::Filled;
    song->progressFill->fillMethod = engine::Image::FillMethod::Horizontal;
    song->progressFill->fillAmount = 0;

    GameObject& scoreHolder = world.CreateObject("Score", &canvas);
    scoreHolder.transform.localPosition = {0, 760};
    GameObject& scoreBox = kit::MakeShape(scoreHolder, "ScoreBox", Sprite::Shape::RoundedRect, {0, 400}, {300, 70},
                                          Color::Rgb(255, 255, 255, 40));
    kit::MakeLabel(scoreBox, "Label", "النتيجة", {0, 0}, {300, 70}, 42, Color::White());
    engine::Text& scoreText = Number(scoreHolder, "ScoreText", {0, 400}, {400, 130}, 110, Color::White());
    song->scoreObject = &scoreBox;
    song->scoreTextObject = &scoreText.gameObject();
    score->scoreTextObject = &scoreText.gameObject();
    score->scoreText = &scoreText;

    // The combo box waits out of view on the left until five hits in a row.
    GameObject& comboHolder = world.CreateObject("Combo", &canvas);
    comboHolder.transform.localPosition = {-460, 560};
    GameObject& comboBox = kit::MakeShape(comboHolder, "ComboBox", Sprite::Shape::RoundedRect, {-270, 75},
                                          {160, 60}, Color::Rgb(255, 200, 40, 200));
    kit::MakeLabel(comboBox, "Label", "كومبو", {0, 0}, {160, 60}, 36, Color::Rgb(30, 10, 40));
    engine::Text& comboText = Number(comboHolder, "ComboText", {-150, -50}, {120, 110}, 84, Color::Rgb(255, 220, 120));
    score->comboScoreObject = &comboBox;
    score->comboScoreTextObject = &comboText.gameObject();
    score->comboScoreText = &comboText;

    engine::Button& pause = kit::MakeButton(canvas, "PauseButton", "||", {440, 840}, {120, 120},
                                            Color::Rgb(255, 255, 255, 60), Color::White());
    pause.onClick.AddListener(song, &SongManager::OnPauseGameButton);
    pause.gameObject().SetActive(false);
    song->pauseGameButton = &pause.gameObject();

    GameObject& plusOne = kit::MakeLabel(canvas, "PlusOne", "+١", {200, 830}, {160, 100}, 70, Color::Rgb(255, 205, 60));
    score->plusOne = &plusOne;
    score->plusOneAlpha = plusOne.AddComponent<engine::CanvasGroup>();
    score->plusOneAlpha->alpha = 0;

    // The motivational message: one text and five glowing copies under it, all showing the same.
    GameObject& motivation = world.CreateObject("Motivation", &canvas);
    motivation.transform.localPosition = {0, 250};
    const Vec2 offsets[5] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {0, 0}};
    engine::Ref<engine::Text>* copies[5] = {&score->motivationalText0, &score->motivationalText1,
                                            &score->motivationalText2, &score->motivationalText3,
                                            &score->motivationalText4};
    for (int i = 0; i < 5; ++i)
        *copies[i] = &Number(motivation, "Glow" + std::to_string(i), offsets[i], {1000, 160}, 90,
                             Color::Rgb(255, 64, 160, 120));
    score->motivationalText = &Number(motivation, "Text", {0, 0}, {1000, 160}, 90, Color::White());
    for (auto* t : motivation.GetComponentsInChildren<engine::Text>(true)) t->text.clear();
    motivation.SetActive(false);
    score->motivationalTextObject = &motivation;

    // The countdown texts, in the order of the chart's markers; each is shown once.
    for (int i = 0; i < 4; ++i) {
        GameObject& count = kit::MakeShape(canvas, "Counter" + std::to_string(i), Sprite::Shape::Circle, {0, 150},
                                           {300, 300}, Color::Rgb(20, 14, 40, 230));
        kit::MakeLabel(count, "Text", kCountdown[i], {0, 0}, {300, 300}, i < 3 ? 190 : 110, kLaneColor[i]);
        count.AddComponent<engine::CanvasGroup>();
        count.SetActive(false);
        song->counterText.push_back(&count);
    }

    GameObject& warning = kit::MakeShape(canvas, "WarningMeter", Sprite::Shape::Glow, {0, 0}, {1600, 2400},
                                         Color::Rgb(255, 30, 60, 160));
    warning.AddComponent<engine::CanvasGroup>();
    warning.SetActive(false);
    song->warningMeter = &warning;
    score->warningMeter = &warning;

    // Panels, in front of everything.
    GameObject& pausePanel = Panel(canvas, "PauseGamePanel", "استراحة");
    engine::Button& resume = PanelButton(pausePanel, "ResumeButton", "كمّل", {0, 200}, kLaneColor[3]);
    resume.onClick.AddListener(song, &SongManager::OnResumeGameButton);
    LoadOnClick(PanelButton(pausePanel, "RestartButton", "من الأول", {0, 0}, kLaneColor[2]), "GameScene");
    LoadOnClick(PanelButton(pausePanel, "MenuButton", "القايمة", {0, -200}, kLaneColor[1]), "MenuScene");
    song->pauseGamePanel = &pausePanel;

    GameObject& startPanel = Panel(canvas, "StartGamePanel", "جاهز؟");
    engine::Button& start = PanelButton(startPanel, "StartButton", "ابدأ", {0, -200}, kLaneColor[0]);
    start.onClick.AddListener(song, &SongManager::OnStartGameButton);
    LoadOnClick(PanelButton(startPanel, "BackButton", "ارجع", {0, -380}, kLaneColor[1]), "MenuScene");
    song->startGamePanel = &startPanel;

    GameObject& endPopup = Panel(canvas, "EndGamePopup", "خلصت الأغنية");
    auto* end = endPopup.AddComponent<TweenEndGame>();
    PanelButton(endPopup, "RestartButton", "تاني", {0, 0}, kLaneColor[2]).onClick.AddListener(end, &TweenEndGame::RestartButton);
    PanelButton(endPopup, "MenuButton", "القايمة", {0, -200}, kLaneColor[1]).onClick.AddListener(end, &TweenEndGame::MenuButton);
    song->endGamePopup = &endPopup;

    GameObject& losePopup = Panel(canvas, "LoseGamePopup", "خسرت!");
    PanelButton(losePopup, "ResumeButton", "كمّل بإعلان", {0, 200}, kLaneColor[3]);
    LoadOnClick(PanelButton(losePopup, "RestartButton", "من الأول", {0, 0}, kLaneColor[2]), "GameScene");
    LoadOnClick(PanelButton(losePopup, "MenuButton", "القايمة", {0, -200}, kLaneColor[1]), "MenuScene");
    score->loseGamePopup = &losePopup;
}

}  // namespace scenes
