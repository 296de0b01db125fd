#pragma once
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class RightToLeftText;
namespace platform::social {
struct LoginResult;
struct GraphResult;
struct ShareResult;
}  // namespace platform::social

// Signing in to the social network from a menu: the player's first name and picture once signed
// in, the friends who also play, and a share of the game's store page (reported to the network
// as spent credits). The sign-in and sign-out buttons follow the state, also when the scene
// opens with the player still signed in from earlier in the run.
class SocialAccountBase : public engine::Component {
  public:
    engine::Ref<engine::Image> FB_useerDp;  // the profile picture
    engine::Ref<engine::AudioSource> click;

    void Awake() override;
    void FBLogin();
    void CallLogout();
    void FacebookSharefeed();
    // Reports coins spent on `item` to the network as the app event "fb_mobile_spent_credits".
    static void SpentCoins(int coins, const std::string& item);

    static constexpr const char* kStorePackage = "com.KelvaroGames.Zarvello";

  protected:
    // The first name shown (or cleared).
    virtual void ShowName(const std::string& name) = 0;
    // The menus for the signed-in state, or the signed-out one.
    virtual void DealWithFBMenus(bool isLoggedIn) = 0;
    void RequestNameAndPicture();
    void Click();

  private:
    void InitCallBack();
    void AuthCallBack(const platform::social::LoginResult& result);
    void DisplayUsername(const platform::social::GraphResult& result);
    void DisplayProfilePic(const platform::social::GraphResult& result);
    static void ShareCallback(const platform::social::ShareResult& result);
    engine::Routine Logout();
};

class Login : public SocialAccountBase {
  public:
    engine::Ref<RightToLeftText> FB_userName;
    engine::Ref<engine::GameObject> friendstxtprefab;  // one friend entry; child 1 holds the name
    engine::Ref<engine::GameObject> GetFriendsPos;     // where the entries go
    engine::Ref<engine::GameObject> loginBtn, logoutBtn;
    engine::Ref<engine::Button> inviteBtn, friendListBtn;

    // Lists the friends who also play; every press adds the list again under the earlier one, up
    // to kMostFriendsShown entries in all (as many as one frame builds without a hitch).
    void GetFriendsPlayingThisGame();
    static constexpr size_t kMostFriendsShown = 100;

  protected:
    void ShowName(const std::string& name) override;
    void DealWithFBMenus(bool isLoggedIn) override;
};

// The simpler sign-in of a screen without buttons of its own: the name in a plain text.
class Account : public SocialAccountBase {
  public:
    engine::Ref<engine::Text> FB_userName;

  protected:
    void ShowName(const std::string& name) override;
    void DealWithFBMenus(bool isLoggedIn) override;
};
