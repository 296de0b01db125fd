/*
 * Builds a small playable song scene in code and drives it frame by frame for tests. The
 * constructor writes the chart and clip into a temporary folder, registers a scene builder, loads
 * that scene and steps one frame, so a finished rig is wired and started but its song is not yet
 * running. Start then sets the song going and StepToSongTime moves it on. The song controller and
 * score keeper are reached through static instances, so two rigs alive at once could not be told
 * apart.
 */
#include "tests/game/play/play_rig.h"

#include "engine/audio/audio_source.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/storage/paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/note.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/song_files.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sprite and collider start disabled; the spawn tests expect both to be enabled once a lane has
// placed a note. The sprite is 1 wide so that the scale alone carries the lane's width: at a scale
// of 270 it covers 270 x 108 canvas units.
GameObject& TapNoteTemplate(engine::World& w) {
    GameObject& note = w.CreateTemplate("TapNote");
    auto* sr = note.AddComponent<engine::SpriteRenderer>();
    sr->size = {1, 0.4f};
    sr->enabled = false;
    auto* area = note.AddComponent<engine::BoxCollider2D>();
    area->size = {1, 0.4f};
    area->enabled = false;
    note.AddComponent<Note>();
    auto* judge = note.AddComponent<InputControl>();
    judge->Colors = {engine::Color::Rgb(255, 0, 0), engine::Color::Rgb(0, 255, 0)};
    // Children are made by the world outside a scene: parent them to the template.
    for (const char* child : {"Glow", "Ghost", "Star"}) {
        GameObject& c = w.CreateObject(child, &note);
        c.AddComponent<engine::SpriteRenderer>()->enabled = false;
    }
    return note;
}

GameObject& HoldNoteTemplate(engine::World& w) {
    GameObject& note = w.CreateTemplate("HoldNote");
    note.AddComponent<engine::SpriteRenderer>()->enabled = false;
    note.AddComponent<engine::BoxCollider2D>()->enabled = false;
    note.AddComponent<LongNote>();
    note.AddComponent<LongInputControl>()->Colors = {engine::Color::White()};
    GameObject& tile = w.CreateObject("Tile", &note);
    tile.AddComponent<engine::SpriteRenderer>()->enabled = false;
    // Left enabled, unlike the collider on the note itself.
    tile.AddComponent<engine::BoxCollider2D>();
    // The arrows form a chain, Arrow2 inside Arrow and Arrow3 inside Arrow2, so moving one carries
    // those after it. The tile, ghost, glow and star hang directly from the note.
    GameObject* parent = &note;
    for (const char* arrow : {"Arrow", "Arrow2", "Arrow3"}) {
        GameObject& a = w.CreateObject(arrow, parent);
        a.AddComponent<engine::SpriteRenderer>()->enabled = false;
        parent = &a;
    }
    for (const char* child : {"Ghost", "Glow", "Star"})
        w.CreateObject(child, &note).AddComponent<engine::SpriteRenderer>()->enabled = false;
    return note;
}

}  // namespace

