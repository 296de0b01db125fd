/*
 * Drives a social sign-in from a menu: starting the network's SDK, signing in and out, fetching
 * the first name and picture, sharing the store page and listing friends. Whether the SDK was
 * already running, has just started or has just answered a sign-in, control ends in
 * DealWithFBMenus, which each subclass implements for its own widgets and which requests the name
 * and picture when signed in. Answers arrive through callbacks that hold a Ref to the component
 * and test it first, so one that outlives its menu is dropped. The player's profile is the shared
 * state, saved after a sign-in, after a name arrives and after a sign-out.
 */
#include "game/services/login.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/profile/player.h"
#include "game/services/outside_text.h"
#include "game/ui/right_to_left_text.h"
#include "platform/arabic/shaper.h"
#include "platform/social/social_sdk.h"

using platform::social::FB;

// The SDK outlives a scene, so a menu opened later in the run finds it initialised and goes
// straight to InitCallBack instead of calling Init again.
void SocialAccountBase::Awake() {
    if (FB::IsInitialized()) {
        FB::ActivateApp();
        InitCallBack();
        return;
    }
    FB::Init(
        [self = engine::Ref<SocialAccountBase>(this)] {
            if (FB::IsInitialized()) {
                FB::ActivateApp();
                if (self) self->InitCallBack();
            } else {
                engine::LogError("Couldn't initialize");
            }
        },
        // The game stands still while the network's dialog covers it.
        [](bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1 : 0); });
}

// A player signed in earlier in the run sees the signed-in menus again.
void SocialAccountBase::InitCallBack() {
    // When nobody is signed in the menus are not touched, so the buttons stay as the scene set
    // them.
    if (FB::IsLoggedIn()) DealWithFBMenus(true);
}

void SocialAccountBase::FBLogin() {
    Click();
    FB::LogInWithReadPermissions(
        {"public_profile", "user_friends"},
        [self = engine::Ref<SocialAccountBase>(this)](const platform::social::LoginResult& r) {
            if (self) self->AuthCallBack(r);
        });
    Player::instance->FB = true;
}

// An error returns before the menus change. Without one, the SDK's own state decides, so a sign-in
// that ended without a session shows the signed-out menus.
void SocialAccountBase::AuthCallBack(const platform::social::LoginResult& result) {
    if (!result.error.empty()) {
        engine::Log(result.error);
        return;
    }
    engine::Log(FB::IsLoggedIn() ? "Facebook is Login!" : "Facebook is not Logged in!");
    // Kept at once: nothing else may save in this launch, and the sign-in would be lost at quit.
    if (FB::IsLoggedIn() && Player::instance) Player::instance->SavePlayerData();
    DealWithFBMenus(FB::IsLoggedIn());
}

// Two independent requests: each answer fills its own widget, so their order does not matter and
// one may fail without the other.
void SocialAccountBase::RequestNameAndPicture() {
    const engine::Ref<SocialAccountBase> self(this);
    FB::API("/me?fields=first_name", [self](const platform::social::GraphResult& r) {
        if (self) self->DisplayUsername(r);
    });
    FB::API("/me/picture?type=square&height=128&width=128",
            [self](const platform::social::GraphResult& r) {
                if (self) self->DisplayProfilePic(r);
            });
}

// An answer without a first name counts as an empty one, which is shown and saved like any other.
void SocialAccountBase::DisplayUsername(const platform::social::GraphResult& result) {
    if (!result.error.empty()) {
        engine::Log(result.error);
        return;
    }
    // Bounded before it is shown or saved: the network's text may be anything, of any length.
    auto it = result.resultDictionary.find("first_name");
    const std::string name = it == result.resultDictionary.end()
                                 ? std::string()
                                 : BoundedText(it->second.ToText(), kMostNameLetters);
    ShowName(name);
    engine::Log(name);
    Player::instance->userName = name;
    Player::instance->SavePlayerData();
}

// The texture, not the error text, decides success; without one the current picture stays.
void SocialAccountBase::DisplayProfilePic(const platform::social::GraphResult& result) {
    if (!result.texture) {
        engine::Log(result.error);
        return;
    }
    engine::Log("Profile Pic");
    if (FB_useerDp) {
        FB_useerDp->sprite = result.texture;
        FB_useerDp->color = engine::Color::White();
    }
}

void SocialAccountBase::CallLogout() {
    Click();
    StartCoroutine(Logout());
}

