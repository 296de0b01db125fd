// The game scene: the song controller and the score keeper, the dark stage with its four lanes and
// the hit line, the note and coin templates, the score, combo and progress displays, and in front
// of them the song's interruptions and panels (game_scene_panels.cpp).
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/post_processing.h"
#include "engine/resources.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"
#include "game/play/coin.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/note.h"
#include "game/play/output_latency.h"
#include "game/play/replay_recorder.h"
#include "game/play/song_manager.h"
#include "game/scenes/end_popup.h"
#include "game/scenes/game_scene_panels.h"
#include "game/scenes/loading_panel.h"
#include "game/scenes/palette.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/start_panel.h"
#include "game/scoring/score_manager.h"
#include "game/scoring/share_button.h"
#include "game/scoring/start_game.h"
#include "game/scoring/tween_end_game.h"
#include "game/services/initialize_services.h"
#include "game/services/interstitial_example.h"
#include "game/ui/audio_spectrum.h"
#include "game/ui/audio_sync_color.h"
#include "game/ui/audio_sync_scale.h"
#include "game/ui/neon.h"
#include "game/ui/visualizer.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

using palette::kGameStage;
// Left to right: pink, cyan, gold, green; each lane's notes glow in its colour.
const Color kLaneColor[4] = {Color::Rgb(255, 64, 160), Color::Rgb(40, 200, 255),
                             Color::Rgb(255, 200, 40), Color::Rgb(80, 230, 120)};
const Color kLaneBright[4] = {Color::Rgb(255, 140, 200), Color::Rgb(140, 230, 255),
                              Color::Rgb(255, 230, 140), Color::Rgb(160, 250, 180)};
constexpr int kLaneNote[4] = {65, 67, 69, 71};
constexpr int kLaneCoin[4] = {64, 66, 68, 70};
// Where notes meet the hit line: the drawn line, the lanes' marks and the song controller's
// noteTapY, where notes arrive and are judged, all take this one value.
constexpr float kHitLineY = -400;
// The band holding the progress bar, the score, the combo and the pause button.
constexpr float kHudBandHeight = 330;
constexpr float kHudBandY = 960 - kHudBandHeight / 2;
// The score and the combo rest on one row of the band: their labels on top, numbers under them.
constexpr float kCounterRowY = kHudBandY - 40;

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The game's own pictures (content/game_sprites.py); drawn in white and greys for the lane's tint.
engine::SpritePtr Art(const char* name) {
    return engine::Resources::LoadSprite(std::string("Sprites/Game/") + name);
}

GameObject& Picture(GameObject& parent, const std::string& name, Sprite::Shape shape, Vec2 position,
                    Vec2 size, Color color, bool shown) {
    GameObject& o = parent.world().CreateObject(name, &parent);
    o.transform.localPosition = {position.x, position.y};
    auto* sr = o.AddComponent<engine::SpriteRenderer>();
    sr->sprite = Sprite::Builtin(shape);
    sr->size = size;
    sr->color = color;
    sr->enabled = shown;
    return o;
}

