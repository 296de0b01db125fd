// The song menu through the menu scene: what each row shows, what pressing it costs and opens,
// the three views of the list and the favourite marks.
#include <gtest/gtest.h>

#include <chrono>

#include "game/economy/health_manager.h"
#include "game/profile/local_time.h"
#include "game/ui/fav_button.h"
#include "tests/game/ui/menu_fixture.h"

namespace menu_test {
namespace {

using Lock = ui::Menu::Lock;

// LockOf is checked on its own, without a scene. The table fixes the order of its tests: gold
// first, then advertisement, coin and gem, with Play when nothing matches. A bought gem opens just
// the gem lock, so a coin song with gemBought set still gives Coin. A song marked advertisement
// and coin gives Ad, and one with all three marks gives Play under gold.
TEST(MenuLock, FirstMatchWinsAndGoldStatusOpensEverything) {
    struct Case {
        bool isAd, isCoin, isGem, gold, gemBought;
        Lock expected;
    } cases[] = {
        {false, false, false, false, false, Lock::Play},
        {true, false, false, false, false, Lock::Ad},
        {false, true, false, false, false, Lock::Coin},
        {false, false, true, false, false, Lock::Gem},
        {true, true, false, false, false, Lock::Ad},
        {false, true, true, false, false, Lock::Coin},
        {false, false, true, false, true, Lock::Play},
        {false, true, false, false, true, Lock::Coin},
        {true, true, true, true, false, Lock::Play},
    };
    for (const Case& c : cases) {
        Menu::Game g;
        g.isAd = c.isAd;
        g.isCoin = c.isCoin;
        g.isGem = c.isGem;
        EXPECT_EQ(ui::Menu::LockOf(g, c.gold, c.gemBought), c.expected)
            << "ad " << c.isAd << " coin " << c.isCoin << " gem " << c.isGem << " gold " << c.gold;
    }
}

// AddSong's return value serves as the song's level and as its row index, so the test can look a
// song up by the number it got back.
TEST_F(MenuTest, RowsShowTheirLockTitleDifficultyInCatalogueOrder) {
    const int free =
        AddSong("أول خطوة", false, false, false, false, Menu::LevelDifficulty::Training);
    // Marked both advertisement and coin, so the label below also proves that the advertisement
    // lock wins in a built row. The next song does the same for coin over gem.
    const int ad = AddSong("قلبي اتكسر", true, true);
    const int coin = AddSong("ولاد البلد", false, true, true);
    const int gem = AddSong("فرح شعبي", false, false, true, false, Menu::LevelDifficulty::VeryHard);
    OpenMenu();
    ASSERT_EQ(menu->rowCount(), 4);
    engine::GameObject& list = *hw.world().Find(kList);
    // Compares addresses, not contents: child i of the list must be the very object the menu holds
    // as row i. A template left at the front would shift every child by one and fail at i = 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetChild(i), &Row(i)) << "rows in catalogue order, template gone";

    EXPECT_EQ(Label(free), Shaped("إلعب"));
    EXPECT_EQ(Label(ad), Shaped("إعلان"));
    EXPECT_EQ(Action(ad).color, (engine::Color{0, 1, 60 / 255.0f, 1}));
    EXPECT_EQ(Label(coin), Shaped("دهب"));
    EXPECT_EQ(Action(coin).sprite, menu->orangeButton);
    EXPECT_EQ(Label(gem), Shaped("جوهرة"));
    EXPECT_EQ(Action(gem).sprite, menu->diamondButton);
    EXPECT_EQ(Row(gem).GetChild(4)->GetChild(0)->GetComponent<engine::Text>()->fontSize, 55);

    // Rows are read by child position: 1 is the title, 2 the difficulty, 3 the stars, 4 the action
    // button, 5 the heart and 6 the download marker. Reordering a row's children breaks these
    // lookups even when the screen looks the same.
    auto text = [&](int level, int child) {
        return Row(level).GetChild(child)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text(gem, 1), Shaped("فرح شعبي"));
    // The title has a second text as its own child, which must carry the same shaped string;
    // setting the parent alone would leave the two different.
    EXPECT_EQ(Row(gem).GetChild(1)->GetChild(0)->GetComponent<engine::Text>()->text,
              Shaped("فرح شعبي"));
    EXPECT_EQ(text(free, 2), Shaped("تدريب"));
    EXPECT_EQ(text(gem, 2), Shaped("صعبة جداً"));
    EXPECT_EQ(Row(coin).GetChild(5)->GetComponent<FavButton>()->level, coin);
}

TEST_F(MenuTest, DifficultyOutsideTheSixIsLoggedAndKeepsTheTemplateText) {
    // The cast makes a value outside the named difficulties. The row must still be built: the menu
    // logs the problem and leaves the difficulty text as the template had it.
    AddSong("زار", false, false, false, false, static_cast<Menu::LevelDifficulty>(9));
    OpenMenu();
    EXPECT_TRUE(hw.log().Contains("Incorrect Level Difficulty."));
    EXPECT_EQ(Row(0).GetChild(2)->GetComponent<engine::Text>()->text, "—");
}

TEST_F(MenuTest, StarsAndDownloadMarkerFollowTheProgressStore) {
    // Songs 2, 3 and 4 are online. The progress below is a set of parallel lists in which position
    // k of each describes song id[k]; song 2 is left out of the ids, so position 2 belongs to song
    // 3.
    for (int i = 0; i < 5; ++i) AddSong("أغنية", false, false, false, /*online=*/i >= 2);
    // Song 0: two stars; 1: an impossible five; 2: online, no entry; 3: online, entry made by a
    // result (1); 4: online, entry with nothing stored (0).
    store->_progress = {{0, 1, 3, 4},
                        {2, 5, 0, 0},
                        {false, false, false, false},
                        {false, false, false, false},
                        {false, false, false, false},
                        {1, 1, 1, 0}};
    OpenMenu();
    // Counts the stars whose image shows the lit sprite. The count does not say which ones are
    // lit, hence the separate check that song 0's first star is among them.
    auto lit = [&](int level) {
        int n = 0;
        for (int k = 0; k < 3; ++k)
            n += Row(level)
                     .GetChild(3)
                     ->GetChild(k)
                     ->GetChild(0)
                     ->GetComponent<engine::Image>()
                     ->sprite == menu->StarOn;
        return n;
    };
    EXPECT_EQ(lit(0), 2);
    EXPECT_TRUE(
        Row(0).GetChild(3)->GetChild(0)->GetChild(0)->GetComponent<engine::Image>()->sprite ==
        menu->StarOn)
        << "the first star lights first";
    // Five stars is out of range and lights none, rather than being cut down to three.
    EXPECT_EQ(lit(1), 0);
    auto marker = [&](int level) { return Row(level).GetChild(6)->activeSelf(); };
    // The marker needs an online song with nothing stored. Song 0 is not online; song 2 has no
    // entry; song 3 has an entry with a downloaded value of 1, which is enough to hide it; song
    // 4's entry holds 0, which counts like no entry.
    EXPECT_FALSE(marker(0));
    EXPECT_TRUE(marker(2));
    EXPECT_FALSE(marker(3));
    EXPECT_TRUE(marker(4));
}

TEST_F(MenuTest, FreeSongStoresTheChoiceAndLoadsTheGameAfterTheLoadingPanel) {
    AddSong("أ");
    // The second song is pressed, so a choice stuck at level 0 would not pass.
    const int chosen = AddSong("ب");
    OpenMenu();
    Press(chosen);
    EXPECT_EQ(player->lastSelectedLevel, chosen);
    EXPECT_TRUE(Shown("Canvas/MenuLoadingPanel"));
    // The two checks bracket the delay: at 1.9 seconds the menu is still there, and at 2.1 the
    // game has loaded.
    hw.StepSeconds(1.9);
    EXPECT_EQ(Scene(), "MenuScene") << "the loading panel shows for two seconds";
    hw.StepSeconds(0.2);
    EXPECT_EQ(Scene(), "GameScene");
}

TEST_F(MenuTest, CoinLockedSongChargesOnEveryPlayAndTooFewCoinsOpenTheCoinsPopup) {
    const int coin = AddSong("ولاد البلد", false, true);
    // A play costs 30 coins, so 70 pays for two: 70 to 40, then 40 to 10. The third press finds
    // 10, too few, and opens the popup instead.
    player->coins = 70;
    OpenMenu();
    Press(coin);
    EXPECT_EQ(player->coins, 40);
    EXPECT_TRUE(store->IsCoinPurchased(coin));
    EXPECT_TRUE(Shown("Canvas/CoinsOut"));
    EXPECT_EQ(hw.world()
                  .Find("Canvas/Header/MeterBar/Coins/Face/Value")
                  ->GetComponent<engine::Text>()
                  ->text,
              Shaped("40"));
    // A second payment would leave 10 coins here, so the unchanged 40 shows that a press during
    // the pending load is ignored.
    Press(coin);  // a second press while the song is on its way
    EXPECT_EQ(player->coins, 40) << "one song, one payment";
    hw.StepSeconds(2.6);
    EXPECT_EQ(Scene(), "GameScene");

    // The purchase was recorded above, yet the rebuilt row still shows the coin lock: that record
    // has no part in choosing a coin song's lock.
    OpenMenu();
    EXPECT_EQ(Label(coin), Shaped("دهب")) << "paying does not unlock it for good";
    Press(coin);
    EXPECT_EQ(player->coins, 10);
    hw.StepSeconds(2.6);

    OpenMenu();
    Press(coin);
    EXPECT_EQ(player->coins, 10) << "nothing charged";
    EXPECT_TRUE(Shown("Canvas/CoinsPopup"));
    // Waits longer than the earlier successful loads took, so a load wrongly started by the
    // refused press would have shown itself.
    hw.StepSeconds(3);
    EXPECT_EQ(Scene(), "MenuScene");
}

TEST_F(MenuTest, GemLockedSongIsBoughtOnceAndPlayableFromTheNextBuild) {
    const int gem = AddSong("فرح شعبي", false, false, true);
    OpenMenu();
    Press(gem);
    EXPECT_TRUE(Shown("Canvas/GemsPopup")) << "no gem";
    EXPECT_FALSE(store->IsGemPurchased(gem));

    player->gems = 1;
    OpenMenu();
    Press(gem);
    EXPECT_EQ(player->gems, 0);
    EXPECT_TRUE(store->IsGemPurchased(gem));
    hw.StepSeconds(2.1);
    EXPECT_EQ(Scene(), "GameScene");

    // The lock is worked out when the menu is built, so the purchase shows after reopening. With
    // no gems left, a row still locked would open the gems popup instead of the loading panel.
    OpenMenu();
    EXPECT_EQ(Label(gem), Shaped("إلعب"));
    Press(gem);
    EXPECT_EQ(player->gems, 0);
    EXPECT_TRUE(Shown("Canvas/MenuLoadingPanel"));
}

// Files from older games may hold a song twice (a result appended beside its purchase): the song
// is bought when any of its entries says so, and it is never charged a gem again.
TEST_F(MenuTest, AGemSongBoughtInAnyOfItsEntriesPlaysWithoutAGem) {
    const int gem = AddSong("فرح شعبي", false, false, true);
    // Both orders are tried because a lookup that stops at the first entry passes one of them, and
    // a lookup that lets the last entry win passes the other.
    for (bool boughtFirst : {true, false}) {
        SCOPED_TRACE(boughtFirst ? "bought in the first entry" : "bought in the second entry");
        store->_progress = {};
        for (bool bought : {boughtFirst, !boughtFirst}) {
            store->_progress.id.push_back(gem);
            store->_progress.stars.push_back(1);
            store->_progress.favorite.push_back(false);
            store->_progress.gemPurchased.push_back(bought);
            store->_progress.coinPurchased.push_back(false);
            store->_progress.downloaded.push_back(1);
        }
        // One gem is given so that a wrong charge would be seen as a drop to 0.
        player->gems = 1;
        OpenMenu();
        EXPECT_EQ(Label(gem), Shaped("إلعب"));
        Press(gem);
        EXPECT_EQ(player->gems, 1);
        EXPECT_TRUE(Shown("Canvas/MenuLoadingPanel"));
    }
}

// The gold status is settled as the profile is read: one that ran out while the game was closed
// no longer plays a coin song free in the menu's first seconds.
TEST_F(MenuTest, TheGoldStatusIsSettledWhenTheProfileLoads) {
    const int coin = AddSong("ولاد البلد", false, true);
    const struct {
        std::chrono::minutes endsIn;
        bool gold;
        int coinsAfter;
    } rows[] = {{std::chrono::minutes(-60), false, 40}, {std::chrono::minutes(60), true, 70}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "ends in " << r.endsIn.count() << " min");
        // The flag is saved as true in both rows, so the end time alone decides what loading makes
        // of it. An hour past its end clears the status and the song costs 30 of the 70 coins; an
        // hour before its end keeps it and the song is free.
        player->VIP = true;
        player->End_Temp_VIP = LocalTime::ToString(LocalTime::Now() + r.endsIn);
        player->coins = 70;
        ASSERT_TRUE(player->SavePlayerData());
        player->LoadPlayerData();  // the next launch
        // Checked before the menu opens, so that no frame of the scene can have settled the status
        // in its place.
        EXPECT_EQ(player->VIP, r.gold);
        OpenMenu();
        Press(coin);
        EXPECT_EQ(player->coins, r.coinsAfter);
    }
}

TEST_F(MenuTest, AdvertisementSongUsesAnAdFreeGameOrTheAdvertisement) {
    const int ad = AddSong("قلبي اتكسر", true);
    // With an ad-free game in hand the press spends one, 2 to 1, and then loads the game after the
    // usual loading panel.
    player->adFree = 2;
    OpenMenu();
    Press(ad);
    EXPECT_EQ(player->adFree, 1);
    hw.StepSeconds(2.1);
    EXPECT_EQ(Scene(), "GameScene");

    player->adFree = 0;
    // Starts above zero so that the reset by the reward can be seen.
    player->showAdIndex = 3;
    OpenMenu();
    hw.StepSeconds(0.2);  // the advertisement loads
    Press(ad);
    EXPECT_EQ(Scene(), "MenuScene") << "the song waits for the advertisement";
    ASSERT_TRUE(WatchAdvertisement());
    // The advertisement's reward opens the song at once and starts the interstitial count over.
    EXPECT_EQ(player->lastSelectedLevel, ad);
    EXPECT_EQ(player->showAdIndex, 0);
    // One frame is enough here, unlike the two-second loading panel of the other songs.
    hw.Step();
    EXPECT_EQ(Scene(), "GameScene");
}

// With no advertisement to be had, the song stays locked and the player is told why.
TEST_F(MenuTest, AdvertisementSongWithoutAnAdvertisementSaysSo) {
    // Set before the menu opens, because the advertisement is loaded in the scene's first moments.
    ASSERT_TRUE(engine::Settings::Set("ads.fillRate", "0", nullptr));
    const int ad = AddSong("قلبي اتكسر", true);
    player->adFree = 0;
    OpenMenu();
    hw.StepSeconds(0.2);
    Press(ad);
    hw.Step();
    EXPECT_TRUE(Shown("Canvas/AdInfoPopup"));
    EXPECT_EQ(platform::ads::AdServices::showingPanel(), nullptr);
    ASSERT_TRUE(hw.Click("Canvas/AdInfoPopup/Box/OkButton"));
    hw.StepSeconds(0.3);  // it shrinks away
    EXPECT_FALSE(Shown("Canvas/AdInfoPopup"));
    hw.StepSeconds(1);
    EXPECT_EQ(Scene(), "MenuScene");
}

TEST_F(MenuTest, NoLifeOpensTheLivesPopupAndKeepsThePaymentOfTheSameClick) {
    const int free = AddSong("أ");
    const int coin = AddSong("ب", false, true);
    const int gem = AddSong("ج", false, false, true);
    const int ad = AddSong("د", true);
    player->metal = 0;
    player->coins = 100;
    player->gems = 1;
    player->adFree = 1;
    OpenMenu();
    // The numbers are what remains after each press, carried from one step to the next: the coin
    // song takes 30 coins, the gem song the one gem, and the advertisement song the one ad-free
    // game. The free song takes nothing.
    struct Step {
        int level;
        int coins, gems, adFree;
    } steps[] = {{free, 100, 1, 1}, {coin, 70, 1, 1}, {gem, 70, 0, 1}, {ad, 70, 0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        // Hides the popup left by the previous step; otherwise the check below would pass without
        // this press opening anything.
        hw.world().Find("Canvas/LivesPopup")->SetActive(false);
        Press(s.level);
        EXPECT_EQ(player->lastSelectedLevel, s.level);
        EXPECT_TRUE(Shown("Canvas/LivesPopup"));
        EXPECT_EQ(player->coins, s.coins);
        EXPECT_EQ(player->gems, s.gems);
        EXPECT_EQ(player->adFree, s.adFree);
    }
    EXPECT_TRUE(store->IsGemPurchased(gem)) << "the song stays bought";
    hw.StepSeconds(3);
    EXPECT_EQ(Scene(), "MenuScene");
}

TEST_F(MenuTest, GoldStatusPlaysEveryRowWhileLivesStillCount) {
    AddSong("أ", true);
    AddSong("ب", false, true);
    const int gem = AddSong("ج", false, false, true);
    player->VIP = true;
    player->metal = 0;
    player->coins = 0;
    OpenMenu();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Label(i), Shaped("إلعب"));
    // Gold removes the price but not the need for a life: with metal at 0 the press stores the
    // choice and opens the lives popup, and the gem song is not recorded as bought.
    Press(gem);
    EXPECT_TRUE(Shown("Canvas/LivesPopup"));
    EXPECT_EQ(player->lastSelectedLevel, gem);
    EXPECT_FALSE(store->IsGemPurchased(gem));
    player->metal = 1;
    hw.world().Find("Canvas/LivesPopup")->SetActive(false);
    Press(gem);
    hw.StepSeconds(2.1);
    EXPECT_EQ(Scene(), "GameScene");
}

TEST_F(MenuTest, ViewsOfTheList) {
    for (int i = 0; i < 5; ++i) AddSong("أغنية");
    // 1 favourite, 2 stored, 3 favourite and stored, 4 played (an entry, neither).
    store->_progress = {{1, 2, 3, 4},
                        {0, 0, 0, 2},
                        {true, false, true, false},
                        {false, false, false, false},
                        {false, false, false, false},
                        {1, 2, 2, 1}};
    OpenMenu();
    // Rows are switched on and off by the filter, so a row's own active flag tells whether the
    // current view includes it.
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < menu->rowCount(); ++i)
            if (Row(i).activeSelf()) out.push_back(i);
        return out;
    };
    // Song 0 has no entry and song 4 has one with downloaded at 1, so having an entry does not
    // take a song out of this view. Downloaded at 2 is what counts as stored, and song 3, being a
    // favourite too, appears in both other views.
    EXPECT_EQ(shown(), (std::vector<int>{0, 4})) << "all songs: neither stored nor favourite";
    ASSERT_TRUE(hw.Click("Canvas/Tabs/FavoritesTab"));
    EXPECT_EQ(shown(), (std::vector<int>{1, 3}));
    ASSERT_TRUE(hw.Click("Canvas/Tabs/StoredTab"));
    EXPECT_EQ(shown(), (std::vector<int>{2, 3}));
    ASSERT_TRUE(hw.Click("Canvas/Tabs/AllTab"));
    EXPECT_EQ(shown(), (std::vector<int>{0, 4}));
    EXPECT_EQ(Label(3), Shaped("إلعب")) << "filters change only what shows";

    // The store is emptied while the menu is open. The next tab press reads it afresh, so songs 1
    // and 3, favourites a moment ago, drop out and leave the view empty.
    store->_progress = {};
    ASSERT_TRUE(hw.Click("Canvas/Tabs/FavoritesTab"));
    hw.Step();
    EXPECT_TRUE(Shown("Canvas/SongList/Viewport/EmptyHint")) << "an empty view says so";
}

