/*
 * Builds the song list, filters it, and turns a press on a row into a scene load or a popup.
 * SetButtons or LoadFromResources fills one slot per song with its lock, stars and flags, and
 * FinishList picks the first view. A view marks the slots it shows; ApplyView gives these their
 * places and sizes the list for all of them, while the rows themselves are made only as they near
 * the window. A press runs the handler BuildRow bound for the song's lock, and opening_ holds off
 * further presses once a song is on its way.
 */
#include "game/ui/menu.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/catalogue/own_songs.h"
#include "game/catalogue/serializable_list.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/ui/button_extension.h"
#include "game/ui/fav_button.h"
#include "platform/arabic/shaper.h"

namespace ui {
namespace {

using ::Menu::Game;
using ::Menu::LevelDifficulty;

// Positions among the template row's children. Reordering those children without changing these
// would send text and pictures to the wrong objects.
constexpr int kCover = 0, kTitle = 1, kDifficulty = 2, kStars = 3, kAction = 4, kFavourite = 5,
              kDownload = 6, kRemove = 7;
constexpr float kGemLabelFontSize = 55;
const engine::Color kAdColor{0, 1, 0.23529412f, 1};

std::string Shaped(std::string_view text) { return platform::arabic::Fix(text, true, true); }

// Null past the last child, so a template with fewer children simply goes without that part.
engine::GameObject* Child(engine::GameObject& row, int index) {
    return index < row.childCount() ? row.GetChild(index) : nullptr;
}

template <class T>
T* ChildComponent(engine::GameObject& row, int index) {
    engine::GameObject* child = Child(row, index);
    return child ? child->GetComponent<T>() : nullptr;
}

// The label of the row's action button.
engine::Text* ActionLabel(engine::GameObject& row) {
    engine::GameObject* action = Child(row, kAction);
    return action && action->childCount() > 0 ? action->GetChild(0)->GetComponent<engine::Text>()
                                              : nullptr;
}

Progress& Store() { return ProgressManager::instance->_progress; }

// What the progress store holds of each song, read in one pass over its entries (a song may have
// several): whether it has any, its stars and how far it is stored by the last one, whether any
// says it was bought with a gem or not downloaded at all.
struct Entries {
    std::vector<bool> listed, gemBought, notStored;
    std::vector<int32_t> stars, downloaded;
};

// The store's lists run parallel, one element per entry. Where a song has entries with downloaded
// 0 and then 2, downloaded ends at 2 while notStored stays true, because the first keeps the last
// value and the second remembers any.
Entries ReadEntries(const Progress& p, int count) {
    const auto n = static_cast<size_t>(std::max(count, 0));
    Entries e{std::vector<bool>(n), std::vector<bool>(n), std::vector<bool>(n),
              std::vector<int32_t>(n), std::vector<int32_t>(n)};
    for (size_t k = 0; k < p.id.size(); ++k) {
        // An id outside the catalogue would index past the vectors, so its entry is passed over.
        if (p.id[k] < 0 || static_cast<size_t>(p.id[k]) >= n) continue;
        const auto i = static_cast<size_t>(p.id[k]);
        e.listed[i] = true;
        e.stars[i] = p.stars[k];
        e.downloaded[i] = p.downloaded[k];
        if (p.gemPurchased[k]) e.gemBought[i] = true;
        if (p.downloaded[k] == 0) e.notStored[i] = true;
    }
    return e;
}

// Copies just the three flags LockOf reads; the other fields of the result keep their defaults and
// should not be relied on.
Game FlagsOf(const Song& s) {
    Game flags;
    flags.isAd = s.isAd;
    flags.isCoin = s.isCoin;
    flags.isGem = s.isGem;
    return flags;
}

// The first letter of a title, whole (a UTF-8 character of several bytes).
std::string FirstLetter(std::string_view title) {
    size_t start = 0;
    while (start < title.size() && title[start] == ' ') ++start;
    if (start >= title.size()) return "";
    // Bytes of the form 10xxxxxx continue a character, so the end moves on past them: a two-byte
    // Arabic letter comes back as both its bytes, a Latin one as a single byte.
    size_t end = start + 1;
    while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) ++end;
    return std::string(title.substr(start, end - start));
}

}  // namespace

