/*
 * Writes a silent song and its chart to a temporary folder, fills small in-memory databases to
 * match, and registers a scene builder that wires a song controller and a score keeper to bare
 * display objects. The constructor does the file and database work once; Build runs on each load
 * of the scene and makes its objects anew around the same databases. A test then loads the scene,
 * starts the song, and either reports hits and misses straight to the score keeper or plays
 * falling notes by simulated touch. The profile has to exist before the scene loads, and the scene
 * before the song starts.
 */
#include "game_rig.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/storage/paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/catalogue/level.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/note.h"
#include "game/scenes/end_popup.h"
#include "game/scenes/game_scene_panels.h"
#include "game/scenes/start_panel.h"
#include "game/scoring/start_game.h"
#include "game/scoring/tween_end_game.h"
#include "platform/arabic/shaper.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::World;

namespace {

// Ties the song together: the catalogue entry, the audio file and the chart file all take their
// name from it.
const char* const kSlug = "proba";

// Writes the lowest byte first, as RIFF requires, whatever the host's byte order: 8000 (0x1F40) in
// 2 bytes goes out as 40 1F.
void PutLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Silence as a 16-bit mono RIFF WAVE file.
void WriteSilentWav(const std::string& path, double seconds) {
    const uint32_t rate = 8000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size counts what follows this field: 36 bytes of remaining headers plus two bytes per
    // frame. Six seconds give 48000 frames, 96000 data bytes and a size of 96036.
    PutLE(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample; all three must agree with the
    // 16-bit mono format, or a reader would misjudge the length.
    PutLE(out, rate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out << "data";
    PutLE(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames * 2; ++i) out.put(0);
}

// A plain tap note: picture and touch area on the note, then its glow, afterimage and star.
GameObject& TapNoteTemplate(World& world) {
    GameObject& note = world.CreateTemplate("TapNote");
    note.AddComponent<engine::SpriteRenderer>()->size = {1, 0.4f};
    note.AddComponent<engine::BoxCollider2D>()->size = {1, 0.4f};
    note.AddComponent<Note>();
    note.AddComponent<InputControl>()->Colors = {engine::Color::Rgb(120, 120, 120)};
    for (const char* child : {"Glow", "Ghost", "Star"})
        world.CreateObject(child, &note).AddComponent<engine::SpriteRenderer>()->enabled = false;
    return note;
}

GameObject& Child(GameObject& parent, const std::string& name, engine::Vec3 at = {}) {
    GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = at;
    return obj;
}

}  // namespace

GameRig::GameRig(SongSpec spec) : spec_(spec) {
    // Set before WriteSongFiles, which builds its paths from it; hw is declared ahead of the other
    // members, so its folder is already there.
    gameDir_ = hw.tempDir() + "/game";
    engine::Paths::SetDataPath(gameDir_);
    WriteSongFiles();

    levels_ = std::make_shared<LevelsDatabase>();
    Menu::Game game;
    game.slug = kSlug;
    game.Name = "بروفة";
    game.duration = static_cast<float>(spec.seconds);
    game.bpm = 120;
    game.difficulty = spec.difficulty;
    game.mood = spec.mood;
    game.artists = spec.artists;
    levels_->levels.push_back(game);

    artists_ = std::make_shared<ArtistsDatabase>();
    for (int k = 0; k < 5; ++k) {
        ArtistsSystem::Artist artist;
        artist.slug = "artist" + std::to_string(k);
        // Artist k gets pictures 0 to k, named after slug and position: artist 2 has "artist2/0",
        // "artist2/1" and "artist2/2". The differing counts let a test tell artists apart.
        for (int p = 0; p <= k; ++p) {
            auto picture = std::make_shared<engine::Sprite>();
            picture->name = artist.slug + "/" + std::to_string(p);
            artist.Icon.push_back(picture);
        }
        artists_->artists.push_back(artist);
    }

    messages_ = std::make_shared<MotivationDatabase>();
    for (int k = 0; k < 10; ++k) {
        MotivationSystem::Motivation entry;
        entry.Name = {"entry " + std::to_string(k)};
        messages_->motivation.push_back(entry);
    }

    // The callback keeps a pointer to this rig and runs on later loads too, so the rig must stay
    // at the same address while its world can load scenes.
    hw.world().scenes.Register("GameScene", [this](World& world) { Build(world); });
}

// Notes of the chart fall far after the song's end: the rig has no notes on screen, only the
// song's count. Four entries at least, as every chart has.
void GameRig::WriteSongFiles() {
    fs::create_directories(gameDir_ + "/Resources/Audio");
    fs::create_directories(gameDir_ + "/Resources/Levels");
    WriteSilentWav(gameDir_ + "/Resources/Audio/" + kSlug + ".wav", spec_.seconds);
    Level level;
    level.slug = kSlug;
    const int notes =
        spec_.tapNotes.empty() ? spec_.notes : static_cast<int>(spec_.tapNotes.size());
    // Entries past the requested count are padding with number 50, while real ones get 65, the
    // number Build gives the first lane. With two tap notes, entries 0 and 1 take their times and
    // entries 2 and 3 fall at 1002 and 1003 seconds.
    for (int i = 0; i < std::max(notes, 4); ++i) {
        level.noteNumbers.push_back(i < notes ? 65 : 50);
        level.timeStamps.push_back(i < static_cast<int>(spec_.tapNotes.size()) ? spec_.tapNotes[i]
                                                                               : 1000.0 + i);
        level.lengths.push_back(1.0);
    }
    // The temporary stream closes at the end of this statement, so the chart is fully written
    // before any scene load reads it.
    std::ofstream(gameDir_ + "/Resources/Levels/" + kSlug + ".json") << WriteLevelJson(level);
}

void GameRig::EnsureProfile() {
    // The player stands for both objects, since they are made together; a scene reload therefore
    // adds no second pair.
    if (Player::instance) return;
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
}

void GameRig::LoadGameScene() {
    EnsureProfile();
    hw.LoadScene("GameScene");
    hw.Step();
}

void GameRig::StartSong() {
    song().OnStartGameButton();
    hw.Step();
}

void GameRig::Build(World& world) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.transform.size = {1080, 1920};
    // Scales the 1080 by 1920 canvas to 5.625 by 10 world units.
    canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1};

