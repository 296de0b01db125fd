/*
 * Exercises the life of a player profile: first launch, save and restart, reset, a duplicate
 * object, scene changes, and the clamped addition used for its counters. FillEveryField moves a
 * profile away from its defaults, so a field that is lost or wrongly cleared shows up as a
 * difference. Whole records are compared by copying the Player into a PlayerData and turning that
 * into JSON. Destroyed objects and requested scenes are checked after hw.Step(), which finishes
 * the frame.
 */
#include <chrono>
#include <limits>

#include "engine/settings.h"
#include "game/profile/loader.h"
#include "game/profile/local_time.h"
#include "game/profile/player_data.h"
#include "game/profile/player_data_json.h"
#include "game/profile/profile_counter.h"
#include "tests/game/profile/profile_fixture.h"

namespace {

using profile_test::ProfileTest;
using std::chrono::days;
using std::chrono::seconds;

// A value other than the new player's in every field, each field different from the others.
void FillEveryField(Player& p) {
    p.playerID = "1001";
    p.userName = "عمر";
    p.profilePic = "pic://omar";
    p.FB = true;
    p.lastSelectedLevel = 7;
    p.VIP = true;
    p.male = false;
    p.age = true;
    p.net = false;
    p.saveSongs = false;
    p.adsReady = true;
    p.showAdIndex = 3;
    p.vibration = false;
    p.neon = false;
    p.volume = 30;
    p.vibrationLevel = 200;
    p.firstTime = false;
    p.coins = 1234;
    p.gems = 6;
    p.metal = 2;
    p.all = 5000;
    p.score = 4100;
    p.combo = 88;
    p.bpm = 121.5f;
    p.duration = 3600.25f;
    p.accuracy = 0.0421;
    p.backwardAve = -0.031;
    p.forwardAve = 0.052;
    p.backwardCount = 17;
    p.started = 40;
    p.ended = 33;
    p.scoreGame = {11, 12, 13, 14, 15, 16, 17, 18};
    p.accuracyGame = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08};
    p.gameNum = 8;
    p.gameNumAcuracy = 6;
    p.Next_Reward_Index = 4;
    p.adFree = 9;
    p.Reward_Claim_Datetime = "12/20/2026 08:00:00";
    p.Reward_Gem_Datetime = "01/15/2027 08:00:00";
    p.healthDueDatetime = "12/22/2026 21:15:00";
    p.Day_Joined = "11/01/2026 10:00:00";
    p.End_Temp_VIP = "12/29/2036 10:00:00";  // the gold status lasts
    // Sets entries 0, 3, 6 and so on up to 18, seven of the twenty. The loop writes by index, so
    // the profile must already hold twenty entries when it gets here.
    for (int i = 0; i < 20; ++i) p.completedQuests[i] = i % 3 == 0;
}

TEST_F(ProfileTest, FirstLaunchGivesTheNewPlayerAndWritesNothingUntilTheFirstSave) {
    // Dates are stored as text with whole seconds, so the lower bound is floored too. A launch at
    // 10:00:00.7 is stored as 10:00:00, which would count as earlier than an unfloored start.
    const auto before = std::chrono::floor<seconds>(LocalTime::Now());
    Player& p = MakeProfile();
    const auto after = LocalTime::Now();

    EXPECT_EQ(Player::instance.get(), &p);
    EXPECT_EQ(p.coins, 300);
    EXPECT_EQ(p.metal, 5);
    EXPECT_EQ(p.gems, 0);
    EXPECT_TRUE(p.vibration && p.neon && p.saveSongs && p.firstTime && p.male && p.net);
    EXPECT_FALSE(p.age || p.VIP || p.FB || p.adsReady);
    EXPECT_EQ(p.volume, 80);
    EXPECT_EQ(p.vibrationLevel, 500);
    EXPECT_EQ(p.Reward_Claim_Datetime, std::nullopt);
    EXPECT_EQ(p.playerID, std::nullopt);

    // Both optionals are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(p.Day_Joined && p.Reward_Gem_Datetime);
    const auto joined = LocalTime::Parse(*p.Day_Joined);
    ASSERT_TRUE(joined) << *p.Day_Joined;
    EXPECT_GE(*joined, before);
    EXPECT_LE(*joined, after);
    EXPECT_EQ(p.End_Temp_VIP, p.Day_Joined);
    EXPECT_EQ(p.healthDueDatetime, p.Day_Joined);
    // The gem reward falls thirty days after joining, counted from the same moment: joining on
    // 12/23/2026 at 18:00:00 gives 01/22/2027 at 18:00:00.
    EXPECT_EQ(LocalTime::Parse(*p.Reward_Gem_Datetime), *joined + days(30));

    EXPECT_FALSE(Exists(SaveManager::PlayerDataPath()));
    ASSERT_TRUE(p.SavePlayerData());
    EXPECT_TRUE(Exists(SaveManager::PlayerDataPath()));
}