Menu::Lock Menu::LockOf(const Game& g, bool goldStatus, bool boughtWithGem) {
    // The order decides when several flags are set: a song with both isAd and isCoin is locked by
    // the ad. A gem purchase lifts only the gem lock, while a coin song stays at Coin and is paid
    // for at each opening.
    if (goldStatus) return Lock::Play;
    if (g.isAd) return Lock::Ad;
    if (g.isCoin) return Lock::Coin;
    if (g.isGem && !boughtWithGem) return Lock::Gem;
    return Lock::Play;
}

// A value outside the cases gives nullopt; the builders log it and BuildRow leaves the template's
// own difficulty text.
std::optional<std::string_view> Menu::DifficultyLabel(LevelDifficulty d) {
    switch (d) {
        case LevelDifficulty::Training:
            return "تدريب";
        case LevelDifficulty::Easy:
            return "سهلة";
        case LevelDifficulty::Medium:
            return "متوسط";
        case LevelDifficulty::Hard:
            return "صعبة";
        case LevelDifficulty::VeryHard:
            return "صعبة جداً";
        case LevelDifficulty::Insane:
            return "جنان";
    }
    return std::nullopt;
}

// ShowLoading invokes this method by its name as a string, so the name here and the one there must
// stay the same.
void Menu::DeclareMethods(engine::MethodTable& methods) { methods.Add("Loading", &Menu::Loading); }

bool Menu::TakeTemplate() {
    for (Slot& slot : slots_)
        if (engine::GameObject* row = slot.row.get()) {
            // Hidden first because a destroyed object stays until the end of the frame, and the
            // old row would show among the new ones.
            row->SetActive(false);
            engine::Destroy(*row);
        }
    slots_.clear();
    shown_.clear();
    placeOf_.clear();
    if (rowTemplate_) return true;  // built again: the copy taken the first time
    if (gameObject().childCount() == 0) {
        engine::LogError("Menu: the list has no template row");
        return false;
    }
    // At this point the first child has to be the template: no row can have been made yet, since
    // MakeRow copies rowTemplate_.
    engine::GameObject& sceneTemplate = *gameObject().GetChild(0);
    // Rows are made from it all the while the list is open, so a copy stays out of the scene;
    // the template itself goes as the list is finished.
    engine::World& world = gameObject().world();
    rowTemplate_ = &world.Instantiate(sceneTemplate, &world.CreateTemplate("SongRowTemplate"));
    sceneTemplate_ = &sceneTemplate;
    // The row height, spacing and paddings are taken here once; ApplyView and Place do all the
    // stacking from them.
    rowHeight_ = sceneTemplate.transform.size.y;
    if (auto* layout = GetComponent<engine::VerticalLayoutGroup>()) {
        spacing_ = layout->spacing;
        paddingTop_ = layout->paddingTop;
        paddingBottom_ = layout->paddingBottom;
        layout->enabled = false;  // the menu stacks the rows, those not made yet too
    }
    return true;
}

void Menu::SetButtons() {
    if (!TakeTemplate() || !levelsDB) return;
    fromResources_ = false;
    const int count = levelsDB->levelsCount();
    const Entries entries = ReadEntries(Store(), count);
    const bool gold = Player::instance->VIP;
    slots_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Game& g = levelsDB->levels[static_cast<size_t>(i)];
        const auto k = static_cast<size_t>(i);
        Slot& slot = slots_[k];
        // The lock is settled when the list is built, from the gold status and purchases at that
        // moment, and the row made later just reads it.
        slot.lock = LockOf(g, gold, entries.gemBought[k]);
        slot.stars = entries.stars[k];
        // An online song shows its marker until its audio is stored.
        slot.marker = g.online && (!entries.listed[k] || entries.notStored[k]);
        // Past our catalogue come the player's own songs; one taken out has no slug left.
        slot.own = own_songs::IsOwnSlug(g.slug);
        // A song taken out keeps its slot, because the slot's index is also the level id and the
        // id in the progress store. Dropping it would shift every song after it onto another's
        // progress.
        slot.removed = g.slug.empty();
        if (!DifficultyLabel(g.difficulty)) engine::Log("Incorrect Level Difficulty.");
    }
    FinishList();
}

