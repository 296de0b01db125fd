// Signing in to the social network from the menu, against `zarvello-author serve-graph` on
// 127.0.0.1, as a player does it: the sign-in panel, the name and picture, the friends, sharing.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "engine/backend/png_encoder.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/testing/child_process.h"
#include "engine/testing/closed_port.h"
#include "engine/testing/headless_world.h"
#include "engine/time.h"
#include "game/profile/player.h"
#include "game/profile/save_manager.h"
#include "game/services/login.h"
#include "game/services/outside_text.h"
#include "game/ui/right_to_left_text.h"
#include "platform/social/social_sdk.h"
#include "tests/engine/web/test_server.h"

namespace {

// The Graph service on a free port, ready once it has said where it listens.
class GraphServer {
  public:
    // The child picks its own port and prints it, so the constructor blocks until that line is
    // read and the port is known.
    GraphServer() : child_(ZARVELLO_AUTHOR_EXE, {"serve-graph", "--port", "0"}) {
        // Starting takes a moment on a loaded machine running the sanitizer build.
        const std::string said = child_.FirstLine(30);
        const auto at = said.find("http://127.0.0.1:");
        if (at != std::string::npos) port_ = std::stoi(said.substr(at + 17));
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The app events the service has received.
    nlohmann::json Events() {
        // Each call makes a blocking request. No answer gives a null value, whose size is 0 and
        // which loops zero times, so a caller that polls simply tries again.
        httplib::Client client("127.0.0.1", port_);
        auto res = client.Get("/880123456789012/activities");
        return res ? nlohmann::json::parse(res->body)["data"] : nlohmann::json();
    }
    int Stop() { return child_.Stop(); }
    // Both output streams are joined so that the search for tokens covers errors as well.
    std::string out() const { return child_.out() + child_.err(); }

  private:
    engine::testing::BackgroundChild child_;
    int port_ = 0;
};

// A menu built by hand with just the objects Login is given here, starting in the signed-out
// state. The helpers act through Login and the sign-in panel and read the results back from the
// same objects.
struct MenuRig {
    engine::testing::HeadlessWorld hw;
    Login* login = nullptr;

    explicit MenuRig(const std::string& graphUrl) {
        std::string error;
        // The address is set before Login is created, so it is in place when the component starts.
        EXPECT_TRUE(engine::Settings::Set("social.graphUrl", graphUrl, &error)) << error;
        engine::World& w = hw.world();
        w.CreateObject("Player").AddComponent<Player>();
        engine::GameObject& menu = w.CreateObject("Menu");
        login = menu.AddComponent<Login>();
        login->FB_userName = w.CreateObject("Name", &menu).AddComponent<RightToLeftText>();
        login->FB_useerDp = w.CreateObject("Picture", &menu).AddComponent<engine::Image>();
        engine::GameObject& entry = w.CreateTemplate("FriendEntry");
        // The order of the two children matters: Friends() reads the name from child 1 of each
        // entry, so Face has to be created first.
        w.CreateObject("Face", &entry);
        w.CreateObject("Name", &entry).AddComponent<RightToLeftText>();
        login->friendstxtprefab = &entry;
        login->GetFriendsPos = &w.CreateObject("Friends", &menu);
        login->loginBtn = &w.CreateObject("LoginButton", &menu);
        login->logoutBtn = &w.CreateObject("LogoutButton", &menu);
        // From here to the disabled buttons below, the rig takes the state that SignedOutMenus()
        // describes.
        login->logoutBtn->SetActive(false);
        login->inviteBtn = w.CreateObject("InviteButton", &menu).AddComponent<engine::Button>();
        login->friendListBtn =
            w.CreateObject("FriendsButton", &menu).AddComponent<engine::Button>();
        login->inviteBtn->interactable = login->friendListBtn->interactable = false;
        // Waits for the SDK to be initialized, so that a test can sign in or share straight after
        // building the rig.
        Settle([] { return platform::social::FB::IsInitialized(); });
    }

