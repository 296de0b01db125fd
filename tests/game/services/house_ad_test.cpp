// The advertisement service as the game meets it: loading, showing the house advertisement,
// and every way that can end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_rig.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_services.h"

namespace {

using platform::ads::AdServices;
using platform::ads::AdState;
using platform::ads::ShowCompletionState;

// What one advertisement reported, in order.
struct Heard {
    // Service, advertisement and show callbacks all append to this one list, so comparing it
    // checks their order relative to each other as well as their presence.
    std::vector<std::string> events;
    void Hear(const std::string& what) { events.push_back(what); }
};

// Waits for initialization to report, then creates the advertisement and wires its events to
// `heard`. The listeners hold `heard` by reference, so it must outlive the advertisement; the
// tests declare it first for that reason. Loading is left to the caller, so no load event can come
// before its listener.
platform::ads::AdvertisementPtr InitializedAd(AdsRig& rig, Heard& heard, bool rewarded = true) {
    bool ready = false;
    AdServices::Initialize({}, [&](bool ok, const std::string& message) {
        // Set on failure too, so the ads.initFailure row gets past the wait and goes on to a load
        // that then fails.
        ready = true;
        heard.Hear(ok ? "initialized" : "init failed: " + message);
    });
    rig.hw.StepUntil([&] { return ready; }, 1);
    auto ad = rewarded ? AdServices::CreateRewarded("Rewarded_Test")
                       : AdServices::CreateInterstitial("Inter_Test");
    ad->loaded.AddListener([&] { heard.Hear("loaded"); });
    ad->failedToLoad.AddListener([&](const std::string& m) { heard.Hear("load failed: " + m); });
    ad->closed.AddListener([&] { heard.Hear("closed"); });
    ad->clicked.AddListener([&] { heard.Hear("clicked"); });
    // The house advertisement's type and amount come out as "rewarded house 1".
    ad->userRewarded.AddListener([&](const std::string& type, int amount) {
        heard.Hear("rewarded " + type + " " + std::to_string(amount));
    });
    return ad;
}

// Reports on a single show, in the same list as the advertisement's own events. Any end other than
// Completed is noted as "skipped".
platform::ads::ShowListener Listen(Heard& heard) {
    return {.onStart = [&] { heard.Hear("started"); },
            .onComplete =
                [&](ShowCompletionState s) {
                    heard.Hear(s == ShowCompletionState::Completed ? "completed" : "skipped");
                },
            .onFailure = [&](const std::string& m) { heard.Hear("show failed: " + m); }};
}

// Watched to the end: the countdown turns into the close button, and closing rewards, completes
// and closes, in that order; automatic reload has the next one ready.
TEST(HouseAd, WatchedToTheEndRewardsThenClosesAndReloads) {
    // With a 0.3 s load, the first 0.2 s step ends while still loading and the second, at 0.4 s,
    // ends after it.
    AdsRig rig({"ads.countdownSeconds=2", "ads.loadDelaySeconds=0.3"});
    Heard heard;
    auto ad = InitializedAd(rig, heard);
    ad->Load();
    EXPECT_EQ(ad->state(), AdState::Loading);
    rig.hw.StepSeconds(0.2);
    EXPECT_EQ(ad->state(), AdState::Loading) << "a load takes its delay";
    rig.hw.StepSeconds(0.2);
    ASSERT_EQ(ad->state(), AdState::Loaded);

    ad->Show({.autoReload = true}, Listen(heard));
    platform::ads::HousePanel* panel = rig.WaitForAd();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(rig.Active("HouseAd/Countdown"));
    EXPECT_FALSE(rig.Active("HouseAd/CloseButton"));
    EXPECT_FALSE(rig.hw.Click("HouseAd/CloseButton"))
        << "no close button before the countdown ends";
    // One of the two countdown seconds has passed, so the text shows the one that remains.
    rig.hw.StepSeconds(1);
    EXPECT_EQ(rig.hw.world().Find("HouseAd/Countdown/Seconds")->GetComponent<engine::Text>()->text,
              "1");
    // Touching the cover reports a click but leaves the advertisement running, which is why
    // "clicked" stands between the start and the reward.
    ASSERT_TRUE(rig.hw.Click("HouseAd/Card/Cover"));
    // Brings the watch to 2.1 s, just past the countdown.
    rig.hw.StepSeconds(1.1);
    EXPECT_FALSE(rig.Active("HouseAd/Countdown"));
    ASSERT_TRUE(rig.hw.Click("HouseAd/CloseButton"));
    EXPECT_EQ(rig.hw.world().Find("HouseAd"), nullptr);
    // "loaded" appears once: the automatic reload has begun by now but needs 0.3 s to finish,
    // which the 0.4 s step below provides.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"initialized", "loaded", "started", "clicked",
                                                      "rewarded house 1", "completed", "closed"}));
    EXPECT_EQ(ad->state(), AdState::Loading);
    rig.hw.StepSeconds(0.4);
    EXPECT_EQ(ad->state(), AdState::Loaded);
}