bool Menu::LoadFromResources() {
    const auto text = engine::Resources::LoadText("Databases/Games");
    SerializableList<Song> list;
    std::string error;
    if (!text || !engine::json::FromJson(*text, list, &error)) {
        engine::LogError("Menu: the catalogue resource \"Databases/Games\" cannot be read" +
                         (error.empty() ? std::string() : ": " + error));
        return false;
    }
    // Comes after the catalogue has been read, so a resource that fails to parse leaves the
    // present rows in place.
    if (!TakeTemplate()) return false;
    // DataOf chooses its source by this flag, and FinishList may already make rows, so it has to
    // be set before then.
    fromResources_ = true;
    songs = std::move(list.list);
    const int count = static_cast<int>(songs.size());
    const Entries entries = ReadEntries(Store(), count);
    const bool gold = Player::instance->VIP;
    slots_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        const Song& s = songs[k];
        Slot& slot = slots_[k];
        slot.lock = LockOf(FlagsOf(s), gold, entries.gemBought[k]);
        slot.stars = entries.stars[k];
        // Downloaded first: the label says so, and the download opens the song.
        slot.download = s.online && entries.downloaded[k] != 2;
        slot.own = own_songs::IsOwnSlug(s.slug);
        slot.removed = s.slug.empty();
        const auto d = ::Menu::LevelDifficultyFromName(s.difficulty);
        if (!d || !DifficultyLabel(*d)) engine::Log("Incorrect Level Difficulty.");
    }
    FinishList();
    return true;
}

Menu::RowData Menu::DataOf(int i) const {
    const auto k = static_cast<size_t>(i);
    if (fromResources_) {
        const Song& s = songs[k];
        std::optional<std::string_view> label;
        if (auto d = ::Menu::LevelDifficultyFromName(s.difficulty)) label = DifficultyLabel(*d);
        return {s.Name, s.slug, nullptr, label};  // a Song holds only its picture's name
    }
    const Game& g = levelsDB->levels[k];
    return {g.Name, g.slug, g.Icon, DifficultyLabel(g.difficulty)};
}

// Needs placeOf_, which ApplyView fills, so a view must have been applied since the slots were
// built. A row made for a song the view hides stays inactive until a later ApplyView shows it.
engine::GameObject& Menu::MakeRow(int i) {
    engine::GameObject& row = gameObject().world().Instantiate(*rowTemplate_, &gameObject());
    row.name = "Song" + std::to_string(i);
    const auto k = static_cast<size_t>(i);
    slots_[k].row = &row;
    BuildRow(row, i, DataOf(i));
    if (placeOf_[k] >= 0)
        Place(row, placeOf_[k]);
    else
        row.SetActive(false);
    return row;
}