PlayRig::PlayRig(std::vector<Entry> chart, double seconds, Menu::LevelDifficulty difficulty) {
    const std::string data = hw_.tempDir() + "/assets";
    // The path is set through a static call, not per world, and has to point at this rig's folder
    // before the scene below loads its song.
    engine::Paths::SetDataPath(data);
    Level level;
    level.slug = slug_;
    // A note is one index across the three lists, so they grow together. The order is kept as
    // given, unsorted, which lets a test list notes out of time order.
    for (const Entry& e : chart) {
        level.noteNumbers.push_back(e.number);
        level.timeStamps.push_back(e.time);
        level.lengths.push_back(e.length);
    }
    WriteSong(data, level, seconds);

    auto db = std::make_shared<LevelsDatabase>();
    Menu::Game game;
    game.slug = slug_;
    game.bpm = 120;
    game.duration = static_cast<float>(seconds);
    game.difficulty = difficulty;
    db->levels.push_back(game);

    // The builder holds its own share of the database, which therefore outlives the constructor's
    // local pointer.
    hw_.world().scenes.Register("PlayRig", [db](engine::World& w) {
        GameObject& profile = w.CreateObject("Player");
        profile.AddComponent<Player>();
        profile.AddComponent<ProgressManager>();

        // The controller comes before the lanes, so the lanes take their size when they start.
        GameObject& controller = w.CreateObject("SongManager");
        // The fields are filled in after the component is added. That works because components
        // start in the first Step, once the whole builder has run.
        auto* song = controller.AddComponent<SongManager>();
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        // 1080 x 1920 canvas units become 5.625 x 10 world units.
        canvas.transform.localScale = Vec3(1 / 192.0f, 1 / 192.0f, 1);
        canvas.transform.size = {1080, 1920};
        song->audioSource = controller.AddComponent<engine::AudioSource>();
        song->levelsDB = db;
        song->CanvasUIElement = &canvas;
        // The Find calls below look these objects up by the same names under Canvas, so a rename
        // has to be made in both places.
        for (const char* name : {"StartPanel", "PauseButton", "PausePanel", "EndPopup", "Warning"})
            w.CreateObject(name, &canvas).SetActive(false);
        song->startGamePanel = w.Find("Canvas/StartPanel");
        auto* start = w.CreateObject("StartButton", w.Find("Canvas/StartPanel"))
                          .AddComponent<engine::Button>();
        start->onClick.AddListener(song, &SongManager::OnStartGameButton);
        song->pauseGameButton = w.Find("Canvas/PauseButton");
        song->pauseGamePanel = w.Find("Canvas/PausePanel");
        song->endGamePopup = w.Find("Canvas/EndPopup");
        song->warningMeter = w.Find("Canvas/Warning");
        for (int i = 0; i < 4; ++i) {
            GameObject& text = w.CreateObject("Count" + std::to_string(i), &canvas);
            text.SetActive(false);
            song->counterText.push_back(&text);
        }

        GameObject& bar = w.CreateObject("ProgressFill", &canvas);
        song->progressFill = bar.AddComponent<engine::Image>();
        song->progressFill->type = engine::Image::Type::Filled;
        song->progressFill->fillAmount = 0;

        GameObject& tap = TapNoteTemplate(w);
        GameObject& hold = HoldNoteTemplate(w);
        for (int i = 0; i < 4; ++i) {
            GameObject& o = w.CreateObject("Lane" + std::to_string(i), &canvas);
            auto* lane = o.AddComponent<Lane>();
            lane->noteRestrictionNumber = kLaneNote[i];
            lane->coinRestrictionNumber = kLaneNote[i] - 1;
            lane->notePrefab = &tap;
            lane->longNotePrefab = &hold;
            // The push order is what lane(i) relies on: index 0 takes note 65, index 3 note 71.
            song->lanes.push_back(lane);
        }

        GameObject& keeper = w.CreateObject("ScoreManager");
        auto* score = keeper.AddComponent<ScoreManager>();
        score->levelsDB = db;
        GameObject& lose = w.CreateObject("LosePopup", &canvas);
        lose.SetActive(false);
        score->loseGamePopup = &lose;
        // The same object as the controller's meter, so this has to follow the assignment above.
        score->warningMeter = song->warningMeter;
    });
    hw_.LoadScene("PlayRig");
    hw_.Step();  // every component starts: the chart reaches the lanes
}

PlayRig::~PlayRig() = default;

SongManager& PlayRig::song() const { return *SongManager::Instance; }
ScoreManager& PlayRig::score() const { return *ScoreManager::Instance; }
Lane& PlayRig::lane(int i) const { return *song().lanes[static_cast<size_t>(i)]; }

// The press runs as a hook inside the frame, ahead of the updates, so the same Step is already a
// running frame. The handler is called directly, not through the button. The pop drops the last
// hook, so nothing else may append one during this step.
void PlayRig::Start() {
    auto& hooks = hw_.world().beforeUpdate;
    hooks.push_back([this] { song().OnStartGameButton(); });
    hw_.Step();
    hooks.pop_back();
}

double PlayRig::SongTime() const { return SongManager::GetAudioSourceTime(); }

void PlayRig::StepToSongTime(double seconds) {
    while (SongTime() < seconds - 1e-9) hw_.Step();
}

// The pointers belong to the live scene and dangle once a note is destroyed, so ask again after
// stepping past a note's end.
std::vector<InputControl*> PlayRig::TapNotes(int i) const {
    return lane(i).gameObject().GetComponentsInChildren<InputControl>();
}

Vec2 PlayRig::CanvasOf(const InputControl& note) {
    return engine::testing::HeadlessWorld::CanvasOf(note.gameObject());
}