    GameObject& lanes = Child(canvas, "Lanes");
    std::vector<engine::Ref<Lane>> laneRefs;
    for (int k = 0; k < 4; ++k)
        laneRefs.emplace_back(Child(lanes, "Lane" + std::to_string(k)).AddComponent<Lane>());
    // Matches the 65 written into the chart; only this lane gets a number and a note template
    // here.
    laneRefs[0]->noteRestrictionNumber = 65;
    laneRefs[0]->notePrefab = &TapNoteTemplate(world);

    GameObject& scoreBox = Child(canvas, "Score", {-270, 75, 0});
    GameObject& scoreText = Child(scoreBox, "ScoreText", {-150, -50, 0});
    GameObject& comboBox = Child(canvas, "Combo", {-270, 75, 0});
    GameObject& comboText = Child(comboBox, "ComboText", {-150, -50, 0});
    GameObject& message = Child(canvas, "Message");
    std::vector<engine::Text*> messageTexts;
    for (const char* name : {"Text", "Text0", "Text1", "Text2", "Text3", "Text4"})
        messageTexts.push_back(Child(message, name).AddComponent<engine::Text>());
    message.SetActive(false);
    GameObject& plusOne = Child(canvas, "PlusOne", {200, 830, 0});
    GameObject& warning = Child(canvas, "WarningMeter");
    warning.SetActive(false);
    GameObject& lose = Child(canvas, "LoseGamePopup");
    lose.SetActive(false);
    GameObject& end = scenes::BuildEndGamePopup(canvas, levels_, artists_).gameObject();
    GameObject& pausePanel = Child(canvas, "PauseGamePanel");
    pausePanel.SetActive(false);
    if (spec_.scenePanels) {
        // Made again below by the scene data, under the same names.
        for (GameObject* standIn : {&message, &warning, &lose, &pausePanel})
            standIn->name += "StandIn";
    }
    GameObject& pauseButton = Child(canvas, "PauseButton");
    pauseButton.SetActive(false);
    GameObject& progress = Child(canvas, "ProgressFill");