void Menu::BuildRow(engine::GameObject& row, int i, const RowData& data) {
    const Slot& slot = slots_[static_cast<size_t>(i)];
    if (slot.own) ShowOwnSong(row, i, data);
    if (auto* cover = ChildComponent<engine::Image>(row, kCover); cover && data.Icon)
        cover->sprite = data.Icon;
    const std::string title = Shaped(data.Name);
    // The title's first child carries the same text a second time, so both are set together.
    if (engine::GameObject* titleObject = Child(row, kTitle)) {
        if (auto* t = titleObject->GetComponent<engine::Text>()) t->text = title;
        if (titleObject->childCount() > 0)
            if (auto* copy = titleObject->GetChild(0)->GetComponent<engine::Text>())
                copy->text = title;
    }
    if (engine::GameObject* favourite = Child(row, kFavourite))
        if (auto* mark = favourite->GetComponent<FavButton>()) mark->level = i;
    if (auto* difficulty = ChildComponent<engine::Text>(row, kDifficulty);
        difficulty && data.difficultyLabel)
        difficulty->text = Shaped(*data.difficultyLabel);

    engine::Text* label = ActionLabel(row);
    auto* actionImage = ChildComponent<engine::Image>(row, kAction);
    std::function<void(int)> handler;
    // The listeners hold a Ref and look the menu up at each press, so a press that comes after the
    // menu is gone does nothing.
    const engine::Ref<Menu> self(this);
    auto bind = [&](void (Menu::*method)(int)) {
        handler = [self, method](int level) {
            if (Menu* m = self.get()) (m->*method)(level);
        };
    };
    std::string_view caption = "إلعب";
    // Each lock picks a caption and a handler; Play leaves the button's colour and picture as the
    // template has them.
    switch (slot.lock) {
        case Lock::Play:
            bind(&Menu::ItemClicked);
            break;
        case Lock::Ad:
            caption = "إعلان";
            if (actionImage) actionImage->color = kAdColor;
            bind(&Menu::AdClicked);
            break;
        case Lock::Coin:
            caption = "دهب";
            if (actionImage) actionImage->sprite = orangeButton;
            bind(&Menu::CoinsClicked);
            break;
        case Lock::Gem:
            caption = "جوهرة";
            if (actionImage) actionImage->sprite = diamondButton;
            if (label) label->fontSize = kGemLabelFontSize;
            bind(&Menu::GemClicked);
            break;
    }
    if (label) label->text = Shaped(caption);
    auto* button = row.GetComponent<engine::Button>();
    if (button) {
        // Emptied first so that nothing already on the button runs beside this row's handler.
        button->onClick.RemoveAllListeners();
        ButtonExtension::AddEventListener<int>(*button, i, handler);
    }
    ShowStars(row, i);
    if (slot.marker)
        if (engine::GameObject* download = Child(row, kDownload)) download->SetActive(true);
    // Replaces the lock's caption and adds a second listener behind the lock's handler. Download
    // counts on that order: a coin or gem song has been through its payment by the time it runs.
    if (slot.download) {
        if (label) label->text = Shaped("تنزيل");
        if (actionImage) actionImage->color = kAdColor;
        if (button)
            ButtonExtension::AddEventListener<int>(*button, i, [self](int level) {
                if (Menu* m = self.get()) m->Download(level);
            });
    }
}

