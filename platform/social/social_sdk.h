#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "platform/social/json_value.h"

namespace platform::social {

struct LoginResult {
    std::string error;       // empty unless the sign-in failed
    bool cancelled = false;  // the player said no
    std::vector<std::string> grantedPermissions;
};

struct GraphResult {
    std::string error;  // empty unless the request failed
    JsonValue::Object resultDictionary;
    std::string rawResult;
    engine::SpritePtr texture;  // a picture answer, else null
};

// What a Graph path answered, read as API hands it to its caller: a picture becomes a texture
// (or an error when it cannot be used); anything else is JSON, its top object the result
// dictionary (or an error when it is no JSON).
GraphResult ReadGraphAnswer(const std::string& body);

struct ShareResult {
    std::string error;
    bool cancelled = false;
    std::string rawResult;
};

// The social network's SDK. Ours speaks the network's Graph paths over HTTP(S) to the host of the
// setting "social.graphUrl" (the app's id is "social.appId"), and draws the sign-in dialog itself:
// a panel over the game that lists the permissions asked for, with allow and cancel. Allowing
// asks the service for an access token, which the SDK keeps in memory and sends in a request
// header only: it never reaches the log, the save file or an address.
//
// Every call returns at once and reports through its callback on a later frame, on the main
// thread. The SDK's state belongs to the running world and goes with it.
struct FB {
    static bool IsInitialized();
    // `onHideUnity` hears false when the SDK's dialog covers the game and true when it is gone.
    static void Init(std::function<void()> onInitComplete,
                     std::function<void(bool isGameShown)> onHideUnity);
    static void ActivateApp();

    static bool IsLoggedIn();
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const LoginResult&)> callback);
    static void LogOut();

    // A GET of a Graph path ("/me?fields=first_name"); a picture answer also comes as a texture.
    static void API(const std::string& query, std::function<void(const GraphResult&)> callback);

    static void ShareLink(const std::string& contentURL, const std::string& contentTitle,
                          const std::string& contentDescription, const std::string& photoURL,
                          std::function<void(const ShareResult&)> callback);

    static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);
};

}  // namespace platform::social