    // Frames go by in real time while the network answers (five seconds at most).
    bool Settle(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. It can run 2501 times and must bear repeating.
        for (int i = 0; i < 2500; ++i) {
            if (done()) return true;
            hw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Returns once the allow button is pressed, not once the player is signed in: the outcome
    // comes in later frames and the caller has to wait for it. False means that the panel did not
    // appear or the press failed.
    bool SignIn() {
        login->FBLogin();
        if (!Settle([this] { return hw.world().Find("SocialSignIn") != nullptr; })) return false;
        hw.Step();
        return hw.Click("SocialSignIn/Card/AllowButton");
    }
    std::vector<std::string> Friends() {
        std::vector<std::string> names;
        for (const auto& entry : login->GetFriendsPos->children())
            names.push_back(entry->GetChild(1)->GetComponent<RightToLeftText>()->GetText());
        return names;
    }
    // This is not the opposite of SignedOutMenus(): a half-changed menu, say with the login button
    // hidden but the friends button still disabled, fails both.
    bool SignedInMenus() {
        return !login->loginBtn->activeSelf() && login->logoutBtn->activeSelf() &&
               login->inviteBtn->interactable && login->friendListBtn->interactable;
    }
    bool SignedOutMenus() {
        return login->loginBtn->activeSelf() && !login->logoutBtn->activeSelf() &&
               !login->inviteBtn->interactable && !login->friendListBtn->interactable;
    }
};

// The whole signed-in session: the dialog, the name and picture, the friends on two presses, a
// share, the sign-out; and never the access token in the log or the save file.
TEST(Login, SignedInSessionWithFriendsAndAShare) {
    GraphServer graph;
    ASSERT_GT(graph.port(), 0);
    MenuRig rig(graph.base());
    rig.login->FBLogin();
    EXPECT_TRUE(rig.hw.world().Find("Player") && Player::instance->FB)
        << "set as the sign-in starts";
    ASSERT_TRUE(rig.Settle([&] { return rig.hw.world().Find("SocialSignIn") != nullptr; }));
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game stands still under the dialog";
    rig.hw.Step();
    ASSERT_TRUE(rig.hw.Click("SocialSignIn/Card/AllowButton"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(rig.Settle([&] { return rig.login->FB_useerDp->sprite != nullptr; }));
    ASSERT_TRUE(rig.Settle([&] { return !rig.login->FB_userName->GetText().empty(); }));
    EXPECT_TRUE(rig.hw.log().Contains("Facebook is Login!"));
    EXPECT_TRUE(rig.hw.log().Contains("Profile Pic"));
    EXPECT_EQ(rig.login->FB_userName->GetText(), "نور");
    EXPECT_EQ(Player::instance->userName, "نور");
    const std::optional<PlayerData> kept = SaveManager::LoadPlayerData();
    ASSERT_TRUE(kept) << "saved as the sign-in succeeds, with nothing else to save it";
    EXPECT_TRUE(kept->FB);
    EXPECT_EQ(kept->userName, "نور");
    EXPECT_EQ(rig.login->FB_useerDp->sprite->width, 128);
    EXPECT_TRUE(rig.SignedInMenus());

    rig.login->GetFriendsPlayingThisGame();
    ASSERT_TRUE(rig.Settle([&] { return rig.Friends().size() == 3; }));
    rig.login->GetFriendsPlayingThisGame();
    ASSERT_TRUE(rig.Settle([&] { return rig.Friends().size() == 6; }));
    const std::vector<std::string> three = {"سارة حسن", "كريم عادل", "منة الله سمير"};
    std::vector<std::string> twice = three;
    twice.insert(twice.end(), three.begin(), three.end());
    EXPECT_EQ(rig.Friends(), twice) << "each press lists them again, in order";
    EXPECT_TRUE(rig.hw.log().Contains("the raw{\"data\":["));

    rig.login->FacebookSharefeed();
    ASSERT_TRUE(rig.Settle([&] { return rig.hw.log().Contains("ShareCallback"); }));
    ASSERT_TRUE(rig.Settle([&] { return graph.Events().size() >= 2; }));
    std::filesystem::remove(SaveManager::PlayerDataPath());

    rig.login->CallLogout();
    ASSERT_TRUE(rig.Settle([&] { return rig.hw.log().Contains("Logout Successful"); }));
    EXPECT_TRUE(rig.hw.log().Contains("Logging Out"));
    EXPECT_EQ(rig.login->FB_useerDp->sprite, nullptr);
    EXPECT_EQ(rig.login->FB_userName->GetText(), "");
    EXPECT_TRUE(Player::instance->FB);
    EXPECT_EQ(Player::instance->userName, "نور");
    EXPECT_TRUE(rig.SignedOutMenus());
    ASSERT_TRUE(SaveManager::LoadPlayerData()) << "saved as the player signs out";

    // The service's tokens: "ZV" and forty hexadecimal digits.
    const std::regex token("ZV[0-9a-f]{40}");
    for (const engine::LogLine& line : rig.hw.log().lines())
        EXPECT_FALSE(std::regex_search(line.text, token)) << line.text;
    const auto saved = engine::ReadFile(rig.hw.dataDir() + "/Player.ZVDATA");
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(std::regex_search(*saved, token));
    EXPECT_FALSE(std::regex_search(graph.out(), token)) << "the service prints none either";
}

// A cancelled sign-in shows the signed-out menus; a failed one (the service down) is logged and
// changes nothing; neither undoes the profile's note that a sign-in was started.
TEST(Login, CancelledAndFailedSignIn) {
    {
        GraphServer graph;
        MenuRig rig(graph.base());
        rig.login->loginBtn->SetActive(false);  // a state the cancel must put right
        rig.login->FBLogin();
        ASSERT_TRUE(rig.Settle([&] { return rig.hw.world().Find("SocialSignIn") != nullptr; }));
        rig.hw.Step();
        ASSERT_TRUE(rig.hw.Click("SocialSignIn/Card/CancelButton"));
        // The log line marks the moment when the cancel has been handled; the menus are compared
        // only after it.
        ASSERT_TRUE(
            rig.Settle([&] { return rig.hw.log().Contains("Facebook is not Logged in!"); }));
        EXPECT_TRUE(rig.SignedOutMenus());
        EXPECT_TRUE(Player::instance->FB);
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    {
        const engine::testing::ClosedPort gone;
        ASSERT_NE(gone.port(), 0);
        MenuRig rig(gone.base());
        // The panel opens even though nothing listens at the address, so SignIn() succeeds here
        // and the failure comes only after the allow button.
        ASSERT_TRUE(rig.SignIn());
        ASSERT_TRUE(rig.Settle([&] { return rig.hw.log().Contains("Sign-in failed: "); }));
        EXPECT_FALSE(rig.hw.log().Contains("Facebook is Login!"));
        EXPECT_FALSE(platform::social::FB::IsLoggedIn());
        // These two are as the rig left them: a failed sign-in does not touch the menus, unlike a
        // cancelled one, which sets them.
        EXPECT_TRUE(rig.login->loginBtn->activeSelf());
        EXPECT_FALSE(rig.login->friendListBtn->interactable);
        EXPECT_TRUE(Player::instance->FB);
    }
}

// A share that fails (not signed in) still reports the coins spent on it.
TEST(Login, AFailedShareStillLogsTheAppEvent) {
    GraphServer graph;
    MenuRig rig(graph.base());
    // Called without SignIn(), so the share has no session to use and is refused.
    rig.login->FacebookSharefeed();
    ASSERT_TRUE(rig.Settle([&] { return rig.hw.log().ContainsError("Not signed in"); }));
    EXPECT_TRUE(rig.hw.log().Contains("ShareCallback"));
    nlohmann::json spent;
    // Events arrive over the network, so the list is fetched afresh on each try. Only the first
    // custom event of each entry is looked at, and spent stays null until one has the wanted name.
    ASSERT_TRUE(rig.Settle([&] {
        for (const auto& e : graph.Events())
            if (e["custom_events"][0]["_eventName"] == "fb_mobile_spent_credits")
                spent = e["custom_events"][0];
        return !spent.is_null();
    }));
    // The JSON library compares whole and fractional numbers by value, so 2 and 2.0 both pass.
    EXPECT_EQ(spent["_valueToSum"], 2.0);
    EXPECT_EQ(spent["fb_content_id"], "sharelink");
}

// A Graph service that answers as an outside one may: a first name of any length and bytes, a
// friends list of thousands, a picture whose body is broken.
struct OutsideGraph {
    engine::testing::TestServer server;
    std::string firstName = "نور", picture;
    int friends = 3;

    OutsideGraph() {
        server.routes().Post("/oauth/access_token", [](const auto&, httplib::Response& res) {
            res.set_content(R"({"access_token":"ZV0123456789abcdef0123456789abcdef01234567"})",
                            "application/json");
        });
        server.routes().Get("/me", [this](const auto&, httplib::Response& res) {
            res.set_content(nlohmann::json{{"first_name", firstName}}.dump(), "application/json");
        });
        server.routes().Get("/me/picture", [this](const auto&, httplib::Response& res) {
            res.set_content(picture, "image/png");
        });
        server.routes().Get("/me/friends", [this](const auto&, httplib::Response& res) {
            nlohmann::json data = nlohmann::json::array();
            for (int k = 0; k < friends; ++k)
                data.push_back({{"name", "صاحب " + std::to_string(k)}});
            res.set_content(nlohmann::json{{"data", data}}.dump(), "application/json");
        });
        EXPECT_TRUE(server.Start());
    }
    std::string base() { return server.Url("/"); }
};

// A plain 128 x 128 picture, as the network sends one.
std::string GoodPicture() {
    return engine::backend::EncodeOpaquePng(128, 128, std::vector<uint8_t>(128 * 128 * 4, 200));
}

// Names are bounded before they are shown or saved: cut to a sane length, without the line
// breaks and control characters that would put half a name over the picture or draw boxes.
TEST(Login, OutsideNamesAreCutAndCleanedBeforeTheyAreShownOrSaved) {
    const std::string tenThousand(10000, 'a');
    const struct {
        std::string sent, shown;
    } rows[] = {
        {"نور", "نور"},
        {"نور\nالهدى", "نور الهدى"},
        {"نو\x01ر\x7f\u202e", "نور"},
        {tenThousand, std::string(kMostNameLetters, 'a') + "…"},
        {std::string(400000, 'b'), std::string(kMostNameLetters, 'b') + "…"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sent.substr(0, 20));
        OutsideGraph graph;
        graph.firstName = r.sent;
        graph.picture = GoodPicture();
        MenuRig rig(graph.base());
        ASSERT_TRUE(rig.SignIn());
        ASSERT_TRUE(rig.Settle([&] { return !Player::instance->userName.value_or("").empty(); }));
        EXPECT_EQ(rig.login->FB_userName->GetText(), r.shown);
        EXPECT_EQ(Player::instance->userName, r.shown);
        const auto saved = engine::ReadFile(SaveManager::PlayerDataPath());
        ASSERT_TRUE(saved);
        EXPECT_LT(saved->size(), 4000u) << "the save keeps the cut name";
    }
}

// Thousands of friends are not built in one frame, nor again on every press: the list stops at
// its first entries, and says so.
TEST(Login, TheFriendsListIsCapped) {
    OutsideGraph graph;
    graph.picture = GoodPicture();
    graph.friends = 15000;
    MenuRig rig(graph.base());
    ASSERT_TRUE(rig.SignIn());
    ASSERT_TRUE(rig.Settle([&] { return rig.SignedInMenus(); }));
    auto answers = [&] {
        int n = 0;
        for (const engine::LogLine& line : rig.hw.log().lines())
            n += line.text == "Friends: 15000 in the answer; the list shows its first 100";
        return n;
    };
    rig.login->GetFriendsPlayingThisGame();
    ASSERT_TRUE(rig.Settle([&] { return answers() == 1; }));
    EXPECT_EQ(rig.Friends().size(), Login::kMostFriendsShown);
    EXPECT_EQ(rig.Friends()[0], "صاحب 0");
    rig.login->GetFriendsPlayingThisGame();
    ASSERT_TRUE(rig.Settle([&] { return answers() == 2; }));
    EXPECT_EQ(rig.Friends().size(), Login::kMostFriendsShown) << "a second press adds none";
}

// A picture is taken only if it decodes; one that does not leaves the picture shown before.
TEST(Login, APictureIsKeptOnlyIfItDecodes) {
    const std::string good = GoodPicture();
    // The first image data chunk: its length at byte 33, its type at 37, its body from 41.
    ASSERT_EQ(good.compare(37, 4, "IDAT"), 0);
    const size_t bodyLength =
        (static_cast<unsigned char>(good[35]) << 8) | static_cast<unsigned char>(good[36]);
    std::string damaged = good;
    damaged[41 + bodyLength / 2] ^= 0x55;  // its checksum no longer matches
    std::string garbled = damaged;         // the same, with a checksum that matches
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(garbled.data() + 37), bodyLength + 4);
    for (int k = 0; k < 4; ++k)
        garbled[41 + bodyLength + k] = static_cast<char>((crc >> (24 - 8 * k)) & 0xFF);
    const struct {
        const char* what;
        std::string sent;
        bool kept;
    } rows[] = {
        {"whole", good, true},
        {"a damaged body", damaged, false},
        {"a body that does not inflate", garbled, false},
        {"cut short", good.substr(0, good.size() / 2), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        OutsideGraph graph;
        graph.picture = r.sent;
        MenuRig rig(graph.base());
        const engine::SpritePtr before = engine::Sprite::Builtin(engine::Sprite::Shape::Circle);
        rig.login->FB_useerDp->sprite = before;
        ASSERT_TRUE(rig.SignIn());
        ASSERT_TRUE(rig.Settle([&] {
            return rig.hw.log().Contains("Profile Pic") ||
                   rig.hw.log().Contains("The picture cannot be used");
        }));
        EXPECT_EQ(rig.login->FB_useerDp->sprite != before, r.kept);
    }
}

}  // namespace
