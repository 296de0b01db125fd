/*
 * Fetches a version document in a coroutine and opens a popup when its version text differs from
 * the game's. Start launches CheckForUpdates unless the static flag says this run has had its
 * check. The parsed document stays in latestGameData, from which ShowPopup takes the description
 * and the update button takes the address. ShowPopup adds the button listeners and HidePopup
 * removes them, so the two must stay paired.
 */
#include "game/services/new_updates_popup_ui.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/web/web_request.h"
#include "game/ui/right_to_left_text.h"
#include "platform/device/address_opener.h"

namespace {

constexpr size_t kMaxDescriptionBytes = 600;

// A description too long for the popup ends at a whole character.
std::string Shortened(std::string text) {
    if (text.size() <= kMaxDescriptionBytes) return text;
    // text[end] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx),
    // cutting there would split a character, so the cut moves back: with a two-byte letter at 599
    // and 600, end goes from 600 to 599 and the whole letter is dropped. The ellipsis comes on top
    // of the limit.
    size_t end = kMaxDescriptionBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "…";
}

}  // namespace

void NewUpdatesPopupUI::Start() {
    if (isAlreadyCheckedForUpdates) return;
    StopAllCoroutines();
    StartCoroutine(CheckForUpdates());
}

engine::Routine NewUpdatesPopupUI::CheckForUpdates() {
    auto request = engine::WebRequest::Get(jsonDataURL);
    request->timeout = kTimeoutSeconds;
    request->maxBodyBytes = kMaxDocumentBytes;
    request->SendWebRequest();
    co_await engine::WaitUntil{[&request] { return request->isDone(); }};

    // Set before the result is judged, so a failed connection or an unreadable document also uses
    // up this run's check.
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
    // An empty description leaves the popup's present text in place.
    if (uiDescriptionText && !latestGameData.Description.empty())
        uiDescriptionText->SetText(Shortened(latestGameData.Description));
    if (uiCanvas) uiCanvas->SetActive(true);
}

void NewUpdatesPopupUI::HidePopup() {
    if (uiCanvas) uiCanvas->SetActive(false);
    if (uiNotNowButton) uiNotNowButton->onClick.RemoveAllListeners();
    if (uiUpdateButton) uiUpdateButton->onClick.RemoveAllListeners();
}