TEST_F(ProfileTest, ARestartRestoresEveryFieldButTheRunTimeAdvertisementState) {
    Player& first = MakeProfile();
    FillEveryField(first);
    ASSERT_TRUE(first.SavePlayerData());
    // Copied while the first profile still exists, because Quit destroys it. The filled
    // showAdIndex of 3 is expected back as 0.
    PlayerData expected(first);
    expected.showAdIndex = 0;
    Quit(first);
    // The old profile must be unregistered first. Otherwise the next one would count as a
    // duplicate and destroy itself instead of becoming the restarted profile.
    ASSERT_FALSE(Player::instance);

    Player& again = MakeProfile();
    EXPECT_FALSE(again.adsReady);
    EXPECT_EQ(again.showAdIndex, 0);
    EXPECT_FALSE(again.neon);
    EXPECT_EQ(PlayerDataToJson(PlayerData(again)), PlayerDataToJson(expected));
    EXPECT_FALSE(hw.log().ContainsError(""));

    // The save replaced the file whole: nothing but the save itself is left in the folder.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(hw.dataDir())) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ProfileTest, TheSaveNamesTheLibraryTheSettingGives) {
    const std::string library =
        "Zarvello.Game, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
    ASSERT_TRUE(engine::Settings::Set("save.libraryName", library, nullptr));
    ASSERT_TRUE(MakeProfile().SavePlayerData());
    // BinaryLibrary (12) with id 2 right after the stream header's 17 bytes.
    const std::string bytes = Read(SaveManager::PlayerDataPath());
    // The record is one type byte, the id as four little-endian bytes and the name's length, so
    // the name starts at 17 + 1 + 4 + 1 = 23. The explicit 5 keeps the zero bytes, at which a
    // plain C string would end. The length fits in one byte because this name has 68 characters,
    // below the 128 at which the format needs a second one.
    EXPECT_EQ(bytes.substr(17, 6), std::string("\x0C\x02\0\0\0", 5) + char(library.size()));
    EXPECT_EQ(bytes.substr(23, library.size()), library);
}

TEST_F(ProfileTest, TheResetErasesResultsAndKeepsPrizesCurrenciesAndOptions) {
    Player& p = MakeProfile();
    FillEveryField(p);
    // Snapshot from before the reset. It is edited below into the expected outcome, so a field the
    // reset should leave alone is compared with its old value.
    PlayerData kept(p);
    const auto before = std::chrono::floor<seconds>(LocalTime::Now());
    p.RestorePlayerData();

    // The filled values add up to 9308 before the reset. A sum could hide values that cancel out,
    // but the comparison of whole records below would still catch them.
    EXPECT_EQ(p.all + p.adFree + p.lastSelectedLevel + p.score + p.combo + p.backwardCount +
                  p.started + p.ended + p.gameNum + p.gameNumAcuracy,
              0);
    EXPECT_EQ(p.bpm, 0);
    EXPECT_EQ(p.duration, 0);
    EXPECT_EQ(p.accuracy, 0);
    EXPECT_EQ(p.backwardAve, 0);
    EXPECT_EQ(p.forwardAve, 0);
    for (int v : p.scoreGame) EXPECT_EQ(v, 0);
    for (double v : p.accuracyGame) EXPECT_EQ(v, 0);
    EXPECT_TRUE(p.firstTime);
    const auto joined = LocalTime::Parse(p.Day_Joined.value_or(""));
    ASSERT_TRUE(joined);
    EXPECT_GE(*joined, before);

    // Everything else is as it was, field by field.
    PlayerData after(p);
    kept.all = kept.adFree = kept.lastSelectedLevel = kept.score = kept.combo = 0;
    kept.backwardCount = kept.started = kept.ended = kept.gameNum = kept.gameNumAcuracy = 0;
    kept.bpm = kept.duration = 0;
    kept.accuracy = kept.backwardAve = kept.forwardAve = 0;
    // The reset zeroes the eight entries and keeps the list's length; an emptied list would fail
    // the comparison.
    kept.scoreGame.assign(8, 0);
    kept.accuracyGame.assign(8, 0);
    kept.firstTime = true;
    // The new joining moment can't be known in advance, so it is taken from the profile; its lower
    // bound was checked above.
    kept.Day_Joined = p.Day_Joined;
    EXPECT_EQ(PlayerDataToJson(after), PlayerDataToJson(kept));

    // And it was saved.
    const auto stored = SaveManager::LoadPlayerData();
    ASSERT_TRUE(stored);
    // The stored advertisement index may differ from the one in memory, so it is taken from the
    // file and this comparison doesn't test it.
    kept.showAdIndex = stored->showAdIndex;
    EXPECT_EQ(PlayerDataToJson(*stored), PlayerDataToJson(kept));
}

