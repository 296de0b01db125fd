// The loading step of an online song: its audio and chart come from the content server, and are
// kept in the device cache when the player keeps songs, so that later plays read them from there.
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/compat/charconv.h"
#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/web/web_request.h"
#include "game/play/download_paths.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "platform/arabic/shaper.h"

namespace {

using engine::WebRequest;

const char* const kAudioWaitText = "الصبر يا جدعان";
const char* const kChartWaitText = "تحميل الإيقاعات";
const char* const kFailedTitle = "خطأ في التنزيل";
const char* const kFailedText = "الرجاء إعادة المحاولة لاحقاً";
constexpr double kPollSeconds = 0.01;

bool KeepsSongs() {
    Player* p = Player::instance.get();
    return p && p->saveSongs;
}

std::string ProgressLine(float progress) {
    char digits[32];
    const auto end = engine::to_chars(digits, digits + sizeof digits, progress).ptr;
    return "Download Progress: " + std::string(digits, end);
}

// The share as a whole percentage, as the player reads it: 0.456 shows 46 %.
std::string Percentage(float progress) {
    const long percent = std::lround(static_cast<double>(progress) * 100.0);
    return platform::arabic::Fix(std::to_string(percent) + "%", true, true);
}

// A body that arrived but is no MP3 (cut short, an error page) gives no clip: that is a failed
// download too, not a song without audio.
bool Failed(const WebRequest& request, bool wantsClip) {
    return request.result() != WebRequest::Result::Success || (wantsClip && !request.audioClip());
}

std::string WhyFailed(const WebRequest& request) {
    return request.url() + ": " +
           (request.error().empty() ? "no audio in the body" : request.error());
}

}  // namespace

// Choosing the way: a song the store has kept is read from the device without the loading
// panel; any other is downloaded with it.
void SongManager::LoadOnlineSong() {
    if (!download_paths::IsPlainSlug(slug)) {
        engine::LogError("Song " + std::to_string(levelId) + ": \"" + slug +
                         "\" is not a plain name, so it has no address or cache file");
        if (loading) loading->SetActive(true);
        ShowDownloadFailed();
        return;
    }
    const std::string audioUrl = download_paths::ServerAudioUrl(slug);
    ProgressManager* store = ProgressManager::instance.get();
    if (!store || !store->Has(levelId)) {
        if (loading) loading->SetActive(true);
        StartCoroutine(DownloadAndPlay(audioUrl, 0, true));
        return;
    }
    const Progress& progress = store->_progress;
    for (size_t p = 0; p < progress.id.size(); ++p) {
        if (progress.id[p] != levelId) continue;
        if (progress.downloaded[p] == 2) {
            StartCoroutine(LoadFile(download_paths::CachedAudioPath(slug)));
        } else {
            if (loading) loading->SetActive(true);
            StartCoroutine(DownloadAndPlay(audioUrl, static_cast<int>(p), false));
        }
        return;  // one entry per song; a second one would start a second download
    }
}

engine::Routine SongManager::DownloadAndPlay(std::string url, int i, bool notDownloaded) {
    auto request = WebRequest::GetAudioClip(url);
    request->SendWebRequest();
    if (progressBar) progressBar->SetActive(true);
    if (progressTextObj) progressTextObj->SetActive(true);
    if (loadingSlider) loadingSlider->SetValueWithoutNotify(0);

    while (!request->isDone()) {
        const float share = request->downloadProgress();
        if (loadingSlider) loadingSlider->SetValueWithoutNotify(share);
        engine::Log(ProgressLine(share));
        if (progressText) progressText->SetText(kAudioWaitText);
        if (progressCounter) progressCounter->text = Percentage(share);
        co_await engine::WaitForSeconds{kPollSeconds};
    }
    if (Failed(*request, true)) {
        engine::LogError(WhyFailed(*request));
        ShowDownloadFailed();
        co_return;
    }

    StartCoroutine(DownloadMidi(download_paths::ServerChartUrl(slug)));
    engine::AudioClipPtr clip = request->audioClip();
    if (audioSource) audioSource->SetClip(clip);
    duration = static_cast<float>(clip->length());
    remainingTime = clip->length();

    if (KeepsSongs()) {
        const auto body = request->bytes();
        std::string error;
        const std::string path = download_paths::CachedAudioPath(slug);
        // A song is marked as kept only when its file is really there.
        if (!engine::WriteFileAtomic(
                path, {reinterpret_cast<const char*>(body.data()), body.size()}, &error)) {
            engine::LogError("Cannot keep " + path + ": " + error);
        } else if (ProgressManager* store = ProgressManager::instance.get()) {
            Progress& progress = store->_progress;
            const bool inPlace = !notDownloaded && i >= 0 &&
                                 static_cast<size_t>(i) < progress.id.size() &&
                                 progress.id[static_cast<size_t>(i)] == levelId;
            if (inPlace) {
                progress.downloaded[static_cast<size_t>(i)] = 2;
                store->SaveProgress();
            } else {
                store->RecordDownloaded(levelId);
            }
        }
    }
    loaded = true;
}

