#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/catalogue/game.h"
#include "game/catalogue/song.h"
#include "game/ui/song_search_field.h"

class ArtistsDatabase;
class LevelsDatabase;

namespace ui {

// The song menu: one row per catalogue song, in catalogue order, each showing how the song opens
// (simply played, after an advertisement, for coins, for a gem), its stars and favourite mark, and
// a marker while an online song still has to be downloaded. Choosing a song stores its level id as
// the profile's lastSelectedLevel and, after the loading panel, loads the game scene.
//
// The menu's own object is the list: its first child, when the menu wakes, is the template row,
// which every row copies and which then leaves the scene. A row's children, by position: 0 cover
// image, 1 title text (its first child a second text with the same title), 2 difficulty text,
// 3 star row (three holders, each with its star image first), 4 action button image (its first
// child the label), 5 favourite mark (a FavButton), 6 download marker. The row itself carries the
// button.
//
// A catalogue may hold a thousand songs, so a row is made only when it comes near the list's
// window (scrolled or dragged there, or asked for by Row); until then it is room in the list. The
// menu stacks the rows itself, with the spacing of the list's VerticalLayoutGroup, which it
// switches off. The rows show the lock states and stars of the moment the menu is built, however
// late they are made; the filters only change which rows show.
class Menu : public engine::Component {
  public:
    // How a song opens, first match wins: the gold status plays everything, then an
    // advertisement, then coins, then a gem not yet paid.
    enum class Lock { Play, Ad, Coin, Gem };
    static Lock LockOf(const ::Menu::Game& game, bool goldStatus, bool boughtWithGem);
    // The six difficulty labels; nothing for a value outside them.
    static std::optional<std::string_view> DifficultyLabel(::Menu::LevelDifficulty difficulty);

    // The artists the search matches by name besides the songs' titles; may be empty.
    std::shared_ptr<const ArtistsDatabase> artistsDB;
    std::shared_ptr<const LevelsDatabase> levelsDB;
    // The scroll view the list moves in; empty: every row is made at once.
    engine::Ref<engine::ScrollRect> scrollView;
    // Plays the rewarded advertisement of advertisement-locked songs (the scene's RewardedExample).
    std::function<void()> rewardedExample;
    engine::Ref<engine::GameObject> coinsPopup, healthPopup, gemsPopup, loadingPanel;
    engine::Ref<engine::GameObject> coinsOut;  // coins-spent animation, shown after a coin payment
    engine::Ref<engine::Text> coinsCounter, coinsCounterFace;
    engine::SpritePtr StarOn;
    engine::Ref<engine::Button> favButton;   // not consulted
    std::vector<int32_t> favs;               // not consulted
    engine::Ref<engine::AudioSource> click;  // may be empty
    engine::SpritePtr diamondButton, orangeButton;
    float loadingTime = 2;    // seconds of the loading panel before the game scene
    int32_t coinsPack1 = 30;  // coins of a coin-locked song, on every play
    // The catalogue's rows as read from "Databases/Games" when the list is made; a row's
    // button opens the song of its index.
    std::vector<Song> songs;
    // The search above the list, may be empty. A row shows when its tab and the search both let it.
    engine::Ref<SongSearchField> searchField;

    void Awake() override;
    // Makes the rows that a moved list or a changed window brings near it.
    void Update() override;
    void DeclareMethods(engine::MethodTable& methods) override;

    void BackToIntro();
    void Intro();
    void FilterFavorites();   // the favourite songs
    void FilterDownloaded();  // the songs stored on the device
    void FilterOwn();         // the player's own songs (own_songs.h)
    // Every one of our songs neither stored on the device nor marked favourite.
    void BackToAll();
    // A player's own song leaves the menu (own_songs.h); the menu is built again.
    void RemoveOwnSong(int itemIndex);

    void ItemClicked(int itemIndex);
    void AdClicked(int itemIndex);
    void CoinsClicked(int itemIndex);
    void GemClicked(int itemIndex);
    void Download(int itemIndex);  // an online song of the catalogue's JSON form

    // Builds the rows from the catalogue.
    void SetButtons();
    // Builds the rows from the catalogue's JSON form "Databases/Games" instead (no covers; an
    // online song not stored reads "تنزيل" and downloads first). False, logged, when the resource
    // cannot be read.
    bool LoadFromResources();
    void Loading();  // loads "GameScene"

    // The row of a song by its level id, made now if it has not come into view yet; null outside
    // the list.
    engine::GameObject* Row(int levelId);
    // The row if it has been made, null otherwise.
    engine::GameObject* MadeRow(int levelId) const;
    int rowCount() const { return static_cast<int>(slots_.size()); }
    // The rows the tab and the search let show, made or not.
    int shownCount() const { return static_cast<int>(shown_.size()); }
    bool IsOwn(int levelId) const;
    // Which tab the menu opens on next time it is built: the player's songs after one is added.
    static inline bool openOnOwnSongs = false;

  private:
    struct RowData {
        std::string Name;
        std::string slug;
        engine::SpritePtr Icon;  // null: the template's
        std::optional<std::string_view> difficultyLabel;
    };
    // A song of the list, with what its row shows as the menu is built, and the row once made.
    struct Slot {
        Lock lock = Lock::Play;
        int32_t stars = 0;
        bool marker = false;    // an online song of the catalogue not stored yet
        bool download = false;  // the JSON form's online song not stored: it reads "تنزيل"
        bool own = false;       // the player's own song
        bool removed = false;   // a player's song taken out
        bool shown = true;      // the tab and the search let it show
        engine::Ref<engine::GameObject> row;
    };
    bool TakeTemplate();
    RowData DataOf(int i) const;
    engine::GameObject& MakeRow(int i);
    void BuildRow(engine::GameObject& row, int i, const RowData& data);
    void ShowStars(engine::GameObject& row, int i) const;
    // Applies the tab the list opens on and lets the scene's template go.
    void FinishList();
    // After a tab or the search changed which rows show: the list's height, the made rows'
    // places, and the rows that come into view.
    void ApplyView();
    void Place(engine::GameObject& row, int position) const;
    void MakeRowsInView();
    void ShowAllRows();
    void HideRow(int32_t levelId);
    void HideUnsearched();  // the rows the search does not find
    void HideUnlisted();    // the songs the progress store holds nothing of
    void ShowLoading();
    bool HasNoLife() const;
    engine::Routine WaitForFunction();

    std::vector<Slot> slots_;   // by level id
    std::vector<int> shown_;    // the level ids shown, top down
    std::vector<int> placeOf_;  // by level id: its position in shown_, -1 when hidden
    engine::Ref<engine::GameObject> rowTemplate_;  // a copy out of the scene
    engine::GameObject* sceneTemplate_ = nullptr;  // the scene's, until the list is finished
    bool fromResources_ = false;                   // the rows are of `songs`, not of levelsDB
    bool opened_ = false;                          // the list has been set at its top
    float rowHeight_ = 0, spacing_ = 0, paddingTop_ = 0, paddingBottom_ = 0;
    void ShowOwnSong(engine::GameObject& row, int i, const RowData& data);
    void HideRemoved();
    enum class View { All, Favorites, Downloaded, Own };
    void ShowView();  // the tab shown, again: the search has changed
    View view_ = View::All;
    bool opening_ = false;  // a song is on its way: further presses wait for the scene to change
};

}  // namespace ui
