/*
 * Takes song files into the player's collection, one at a time. Offers from any source join one
 * static queue; Update adds files dropped on the window, then starts the Import coroutine for the
 * oldest entry when none is running. Import analyses the bytes in slices spread over frames,
 * driving the panel, and ends either in the information popup or in a reload of the menu scene.
 * `busy_` holds back the queue and the add button meanwhile.
 */
#include "game/ui/own_song_adder.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/storage/atomic_file.h"
#include "engine/world.h"
#include "game/catalogue/own_songs.h"
#include "game/catalogue/song_import.h"
#include "game/ui/menu.h"
#include "game/ui/right_to_left_text.h"
#include "platform/arabic/shaper.h"

namespace ui {

namespace {

// For plain Text widgets, which draw their string as it stands. Tell passes unshaped text instead,
// since RightToLeftText shapes its own.
std::string Shaped(std::string_view text) { return platform::arabic::Fix(text, true, true); }

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr auto kWorkPerFrame = std::chrono::milliseconds(20);  // the panel keeps moving

}  // namespace

// The queue is static, so files still waiting outlive this component when Import loads the menu
// scene again.
void OwnSongAdder::Offer(std::string bytes, std::string fileName) {
    offered_.push_back({std::move(bytes), std::move(fileName)});
}

void OwnSongAdder::OnAddButton() {
    if (busy_) return;
    if (openPicker) {
        openPicker();
        return;
    }
    Tell("ضيف أغنيتك", "اسحب ملف الأغنية (إم بي ثري) من جهازك وسيبه على شباك اللعبة");
}

// Texts set while the popup is inactive are only marked pending; activating it lays them out.
void OwnSongAdder::Tell(const std::string& title, const std::string& text) {
    if (RightToLeftText* t = infoTitle.get()) t->SetText(title);
    if (RightToLeftText* d = infoDesc.get()) d->SetText(text);
    if (infoPopup) infoPopup->SetActive(true);
}

void OwnSongAdder::Update() {
    // A file dropped on the window is read from where it lies: the copy kept is the game's own.
    for (const std::string& path : gameObject().world().input.TakeDroppedFiles()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // Measured before reading, so an oversized file is never loaded into memory.
        if (ec || size > kMostOwnSongBytes) {
            Tell("مش هينفع", song_import_messages::kNotASong);
            continue;
        }
        if (auto bytes = engine::ReadFile(path)) Offer(std::move(*bytes), BaseName(path));
    }
    if (busy_ || offered_.empty()) return;
    File file = std::move(offered_.front());
    offered_.pop_front();
    // Checked again because Offer takes bytes of any length from other callers.
    if (file.bytes.size() > kMostOwnSongBytes) {
        Tell("مش هينفع", song_import_messages::kTooLong);
        return;
    }
    busy_ = true;
    StartCoroutine(Import(std::move(file.bytes), BaseName(file.name)));
}

engine::Routine OwnSongAdder::Import(std::string bytes, std::string fileName) {
    if (panel) panel->SetActive(true);
    if (songTitle) {
        // Only the last extension goes: "my.song.mp3" shows as "my.song", while ".mp3" stays
        // whole.
        const size_t dot = fileName.rfind('.');
        songTitle->text =
            Shaped(dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot));
    }
    // The importer consumes `bytes`; Add needs the original file afterwards.
    const std::string copy = bytes;
    SongImport import(std::move(bytes), fileName, own_songs::NextSlug(own_songs::Load()));
    bool done = false;
    while (!done) {
        const auto until = std::chrono::steady_clock::now() + kWorkPerFrame;
        // At least one step runs per frame, and a step is not interrupted, so a long one can
        // overrun the 20 ms.
        do {
            done = import.Step();
        } while (!done && std::chrono::steady_clock::now() < until);
        const double progress = import.Progress();
        if (engine::Image* fill = progressFill.get())
            fill->fillAmount = static_cast<float>(progress);
        if (progressText)
            progressText->text =
                Shaped(std::to_string(static_cast<int>(std::lround(progress * 100))) + "%");
        co_await engine::NextFrame{};
    }
    if (panel) panel->SetActive(false);
    // Cleared before the outcome is examined, so a refused file doesn't block the next.
    busy_ = false;
    if (!import.Result()) {
        engine::Log("Own song refused: " + import.Detail());
        Tell("مش هينفع", import.Error());
        co_return;
    }
    std::string error;
    if (!own_songs::Add(*import.Result(), copy, &error)) {
        engine::LogError("Own song not kept: " + error);
        Tell("مش هينفع", "مفيش مكان على الجهاز للأغنية دي");
        co_return;
    }
    // The menu is built again with the new row, on the player's songs.
    Menu::openOnOwnSongs = true;
    engine::SceneManager::LoadScene("MenuScene");
}

}  // namespace ui
