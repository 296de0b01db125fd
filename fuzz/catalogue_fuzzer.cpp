// The catalogue readers (songs and artists): any text gives a catalogue or a message, and every
// entry of a catalogue can be asked for by its position.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "fuzz/fuzz_check.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogSettings::enabled = false;  // a missing picture is logged for every entry
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    LevelsDatabase levels;
    if (LevelsDatabase::LoadFromText(text, levels, &error)) {
        for (int i = 0; i < levels.levelsCount(); ++i) (void)levels.GetLevel(i);
    } else {
        FUZZ_CHECK(!error.empty(), "a refused catalogue says why");
    }
    error.clear();
    ArtistsDatabase artists;
    if (ArtistsDatabase::LoadFromText(text, artists, &error)) {
        for (int i = 0; i < artists.artistsCount(); ++i) (void)artists.GetArtist(i);
    } else {
        FUZZ_CHECK(!error.empty(), "a refused artists list says why");
    }
    return 0;
}
