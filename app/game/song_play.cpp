#include "app/game/song_play.h"

#include <cstdio>
#include <filesystem>

#include "app/game/scripted_taps.h"
#include "engine/storage/atomic_file.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/catalogue/own_songs.h"
#include "game/play/autoplay.h"
#include "game/play/play_report.h"
#include "game/play/replay_player.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/ui/menu_chooser.h"

namespace app {

namespace {

// A level id given on the command line must be a song of the catalogue.
bool CheckLevelId(const char* option, int id, std::string* error) {
    LevelsDatabase catalogue;
    std::string why;
    if (!LevelsDatabase::LoadShipped(catalogue, &why)) {
        *error = std::string(option) + ": the catalogue cannot be read: " + why;
        return false;
    }
    if (id >= catalogue.levelsCount()) {
        *error = std::string(option) + " " + std::to_string(id) +
                 ": there is no such song (level ids 0 to " +
                 std::to_string(catalogue.levelsCount() - 1) + ")";
        return false;
    }
    return true;
}

// The replay being played, for what it says after the run.
std::shared_ptr<const ReplayPlayer::Stats> replayPlayed;

// --add-song: the file is taken in as the menu's add-song button takes it, before any scene, so
// that --song and --choose can name it.
bool AddOwnSong(const std::string& path, std::string* error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMostOwnSongBytes) {
        *error = "--add-song " + path + ": " +
                 (ec ? "cannot be read (" + ec.message() + ")" : "larger than 128 MiB");
        return false;
    }
    auto bytes = engine::ReadFile(path);
    if (!bytes) {
        *error = "--add-song " + path + ": cannot be read";
        return false;
    }
    const std::string copy = *bytes;
    SongImport import =
        SongImport::Run(std::move(*bytes), path, own_songs::NextSlug(own_songs::Load()));
    if (!import.Result()) {
        *error = "--add-song " + import.Detail() + "\n" + import.Error();
        return false;
    }
    std::string why;
    if (!own_songs::Add(*import.Result(), copy, &why)) {
        *error = "--add-song " + path + ": " + why;
        return false;
    }
    LevelsDatabase catalogue;
    LevelsDatabase::LoadShipped(catalogue, &why);
    std::printf("zarvello: \"%s\" is your song %d (level id), %.0f bpm, played at %+.1f dB\n",
                import.Result()->entry.Name.c_str(), catalogue.levelsCount() - 1,
                import.Result()->entry.bpm, import.Result()->gainDb);
    return true;
}

}  // namespace

bool PrepareSongPlay(engine::World& world, const AppOptions& o, std::string* error) {
    if (!o.addSong.empty() && !AddOwnSong(o.addSong, error)) return false;
    if (o.song && !CheckLevelId("--song", *o.song, error)) return false;
    if (o.choose && !CheckLevelId("--choose", *o.choose, error)) return false;
    std::optional<AutoplayMode> mode;
    if (o.autoplay && !(mode = AutoplayMode::Parse(*o.autoplay, error))) return false;
    std::optional<Replay> replay;
    std::optional<int> song = o.song;
    if (!o.replayPath.empty()) {
        std::string why;
        if (!(replay = ReadReplayFile(o.replayPath, &why))) {
            *error = "--replay " + o.replayPath + ": " + why;
            return false;
        }
        const std::string option = "--replay " + o.replayPath + ": levelId";
        if (!CheckLevelId(option.c_str(), replay->levelId, error)) return false;
        song = replay->levelId;
    }

    // The intro scene's Loader makes the profile; a run that starts elsewhere gets it here, as if
    // the intro had been passed through.
    if (o.scene != "IntroScene" && !Player::instance) {
        world.CreateObject("Player").AddComponent<Player>();
        world.CreateObject("ProgressManager").AddComponent<ProgressManager>();
    }
    if (song) {
        if (Player* p = Player::instance.get())
            p->lastSelectedLevel = *song;
        else  // the intro scene makes the profile in its first frame
            world.beforeUpdate.push_back([song = *song, applied = false]() mutable {
                if (applied || !Player::instance) return;
                Player::instance->lastSelectedLevel = song;
                applied = true;
            });
    }
    // Given --seconds, the run lasts that long (the end screen can be shot); otherwise a headless
    // bot run ends soon after the song does.
    // A page's bot run ends as a headless one does, so its report is ready soon after the song.
#ifdef __EMSCRIPTEN__
    const bool endsWithTheSong = true;
#else
    const bool endsWithTheSong = o.headless;
#endif
    if (mode) Autoplay::Attach(world, *mode, endsWithTheSong && !o.secondsGiven);
    if (replay)
        replayPlayed =
            ReplayPlayer::Attach(world, std::move(*replay), endsWithTheSong && !o.secondsGiven);
    auto tapsPending = ScheduleTaps(world, o.taps);
    // A bot's headless run ends by itself: also when the chosen row leaves the menu waiting.
    if (o.choose)
        MenuChooser::Attach(world, *o.choose, mode && endsWithTheSong && !o.secondsGiven,
                            std::move(tapsPending));
    return true;
}

std::string ReplayRefusal(const AppOptions& o) {
    if (!replayPlayed || replayPlayed->error.empty()) return {};
    return "--replay " + o.replayPath + ": " + replayPlayed->error;
}

bool WriteSongPlayReport(const AppOptions& o, std::string* error) {
    if (o.reportPath.empty()) return true;
    std::string why;
    if (!engine::WriteFileAtomic(o.reportPath, PlayReportJson() + "\n", &why)) {
        *error = "--report " + o.reportPath + ": " + why;
        return false;
    }
    return true;
}

}  // namespace app
