#include "app/game/song_play.h"

#include "engine/storage/atomic_file.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/play/autoplay.h"
#include "game/play/play_report.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"

namespace app {

bool PrepareSongPlay(engine::World& world, const AppOptions& o, std::string* error) {
    if (o.song) {
        LevelsDatabase catalogue;
        std::string why;
        if (!LevelsDatabase::LoadShipped(catalogue, &why)) {
            *error = "--song: the catalogue cannot be read: " + why;
            return false;
        }
        if (*o.song >= catalogue.levelsCount()) {
            *error = "--song " + std::to_string(*o.song) + ": there is no such song (level ids 0 to " +
                     std::to_string(catalogue.levelsCount() - 1) + ")";
            return false;
        }
    }
    std::optional<AutoplayMode> mode;
    if (o.autoplay && !(mode = AutoplayMode::Parse(*o.autoplay, error))) return false;

    // The intro scene's Loader makes the profile; a run that starts elsewhere gets it here, as if
    // the intro had been passed through.
    if (o.scene != "IntroScene" && !Player::instance) {
        world.CreateObject("Player").AddComponent<Player>();
        world.CreateObject("ProgressManager").AddComponent<ProgressManager>();
    }
    if (o.song) {
        const int song = *o.song;
        if (Player* p = Player::instance.get())
            p->lastSelectedLevel = song;
        else  // the intro scene makes the profile in its first frame
            world.beforeUpdate.push_back([song, applied = false]() mutable {
                if (applied || !Player::instance) return;
                Player::instance->lastSelectedLevel = song;
                applied = true;
            });
    }
    // Given --seconds, the run lasts that long (the end screen can be shot); otherwise a headless
    // bot run ends soon after the song does.
    if (mode) Autoplay::Attach(world, *mode, o.headless && o.seconds <= 0);
    return true;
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