// A player's song has a cover drawn from its title (a colour of its own and its first letter) and a
// remove button, which asks again before it takes the song out.
void Menu::ShowOwnSong(engine::GameObject& row, int i, const RowData& data) {
    // An FNV-1a hash of the title's bytes, wrapping at 32 bits, so the same title gets the same
    // colour each time.
    uint32_t hash = 2166136261u;
    for (char c : data.Name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The hue runs from 0 up to, but not including, 6, and its whole part picks the row of the
    // table. A remainder of 90 gives hue 1.5 and x = 0.5, so row 1 yields (0.5, 1, 0).
    const float hue = static_cast<float>(hash % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const auto& c = rgb[static_cast<int>(hue) % 6];
    if (auto* cover = ChildComponent<engine::Image>(row, kCover)) {
        cover->sprite = engine::Sprite::Builtin(engine::Sprite::Shape::RoundedRect);
        // Squeezes the channels into 0.25 to 0.85, blue into 0.3 to 0.9, so no cover is black or
        // fully saturated: (0.5, 1, 0) becomes (0.55, 0.85, 0.3).
        cover->color = {0.25f + 0.6f * c[0], 0.25f + 0.6f * c[1], 0.3f + 0.6f * c[2], 1};
        if (engine::GameObject* cov = Child(row, kCover); cov && cov->childCount() > 0)
            if (auto* initial = cov->GetChild(0)->GetComponent<engine::Text>())
                initial->text = Shaped(FirstLetter(data.Name));
    }
    if (engine::GameObject* remove = Child(row, kRemove)) {
        remove->SetActive(true);
        if (auto* button = remove->GetComponent<engine::Button>()) {
            button->onClick.RemoveAllListeners();
            // Shared, because the listener may be copied and every copy must see the first press.
            // It is not reset, so the question stands until the row is built again.
            auto asked = std::make_shared<bool>(false);
            const engine::Ref<Menu> self(this);
            const engine::Ref<engine::GameObject> removeObject(remove);
            button->onClick.AddListener([self, removeObject, asked, i] {
                Menu* m = self.get();
                if (!m || m->opening_) return;
                if (!*asked) {
                    *asked = true;  // the first press asks, the second takes it out
                    if (removeObject && removeObject->childCount() > 0)
                        if (auto* label = removeObject->GetChild(0)->GetComponent<engine::Text>())
                            label->text = Shaped("متأكد؟");
                    if (auto* look =
                            removeObject ? removeObject->GetComponent<engine::Image>() : nullptr)
                        look->color = {0.9f, 0.2f, 0.3f, 1};
                    return;
                }
                m->RemoveOwnSong(i);
            });
        }
    }
}

// False for an id outside the list, so callers need not check the range first.
bool Menu::IsOwn(int levelId) const {
    return levelId >= 0 && levelId < rowCount() && slots_[static_cast<size_t>(levelId)].own;
}

void Menu::RemoveOwnSong(int i) {
    if (!levelsDB || !IsOwn(i)) return;
    own_songs::Remove(levelsDB->GetLevel(i).slug);
    // FinishList reads this flag and clears it, so it decides the opening view of one list only.
    openOnOwnSongs = true;
    engine::SceneManager::LoadScene("MenuScene");
}

// Every view calls this, since the slots of songs taken out remain and ShowAllRows marks them as
// shown again.
void Menu::HideRemoved() {
    for (int i = 0; i < rowCount(); ++i)
        if (slots_[static_cast<size_t>(i)].removed) HideRow(i);
}

void Menu::ShowStars(engine::GameObject& row, int i) const {
    const int32_t stars = slots_[static_cast<size_t>(i)].stars;
    // With no stars, or a count outside 1 to 3, the row keeps the template's look.
    if (stars < 1 || stars > 3) return;
    engine::GameObject* holder = Child(row, kStars);
    if (!holder) return;
    for (int k = 0; k < stars && k < holder->childCount(); ++k) {
        engine::GameObject* star = holder->GetChild(k);
        // The picture to change sits in the star's first child; a star without one is passed over.
        if (star->childCount() == 0) continue;
        if (auto* image = star->GetChild(0)->GetComponent<engine::Image>()) image->sprite = StarOn;
    }
}

void Menu::FinishList() {
    // Makes the next ApplyView scroll to the top; later changes of view leave the scroll position
    // alone.
    opened_ = false;
    if (openOnOwnSongs) {
        openOnOwnSongs = false;
        FilterOwn();
    } else {
        BackToAll();
    }
    // The pointer is emptied as it is taken, so building the list again does not destroy the
    // template a second time.
    engine::GameObject* sceneTemplate = std::exchange(sceneTemplate_, nullptr);
    if (!sceneTemplate) return;
    // It goes at the end of the frame; until then it neither shows nor takes room in the list.
    sceneTemplate->SetActive(false);
    engine::Destroy(*sceneTemplate);
}

// shown_ goes from place to level id and placeOf_ back again, with -1 for a hidden song. Of four
// songs with song 1 hidden, shown_ is {0, 2, 3} and placeOf_ is {0, -1, 1, 2}.
void Menu::ApplyView() {
    shown_.clear();
    placeOf_.assign(slots_.size(), -1);
    for (size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].shown) {
            placeOf_[k] = static_cast<int>(shown_.size());
            shown_.push_back(static_cast<int>(k));
        }
    // As tall as the stack of every row shown, made or not.
    const auto n = static_cast<float>(shown_.size());
    // Has to be set before any Place call, which measures from this height. Three rows of 100 with
    // spacing 5 and paddings of 10 make 10 + 300 + 10 + 10 = 330; the max keeps an empty list from
    // losing a spacing.
    gameObject().transform.size.y =
        paddingTop_ + n * rowHeight_ + std::max(0.0f, n - 1) * spacing_ + paddingBottom_;
    // Rows already made are moved or hidden, not built again, so a change of view costs little.
    for (size_t k = 0; k < slots_.size(); ++k) {
        engine::GameObject* row = slots_[k].row.get();
        if (!row) continue;
        row->SetActive(placeOf_[k] >= 0);
        if (placeOf_[k] >= 0) Place(*row, placeOf_[k]);
    }
    // The list opens at its top (its scroll view starts there too, a frame later), so the rows
    // made first are the top ones.
    if (!opened_) {
        opened_ = true;
        if (engine::ScrollRect* view = scrollView.get()) view->SetOffset(0);
    }
    MakeRowsInView();
}

void Menu::Place(engine::GameObject& row, int position) const {
    // Places count down from the top edge, with y measured from the list's centre. In a list 330
    // high with padding 10, rows of 100 and spacing 5, row 1 has its top at 165 - 10 - 105 = 50
    // and its centre at 0.
    const float top = gameObject().transform.size.y / 2 - paddingTop_ -
                      static_cast<float>(position) * (rowHeight_ + spacing_);
    row.transform.localPosition = {0, top - rowHeight_ / 2, row.transform.localPosition.z};
}

// Makes only the rows still missing, so it can run every frame; rows that scroll away are kept.
// Without a scroll view every shown row is made at once.
void Menu::MakeRowsInView() {
    if (!rowTemplate_ || shown_.empty()) return;
    int first = 0, last = shownCount() - 1;
    const float pitch = rowHeight_ + spacing_;
    if (const engine::ScrollRect* view = scrollView.get(); view && pitch > 0) {
        const engine::GameObject& window = view->viewport ? *view->viewport : view->gameObject();
        const float height = window.transform.size.y;
        // Half a window beyond either edge, so a row is ready before it shows.
        const float from = view->offset() - height / 2 - paddingTop_;
        const float to = view->offset() + height * 1.5f - paddingTop_;
        const auto at = [&](float rows) {
            // Clamped before the cast, as converting a float beyond int's range is undefined. The
            // limits lie one step outside the list, so the +1 and -1 below still give a valid or
            // an empty range.
            return static_cast<int>(std::clamp(rows, -1.0f, static_cast<float>(shownCount())));
        };
        // With rows of 100, spacing 5, padding 10, a window of 600 and offset 1000, from is 690
        // and to is 1890. The first row is floor(590 / 105) + 1 = 6, which spans 630 to 730, and
        // the last is 18 - 1 = 17.
        first = std::max(first, at(std::floor((from - rowHeight_) / pitch)) + 1);
        last = std::min(last, at(std::ceil(to / pitch)) - 1);
    }
    for (int position = first; position <= last; ++position) {
        const int i = shown_[static_cast<size_t>(position)];
        if (!slots_[static_cast<size_t>(i)].row) MakeRow(i);
    }
}

// Makes the row on demand, even far from the window or hidden by the view; MadeRow only looks.
// Null means the id is out of range or no template has been taken.
engine::GameObject* Menu::Row(int levelId) {
    if (levelId < 0 || levelId >= rowCount()) return nullptr;
    if (engine::GameObject* made = MadeRow(levelId)) return made;
    return rowTemplate_ ? &MakeRow(levelId) : nullptr;
}

engine::GameObject* Menu::MadeRow(int levelId) const {
    if (levelId < 0 || levelId >= rowCount()) return nullptr;
    return slots_[static_cast<size_t>(levelId)].row.get();
}

// Each view starts from here and then only hides, so the order of its hiding steps makes no
// difference.
void Menu::ShowAllRows() {
    for (Slot& slot : slots_) slot.shown = true;
}

void Menu::Awake() {
    if (engine::ScrollRect* view = scrollView.get())
        view->onValueChanged.AddListener([menu = engine::Ref<Menu>(this)](float) {
            if (Menu* m = menu.get()) m->MakeRowsInView();
        });
    SetButtons();
    if (SongSearchField* search = searchField.get()) {
        search->SetCatalogue(levelsDB, artistsDB);
        // A new search applies the current view again, so rows an earlier search hid can return.
        search->onSearch = [menu = engine::Ref<Menu>(this)] {
            if (Menu* m = menu.get()) m->ShowView();
        };
    }
}

// Catches changes that bring no scroll event, such as a window of another height.
void Menu::Update() { MakeRowsInView(); }

void Menu::ShowView() {
    switch (view_) {
        case View::All:
            BackToAll();
            break;
        case View::Favorites:
            FilterFavorites();
            break;
        case View::Downloaded:
            FilterDownloaded();
            break;
        case View::Own:
            FilterOwn();
            break;
    }
}

// Narrows whichever view is being built; with no search field nothing is hidden.
void Menu::HideUnsearched() {
    if (const SongSearchField* search = searchField.get())
        for (int i = 0; i < rowCount(); ++i)
            if (!search->Finds(i)) HideRow(i);
}

void Menu::HideRow(int32_t levelId) {
    // The views pass ids straight from the progress store, which may lie outside this list.
    if (levelId >= 0 && levelId < rowCount()) slots_[static_cast<size_t>(levelId)].shown = false;
}

void Menu::BackToAll() {
    view_ = View::All;
    ShowAllRows();
    const Progress& p = Store();
    // The main list leaves out what has a view of its own: songs stored at 2, then favourites,
    // then the player's own songs.
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.downloaded[k] == 2) HideRow(p.id[k]);
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.favorite[k]) HideRow(p.id[k]);
    for (int i = 0; i < rowCount(); ++i)
        if (IsOwn(i)) HideRow(i);
    HideRemoved();
    HideUnsearched();
    ApplyView();
}

