// The update check against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/settings.h"
#include "engine/testing/headless_world.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/scenes.h"
#include "game/services/new_updates_popup_ui.h"
#include "game/ui/right_to_left_text.h"
#include "platform/device/address_opener.h"
#include "tests/engine/web/test_server.h"

namespace {

// One server and one world for a single update check. Set document before calling Scene(), since
// the handler reads it when the request comes in.
struct UpdateRig {
    engine::testing::HeadlessWorld hw;
    engine::testing::TestServer server;
    std::atomic<int> requests{0};
    std::string document;

    UpdateRig() {
        // The flag is static and outlives the rig. Without this reset the first check in the
        // process would keep later rigs from asking at all.
        NewUpdatesPopupUI::isAlreadyCheckedForUpdates = false;
        // The record of opened addresses is shared as well, so it is emptied to leave each test
        // with just its own.
        platform::device::AddressOpener::ClearRecord();
        server.routes().Get("/version.json",
                            [this](const httplib::Request&, httplib::Response& res) {
                                // The count is atomic because httplib runs its handlers on its own
                                // threads while the test reads the number.
                                ++requests;
                                res.set_content(document, "application/json");
                            });
        EXPECT_TRUE(server.Start());
    }

    // The popup's scene: a hidden popup with its two buttons and its text.
    NewUpdatesPopupUI& Scene(const std::string& url) {
        engine::World& w = hw.world();
        engine::GameObject& root = w.CreateObject("Updates");
        engine::GameObject& popup = w.CreateObject("Popup", &root);
        // The component sits on the root and not on the popup, so hiding the popup below does not
        // switch off the check itself.
        auto* check = root.AddComponent<NewUpdatesPopupUI>();
        check->uiCanvas = &popup;
        check->uiNotNowButton = w.CreateObject("NotNow", &popup).AddComponent<engine::Button>();
        check->uiUpdateButton = w.CreateObject("Update", &popup).AddComponent<engine::Button>();
        check->uiDescriptionText = w.CreateObject("Text", &popup).AddComponent<RightToLeftText>();
        check->jsonDataURL = url;
        popup.SetActive(false);
        return *check;
    }
    bool Shown() { return hw.world().Find("Updates/Popup")->activeSelf(); }
    // Frames go by as the answer comes over the network, in real time (five seconds at most).
    void Settle() {
        // The wait ends on the static flag, so it is of use only for the first check of a rig.
        // Once the flag is true, a later call runs a single frame and returns.
        for (int i = 0; i < 5000 && !NewUpdatesPopupUI::isAlreadyCheckedForUpdates; ++i) {
            hw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        hw.Step();
    }
};

TEST(UpdateCheck, PopupOnlyForAnotherVersion) {
    const std::string ours = engine::Application::version();
    struct Row {
        std::string document;
        bool popup;
    };
    // Any text that differs from the running version brings up the popup, newer or not. A Version
    // that is missing, empty or a number, and a document that is no JSON object, leave it hidden.
    const Row rows[] = {
        {R"({"Description":"أغاني جديدة","Version":"9.9.9","Url":"https://play.example.com/x"})",
         true},
        {R"({"Version":"0.1"})", true},               // an older version too
        {R"({"Version":")" + ours + R"( "})", true},  // a space of difference
        {R"({"Version":")" + ours + R"("})", false},
        {R"({"version":"9.9.9"})", false},  // keys are case-sensitive
        {R"({"Version":""})", false},
        {R"({"Version":9})", false},
        {"<html>not json</html>", false},
        {"[1,2]", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.document);
        // A fresh rig for each row resets the flag; with a shared one, the rows after the first
        // would ask nothing.
        UpdateRig rig;
        rig.document = r.document;
        rig.Scene(rig.server.Url("/version.json"));
        rig.Settle();
        // Proves that the wait ended with a finished check and not at its time limit, so a hidden
        // popup below is a decision and not a late answer.
        EXPECT_TRUE(NewUpdatesPopupUI::isAlreadyCheckedForUpdates);
        EXPECT_EQ(rig.Shown(), r.popup);
    }
}

// In the intro, as a player launches the game: the scene's first frame goes by with nothing asked
// of the network, and the check that follows still announces the new version.
TEST(UpdateCheck, IntroAsksAfterItsFirstFrameAndStillShowsTheUpdate) {
    UpdateRig rig;
    rig.document = R"({"Version":"9.9.9","Url":"https://play.example.com/x"})";
    ASSERT_TRUE(
        engine::Settings::Set("update.jsonDataURL", rig.server.Url("/version.json"), nullptr));
    scenes::RegisterScenes(rig.hw.world().scenes);
    rig.hw.LoadScene("IntroScene");
    rig.hw.Step();
    // Time enough for a request sent in that frame to reach the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(rig.requests.load(), 0);
    rig.Settle();
    EXPECT_EQ(rig.requests.load(), 1);
    EXPECT_TRUE(rig.hw.world().Find("Canvas/UpdatePopup")->activeSelf());
}

// The comparison is exact, code unit by code unit.
TEST(UpdateCheck, AnyDifferenceIsAnotherVersion) {
    EXPECT_TRUE(NewUpdatesPopupUI::IsAnotherVersion("1.2.0-Beta", "1.2.0-beta"));
    // The texts are not read as numbers, so "1.2" and "1.2.0" count as different.
    EXPECT_TRUE(NewUpdatesPopupUI::IsAnotherVersion("1.2", "1.2.0"));
    EXPECT_FALSE(NewUpdatesPopupUI::IsAnotherVersion("1.2.0-beta", "1.2.0-beta"));
    // The one exception to the exact comparison: an empty first argument gives false although the
    // texts differ, in keeping with the empty Version row above.
    EXPECT_FALSE(NewUpdatesPopupUI::IsAnotherVersion("", "1.2.0"));
}

// The update button opens the page and closes the popup; both buttons lose their listeners.
TEST(UpdateCheck, ButtonsOpenThePageAndClose) {
    UpdateRig rig;
    rig.document =
        R"({"Description":"أغاني جديدة","Version":"9.9.9","Url":"https://play.example.com/store/apps/details?id=z"})";
    NewUpdatesPopupUI& check = rig.Scene(rig.server.Url("/version.json"));
    rig.Settle();
    ASSERT_TRUE(rig.Shown());
    EXPECT_EQ(check.uiDescriptionText->GetText(), "أغاني جديدة");
    check.uiUpdateButton->onClick.Invoke();
    // No frame runs after the press, so the popup has to close inside the listener.
    EXPECT_FALSE(rig.Shown());
    // The whole record is compared, so opening the page twice would fail as well.
    EXPECT_EQ(platform::device::AddressOpener::record(),
              std::vector<std::string>{"https://play.example.com/store/apps/details?id=z"});
    // The listeners go from the button that was not pressed too, so a further press on either does
    // nothing.
    EXPECT_EQ(check.uiUpdateButton->onClick.listenerCount(), 0);
    EXPECT_EQ(check.uiNotNowButton->onClick.listenerCount(), 0);
}

// One check per run: a second scene start asks nothing; an unreachable address shows nothing but
// still counts as the check.
TEST(UpdateCheck, OncePerRunAndQuietWhenUnreachable) {
    UpdateRig rig;
    rig.document = R"({"Version":"9.9.9"})";
    rig.Scene(rig.server.Url("/version.json"));
    rig.Settle();
    EXPECT_EQ(rig.requests.load(), 1);
    rig.hw.world().Find("Updates/Popup")->SetActive(false);
    rig.hw.world().Destroy(*rig.hw.world().Find("Updates"));
    // A frame passes so that the old objects are gone before Scene() makes new ones under the same
    // names, which Find() would otherwise confuse.
    rig.hw.Step();
    rig.Scene(rig.server.Url("/version.json"));
    // Settle() would return at once because the flag is already true, so half a second of frames
    // gives an unwanted second request time to show.
    rig.hw.StepSeconds(0.5);
    EXPECT_EQ(rig.requests.load(), 1);
    EXPECT_FALSE(rig.Shown());

    // Building another rig resets the flag, which is what allows a new check within the same
    // process.
    UpdateRig down;
    down.server.Stop();
    down.Scene(down.server.Url("/version.json"));
    down.Settle();
    EXPECT_TRUE(NewUpdatesPopupUI::isAlreadyCheckedForUpdates);
    EXPECT_FALSE(down.Shown());
}

}  // namespace