engine::Routine SocialAccountBase::Logout() {
    FB::LogOut();
    // Signing out may take several frames, so the state is polled once a frame, and the name,
    // picture and buttons change once the session has ended. There is no time limit on the wait.
    while (FB::IsLoggedIn()) {
        engine::Log("Logging Out");
        co_await engine::NextFrame{};
    }
    engine::Log("Logout Successful");
    if (FB_useerDp) FB_useerDp->sprite = nullptr;
    // Clears the label only; the name held in the profile is not changed here.
    ShowName("");
    if (Player::instance) Player::instance->SavePlayerData();
    // The sign-in button comes back, so the player can sign in again.
    DealWithFBMenus(false);
}

void SocialAccountBase::FacebookSharefeed() {
    Click();
    const std::string host =
        engine::Settings::Has("store.host") ? engine::Settings::GetString("store.host") : "";
    const std::string address = "https://" + host + "/store/apps/details?id=" + kStorePackage;
    FB::ShareLink(address, "أجدع لعبة إيقاعات أبطال الشعبي", "", "",
                  &SocialAccountBase::ShareCallback);
}

// Static, so it needs no living component when the answer comes.
void SocialAccountBase::ShareCallback(const platform::social::ShareResult& result) {
    engine::Log("ShareCallback");
    SpentCoins(2, "sharelink");
    if (!result.error.empty())
        engine::LogError(result.error);
    else
        engine::Log(result.rawResult);
}

// Only a report to the network: the player's own coins are not changed here.
void SocialAccountBase::SpentCoins(int coins, const std::string& item) {
    FB::LogAppEvent("fb_mobile_spent_credits", static_cast<float>(coins),
                    {{"fb_content_id", item}});
}

void SocialAccountBase::Click() {
    if (click) click->Play();
}

void Login::GetFriendsPlayingThisGame() {
    Click();
    FB::API("/me/friends", [self = engine::Ref<Login>(this)](
                               const platform::social::GraphResult& result) {
        if (!self) return;
        engine::Log("the raw" + result.rawResult);
        if (!result.error.empty()) {
            engine::Log(result.error);
            return;
        }
        const auto parsed = platform::social::DeserializeJson(result.rawResult);
        const platform::social::JsonValue* data = parsed ? parsed->Get("data") : nullptr;
        const auto* friends = data ? data->AsArray() : nullptr;
        // An answer that does not parse, or whose "data" is missing or not an array, lists
        // nothing.
        if (!friends || !self->friendstxtprefab || !self->GetFriendsPos) return;
        // Counting the entries already under the parent makes the cap hold across presses: with 60
        // there and 70 in the answer, 40 are added and the loop stops at the 41st.
        size_t listed = static_cast<size_t>(self->GetFriendsPos->childCount());
        for (const platform::social::JsonValue& entry : *friends) {
            if (listed >= kMostFriendsShown) {
                engine::Log("Friends: " + std::to_string(friends->size()) +
                            " in the answer; the list shows its first " +
                            std::to_string(kMostFriendsShown));
                break;
            }
            ++listed;
            const platform::social::JsonValue* name = entry.Get("name");
            engine::GameObject& copy =
                engine::Instantiate(*self->friendstxtprefab, self->GetFriendsPos.get());
            copy.SetActive(true);
            // A friend without a name still gets an entry, with an empty label.
            if (engine::GameObject* label = copy.GetChild(1))
                if (auto* text = label->GetComponent<RightToLeftText>())
                    text->SetText(name ? BoundedText(name->ToText(), kMostNameLetters) : "");
        }
    });
}

void Login::ShowName(const std::string& name) {
    if (FB_userName) FB_userName->SetText(name);
}

void Login::DealWithFBMenus(bool isLoggedIn) {
    if (isLoggedIn) RequestNameAndPicture();
    if (loginBtn) loginBtn->SetActive(!isLoggedIn);
    if (logoutBtn) logoutBtn->SetActive(isLoggedIn);
    // These two stay visible when signed out but cannot be pressed, unlike the sign-in and
    // sign-out buttons, which replace each other.
    if (inviteBtn) inviteBtn->interactable = isLoggedIn;
    if (friendListBtn) friendListBtn->interactable = isLoggedIn;
}

void Account::ShowName(const std::string& name) {
    // A plain text widget takes the string as it is, so the Arabic shaping is done here.
    if (FB_userName) FB_userName->text = platform::arabic::Fix(name, true, true);
}

// Nothing to switch when signed out: Logout itself clears the name and picture.
void Account::DealWithFBMenus(bool isLoggedIn) {
    if (isLoggedIn) RequestNameAndPicture();
}