void Menu::FilterOwn() {
    view_ = View::Own;
    ShowAllRows();
    for (int i = 0; i < rowCount(); ++i)
        if (!IsOwn(i)) HideRow(i);
    HideRemoved();
    HideUnsearched();
    ApplyView();
}

void Menu::FilterFavorites() {
    view_ = View::Favorites;
    ShowAllRows();
    const Progress& p = Store();
    for (size_t k = 0; k < p.id.size(); ++k)
        if (!p.favorite[k]) HideRow(p.id[k]);
    // The loop above reaches only songs with an entry, so those without one are hidden separately.
    HideUnlisted();
    HideRemoved();
    HideUnsearched();
    ApplyView();
}

void Menu::FilterDownloaded() {
    view_ = View::Downloaded;
    ShowAllRows();
    const Progress& p = Store();
    // Only 2 counts as downloaded; any lower value hides the song, and HideUnlisted takes out
    // those with no entry.
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.downloaded[k] < 2) HideRow(p.id[k]);
    HideUnlisted();
    HideRemoved();
    HideUnsearched();
    ApplyView();
}

void Menu::HideUnlisted() {
    const Entries entries = ReadEntries(Store(), rowCount());
    for (int i = 0; i < rowCount(); ++i)
        if (!entries.listed[static_cast<size_t>(i)]) HideRow(i);
}

