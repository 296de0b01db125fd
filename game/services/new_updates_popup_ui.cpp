#include "game/services/new_updates_popup_ui.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/web/web_request.h"
#include "game/services/outside_text.h"
#include "game/ui/right_to_left_text.h"
#include "platform/device/address_opener.h"

namespace {

// As much as the popup's box holds in four lines; the box clips what the lines still overrun (a
// word longer than a line).
constexpr size_t kMostDescriptionLetters = 140;

}  // namespace

void NewUpdatesPopupUI::Start() {
    if (isAlreadyCheckedForUpdates) return;
    StopAllCoroutines();
    StartCoroutine(CheckForUpdates());
}

engine::Routine NewUpdatesPopupUI::CheckForUpdates() {
    // Nothing of the network in the scene's first frame, which is what a launch waits for: the
    // check begins once that frame is on the screen, and the network library loads meanwhile,
    // off the main thread.
    co_await engine::NextFrame{};
    co_await engine::WaitUntil{[] { return engine::WebRequest::NetworkReady(); }};
    auto request = engine::WebRequest::Get(jsonDataURL);
    request->timeout = kTimeoutSeconds;
    request->maxBodyBytes = kMaxDocumentBytes;
    request->SendWebRequest();
    co_await engine::WaitUntil{[&request] { return request->isDone(); }};

    isAlreadyCheckedForUpdates = true;
    // An error status still carries a document to read; only a failed connection has none.
    if (request->result() == engine::WebRequest::Result::ConnectionError) {
        engine::Log("Update check: " + request->error());
        co_return;
    }
    std::string error;
    if (!UpgradeSystem::GameData::FromJson(request->text(), latestGameData, &error)) {
        engine::Log("Update check: the document at " + jsonDataURL + " is " + error);
        co_return;
    }
    if (IsAnotherVersion(latestGameData.Version, engine::Application::version())) ShowPopup();
}

// Versions are not ordered: a document naming 1.0 opens the popup in game version 1.1 just as one
// naming 1.2 does.
bool NewUpdatesPopupUI::IsAnotherVersion(const std::string& documentVersion,
                                         const std::string& gameVersion) {
    return !documentVersion.empty() && documentVersion != gameVersion;
}

void NewUpdatesPopupUI::ShowPopup() {
    if (uiNotNowButton) uiNotNowButton->onClick.AddListener(this, &NewUpdatesPopupUI::HidePopup);
    if (uiUpdateButton)
        uiUpdateButton->onClick.AddListener([self = engine::Ref<NewUpdatesPopupUI>(this)] {
            if (!self) return;
            platform::device::AddressOpener::OpenURL(self->latestGameData.Url);
            self->HidePopup();
        });
    if (uiDescriptionText && !latestGameData.Description.empty())
        uiDescriptionText->SetText(
            BoundedText(latestGameData.Description, kMostDescriptionLetters));
    if (uiCanvas) uiCanvas->SetActive(true);
}

void NewUpdatesPopupUI::HidePopup() {
    if (uiCanvas) uiCanvas->SetActive(false);
    if (uiNotNowButton) uiNotNowButton->onClick.RemoveAllListeners();
    if (uiUpdateButton) uiUpdateButton->onClick.RemoveAllListeners();
}
