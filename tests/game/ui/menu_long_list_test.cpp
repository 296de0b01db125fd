// A menu of hundreds of songs, whose rows are made as they come into view: flicked through by a
// finger, every row that shows is the right song, in its place, with the lock and stars of the
// moment the menu opened; a row made late answers a tap as a row made at once does; and the
// --choose bot still drags the list to a song far down and presses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ui/fav_button.h"
#include "game/ui/menu_chooser.h"
#include "tests/game/ui/menu_fixture.h"

namespace menu_test {
namespace {

using engine::testing::HeadlessWorld;

constexpr int kSongs = 240;
constexpr int kFinger = 5;

class LongMenuTest : public MenuTest {
  protected:
    // Song i: free, advertisement, coins or gem by i % 4; online when i % 6 is 3 (none stored);
    // stars i % 5 on every other song; every fiftieth a favourite (so not in the all-songs view);
    // the gem songs whose id is 3 more than a multiple of twelve bought with a gem.
    void SetUp() override {
        MenuTest::SetUp();
        for (int i = 0; i < kSongs; ++i)
            AddSong("أغنية " + std::to_string(i), i % 4 == 1, i % 4 == 2, i % 4 == 3, i % 6 == 3);
        ::Progress p;
        for (int i = 0; i < kSongs; i += 2) {
            p.id.push_back(i);
            p.stars.push_back(i % 5);
            p.favorite.push_back(i % 50 == 0);
            p.gemPurchased.push_back(false);
            p.coinPurchased.push_back(false);
            p.downloaded.push_back(1);
        }
        for (int i = 3; i < kSongs; i += 12) {
            p.id.push_back(i);
            p.stars.push_back(0);
            p.favorite.push_back(false);
            p.gemPurchased.push_back(true);
            p.coinPurchased.push_back(false);
            p.downloaded.push_back(1);
        }
        store->_progress = p;
        player->coins = 500;
        player->gems = 5;
        player->metal = 5;
    }

    static bool Favourite(int i) { return i % 2 == 0 && i % 50 == 0; }
    static std::string ExpectedLabel(int i) {
        if (i % 4 == 1) return Shaped("إعلان");
        if (i % 4 == 2) return Shaped("دهب");
        if (i % 4 == 3 && i % 12 != 3) return Shaped("جوهرة");
        return Shaped("إلعب");
    }
    static int ExpectedStars(int i) { return i % 2 == 0 && i % 5 <= 3 ? i % 5 : 0; }  // 4: none
    // The online songs without an entry (the bought gem songs have one).
    static bool ExpectedMarker(int i) { return i % 12 == 9; }

    engine::GameObject& Window() { return *hw.world().Find("Canvas/SongList/Viewport"); }
    engine::ScrollRect& View() { return *Window().GetComponent<engine::ScrollRect>(); }
    float Top(const engine::GameObject& o) {
        return HeadlessWorld::CanvasOf(o).y + o.transform.size.y / 2;
    }
    float Bottom(const engine::GameObject& o) {
        return HeadlessWorld::CanvasOf(o).y - o.transform.size.y / 2;
    }
    int LitStars(engine::GameObject& row) {
        int n = 0;
        for (int k = 0; k < 3; ++k)
            n += row.GetChild(3)->GetChild(k)->GetChild(0)->GetComponent<engine::Image>()->sprite ==
                 menu->StarOn;
        return n;
    }