engine::Text& Number(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                     float fontSize, Color color) {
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
//
// A note's touch area (a tap note's, a hold note's tile) is the lane's width and 1.1 widths tall:
// 297 canvas units, so at the fall of 1336 units a second a tap up to 111 ms before or after the
// note's time at the hit line still lands on it (fingers are wide, and a phone's touches and
// sound come late). Areas of close notes of a lane overlap; the nearer note takes the touch.
constexpr Vec2 kTouchArea{1.0f, 1.1f};

// Children, in order: the hit glow, the hit afterimage, the star mark.
GameObject& TapNoteTemplate(engine::World& w, int lane) {
    GameObject& note = w.CreateTemplate("TapNote" + std::to_string(lane));
    auto* sr = note.AddComponent<engine::SpriteRenderer>();
    sr->sprite = Art("note_tile");
    sr->size = {0.98f, 0.36f};  // the tile's body is 0.86 wide; the rest is its glow
    sr->enabled = false;        // shown once the fall has placed it
    auto* area = note.AddComponent<engine::BoxCollider2D>();
    area->size = kTouchArea;
    area->enabled = false;
    note.AddComponent<Note>();
    auto* judge = note.AddComponent<InputControl>();
    judge->Colors = {kLaneColor[lane], kLaneBright[lane]};
    Picture(note, "Glow", Sprite::Shape::Glow, {0, 0}, {1.5f, 0.9f},
            WithAlpha(kLaneBright[lane], 0.9f), false);
    Picture(note, "Ghost", Sprite::Shape::RoundedRect, {0, 0}, {0.9f, 0.3f},
            Color::Rgb(255, 255, 255, 170), false);
    Picture(note, "Star", Sprite::Shape::Circle, {0, 0}, {0.2f, 0.2f}, Color::White(), true)
        .GetComponent<engine::SpriteRenderer>()
        ->sprite = Art("star_mark");
    return note;
}

// Children, in order: the tile (the touch area), the arrow with its two nested arrows, the hit
// afterimage, the glow, the star mark. The note's own picture is the hold bar.
GameObject& HoldNoteTemplate(engine::World& w, int lane) {
    GameObject& note = w.CreateTemplate("HoldNote" + std::to_string(lane));
    auto* bar = note.AddComponent<engine::SpriteRenderer>();
    bar->sprite = Art("hold_bar");
    // Its height is set from the note's length value, ten times the hold's seconds (negative)
    // plus 1, so the bar counts tenths of a second. A note is scaled to the lane's width (270)
    // and falls 1336 canvas units a second: a tenth of a second's fall is 0.495 of the note's
    // units. A unit of 0.5 also makes up most of the tenth the "+ 1" takes off, so the bar's end
    // reaches the hit line within 0.1 s of the hold's end for holds of 0.1 s to 19 s.
    bar->unit = {1, 0.5f};
    bar->size = {0.4f, 2.0f};
    bar->pivot = {0.5f, 0};  // the bar trails upwards from the tile, however tall it is
    bar->color = WithAlpha(kLaneColor[lane], 0.75f);
    bar->enabled = false;
    auto* area = note.AddComponent<engine::BoxCollider2D>();
    area->size = {0.4f, 1.0f};
    area->offset = {0, 0.5f};
    area->enabled = false;
    note.AddComponent<LongNote>();
    note.AddComponent<LongInputControl>()->Colors = {kLaneColor[lane], kLaneBright[lane]};
    GameObject& tile = Picture(note, "Tile", Sprite::Shape::RoundedRect, {0, 0}, {0.98f, 0.36f},
                               kLaneColor[lane], false);
    tile.GetComponent<engine::SpriteRenderer>()->sprite = Art("note_tile");
    tile.AddComponent<engine::BoxCollider2D>()->size = kTouchArea;
    GameObject* parent = &note;
    Vec2 step{0, 0.18f};
    for (const char* name : {"Arrow", "Arrow2", "Arrow3"}) {
        parent = &Picture(*parent, name, Sprite::Shape::Triangle, step, {0.24f, 0.14f},
                          Color::White(), false);
        parent->GetComponent<engine::SpriteRenderer>()->sprite = Art("hold_arrow");
        step = {0, 0.14f};
    }
    Picture(note, "Ghost", Sprite::Shape::RoundedRect, {0, 0}, {0.9f, 0.3f},
            Color::Rgb(255, 255, 255, 170), false);
    Picture(note, "Glow", Sprite::Shape::Glow, {0, 0}, {1.5f, 0.9f},
            WithAlpha(kLaneBright[lane], 0.9f), false);
    Picture(note, "Star", Sprite::Shape::Circle, {0, 0}, {0.2f, 0.2f}, Color::White(), true)
        .GetComponent<engine::SpriteRenderer>()
        ->sprite = Art("star_mark");
    return note;
}

GameObject& CoinTemplate(engine::World& w) {
    GameObject& coin = w.CreateTemplate("Coin");
    auto* sr = coin.AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Resources::LoadSprite("Sprites/UI/coin");
    sr->size = {0.4f, 0.4f};
    sr->color = Color::White();
    sr->enabled = false;
    auto* area = coin.AddComponent<engine::BoxCollider2D>();
    area->size = {0.5f, 0.5f};
    area->enabled = false;
    coin.AddComponent<Coin>()->sound = &pieces::AddSound(coin, pieces::BellSound());
    return coin;
}

}  // namespace