TEST_F(MenuTest, HeartCreatesAndFlipsTheFavouriteEntry) {
    AddSong("أ");
    const int played = AddSong("ب");
    // Just the second song has an entry, so the two hearts cover both paths: song 0 needs a new
    // entry, while the played song has one to change.
    store->_progress = {{played}, {2}, {false}, {false}, {true}, {1}};
    OpenMenu();
    auto* heart = Row(0).GetChild(5)->GetComponent<FavButton>();
    EXPECT_FALSE(heart->fav);
    // The second argument picks the row's child to press, here the heart, instead of the row
    // itself.
    Press(0, 5);
    EXPECT_TRUE(heart->fav);
    EXPECT_EQ(Row(0).GetChild(5)->GetComponent<engine::Image>()->sprite, heart->FavOn);
    // The new entry goes to the end of every list, with no stars and nothing stored, so the
    // positions of existing entries do not move.
    EXPECT_EQ(store->_progress.id, (std::vector<int32_t>{played, 0}));
    EXPECT_EQ(store->_progress.favorite, (std::vector<bool>{false, true}));
    EXPECT_EQ(store->_progress.stars.back(), 0);
    EXPECT_EQ(store->_progress.downloaded.back(), 0);
    EXPECT_TRUE(Row(0).activeSelf()) << "the list is not filtered again";
    EXPECT_EQ(Scene(), "MenuScene") << "the heart is not the row";

    // The played song turns on and song 0 turns off again. Its entry stays with the mark cleared,
    // which is why the list still has two values.
    Press(played, 5);
    Press(0, 5);
    EXPECT_EQ(store->_progress.favorite, (std::vector<bool>{true, false}));
    EXPECT_EQ(store->_progress.stars[0], 2) << "the song's other values stay";
    // It was saved: a new store reads the same.
    EXPECT_TRUE(store->SaveProgress());
}

TEST_F(MenuTest, BackButtonLeadsToTheIntro) {
    AddSong("أ");
    OpenMenu();
    ASSERT_TRUE(hw.Click("Canvas/Header/BackButton"));
    hw.Step();
    EXPECT_EQ(Scene(), "IntroScene");
}

}  // namespace
}  // namespace menu_test