    // Every row that shows in the list's window now: made, the right songs one after another in
    // the order of the view, as far apart as two rows made when the menu opened, filling the
    // window from edge to edge, each showing its song as the menu found it. Returns the songs seen.
    std::vector<int> CheckWindow(const std::vector<int>& order, float gap) {
        const float winTop = Top(Window()), winBottom = Bottom(Window());
        std::vector<engine::GameObject*> seen;
        for (int i = 0; i < menu->rowCount(); ++i) {
            engine::GameObject* row = menu->MadeRow(i);
            if (row && row->activeInHierarchy() && Bottom(*row) < winTop && Top(*row) > winBottom)
                seen.push_back(row);
        }
        std::sort(seen.begin(), seen.end(), [&](auto* a, auto* b) { return Top(*a) > Top(*b); });
        std::vector<int> ids;
        for (engine::GameObject* row : seen) ids.push_back(std::stoi(row->name.substr(4)));
        if (seen.empty()) {
            ADD_FAILURE() << "no row in the window";
            return ids;
        }
        const auto at = std::find(order.begin(), order.end(), ids.front());
        EXPECT_NE(at, order.end()) << "song " << ids.front() << " is not in this view";
        const auto from = static_cast<size_t>(at - order.begin());
        for (size_t k = 0; k < ids.size(); ++k) {
            SCOPED_TRACE("song " + std::to_string(ids[k]));
            EXPECT_TRUE(from + k < order.size() && ids[k] == order[from + k]) << "out of order";
            if (k > 0) {
                EXPECT_NEAR(Bottom(*seen[k - 1]) - Top(*seen[k]), gap, 0.01f);
            }
            engine::GameObject& row = *seen[k];
            EXPECT_EQ(row.GetChild(1)->GetComponent<engine::Text>()->text,
                      Shaped("أغنية " + std::to_string(ids[k])));
            EXPECT_EQ(row.GetChild(4)->GetChild(0)->GetComponent<engine::Text>()->text,
                      ExpectedLabel(ids[k]));
            EXPECT_EQ(LitStars(row), ExpectedStars(ids[k]));
            EXPECT_EQ(row.GetChild(6)->activeSelf(), ExpectedMarker(ids[k]));
            EXPECT_EQ(row.GetChild(5)->GetComponent<FavButton>()->level, ids[k]);
        }
        // Nothing but the list's padding is left uncovered at either edge.
        EXPECT_TRUE(ids.front() == order.front() || Top(*seen.front()) + gap >= winTop);
        EXPECT_TRUE(ids.back() == order.back() || Bottom(*seen.back()) - gap <= winBottom);
        return ids;
    }

    // One frame of a finger flicking the list up: a quick stroke, a release, and another stroke
    // once the glide has slowed.
    void FlickFrame() {
        if (stroke_ == 0 && !View().dragging() && View().velocity < 1500) {
            finger_ = {0, -700};
            hw.BeginTouch(kFinger, finger_);
            stroke_ = 1;
        } else if (stroke_ > 0 && stroke_ <= 4) {
            finger_.y += 130;
            hw.MoveTouch(kFinger, finger_);
            ++stroke_;
        } else if (stroke_ > 4) {
            hw.EndTouch(kFinger);
            stroke_ = 0;
        }
        hw.Step();
    }
    void LiftFinger() {
        if (stroke_ == 0) return;
        hw.EndTouch(kFinger);
        stroke_ = 0;
        hw.Step();
    }

    bool InWindow(const engine::GameObject* row) {
        return row && Top(*row) <= Top(Window()) && Bottom(*row) >= Bottom(Window());
    }
    // Drags the list up, a finger's way, until the song's row stands in the window, holds still so
    // the list does not glide on, and lets go; the row, or null when it never came.
    engine::GameObject* DragTo(int level) {
        if (InWindow(menu->MadeRow(level))) return menu->MadeRow(level);
        const float middle = HeadlessWorld::CanvasOf(Window()).y;
        engine::Vec2 finger{0, -800};
        hw.BeginTouch(kFinger, finger);
        hw.Step();
        for (int frame = 0; frame < 3000; ++frame) {
            engine::GameObject* row = menu->MadeRow(level);
            if (row && HeadlessWorld::CanvasOf(*row).y >= middle) break;
            finger.y += 60;
            hw.MoveTouch(kFinger, finger);
            hw.Step();
        }
        hw.Step(40);
        hw.EndTouch(kFinger);
        hw.Step(2);
        engine::GameObject* row = menu->MadeRow(level);
        return InWindow(row) ? row : nullptr;
    }