void BuildGameScene(engine::World& world) {
    auto catalogue = std::make_shared<LevelsDatabase>();
    auto artists = std::make_shared<ArtistsDatabase>();
    std::string error;
    if (!LevelsDatabase::LoadShipped(*catalogue, &error)) engine::LogError(error);
    if (!ArtistsDatabase::LoadShipped(*artists, &error)) engine::LogError(error);

    // First in the tree: the controller starts before the lanes, so they take its sizes.
    GameObject& controllerObject = world.CreateObject("SongManager");
    auto* song = controllerObject.AddComponent<SongManager>();
    auto* music = controllerObject.AddComponent<engine::AudioSource>();
    music->outputMixerGroup = "Music";
    song->audioSource = music;
    song->levelsDB = catalogue;
    song->noteTapY =
        kHitLineY;  // the lanes sit at the canvas's height 0, so lane-local is canvas y
    controllerObject.AddComponent<OutputLatency>()->song = song;
    controllerObject
        .AddComponent<ReplayRecorder>();  // beside the controller, where a replay finds it

    GameObject& keeperObject = world.CreateObject("ScoreManager");
    auto* score = keeperObject.AddComponent<ScoreManager>();
    score->levelsDB = catalogue;

    GameObject& canvas = kit::MakeCanvas(world);
    // A night city under the sky, dark enough that no part of it glows or competes with a note.
    GameObject& stage = kit::MakeShape(canvas, "Background", Sprite::Shape::Square, {0, 0},
                                       {1080, 1920}, Color::White());
    stage.GetComponent<engine::Image>()->sprite = Art("stage");
    kit::FollowScreen(stage, engine::ScreenAnchor::Follow::Cover);
    GameObject& stageGlow = kit::MakeShape(canvas, "StageGlow", Sprite::Shape::Glow, {0, kHitLineY},
                                           {1500, 900}, Color::Rgb(120, 40, 200, 90));
    // The glow under the hit line swells with the music's loudness.
    auto* loudness = stageGlow.AddComponent<Visualizer>();
    loudness->audioSource = music;
    loudness->sizeFactor = 5;
    loudness->minSize = 0.6f;
    loudness->maxSize = 1.4f;
    controllerObject.AddComponent<AudioSpectrum>();
    // The praise for a run of hits stands on the stage behind the lanes' notes, which stay in
    // sight as they fall through it.
    BuildMotivationalMessage(canvas, *score);

    // The lanes: the song controller sizes them (a quarter of this rectangle each) and places
    // them. They run the whole height of the tallest screen; a shorter one shows less of them.
    GameObject& lanes = world.CreateObject("Lanes", &canvas);
    lanes.transform.size = kit::kScreenFill;
    song->CanvasUIElement = &lanes;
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
        // An open frame, so a note landing in it reads as the solid tile it is.
        GameObject& target =
            kit::MakeShape(laneObject, "Target", Sprite::Shape::RoundedRect, {0, kHitLineY},
                           {262, 96}, WithAlpha(kLaneBright[i], 0.8f));
        target.GetComponent<engine::Image>()->sprite = Art("target");
        // The frames swell a little on each bass beat, as the hit line's glow does, so the
        // player sees the beat where the notes land.
        auto* pulse = target.AddComponent<AudioSyncScale>();
        pulse->bias = 8;
        pulse->restSmoothTime = 8;
        pulse->beatScale = {1.06f, 1.18f, 1};
        pulse->restScale = {1, 1, 1};
        song->lanes.push_back(lane);
    }
    for (int i = 1; i < 4; ++i)
        kit::MakeShape(canvas, "Divider" + std::to_string(i), Sprite::Shape::Square,
                       {-540.0f + 270 * i, 0}, {3, kit::kScreenFill.y},
                       Color::Rgb(255, 255, 255, 40));
    GameObject& lineGlow =
        kit::MakeShape(canvas, "HitLineGlow", Sprite::Shape::Glow, {0, kHitLineY}, {1200, 90},
                       Color::Rgb(255, 255, 255, 90));
    // On every bass beat the hit line's glow jumps taller and flashes a lane's colour.
    auto* beatScale = lineGlow.AddComponent<AudioSyncScale>();
    beatScale->bias = 8;
    beatScale->restSmoothTime = 6;
    beatScale->beatScale = {1.1f, 2.2f, 1};
    beatScale->restScale = {1, 1, 1};
    auto* beatColor = lineGlow.AddComponent<AudioSyncColor>();
    beatColor->bias = 8;
    beatColor->restSmoothTime = 4;
    for (const Color& c : kLaneBright) beatColor->beatColors.push_back(WithAlpha(c, 0.8f));
    beatColor->restColor = Color::Rgb(255, 255, 255, 90);
    GameObject& hitLine = kit::MakeShape(canvas, "HitLine", Sprite::Shape::Square, {0, kHitLineY},
                                         {1080, 8}, Color::Rgb(255, 255, 255, 220));
    // The counters' band across the top, in front of everything that falls: notes, holds and
    // coins go under it and come out of a soft shadow at its edge, so nothing shows behind the
    // score and combo. It hangs from the hit line so that it is drawn after the lanes and before
    // the counters.
    GameObject& band =
        kit::MakeShape(hitLine, "HudBand", Sprite::Shape::Square, {0, kHudBandY - kHitLineY},
                       {1080, kHudBandHeight}, kGameStage);
    kit::MakeShape(band, "Shadow", Sprite::Shape::Square, {0, -kHudBandHeight / 2 - 60},
                   {1080, 120}, kGameStage)
        .GetComponent<engine::Image>()
        ->sprite = Art("fade");
    kit::MakeShape(band, "Edge", Sprite::Shape::Square, {0, -kHudBandHeight / 2}, {1080, 4},
                   Color::Rgb(255, 64, 160, 150));
    // Above the band, what a phone taller than the canvas shows: the band goes on to its top.
    constexpr float kAboveBand = (kit::kScreenFill.y - 1920) / 2;
    kit::MakeShape(band, "Above", Sprite::Shape::Square, {0, (kHudBandHeight + kAboveBand) / 2},
                   {1080, kAboveBand}, kGameStage);

    // Top of the screen: the progress bar, the score (slides in at the start), the pause button.
    // The progress bar lines the screen's top edge, however tall the phone.
    kit::FollowScreen(kit::MakeShape(canvas, "ProgressBack", Sprite::Shape::Square, {0, 948},
                                     {1080, 24}, Color::Rgb(255, 255, 255, 40)),
                      engine::ScreenAnchor::Follow::Top);
    GameObject& fill = kit::MakeShape(canvas, "ProgressFill", Sprite::Shape::Square, {0, 948},
                                      {1080, 24}, Color::Rgb(255, 64, 160));
    kit::FollowScreen(fill, engine::ScreenAnchor::Follow::Top);
    song->progressFill = fill.GetComponent<engine::Image>();
    song->progressFill->type = engine::Image::Type::Filled;
    song->progressFill->fillMethod = engine::Image::FillMethod::Horizontal;
    song->progressFill->fillOrigin =
        1;  // from the right, where reading starts, like the loading bar
    song->progressFill->fillAmount = 0;

    GameObject& scoreHolder = world.CreateObject("Score", &canvas);
    scoreHolder.transform.localPosition = {0, kCounterRowY};
    GameObject& scoreBox = kit::MakeShape(scoreHolder, "ScoreBox", Sprite::Shape::RoundedRect,
                                          {0, 400}, {300, 70}, Color::Rgb(255, 255, 255, 40));
    kit::MakeLabel(scoreBox, "Label", "النتيجة", {0, 0}, {300, 70}, 42, Color::White());
    engine::Text& scoreText =
        Number(scoreHolder, "ScoreText", {0, 400}, {400, 130}, 110, Color::White());
    song->scoreObject = &scoreBox;
    song->scoreTextObject = &scoreText.gameObject();
    score->scoreTextObject = &scoreText.gameObject();
    score->scoreText = &scoreText;

    // The combo box waits out of view on the left until five hits in a row, then takes the band's
    // left end.
    GameObject& comboHolder = world.CreateObject("Combo", &canvas);
    comboHolder.transform.localPosition = {-440, kCounterRowY};
    GameObject& comboBox = kit::MakeShape(comboHolder, "ComboBox", Sprite::Shape::RoundedRect,
                                          {-270, 75}, {160, 60}, Color::Rgb(255, 200, 40, 200));
    kit::MakeLabel(comboBox, "Label", "كومبو", {0, 0}, {160, 60}, 36, Color::Rgb(30, 10, 40));
    engine::Text& comboText =
        Number(comboHolder, "ComboText", {-150, -50}, {120, 110}, 84, Color::Rgb(255, 220, 120));
    score->comboScoreObject = &comboBox;
    score->comboScoreTextObject = &comboText.gameObject();
    score->comboScoreText = &comboText;

    engine::Button& pause = kit::MakeButton(canvas, "PauseButton", "", {440, 840}, {120, 120},
                                            Color::Rgb(255, 255, 255, 45), Color::White());
    kit::MakeShape(pause.gameObject(), "Icon", Sprite::Shape::Square, {0, 0}, {84, 84},
                   Color::White())
        .GetComponent<engine::Image>()
        ->sprite = Art("pause");
    pause.onClick.AddListener(song, &SongManager::OnPauseGameButton);
    pause.gameObject().SetActive(false);
    song->pauseGameButton = &pause.gameObject();

    // The "+1" rests at (200, 830) in its holder, fully opaque; the holder is raised so that spot
    // is just above the top edge. A coin sends it down to (200, 600), beside the score's label,
    // between it and the pause button, fading out.
    // Its resting spot is kept out of sight on a phone taller than the canvas too: it shows only
    // within the canvas's own 1920 units.
    GameObject& plusOneArea = world.CreateObject("PlusOneArea", &canvas);
    plusOneArea.transform.size = {1080, 1920};
    plusOneArea.AddComponent<engine::RectMask2D>();
    GameObject& plusOneHolder = world.CreateObject("PlusOneHolder", &plusOneArea);
    plusOneHolder.transform.localPosition = {60, 250, 0};
    GameObject& plusOne = kit::MakeLabel(plusOneHolder, "PlusOne", "+١", {200, 830}, {200, 110}, 88,
                                         Color::Rgb(255, 214, 80));
    plusOne.GetComponent<engine::Text>()->bold = true;
    score->plusOne = &plusOne;
    score->plusOneAlpha = plusOne.AddComponent<engine::CanvasGroup>();

    // The song's interruptions over the stage: the countdown and the warning meter.
    BuildCountdown(canvas, *song);
    BuildWarningMeter(canvas, *song, *score);

    // The stage's glow, over all drawn so far (notes, held bars, counters) and under the panels;
    // the neon option switches it.
    GameObject& glow = world.CreateObject("PostProcessing", &canvas);
    glow.AddComponent<engine::PostProcessVolume>()->bloom = {
        .enabled = true, .intensity = 8, .threshold = 0.7f};
    glow.AddComponent<Neon>();

    // Panels, in front of everything.
    BuildPausePanel(canvas, *song);

    song->startGamePanel = &BuildStartGamePanel(canvas, catalogue, *song).gameObject();
    BuildLoadingPanel(canvas, *song);  // an online song's download, in place of the intro panel
    TweenEndGame& end = BuildEndGamePopup(canvas, catalogue, artists);
    song->endGamePopup = &end.gameObject();
    // Its share button hands a picture of the screen to the share sheet, with a click of its own.
    if (GameObject* button = end.shareButton.get()) {
        auto* share = button->AddComponent<ShareButton>();
        share->sound = &pieces::AddSound(world.CreateObject("Click", button), pieces::BellSound());
        button->GetComponent<engine::Button>()->onClick.AddListener(share,
                                                                    &ShareButton::OnShareSSBtn);
    }
    BuildLosePopup(canvas, *score);

    // The advertisement services, with the catalogue's songs for the house advertisements.
    world.CreateObject("InitializeServices").AddComponent<InitializeServices>();
    // Between songs: the end screen's menu and replay buttons leave through the interstitial.
    auto* interstitial =
        world.CreateObject("InterstitialExample").AddComponent<InterstitialExample>();
    interstitial->androidAdUnitId = "Interstitial_Android";
    interstitial->iosAdUnitId = "Interstitial_iOS";
    end.leave = [ad = engine::Ref<InterstitialExample>(interstitial)](bool replay) {
        if (!ad) return;
        if (replay)
            ad->ShowInterstitialAndRepeat();
        else
            ad->ShowInterstitialAndBack();
    };
}

}  // namespace scenes