void Menu::BackToIntro() { engine::SceneManager::LoadScene("IntroScene"); }
void Menu::Intro() { engine::SceneManager::LoadScene("IntroScene"); }

bool Menu::HasNoLife() const { return Player::instance->metal <= 0; }

// Sets opening_, which the row handlers check on entry, then leaves the loading panel up for
// loadingTime before Loading changes the scene.
void Menu::ShowLoading() {
    opening_ = true;
    if (loadingPanel) loadingPanel->SetActive(true);
    Invoke("Loading", loadingTime);
}

void Menu::ItemClicked(int i) {
    if (opening_) return;
    Player::instance->lastSelectedLevel = i;
    if (click) click->Play();
    if (HasNoLife()) {
        if (healthPopup) healthPopup->SetActive(true);
        return;
    }
    ShowLoading();
}

void Menu::AdClicked(int i) {
    if (opening_) return;
    Player& p = *Player::instance;
    p.lastSelectedLevel = i;
    // A free pass takes the place of the ad: adFree going from 2 to 1 spends one, while at 0
    // rewardedExample is called and nothing is opened from here.
    if (p.adFree <= 0) {
        if (rewardedExample) rewardedExample();
        return;
    }
    --p.adFree;  // saved with the next save of the profile
    if (HasNoLife()) {
        if (healthPopup) healthPopup->SetActive(true);
        return;
    }
    ShowLoading();
}

