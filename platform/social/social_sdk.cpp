/*
 * Runs sign-in, Graph requests, sharing and app events over one SdkState component, reached
 * through StateRef and State. Send puts each request on a pending list that Update polls every
 * frame, while failures known at once are queued with Later, so both come back from the frame
 * loop. Init has to finish, and a sign-in has to store a token, before API or ShareLink sends
 * anything. Answers pass through ErrorOf first, and their content is read only when it finds no
 * error.
 */
#include "platform/social/social_sdk.h"

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/web/web_request.h"
#include "engine/world.h"
#include "platform/social/picture.h"
#include "platform/social/sign_in_panel.h"

namespace platform::social {
namespace {

constexpr double kTimeoutSeconds = 15;
constexpr int64_t kMaxAnswerBytes = 1 << 20;  // a picture of 128 x 128 is far below
constexpr size_t kMaxTokenLength = 1024;

// The SDK's state lives on an object of the running world that survives scene loads: its
// requests are polled from the frame loop, and a fresh world starts signed out.
class SdkState : public engine::Component {
  public:
    bool initialized = false;
    std::string accessToken;  // never logged, never written anywhere
    // True from the opening of the panel until a cancel or the token request's answer; a second
    // sign-in is refused meanwhile.
    bool signingIn = false;
    std::function<void(bool)> onHide;

    struct Pending {
        std::unique_ptr<engine::WebRequest> request;
        std::function<void(const engine::WebRequest&)> onDone;
    };
    std::vector<std::shared_ptr<Pending>> pending;  // shared: a component can be copied
    std::vector<std::function<void()>> nextFrame;

    void Update() override {
        // The list is taken out before it runs, so an action that calls Later adds to the emptied
        // list and waits for the next frame instead of growing the vector being walked.
        auto due = std::move(nextFrame);
        nextFrame.clear();
        for (auto& action : due) action();
        // Walked by index with the size read anew, because onDone may Send again and reallocate
        // the vector. A finished entry leaves the list before its callback runs, and i stays put:
        // with A, B, C and B done at 1, C slides to 1 and is looked at next.
        for (size_t i = 0; i < pending.size();) {
            if (!pending[i]->request->isDone()) {
                ++i;
                continue;
            }
            std::shared_ptr<Pending> done = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            done->onDone(*done->request);
        }
    }
};

engine::Ref<SdkState>& StateRef() {
    static engine::Ref<SdkState> state;
    return state;
}

// Creates the holder object on first use, and again when the Ref no longer points at a live
// component. Callbacks that run on a later frame call this anew instead of keeping a reference.
SdkState& State() {
    engine::Ref<SdkState>& ref = StateRef();
    if (!ref) {
        engine::GameObject& holder = engine::World::Current().CreateObject("SocialSdk");
        engine::DontDestroyOnLoad(holder);
        ref = holder.AddComponent<SdkState>();
    }
    return *ref;
}

void Later(std::function<void()> action) { State().nextFrame.push_back(std::move(action)); }

// A missing key reads as empty text.
std::string Setting(const char* key) {
    return engine::Settings::Has(key) ? engine::Settings::GetString(key) : "";
}

// The Graph host without its last slash, or empty when the setting is no web address.
std::string GraphBase() {
    // Every trailing slash is dropped, since callers append a path that begins with one. The
    // prefix test is case-sensitive.
    std::string base = Setting("social.graphUrl");
    if (!base.starts_with("http://") && !base.starts_with("https://")) return {};
    while (base.ends_with('/')) base.pop_back();
    return base;
}

// A Graph path must start with a slash, so that nothing in it can name another host.
bool IsGraphPath(const std::string& path) {
    // The caller must percent-encode beforehand: "/me?fields=first_name" passes, while a space, a
    // control character, a non-ASCII byte or a '#', which would start a fragment, is refused.
    if (path.empty() || path[0] != '/' || path.size() > 2048) return false;
    for (unsigned char c : path)
        if (c <= 0x20 || c >= 0x7F || c == '#') return false;
    return true;
}

// Percent-encodes byte by byte, so that '&' and '=' inside a value cannot split the form: "a b&"
// becomes "a%20b%26". A UTF-8 letter turns into several escapes.
std::string FormEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and c >> 4 has to stay within the
    // 16 hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// Takes ownership of the request and keeps it in the pending list until Update passes it to
// onDone; the reference onDone gets lasts only for that call. With signedIn false the token stays
// off the request, as for the sign-in itself and app events. Limits and header are set before
// sending.
void Send(std::unique_ptr<engine::WebRequest> request, bool signedIn,
          std::function<void(const engine::WebRequest&)> onDone) {
    SdkState& state = State();
    request->timeout = kTimeoutSeconds;
    request->maxBodyBytes = kMaxAnswerBytes;
    if (signedIn) request->SetRequestHeader("Authorization", "Bearer " + state.accessToken);
    request->SendWebRequest();
    state.pending.push_back(std::make_shared<SdkState::Pending>(
        SdkState::Pending{std::move(request), std::move(onDone)}));
}

// What went wrong with an answer: the network's own error message when it sent one.
std::string ErrorOf(const engine::WebRequest& request) {
    // Empty text means success, and callers branch on that. For an HTTP error the body's
    // error.message is preferred, cut to 300 characters, as in "HTTP 400: Bad scope"; if the body
    // is not JSON or lacks either level, only the code is given.
    if (request.result() == engine::WebRequest::Result::Success) return {};
    if (request.result() == engine::WebRequest::Result::ProtocolError) {
        if (auto answer = DeserializeJson(request.text()))
            if (const JsonValue* error = answer->Get("error"))
                if (const JsonValue* message = error->Get("message"))
                    return "HTTP " + std::to_string(request.responseCode()) + ": " +
                           message->ToText().substr(0, 300);
        return "HTTP " + std::to_string(request.responseCode());
    }
    return request.error();
}

// The token becomes part of a header line, where a line break would end the header, so only
// visible ASCII is accepted. A length of 1024 passes and 1025 does not.
bool IsToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenLength) return false;
    for (unsigned char c : token)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

}  // namespace