    engine::Vec2 finger_;
    int stroke_ = 0;
};

TEST_F(LongMenuTest, RowsFlickedIntoViewAreTheRightSongsInTheirPlacesWithTheOpeningState) {
    OpenMenu();
    int made = 0;
    for (int i = 0; i < kSongs; ++i) made += menu->MadeRow(i) != nullptr;
    EXPECT_GT(made, 4);
    EXPECT_LT(made, 20) << "only the rows near the window are made as the menu opens";
    std::vector<int> order;  // the all-songs view: every song but the favourites
    for (int i = 0; i < kSongs; ++i)
        if (!Favourite(i)) order.push_back(i);
    EXPECT_EQ(menu->shownCount(), static_cast<int>(order.size()));
    const float gap = Bottom(*menu->MadeRow(1)) - Top(*menu->MadeRow(2));
    CheckWindow(order, gap);

    // What happens after the menu opened does not change the rows made later: they show the
    // moment it was built, as those made at once do.
    player->VIP = true;
    store->_progress.id.push_back(kSongs - 1);
    store->_progress.stars.push_back(3);
    store->_progress.favorite.push_back(false);
    store->_progress.gemPurchased.push_back(true);
    store->_progress.coinPurchased.push_back(false);
    store->_progress.downloaded.push_back(2);

    std::vector<int> seen;
    for (int frame = 0; frame < 4000 && View().offset() < View().maxOffset(); ++frame) {
        FlickFrame();
        for (int id : CheckWindow(order, gap))
            if (seen.empty() || id > seen.back()) seen.push_back(id);
        if (HasFailure()) return;
    }
    LiftFinger();
    EXPECT_EQ(View().offset(), View().maxOffset()) << "the flicks reached the end";
    EXPECT_EQ(seen, order) << "every song of the view passed through the window";
    made = 0;
    for (int i = 0; i < kSongs; ++i) made += menu->MadeRow(i) != nullptr;
    EXPECT_LE(made, static_cast<int>(order.size()) + 1) << "no favourite row was made";

    // Under another tab the rows already made move to their new places and the others come.
    ASSERT_TRUE(hw.Click("Canvas/Tabs/FavoritesTab"));
    std::vector<int> favourites;
    for (int i = 0; i < kSongs; ++i)
        if (Favourite(i)) favourites.push_back(i);
    EXPECT_EQ(CheckWindow(favourites, gap), favourites);
}

TEST_F(LongMenuTest, ARowMadeLateAnswersATapAsARowMadeAtOnce) {
    struct Outcome {
        int chosen, coinsSpent, gemsSpent;
        bool loading, advertisement, gameScene;
        bool operator==(const Outcome&) const = default;
    };
    const auto tap = [&](int level) {
        OpenMenu();
        hw.StepSeconds(0.2);  // the advertisement loads
        const int coins = player->coins, gems = player->gems;
        player->lastSelectedLevel = -1;
        const bool madeAtOnce = menu->MadeRow(level) != nullptr;
        engine::GameObject* row = DragTo(level);
        EXPECT_TRUE(row) << "song " << level << " never came into the window";
        if (!row) return Outcome{};
        EXPECT_EQ(madeAtOnce, level < 8) << "song " << level;
        hw.Tap(HeadlessWorld::CanvasOf(*row));
        Outcome o{player->lastSelectedLevel == level ? 1 : 0,
                  coins - player->coins,
                  gems - player->gems,
                  Shown("Canvas/MenuLoadingPanel"),
                  false,
                  false};
        hw.StepSeconds(3);
        o.advertisement = platform::ads::AdServices::showingPanel() != nullptr;
        o.gameScene = Scene() == "GameScene";
        EXPECT_TRUE(!o.advertisement || WatchAdvertisement());
        return o;
    };
    // A free song, an advertisement's, a coin song, a gem song not bought, and one bought: first
    // near the top, then the same lock far down the list.
    for (const auto& [early, late] : {std::pair{4, 204}, std::pair{1, 201}, std::pair{2, 202},
                                      std::pair{7, 211}, std::pair{3, 207}}) {
        SCOPED_TRACE("songs " + std::to_string(early) + " and " + std::to_string(late));
        const Outcome atOnce = tap(early);
        EXPECT_EQ(atOnce.chosen, 1);
        EXPECT_TRUE(atOnce.gameScene || atOnce.advertisement) << "the tap did something";
        EXPECT_EQ(tap(late), atOnce);
    }

    // The heart of a row made late marks its own song.
    OpenMenu();
    engine::GameObject* row = DragTo(213);
    ASSERT_TRUE(row);
    hw.Tap(HeadlessWorld::CanvasOf(*row->GetChild(5)));
    EXPECT_TRUE(store->IsFavorite(213));
    EXPECT_EQ(row->GetChild(5)->GetComponent<engine::Image>()->sprite,
              row->GetChild(5)->GetComponent<FavButton>()->FavOn);
}

// The --choose bot on a long list: a song far down, more than one stroke of its finger away, is
// dragged into view and pressed.
TEST_F(LongMenuTest, TheChooserDragsTheListToASongFarDownAndPressesIt) {
    constexpr int kFarDown = 230;
    MenuChooser::Attach(hw.world(), kFarDown);
    OpenMenu();
    ASSERT_TRUE(hw.StepUntil([&] { return Scene() == "GameScene"; }, 120));
    EXPECT_EQ(player->lastSelectedLevel, kFarDown);
}

}  // namespace
}  // namespace menu_test
