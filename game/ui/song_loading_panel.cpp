/*
 * Looks up the last selected song whenever the panel is enabled, then fills the bar by elapsed
 * time, not by measured loading progress.
 */
#include "game/ui/song_loading_panel.h"

#include <algorithm>

#include "engine/time.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "platform/arabic/shaper.h"

void SongLoadingPanel::OnEnable() {
    shown_ = 0;
    if (bar) bar->fillAmount = 0;
    if (!levelsDB || !Player::instance) return;
    const int level = Player::instance->lastSelectedLevel;
    if (level < 0 || level >= levelsDB->levelsCount()) return;
    const Menu::Game song = levelsDB->GetLevel(level);
    if (cover && song.Icon) cover->sprite = song.Icon;
    if (title) title->text = platform::arabic::Fix(song.Name, true, true);
}

void SongLoadingPanel::Update() {
    shown_ += engine::Time::deltaTime();
    // With 2 seconds set, half a second gives 0.25. A duration of zero or less shows a full bar
    // and avoids the division.
    if (bar) bar->fillAmount = seconds > 0 ? std::min(1.0f, shown_ / seconds) : 1;
}
