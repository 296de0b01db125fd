#pragma once
#include <memory>

class LevelsDatabase;
class HealthPopup;
class CoinsManager;
class GemsManager;
class CoinsSpawner;
class Meters;
class HealthManager;
class RewardedExample;
class RewardedCoins;
class RewardedHealth;
class RewardedAds;
class DailyRewardsAd;

namespace engine {
class Button;
class GameObject;
class Text;
class AudioSource;
}  // namespace engine

namespace ui {
class Menu;
}

// The menu scene is put together by several builders, each in its own file; this is what they
// hand each other. Built top-down as drawn: the backdrop, the header (meter bar, title, the row of
// header buttons), the tabs, the song list, then in front the popups, the loading panel and the
// coin animations.
//
// Names tests and tools find: "Canvas/Header/MeterBar/{Coins,Lives,Gems,AdFree}",
// "Canvas/Header/Buttons" (more header buttons go here: rewards, quests, statistics),
// "Canvas/Header/BackButton", "Canvas/Tabs/{AllTab,StoredTab,FavoritesTab}",
// "Canvas/SearchSlot/Field" (the search above the list),
// "Canvas/SongList/Viewport/Content/Song<i>" (once the row has come into view: Menu::Row makes
// it), "Canvas/LivesPopup", "Canvas/CoinsPopup",
// "Canvas/GemsPopup", "Canvas/GemWinPanel", "Canvas/MenuLoadingPanel", "Canvas/CoinsOut",
// "Canvas/CoinsSpawner".
namespace ui {
class OwnSongAdder;
}

namespace scenes {

struct MenuSceneParts {
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<const LevelsDatabase> catalogue;

    // The header.
    engine::GameObject* header = nullptr;
    engine::GameObject* headerButtons =
        nullptr;  // a row on the left of the title, for more buttons
    Meters* meters = nullptr;
    HealthManager* healthManager = nullptr;
    engine::Button* backButton = nullptr;
    engine::Text* coinsText = nullptr;  // the meter bar's values and their face copies
    engine::Text* coinsFace = nullptr;
    engine::Text* livesText = nullptr;
    engine::Text* livesFace = nullptr;
    engine::Text* gemsText = nullptr;
    engine::Text* gemsFace = nullptr;

    engine::GameObject* tabs = nullptr;  // children AllTab, StoredTab, FavoritesTab

    // The list.
    ui::Menu* menu = nullptr;

    // In front of the list.
    engine::GameObject* livesPopup = nullptr;
    engine::GameObject* coinsPopup = nullptr;
    engine::GameObject* gemsPopup = nullptr;
    engine::GameObject* gemWinPanel = nullptr;
    engine::GameObject* loadingPanel = nullptr;
    engine::GameObject* coinsOut = nullptr;
    HealthPopup* health = nullptr;
    CoinsManager* coins = nullptr;
    GemsManager* gems = nullptr;
    CoinsSpawner* burst = nullptr;
    RewardedExample* songAd = nullptr;  // an advertisement-locked song's advertisement
    RewardedCoins* coinsAd = nullptr;   // the coins popup's advertisement
    RewardedHealth* lifeAd = nullptr;   // the lives popup's advertisement
    // The scene's central rewarded advertisement (requests by type: the quests, the quest
    // offers, the gem-won panel) and the information popup of the advertisements.
    RewardedAds* rewardedAds = nullptr;
    DailyRewardsAd* dailyRewardsAd = nullptr;  // the daily gift's advertisement
    engine::AudioSource* click = nullptr;
};

void BuildMenuHeader(MenuSceneParts& parts);
void BuildMenuTabs(MenuSceneParts& parts);
void BuildSongList(MenuSceneParts& parts);
// The search field, in the room above the list; after the list.
void BuildMenuSearch(MenuSceneParts& parts, engine::GameObject& slot);
void BuildMenuPopups(MenuSceneParts& parts);
void BuildMenuLoadingPanel(MenuSceneParts& parts);
void BuildCoinAnimations(MenuSceneParts& parts);
// The gift and statistics buttons of the header and the panels they open (menu_progression.cpp).
void BuildMenuProgression(MenuSceneParts& parts);
// The add-song button and the analysis panel, before the information popup that stands over them.
ui::OwnSongAdder& BuildOwnSongs(MenuSceneParts& parts);

}  // namespace scenes
