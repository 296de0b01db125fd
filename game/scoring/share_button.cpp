#include "game/scoring/share_button.h"

#include <string>

#include "engine/log.h"
#include "engine/screen_capture.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "platform/share/share_sheet.h"

std::string ShareButton::StoreLink() {
    return "https://" + engine::Settings::GetString("store.host") +
           "/store/apps/details?id=com.KelvaroGames.Zarvello";
}

void ShareButton::OnShareSSBtn() {
    StartCoroutine(CaptureAndShare());
    if (sound) sound->Play();
}

// The screen keeps animating meanwhile: the picture is the frame of the press, fully drawn.
engine::Routine ShareButton::CaptureAndShare() {
    co_await engine::EndOfFrame{};
    const std::string png = engine::ScreenCapture::CaptureScreenshotAsPNG();
    if (png.empty()) {
        engine::LogError("Share: nothing draws the screen, so there is no picture to share");
        co_return;
    }
    const std::string path = engine::Paths::temporaryCachePath() + "/" + kFileName;
    std::string error;
    if (!engine::WriteFileAtomic(path, png, &error)) {
        engine::LogError("Share: " + error);
        co_return;
    }
    platform::share::ShareRequest request;
    request.files = {path};
    request.subject = kSubject;
    request.text = kText;
    request.url = StoreLink();
    // The sheet may answer after this screen has gone, so the answer needs nothing of it.
    platform::share::CurrentShareSheet().Share(
        request, [](platform::share::ShareResult result, const std::string& target) {
            engine::Log("Share result: " + std::string(platform::share::ToString(result)) +
                        ", selected app: " + target);
        });
}