// Every way an advertisement is not had, from the settings.
TEST(HouseAd, FailuresFromTheSettings) {
    // One setting override and the full list of events expected from a load followed by a show.
    struct Row {
        const char* setting;
        std::vector<std::string> heard;
    };
    const Row rows[] = {
        {"ads.loadFailure=server down", {"initialized", "load failed: server down"}},
        {"ads.fillRate=0",
         {"initialized", "load failed: No fill: no advertisement for Rewarded_Test right now"}},
        {"ads.showFailure=player broke", {"initialized", "loaded", "show failed: player broke"}},
        {"ads.earlyCloseSeconds=1", {"initialized", "loaded", "started", "skipped", "closed"}},
        {"ads.initFailure=no network",
         {"init failed: no network",
          "load failed: The advertisement services are not initialized"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        // A new rig for each row, since the rows count on the previous override being gone: a
        // lasting load failure would keep the later rows from reaching their show.
        AdsRig rig({r.setting, "ads.loadDelaySeconds=0.1"});
        Heard heard;
        auto ad = InitializedAd(rig, heard);
        ad->Load();
        // Longer than the 0.1 s load, so success or failure is known before the show.
        rig.hw.StepSeconds(0.3);
        ad->Show({}, Listen(heard));
        // Long enough for the row that closes after 1 s to finish; the other rows have no panel to
        // wait for.
        rig.hw.StepSeconds(1.5);
        EXPECT_EQ(AdServices::showingPanel(), nullptr);
        // A show of an advertisement that never loaded fails as not loaded; leave that out.
        std::vector<std::string> got;
        for (const std::string& e : heard.events)
            if (e != "show failed: The advertisement is not loaded") got.push_back(e);
        EXPECT_EQ(got, r.heard);
    }
}

// An interstitial rewards nothing; a disposed advertisement reports nothing more and its panel
// goes.
TEST(HouseAd, InterstitialAndDisposal) {
    AdsRig rig({"ads.countdownSeconds=1", "ads.loadDelaySeconds=0"});
    Heard heard;
    auto ad = InitializedAd(rig, heard, false);
    ad->Load();
    // With no load delay, stepping two frames is enough for the load to be reported.
    rig.hw.Step(2);
    ad->Show({}, Listen(heard));
    ASSERT_TRUE(rig.WatchToTheEnd());
    // The same sequence as a rewarded watch, less the reward.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"initialized", "loaded", "started",
                                                      "completed", "closed"}));

    // This show did not ask for automatic reload, so a second one needs its own load.
    ad->Load();
    rig.hw.Step(2);
    ad->Show({}, Listen(heard));
    ASSERT_NE(rig.WaitForAd(), nullptr);
    // Emptied while the panel is up, so whatever is found afterwards was reported after Dispose.
    // Two frames then give the panel time to go and a late event time to arrive.
    heard.events.clear();
    ad->Dispose();
    rig.hw.Step(2);
    EXPECT_EQ(rig.hw.world().Find("HouseAd"), nullptr);
    EXPECT_TRUE(heard.events.empty());
}

// The panel promotes a song of the game's own, and takes every touch meant for the scene behind.
TEST(HouseAd, PromotesTheSongItIsGiven) {
    AdsRig rig({"ads.loadDelaySeconds=0"});
    // Set before the show, which takes the promoted song from here; a null cover is accepted.
    AdServices::SetHouseAdSource([] {
        return platform::ads::HouseAdContent{
            .id = "baladna", .title = "بلدنا", .artist = "نور", .cover = nullptr};
    });
    std::string impression;
    AdServices::impressions().AddListener([&](const std::string& unit, const std::string* data) {
        // The data pointer can be null, so it is tested before being read.
        impression = unit + " " + (data ? *data : "null");
    });
    Heard heard;
    auto ad = InitializedAd(rig, heard);
    ad->Load();
    rig.hw.Step(2);
    ad->Show({}, {});
    ASSERT_NE(rig.WaitForAd(), nullptr);
    // These two bytes begin the UTF-8 form of U+FE80 to U+FEBF, which are Arabic presentation
    // forms. Ordinary Arabic letters start with other bytes, so finding the pair shows that the
    // title was shaped.
    EXPECT_NE(rig.hw.world()
                  .Find("HouseAd/Card/Title")
                  ->GetComponent<engine::Text>()
                  ->text.find("\xEF\xBA"),
              std::string::npos)
        << "the song's name, shaped";
    EXPECT_NE(impression.find("Rewarded_Test"), std::string::npos);
    // The impression data carries the id of the promoted song, not its title.
    EXPECT_NE(impression.find("\"promoted\":\"baladna\""), std::string::npos);
}

}  // namespace
