#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalogue/artist.h"
#include "game/catalogue/game.h"
#include "game/ui/right_to_left_text.h"

class ArtistsDatabase;
class LevelsDatabase;

// The end-of-song popup. The song controller shows it when the song's time runs out. It shows the
// song's title and artist pictures, counts the hit percentage (as a number and a radial fill), the
// hits, the best combo and the accuracy up from zero, slides in the buttons and shows up to three
// stars by the hit percentage. As it starts it has the score keeper write the song's results, once,
// before any of its buttons can be pressed; its menu and replay buttons save the profile, which
// carries the histories that write changed, and leave the scene.
class TweenEndGame : public engine::Component {
  public:
    Menu::Game level;              // the song just played
    ArtistsSystem::Artist artist;  // the artist last looked up
    std::shared_ptr<const ArtistsDatabase> artistsDB;
    std::shared_ptr<const LevelsDatabase> levelsDB;
    engine::Ref<engine::GameObject> backPanel;    // not read
    engine::Ref<engine::GameObject> picture;      // the picture block that slides up
    engine::Ref<engine::GameObject> starsHolder;  // the row of stars
    engine::Ref<engine::GameObject> buttomBG;     // the bottom panel; carries the counting sound
    engine::Ref<engine::GameObject> menuButton, replayButton, exitButton;
    engine::Ref<engine::GameObject> shareButton;  // carries a sound
    engine::Ref<engine::GameObject> favButton;    // the song's favourite toggle
    engine::Ref<engine::GameObject> comboScoreTitle, hitsScoreTitle, accuracyScoreTitle;
    engine::Ref<engine::Text> totalScoreText;  // hit percentage
    engine::Ref<engine::Text> comboScoreText, hitsScoreText, accuracyScoreText;
    engine::Ref<engine::Image> radialFill;     // fills with the hit percentage
    engine::Ref<engine::CanvasGroup> bgImage;  // the popup's backdrop
    engine::Ref<RightToLeftText> title;        // the song's name
    int32_t bestComboScore = 0;
    double inacurateScore = 0;  // hundredths of a second: mean absolute timing error
    int32_t totalHits = 0;
    float totalProgress = 0;                             // percent of the song's notes hit
    std::vector<engine::Color> Colors;                   // the radial fill flickers through these
    std::vector<engine::Ref<engine::GameObject>> stars;  // the three stars, in order
    // Element 0 moves in before the slots; 1 to 4 are the artist picture slots, each with an
    // image and a sound.
    std::vector<engine::Ref<engine::GameObject>> pics;
    std::vector<engine::Ref<engine::GameObject>> starsBar;  // not read
    std::vector<engine::SpritePtr> aPics;    // the chosen artist pictures, in artist order
    engine::Ref<engine::AudioSource> sound;  // click of the menu and replay buttons
    // How the buttons leave for the next scene (the game scene when `replay`), when the scene has
    // a way of its own (the advertisement between songs); otherwise the scene loads at once.
    std::function<void(bool replay)> leave;

    void Awake() override;
    void Start() override;

    void MenuButton();     // save the profile, back to "MenuScene"
    void RestartButton();  // save the profile, play the song again; spends no life
    // The song's results write, for a binding in the scene data. The popup makes it as it starts,
    // and it happens once per song: a second write would shift the last-games histories again.
    void SaveGame();

    // The steps of the animation.
    void TweenStats();
    void TweenBtns();
    void Stars();
    void setScore(float value);
    void setRadial(float value);
    void setCombo(float value);
    void setHits(float value);
    void setAccuracy(float value);

    // A displayed figure: the nearest whole number, a half going to the even neighbour.
    static int WholeNumber(float value);
    // Stars shown for a hit percentage (0 to 3); the stored stars come from the raw hit count.
    static int StarsShown(float percent);

  private:
    void PickArtistPictures();
    void TweenArtistSlots();

    // Where the scene placed each piece that comes in: the entrances end there.
    struct Resting {
        engine::Vec3 bottom, picture, share, replay, menu, fav, exit, stars;
    } rest_;

    bool resultsWritten_ = false;
};