// Asks StateRef, not State, so that a mere question does not create the holder object.
bool FB::IsInitialized() { return StateRef() && StateRef()->initialized; }

void FB::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    SdkState& state = State();
    state.onHide = std::move(onHideUnity);
    // The flag is set before the callback, which may therefore sign in straight away. With an
    // unusable address the callback still runs but the flag stays as it was, so a caller has to
    // ask IsInitialized.
    Later([onInitComplete = std::move(onInitComplete)] {
        if (GraphBase().empty())
            engine::LogError(
                "The social network's address (social.graphUrl) is not an http or https address");
        else
            State().initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

void FB::ActivateApp() { LogAppEvent("fb_mobile_activate_app", std::nullopt, {}); }

bool FB::IsLoggedIn() { return StateRef() && !StateRef()->accessToken.empty(); }

void FB::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) {
    SdkState& state = State();
    // Holds a copy of the callback and reports through Later, so a refused call never calls back
    // before it has returned.
    auto fail = [callback](std::string error) {
        Later([callback, error] {
            LoginResult result;
            result.error = error;
            if (callback) callback(result);
        });
    };
    if (!state.initialized) return fail("The social SDK is not initialized");
    if (state.signingIn) return fail("A sign-in is already under way");
    state.signingIn = true;
    // Paired with the true sent first thing in the panel's answer, whether the player allows or
    // cancels.
    if (state.onHide) state.onHide(false);
    SignInPanel::Open(permissions, [permissions, callback](bool allowed) {
        SdkState& s = State();
        if (s.onHide) s.onHide(true);
        if (!allowed) {
            // Cleared before the callback, so that the callback can start another sign-in.
            s.signingIn = false;
            LoginResult result;
            result.cancelled = true;
            if (callback) callback(result);
            return;
        }
        std::string scope;
        // Joins with commas: "public_profile" and "email" give "public_profile,email", which
        // FormEncode sends as "public_profile%2Cemail".
        for (const std::string& p : permissions) scope += (scope.empty() ? "" : ",") + p;
        auto request = engine::WebRequest::Post(
            GraphBase() + "/oauth/access_token",
            "client_id=" + FormEncode(Setting("social.appId")) + "&scope=" + FormEncode(scope),
            "application/x-www-form-urlencoded");
        Send(std::move(request), false, [permissions, callback](const engine::WebRequest& answer) {
            SdkState& st = State();
            st.signingIn = false;
            LoginResult result;
            // Names declared in these conditions live to the end of the whole chain. The token
            // pointer leads into body, so its text is copied inside the last branch.
            if (std::string error = ErrorOf(answer); !error.empty()) {
                result.error = "Sign-in failed: " + error;
            } else if (auto body = DeserializeJson(answer.text()); !body) {
                result.error = "Sign-in failed: the answer is not JSON";
            } else if (const JsonValue* token = body->Get("access_token");
                       !token || !IsToken(token->ToText())) {
                result.error = "Sign-in failed: the answer holds no access token";
            } else {
                st.accessToken = token->ToText();
                result.grantedPermissions = permissions;
            }
            if (callback) callback(result);
        });
    });
}

// Until that frame IsLoggedIn still says true and new requests still carry the token.
void FB::LogOut() {
    // The token goes at the next frame, as a real SDK's sign-out completes after the call.
    Later([] { State().accessToken.clear(); });
}

void FB::API(const std::string& query, std::function<void(const GraphResult&)> callback) {
    auto fail = [callback](std::string error) {
        Later([callback, error] {
            GraphResult result;
            result.error = error;
            if (callback) callback(result);
        });
    };
    if (!IsInitialized()) return fail("The social SDK is not initialized");
    if (!IsLoggedIn()) return fail("Not signed in");
    if (!IsGraphPath(query)) return fail("Not a Graph path: " + query.substr(0, 100));
    Send(engine::WebRequest::Get(GraphBase() + query), true,
         [callback](const engine::WebRequest& answer) {
             GraphResult result;
             result.error = ErrorOf(answer);
             // Replaces the whole result, so an unreadable body of a successful request also
             // arrives as an error.
             if (result.error.empty()) result = ReadGraphAnswer(answer.text());
             if (callback) callback(result);
         });
}

GraphResult ReadGraphAnswer(const std::string& body) {
    GraphResult result;
    // Tested first because picture bytes are not JSON. For a picture rawResult and the dictionary
    // stay empty.
    if (IsPicture(body)) {
        std::string why;
        result.texture = KeepPicture(body, &why);
        if (!result.texture) result.error = "The picture cannot be used: " + why;
        return result;
    }
    result.rawResult = body;
    std::string why;
    if (auto json = DeserializeJson(body, &why)) {
        // JSON whose top is an array or a plain value is no error: the dictionary stays empty and
        // rawResult holds the text.
        if (const auto* object = json->AsObject()) result.resultDictionary = *object;
    } else {
        result.error = "The answer is " + why;
    }
    return result;
}

void FB::ShareLink(const std::string& contentURL, const std::string& contentTitle,
                   const std::string& contentDescription, const std::string& photoURL,
                   std::function<void(const ShareResult&)> callback) {
    auto fail = [callback](std::string error) {
        Later([callback, error] {
            ShareResult result;
            result.error = error;
            if (callback) callback(result);
        });
    };
    if (!IsInitialized()) return fail("The social SDK is not initialized");
    if (!IsLoggedIn()) return fail("Not signed in");
    // Link and name are sent even when empty; description and picture are left out then.
    std::string form = "link=" + FormEncode(contentURL) + "&name=" + FormEncode(contentTitle);
    if (!contentDescription.empty()) form += "&description=" + FormEncode(contentDescription);
    if (!photoURL.empty()) form += "&picture=" + FormEncode(photoURL);
    Send(engine::WebRequest::Post(GraphBase() + "/me/feed", form,
                                  "application/x-www-form-urlencoded"),
         true, [callback](const engine::WebRequest& answer) {
             ShareResult result;
             result.error = ErrorOf(answer);
             if (result.error.empty()) result.rawResult = answer.text();
             if (callback) callback(result);
         });
}

// Has no callback: an event that is not sent or not delivered leaves only a warning in the log.
void FB::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters) {
    if (!IsInitialized()) {
        engine::LogWarning("App event " + logEvent +
                           " not sent: the social SDK is not initialized");
        return;
    }
    nlohmann::json event = {{"_eventName", logEvent}};
    if (valueToSum) event["_valueToSum"] = *valueToSum;
    // Written last, so a parameter named "_eventName" or "_valueToSum" replaces the value set
    // above. Values go as text: a "song" of "1" stays a string.
    for (const auto& [key, value] : parameters) event[key] = value;
    // The array is spelled out because nlohmann picks object or array from the shape of the
    // braces; the events must form a list even when there is one.
    const nlohmann::json body = {{"event", "CUSTOM_APP_EVENTS"},
                                 {"custom_events", nlohmann::json::array({event})}};
    const std::string path = "/" + FormEncode(Setting("social.appId")) + "/activities";
    Send(engine::WebRequest::Post(GraphBase() + path, body.dump(), "application/json"), false,
         [logEvent](const engine::WebRequest& answer) {
             if (std::string error = ErrorOf(answer); !error.empty())
                 engine::LogWarning("App event " + logEvent + " not delivered: " + error);
         });
}

}  // namespace platform::social
