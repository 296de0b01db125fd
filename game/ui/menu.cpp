#include "game/ui/menu.h"

#include <cmath>
#include <functional>
#include <memory>

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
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

constexpr int kCover = 0, kTitle = 1, kDifficulty = 2, kStars = 3, kAction = 4, kFavourite = 5,
              kDownload = 6, kRemove = 7;
constexpr float kGemLabelFontSize = 55;
const engine::Color kAdColor{0, 1, 0.23529412f, 1};

std::string Shaped(std::string_view text) { return platform::arabic::Fix(text, true, true); }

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

// The first letter of a title, whole (a UTF-8 character of several bytes).
std::string FirstLetter(std::string_view title) {
    size_t start = 0;
    while (start < title.size() && title[start] == ' ') ++start;
    if (start >= title.size()) return "";
    size_t end = start + 1;
    while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) ++end;
    return std::string(title.substr(start, end - start));
}

}  // namespace

Menu::Lock Menu::LockOf(const Game& g, bool goldStatus, bool boughtWithGem) {
    if (goldStatus) return Lock::Play;
    if (g.isAd) return Lock::Ad;
    if (g.isCoin) return Lock::Coin;
    if (g.isGem && !boughtWithGem) return Lock::Gem;
    return Lock::Play;
}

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

void Menu::DeclareMethods(engine::MethodTable& methods) { methods.Add("Loading", &Menu::Loading); }

engine::GameObject* Menu::TakeTemplate() {
    rows_.clear();
    own_.clear();
    removed_.clear();
    if (gameObject().childCount() == 0) {
        engine::LogError("Menu: the list has no template row");
        return nullptr;
    }
    return gameObject().GetChild(0);
}

void Menu::SetButtons() {
    engine::GameObject* rowTemplate = TakeTemplate();
    if (!rowTemplate || !levelsDB) return;
    for (int i = 0; i < levelsDB->levelsCount(); ++i) {
        const Game g = levelsDB->GetLevel(i);
        RowData data{g.Name, g.slug,   g.Icon, DifficultyLabel(g.difficulty),
                     g.isAd, g.isCoin, g.isGem};
        engine::GameObject& row = BuildRow(*rowTemplate, i, data);
        // An online song shows its marker until its audio is stored.
        if (g.online) {
            bool marker = !ProgressManager::instance->Has(i);
            const Progress& p = Store();
            for (size_t k = 0; k < p.id.size(); ++k)
                marker = marker || (p.id[k] == i && p.downloaded[k] == 0);
            if (engine::GameObject* download = Child(row, kDownload)) download->SetActive(marker);
        }
    }
    FinishList(*rowTemplate);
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
    engine::GameObject* rowTemplate = TakeTemplate();
    if (!rowTemplate) return false;
    songs = std::move(list.list);
    for (int i = 0; i < static_cast<int>(songs.size()); ++i) {
        const Song& s = songs[static_cast<size_t>(i)];
        std::optional<std::string_view> label;
        if (auto d = ::Menu::LevelDifficultyFromName(s.difficulty)) label = DifficultyLabel(*d);
        engine::GameObject& row =
            BuildRow(*rowTemplate, i, {s.Name, s.slug, nullptr, label, s.isAd, s.isCoin, s.isGem});
        if (!s.online || ProgressManager::instance->GetDownloaded(i) == 2) continue;
        // Downloaded first: the label says so, and the download opens the song.
        if (engine::Text* caption = ActionLabel(row)) caption->text = Shaped("تنزيل");
        if (auto* actionImage = ChildComponent<engine::Image>(row, kAction))
            actionImage->color = kAdColor;
        if (auto* button = row.GetComponent<engine::Button>()) {
            const engine::Ref<Menu> self(this);
            ButtonExtension::AddEventListener<int>(*button, i, [self](int level) {
                if (Menu* m = self.get()) m->Download(level);
            });
        }
    }
    FinishList(*rowTemplate);
    return true;
}