engine::Routine SongManager::DownloadMidi(std::string url) {
    auto request = WebRequest::Get(url);
    request->SendWebRequest();
    if (loadingSlider) loadingSlider->SetValueWithoutNotify(0);
    if (progressText) progressText->SetText(kChartWaitText);

    while (!request->isDone()) {
        const float share = request->downloadProgress();
        if (loadingSlider) loadingSlider->SetValueWithoutNotify(share);
        engine::Log(ProgressLine(share));
        if (progressCounter) progressCounter->text = " ";
        co_await engine::WaitForSeconds{kPollSeconds};
    }
    if (Failed(*request, false)) {
        engine::LogError(WhyFailed(*request));
        ShowDownloadFailed();
        co_return;
    }

    const std::string& text = request->text();
    Level level;
    std::string error;
    if (!ReadLevelJson(text, level, &error)) {
        engine::LogError(url + ": not a chart: " + error);
        ShowDownloadFailed();
        co_return;
    }
    SetLanes(level);
    if (KeepsSongs()) {
        const std::string path = download_paths::CachedChartPath(slug);
        if (!engine::WriteFileAtomic(path, text, &error))
            engine::LogError("Cannot keep " + path + ": " + error);
    }
    if (loading) loading->SetActive(false);
    if (startGamePanel) startGamePanel->SetActive(true);
    if (loadingSlider) loadingSlider->SetValueWithoutNotify(0);
}

// A kept song whose audio file is gone or unreadable is downloaded again, with the loading panel,
// rather than leaving the player in front of a song that never opens. The store's entry is then
// marked again where it stands (the store looks the song up), so no second entry appears.
engine::Routine SongManager::LoadFile(std::string fullpath) {
    engine::Log("LOADING CLIP " + fullpath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullpath, ec)) {
        engine::Log("DIDN'T EXIST: " + fullpath);
        if (loading) loading->SetActive(true);
        StartCoroutine(DownloadAndPlay(download_paths::ServerAudioUrl(slug), 0, true));
        co_return;
    }
    auto request = WebRequest::GetAudioClip(engine::FileUrl(fullpath));
    request->SendWebRequest();
    while (!request->isDone()) co_await engine::NextFrame{};
    if (Failed(*request, true)) {
        engine::LogError(WhyFailed(*request));
        if (loading) loading->SetActive(true);
        StartCoroutine(DownloadAndPlay(download_paths::ServerAudioUrl(slug), 0, true));
        co_return;
    }
    engine::AudioClipPtr clip = request->audioClip();
    if (audioSource) audioSource->SetClip(clip);
    LoadMidi();
    duration = static_cast<float>(clip->length());
    remainingTime = clip->length();
}

void SongManager::LoadMidi() {
    const std::string path = download_paths::CachedChartPath(slug);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::Log("No File Yet");
        DownloadChartInstead();
        return;
    }
    std::string error;
    const std::optional<std::string> text =
        engine::ReadFileAtMost(path, download_paths::kMostChartBytes, &error);
    if (!text) {
        engine::LogError(path + ": not read, " + error);
        DownloadChartInstead();
        return;
    }
    Level level;
    if (!ReadLevelJson(*text, level, &error)) {
        engine::LogError(path + ": not a chart: " + error);
        DownloadChartInstead();
        return;
    }
    engine::Log(*text);
    SetLanes(level);
    if (loading) loading->SetActive(false);
    if (startGamePanel) startGamePanel->SetActive(true);
    loaded = true;
}

// The kept audio is already playing-ready; only the chart comes from the server (and replaces
// the kept one when songs are kept).
void SongManager::DownloadChartInstead() {
    loaded = true;
    if (loading) loading->SetActive(true);
    if (progressBar) progressBar->SetActive(true);
    if (progressTextObj) progressTextObj->SetActive(true);
    StartCoroutine(DownloadMidi(download_paths::ServerChartUrl(slug)));
}

void SongManager::CancleDownload() {
    if (!download_paths::IsPlainSlug(slug)) return;
    std::error_code ec;
    std::filesystem::remove(download_paths::CachedAudioPath(slug), ec);
    std::filesystem::remove(download_paths::CachedChartPath(slug), ec);
}

// The loading panel goes back to its downloading looks; the download shows its own status line.
void SongManager::RetryDownload() {
    if (!downloadFailed_) return;
    downloadFailed_ = false;
    if (retryButton) retryButton->SetActive(false);
    if (mainText) mainText->SetText(loadingTitle_);
    if (progressText) progressText->SetText("");
    if (loaded)
        DownloadChartInstead();
    else
        LoadOnlineSong();
}

void SongManager::ShowDownloadFailed() {
    if (mainText && !downloadFailed_) loadingTitle_ = mainText->GetText();
    downloadFailed_ = true;
    if (retryButton) retryButton->SetActive(true);
    if (mainText) mainText->SetText(kFailedTitle);
    if (progressText) progressText->SetText(kFailedText);
    if (progressBar) progressBar->SetActive(false);
    if (progressTextObj) progressTextObj->SetActive(false);
}