TEST_F(ProfileTest, ASecondProfileDestroysItselfAndReloadsTheFileIntoTheFirst) {
    Player& first = MakeProfile();
    first.coins = 10;
    first.SavePlayerData();
    first.coins = 20;  // not saved
    Player& second = MakeProfile();
    EXPECT_EQ(second.coins, 300);  // it filled the registered profile, not itself
    // The duplicate goes when the frame finishes, so the plain reference can't be used after the
    // step. The Ref can be, and it turns false once the object is gone.
    engine::Ref<Player> secondRef(second);
    hw.Step();

    EXPECT_EQ(Player::instance.get(), &first);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CountProfiles(), 1);
    // The reload replaced the unsaved 20 with the 10 from the file.
    EXPECT_EQ(first.coins, 10);
}

TEST_F(ProfileTest, TheIntroSceneMakesTheProfileOnceAndItSurvivesEverySceneLoad) {
    hw.world().scenes.Register("IntroScene", [](engine::World& w) {
        // The profile sits on a template that the scene hands to its Loader. Building the scene
        // therefore doesn't itself add a profile to the count.
        engine::GameObject& profileTemplate = w.CreateTemplate("Player");
        profileTemplate.AddComponent<Player>();
        w.CreateObject("Loader").AddComponent<Loader>()->player = &profileTemplate;
    });
    hw.world().scenes.Register("MenuScene", [](engine::World& w) { w.CreateObject("Canvas"); });

    hw.LoadScene("IntroScene");
    ASSERT_TRUE(Player::instance);
    Player* profile = Player::instance.get();
    profile->coins = 55;
    // The intro comes round twice more while a profile already exists, which is where a second one
    // could appear.
    for (const char* scene : {"MenuScene", "IntroScene", "MenuScene", "IntroScene"}) {
        // The active scene is checked after the step, so the load has had a frame to take effect.
        engine::SceneManager::LoadScene(scene);
        hw.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), scene);
        EXPECT_EQ(Player::instance.get(), profile) << scene;
        EXPECT_EQ(CountProfiles(), 1) << scene;
    }
    // The 55 coins were never saved, so finding them shows that the profile was neither rebuilt
    // nor refilled along the way.
    EXPECT_EQ(profile->coins, 55);
}

TEST(ProfileCounter, AddsAndTakesAwayWithoutWrappingRound) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Rows cover plain sums, both limits and the values beside them. For example, kMax - 2 plus 5
    // stops at kMax, and kMin + 1 minus 5 stops at kMin, while 0 plus kMin is reached exactly and
    // needs no clamping.
    struct Row {
        int32_t counter, amount, expected;
    } rows[] = {{300, 5, 305},        {kMax, 1, kMax}, {kMax - 2, 5, kMax},
                {kMax, kMax, kMax},   {5, -3, 2},      {kMin, -1, kMin},
                {kMax, -1, kMax - 1}, {0, kMin, kMin}, {kMin + 1, -5, kMin}};
    for (const Row& r : rows) {
        // AddToCounter changes its argument, so it gets a copy and the row keeps the starting
        // value for the failure message.
        int32_t counter = r.counter;
        AddToCounter(counter, r.amount);
        EXPECT_EQ(counter, r.expected) << r.counter << " + " << r.amount;
    }
}

}  // namespace
