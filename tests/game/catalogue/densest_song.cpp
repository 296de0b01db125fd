/*
 * Walks the catalogue by id and keeps the entry with the most playable notes per second, passing
 * over online entries and those without a readable chart or a positive duration.
 */
#include "tests/game/catalogue/densest_song.h"

#include "engine/resources.h"
#include "game/catalogue/chart_notes.h"
#include "game/catalogue/level.h"
#include "game/catalogue/levels_database.h"

int DensestSong(const LevelsDatabase& db) {
    int best = -1;
    double bestDensity = 0;
    for (int id = 0; id < db.levelsCount(); ++id) {
        const Menu::Game g = db.GetLevel(id);
        auto text = engine::Resources::LoadText("Levels/" + g.slug);
        Level level;
        if (g.online || !text || !ReadLevelJson(*text, level) || g.duration <= 0) continue;
        int notes = 0;
        for (int n : level.noteNumbers) notes += chart_notes::IsPlayable(n);
        // Strictly greater, so a tie keeps the lower id and a chart without playable notes can't
        // displace -1.
        if (notes / g.duration > bestDensity) {
            bestDensity = notes / g.duration;
            best = id;
        }
    }
    return best;
}