void Menu::CoinsClicked(int i) {
    if (opening_) return;
    Player& p = *Player::instance;
    p.lastSelectedLevel = i;
    // A balance equal to the price is enough and leaves 0 coins.
    if (p.coins < coinsPack1) {
        if (coinsPopup) coinsPopup->SetActive(true);
        return;
    }
    ProgressManager::instance->RecordCoinPurchase(i);
    p.coins -= coinsPack1;
    if (coinsOut) coinsOut->SetActive(true);
    const std::string balance = Shaped(std::to_string(p.coins));
    if (coinsCounter) coinsCounter->text = balance;
    if (coinsCounterFace) coinsCounterFace->text = balance;
    p.SavePlayerData();
    if (HasNoLife()) {
        if (healthPopup) healthPopup->SetActive(true);
        return;
    }
    // Set here, not left to ShowLoading, which runs only half a second later; a second press in
    // that gap would pay again.
    opening_ = true;
    StartCoroutine(WaitForFunction());
}

engine::Routine Menu::WaitForFunction() {
    co_await engine::WaitForSeconds{0.5};
    ShowLoading();
}

void Menu::GemClicked(int i) {
    if (opening_) return;
    Player& p = *Player::instance;
    p.lastSelectedLevel = i;
    // The price is one gem, so any balance above 0 will do.
    if (p.gems <= 0) {
        if (gemsPopup) gemsPopup->SetActive(true);
        return;
    }
    ProgressManager::instance->RecordGemPurchase(i);
    --p.gems;
    p.SavePlayerData();
    if (HasNoLife()) {
        if (healthPopup) healthPopup->SetActive(true);
        return;
    }
    ShowLoading();
}

void Menu::Download(int i) {
    // If the row's first handler has already set the song on its way, opening_ is true and this
    // second listener stops here.
    if (opening_) return;
    Player::instance->lastSelectedLevel = i;
    if (click) click->Play();
    if (HasNoLife()) {
        if (healthPopup) healthPopup->SetActive(true);
        return;
    }
    // songs is filled by LoadFromResources, so the range is checked against it and not against the
    // slots.
    if (i >= 0 && i < static_cast<int>(songs.size())) {
        // Worked out anew instead of read from the slot, whose lock dates from the building of the
        // list and would miss a gem purchase recorded since.
        switch (LockOf(FlagsOf(songs[static_cast<size_t>(i)]), Player::instance->VIP,
                       ProgressManager::instance->IsGemPurchased(i))) {
            case Lock::Ad:
                AdClicked(i);
                return;
            // The row's payment handler, which runs first, opens a song that is paid for.
            case Lock::Coin:
            case Lock::Gem:
                return;
            case Lock::Play:
                break;
        }
    }
    ShowLoading();
}

void Menu::Loading() { engine::SceneManager::LoadScene("GameScene"); }

}  // namespace ui
