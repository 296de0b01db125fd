// The menu scene, the game's main screen: the header with the meter bar, the tabs, the song list,
// and in front of them the popups, the loading panel and the coin animations. Each part has its
// builder (menu_header.cpp, menu_tabs.cpp, menu_song_list.cpp, menu_popups.cpp,
// menu_loading_panel.cpp, menu_coin_animations.cpp); this file puts them together and wires them.
#include "game/scenes/menu_scene.h"

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/scenes/ad_info_popup.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/social_popup.h"
#include "game/services/daily_rewards_ad.h"
#include "game/services/initialize_services.h"
#include "game/services/login.h"
#include "game/services/rewarded_ads.h"
#include "game/services/rewarded_coins.h"
#include "game/services/rewarded_example.h"
#include "game/services/rewarded_health.h"
#include "game/ui/menu.h"
#include "game/ui/own_song_adder.h"
#include "game/ui/right_to_left_text.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;

void BindTab(MenuSceneParts& parts, const char* name, void (ui::Menu::*filter)()) {
    GameObject* tab = parts.tabs->Find(name);
    if (auto* button = tab ? tab->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(parts.menu, filter);
}

void Wire(MenuSceneParts& parts) {
    ui::Menu& menu = *parts.menu;
    menu.coinsPopup = parts.coinsPopup;
    menu.healthPopup = parts.livesPopup;
    menu.gemsPopup = parts.gemsPopup;
    menu.loadingPanel = parts.loadingPanel;
    menu.coinsOut = parts.coinsOut;
    menu.coinsCounter = parts.coinsText;
    menu.coinsCounterFace = parts.coinsFace;
    parts.songAd->loadingPanel = parts.loadingPanel;
    parts.songAd->healthPopup = parts.livesPopup;
    menu.rewardedExample = [ad = engine::Ref<RewardedExample>(parts.songAd)] {
        if (ad) ad->ShowRewarded();
    };

    parts.backButton->onClick.AddListener(&menu, &ui::Menu::BackToIntro);
    BindTab(parts, "AllTab", &ui::Menu::BackToAll);
    BindTab(parts, "OwnTab", &ui::Menu::FilterOwn);
    BindTab(parts, "StoredTab", &ui::Menu::FilterDownloaded);
    BindTab(parts, "FavoritesTab", &ui::Menu::FilterFavorites);
    // The meters open their popups.
    const auto opens = [](GameObject* meter, GameObject* popup) {
        engine::Button* button = meter ? meter->GetComponent<engine::Button>() : nullptr;
        if (!button || !popup) return;
        button->onClick.AddListener([ref = engine::Ref<GameObject>(popup)] {
            if (GameObject* p = ref.get()) p->SetActive(true);
        });
    };
    GameObject* bar = parts.header->Find("MeterBar");
    opens(bar->Find("Coins"), parts.coinsPopup);
    opens(bar->Find("Lives"), parts.livesPopup);
    opens(bar->Find("Gems"), parts.gemsPopup);
}

// The advertisement services, the central rewarded advertisement (the quests', the quest
// offers' and the gem-won panel's requests) and the daily gift's, before the panels that use them.
void MakeMenuAds(MenuSceneParts& parts) {
    engine::World& world = parts.canvas->world();
    world.CreateObject("InitializeServices").AddComponent<InitializeServices>();
    parts.rewardedAds = world.CreateObject("RewardedAds", parts.canvas).AddComponent<RewardedAds>();
    parts.dailyRewardsAd =
        world.CreateObject("DailyRewardsAd", parts.canvas).AddComponent<DailyRewardsAd>();
    parts.dailyRewardsAd->androidAdUnitId = "Rewarded_Daily_Android";
    parts.dailyRewardsAd->iosAdUnitId = "Rewarded_Daily_iOS";
}

// The information popup the advertisements tell the player through, and the social popup opened
// from the header's row of buttons.
void BuildMenuServices(MenuSceneParts& parts) {
    GameObject& canvas = *parts.canvas;
    ui::OwnSongAdder& adder = BuildOwnSongs(parts);
    const AdInfoPopup info = BuildAdInfoPopup(canvas);
    adder.infoPopup = info.popup;
    adder.infoTitle = info.title;
    adder.infoDesc = info.desc;
    RewardedAds* ads = parts.rewardedAds;
    ads->loadingPanel = parts.loadingPanel;
    ads->healthPopup = parts.livesPopup;
    ads->gemPopup = parts.gemsPopup;
    ads->gemsWinPanel = parts.gemWinPanel;
    ads->healthManager = parts.health;
    ads->coinsManager = parts.coins;
    ads->infoPanel = info.popup;
    ads->infoTitle = info.title;
    ads->infoDesc = info.desc;
    // No advertisement ready: the player is told so, whichever offer it was.
    for (RewardedAdPlayer* player : {static_cast<RewardedAdPlayer*>(parts.songAd),
                                     static_cast<RewardedAdPlayer*>(parts.lifeAd),
                                     static_cast<RewardedAdPlayer*>(parts.coinsAd),
                                     static_cast<RewardedAdPlayer*>(parts.dailyRewardsAd)}) {
        if (!player) continue;
        player->infoPopup = info.popup;
        player->infoTitle = info.title;
        player->infoDesc = info.desc;
    }

    Login& login = BuildSocialPopup(canvas);
    engine::Button& open =
        kit::MakeButton(*parts.headerButtons, "SocialButton", "أصحابك", {-170, 0}, {150, 96},
                        Color::Rgb(24, 119, 242), Color::White());
    open.onClick.AddListener([popup = engine::Ref<GameObject>(login.gameObject())] {
        if (popup) popup->SetActive(true);
    });
}

}  // namespace

void BuildMenuSceneWith(engine::World& world, std::shared_ptr<const LevelsDatabase> catalogue) {
    MenuSceneParts parts;
    parts.catalogue = std::move(catalogue);
    GameObject& canvas = kit::MakeCanvas(world);
    parts.canvas = &canvas;
    parts.click =
        &pieces::AddSound(world.CreateObject("Click", &canvas), pieces::BellSound(), 0.5f);
    kit::MakeShape(canvas, "Background", Sprite::Shape::Square, {0, 0}, kit::kScreenFill,
                   menu_style::kMenuStage);
    kit::MakeShape(canvas, "GlowBottom", Sprite::Shape::Glow, {320, -700}, {1500, 1500},
                   Color::Rgb(40, 170, 220, 60));

    BuildSongList(parts);  // first of the rest, so the header and tabs draw over any overhang
    BuildMenuHeader(parts);
    BuildMenuTabs(parts);
    GameObject& search = canvas.world().CreateObject("SearchSlot", &canvas);
    search.transform.localPosition = {0, 494};
    search.transform.size = {960, 84};
    BuildMenuSearch(parts, search);
    parts.songAd = parts.menu->gameObject().parent()->AddComponent<RewardedExample>();
    parts.songAd->androidAdUnitId = "Rewarded_Song_Android";
    parts.songAd->iosAdUnitId = "Rewarded_Song_iOS";
    BuildMenuPopups(parts);
    MakeMenuAds(parts);
    BuildMenuProgression(parts);
    BuildMenuLoadingPanel(parts);
    BuildCoinAnimations(parts);
    Wire(parts);
    BuildMenuServices(parts);
}

void BuildMenuScene(engine::World& world) {
    auto catalogue = std::make_shared<LevelsDatabase>();
    std::string error;
    if (!LevelsDatabase::LoadShipped(*catalogue, &error)) engine::LogError(error);
    BuildMenuSceneWith(world, std::move(catalogue));
}

}  // namespace scenes