    GameObject& songObject = world.CreateObject("SongManager");
    auto* source = songObject.AddComponent<engine::AudioSource>();
    auto* song = songObject.AddComponent<SongManager>();
    song->audioSource = source;
    song->levelsDB = levels_;
    song->CanvasUIElement = &canvas;
    song->lanes = laneRefs;
    // The panel's builder takes the song controller, so the controller has to be created first.
    song->startGamePanel = &scenes::BuildStartGamePanel(canvas, levels_, *song).gameObject();
    song->pauseGamePanel = &pausePanel;
    song->pauseGameButton = &pauseButton;
    song->endGamePopup = &end;
    song->warningMeter = &warning;
    song->scoreObject = &scoreBox;
    song->scoreTextObject = &scoreText;
    auto* fill = progress.AddComponent<engine::Image>();
    fill->fillAmount = 0;
    song->progressFill = fill;

    auto* score = world.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    // Both fields share one database, so the text shown is "entry k" whichever is used. They are
    // raw pointers; the rig keeps the ownership.
    score->maleMotivation = messages_.get();
    score->femaleMotivation = messages_.get();
    score->levelsDB = levels_;
    score->scoreTextObject = &scoreText;
    score->comboScoreTextObject = &comboText;
    score->comboScoreObject = &comboBox;
    score->motivationalTextObject = &message;
    score->loseGamePopup = &lose;
    score->warningMeter = &warning;
    score->plusOne = &plusOne;
    score->scoreText = scoreText.AddComponent<engine::Text>();
    score->comboScoreText = comboText.AddComponent<engine::Text>();
    // The plain "Text" comes first in the list, so the numbered fields sit one place later:
    // motivationalText0 is element 1.
    score->motivationalText = messageTexts[0];
    score->motivationalText0 = messageTexts[1];
    score->motivationalText1 = messageTexts[2];
    score->motivationalText2 = messageTexts[3];
    score->motivationalText3 = messageTexts[4];
    score->motivationalText4 = messageTexts[5];
    score->plusOneAlpha = plusOne.AddComponent<engine::CanvasGroup>();

    // Runs last because the builders need the finished song controller and score keeper.
    if (spec_.scenePanels) {
        scenes::BuildMotivationalMessage(canvas, *score);
        scenes::BuildCountdown(canvas, *song);
        scenes::BuildWarningMeter(canvas, *song, *score);
        scenes::BuildPausePanel(canvas, *song);
        scenes::BuildLosePopup(canvas, *score);
    }
}

// Goes through the shaper because a widget holds shaped text, which a comparison with the plain
// string could miss.
std::string GameRig::MessageOf(int entry) {
    return platform::arabic::Fix("entry " + std::to_string(entry), true, true);
}

std::string GameRig::Digits(int value) {
    return platform::arabic::Fix(std::to_string(value), true, true);
}

// Feeds the score keeper directly, with no note or touch involved. Indices restart at 0 on each
// call: Hits(27) passes 0 to 26.
void GameRig::Hits(int n) {
    for (int i = 0; i < n; ++i) {
        ScoreManager::Hit(i);
        ScoreManager::Inacurate(0);
    }
}

void GameRig::Misses(int n) {
    for (int i = 0; i < n; ++i) ScoreManager::Miss();
}

void GameRig::PlayNotes(const std::function<bool(int)>& tap, double maxSeconds) {
    std::set<int> reached;
    bool fingerDown = false;
    // Limits the wait in world time, so a song that neither ends nor is lost cannot hang the test.
    const double end = hw.world().time.time + maxSeconds;
    while (!SongManager::GameIsPaused && hw.world().time.time < end) {
        // Lifting comes before looking for new notes, so a touch lasts exactly one step and the
        // finger is free again for a note due in this frame.
        if (fingerDown) {
            hw.EndTouch(0);
            fingerDown = false;
        }
        for (InputControl* note :
             Find("Canvas/Lanes/Lane0").GetComponentsInChildren<InputControl>()) {
            if (note->hit || SongManager::GetAudioSourceTime() < note->timeStamp) continue;
            // Marks the note before asking `tap`, so each index is asked about once, even when the
            // answer is no and the note stays on screen for more frames.
            if (!reached.insert(note->index).second) continue;
            // There is one finger: if two notes come due in the same frame and both are wanted,
            // `tap` is asked about both but only the first found is touched.
            if (tap(note->index) && !fingerDown) {
                hw.BeginTouch(0, engine::testing::HeadlessWorld::CanvasOf(note->gameObject()));
                fingerDown = true;
            }
        }
        hw.Step();
    }
}