engine::GameObject& Menu::BuildRow(const engine::GameObject& rowTemplate, int i,
                                   const RowData& data) {
    engine::GameObject& row = engine::Instantiate(rowTemplate, &gameObject());
    row.name = "Song" + std::to_string(i);
    rows_.push_back(&row);
    // Past our catalogue come the player's own songs; one taken out has no slug left.
    const bool own = own_songs::IsOwnSlug(data.slug);
    own_.push_back(own);
    removed_.push_back(data.slug.empty());
    if (own) ShowOwnSong(row, i, data);
    if (auto* cover = ChildComponent<engine::Image>(row, kCover); cover && data.Icon)
        cover->sprite = data.Icon;
    const std::string title = Shaped(data.Name);
    if (engine::GameObject* titleObject = Child(row, kTitle)) {
        if (auto* t = titleObject->GetComponent<engine::Text>()) t->text = title;
        if (titleObject->childCount() > 0)
            if (auto* copy = titleObject->GetChild(0)->GetComponent<engine::Text>())
                copy->text = title;
    }
    if (engine::GameObject* favourite = Child(row, kFavourite))
        if (auto* mark = favourite->GetComponent<FavButton>()) mark->level = i;
    if (auto* difficulty = ChildComponent<engine::Text>(row, kDifficulty)) {
        if (data.difficultyLabel)
            difficulty->text = Shaped(*data.difficultyLabel);
        else
            engine::Log("Incorrect Level Difficulty.");
    }

    const bool gold = Player::instance->VIP;
    const bool gemBought = ProgressManager::instance->IsGemPurchased(i);
    Game flags;
    flags.isAd = data.isAd;
    flags.isCoin = data.isCoin;
    flags.isGem = data.isGem;
    engine::Text* label = ActionLabel(row);
    auto* actionImage = ChildComponent<engine::Image>(row, kAction);
    std::function<void(int)> handler;
    const engine::Ref<Menu> self(this);
    auto bind = [&](void (Menu::*method)(int)) {
        handler = [self, method](int level) {
            if (Menu* m = self.get()) (m->*method)(level);
        };
    };
    std::string_view caption = "إلعب";
    switch (LockOf(flags, gold, gemBought)) {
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
    if (auto* button = row.GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        ButtonExtension::AddEventListener<int>(*button, i, handler);
    }
    ShowStars(row, i);
    return row;
}

// A player's song has a cover drawn from its title (a colour of its own and its first letter) and a
// remove button, which asks again before it takes the song out.
void Menu::ShowOwnSong(engine::GameObject& row, int i, const RowData& data) {
    uint32_t hash = 2166136261u;
    for (char c : data.Name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(hash % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const auto& c = rgb[static_cast<int>(hue) % 6];
    if (auto* cover = ChildComponent<engine::Image>(row, kCover)) {
        cover->sprite = engine::Sprite::Builtin(engine::Sprite::Shape::RoundedRect);
        cover->color = {0.25f + 0.6f * c[0], 0.25f + 0.6f * c[1], 0.3f + 0.6f * c[2], 1};
        if (engine::GameObject* cov = Child(row, kCover); cov && cov->childCount() > 0)
            if (auto* initial = cov->GetChild(0)->GetComponent<engine::Text>())
                initial->text = Shaped(FirstLetter(data.Name));
    }
    if (engine::GameObject* remove = Child(row, kRemove)) {
        remove->SetActive(true);
        if (auto* button = remove->GetComponent<engine::Button>()) {
            button->onClick.RemoveAllListeners();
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

bool Menu::IsOwn(int levelId) const {
    return levelId >= 0 && levelId < static_cast<int>(own_.size()) &&
           own_[static_cast<size_t>(levelId)];
}

void Menu::RemoveOwnSong(int i) {
    if (!levelsDB || !IsOwn(i)) return;
    own_songs::Remove(levelsDB->GetLevel(i).slug);
    openOnOwnSongs = true;
    engine::SceneManager::LoadScene("MenuScene");
}

void Menu::HideRemoved() {
    for (int i = 0; i < rowCount(); ++i)
        if (removed_[static_cast<size_t>(i)]) HideRow(i);
}

void Menu::ShowStars(engine::GameObject& row, int i) const {
    const int32_t stars = ProgressManager::instance->GetStars(i);
    if (stars < 1 || stars > 3) return;
    engine::GameObject* holder = Child(row, kStars);
    if (!holder) return;
    for (int k = 0; k < stars && k < holder->childCount(); ++k) {
        engine::GameObject* star = holder->GetChild(k);
        if (star->childCount() == 0) continue;
        if (auto* image = star->GetChild(0)->GetComponent<engine::Image>()) image->sprite = StarOn;
    }
}

void Menu::FinishList(engine::GameObject& rowTemplate) {
    if (openOnOwnSongs) {
        openOnOwnSongs = false;
        FilterOwn();
    } else {
        BackToAll();
    }
    // It goes at the end of the frame; until then it neither shows nor takes room in the list.
    rowTemplate.SetActive(false);
    engine::Destroy(rowTemplate);
}

engine::GameObject* Menu::Row(int levelId) const {
    if (levelId < 0 || levelId >= rowCount()) return nullptr;
    return rows_[static_cast<size_t>(levelId)].get();
}

void Menu::ShowAllRows() {
    for (auto& row : rows_)
        if (row) row->SetActive(true);
}

void Menu::Awake() {
    SetButtons();
    if (SongSearchField* search = searchField.get()) {
        if (levelsDB) search->SetCatalogue(*levelsDB, artistsDB.get());
        search->onSearch = [menu = engine::Ref<Menu>(this)] {
            if (Menu* m = menu.get()) m->ShowView();
        };
    }
}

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

void Menu::HideUnsearched() {
    if (const SongSearchField* search = searchField.get())
        for (int i = 0; i < rowCount(); ++i)
            if (!search->Finds(i)) HideRow(i);
}

void Menu::HideRow(int32_t levelId) {
    if (engine::GameObject* row = Row(levelId)) row->SetActive(false);
}

void Menu::BackToAll() {
    view_ = View::All;
    ShowAllRows();
    const Progress& p = Store();
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.downloaded[k] == 2) HideRow(p.id[k]);
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.favorite[k]) HideRow(p.id[k]);
    for (int i = 0; i < rowCount(); ++i)
        if (IsOwn(i)) HideRow(i);
    HideRemoved();
    HideUnsearched();
}

void Menu::FilterOwn() {
    view_ = View::Own;
    ShowAllRows();
    for (int i = 0; i < rowCount(); ++i)
        if (!IsOwn(i)) HideRow(i);
    HideRemoved();
    HideUnsearched();
}

void Menu::FilterFavorites() {
    view_ = View::Favorites;
    ShowAllRows();
    const ProgressManager& store = *ProgressManager::instance;
    const Progress& p = store._progress;
    for (size_t k = 0; k < p.id.size(); ++k)
        if (!p.favorite[k]) HideRow(p.id[k]);
    for (int i = 0; i < rowCount(); ++i)
        if (!store.Has(i)) HideRow(i);
    HideRemoved();
    HideUnsearched();
}

void Menu::FilterDownloaded() {
    view_ = View::Downloaded;
    ShowAllRows();
    const ProgressManager& store = *ProgressManager::instance;
    const Progress& p = store._progress;
    for (size_t k = 0; k < p.id.size(); ++k)
        if (p.downloaded[k] < 2) HideRow(p.id[k]);
    for (int i = 0; i < rowCount(); ++i)
        if (!store.Has(i)) HideRow(i);
    HideRemoved();
    HideUnsearched();
}

void Menu::BackToIntro() { engine::SceneManager::LoadScene("IntroScene"); }
void Menu::Intro() { engine::SceneManager::LoadScene("IntroScene"); }

bool Menu::HasNoLife() const { return Player::instance->metal <= 0; }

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
    if (opening_) return;
    Player::instance->lastSelectedLevel = i;
    if (click) click->Play();
    if (HasNoLife()) {
        if (healthPopup) healthPopup->SetActive(true);
        return;
    }
    if (i >= 0 && i < static_cast<int>(songs.size())) {
        const Song& s = songs[static_cast<size_t>(i)];
        Game flags;
        flags.isAd = s.isAd;
        flags.isCoin = s.isCoin;
        flags.isGem = s.isGem;
        switch (
            LockOf(flags, Player::instance->VIP, ProgressManager::instance->IsGemPurchased(i))) {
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
