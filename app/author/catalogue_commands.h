#pragma once
#include "app/author/serving_commands.h"

// The commands that decode songs' MP3 files or read chart documents live in a program of their own,
// zarvello-author-catalogue, with the MP3 decoder and the chart reader (libmpg123, simdjson), so
// that zarvello-author itself loads no shared library but the C library's and starts at once:
// import-midi is run for every chart of the content, and a whole run is mostly start-up.
// zarvello-author hands these commands over to it, and lists them in its help from here.
namespace author::catalogue {

using serving::Description;

inline constexpr Description kApplyHolds{
    "apply-holds", "--holds FILE --levels DIR [--levels DIR...]",
    "negates the length of the hold notes listed in FILE ({slug: [[seconds, lane]...]}) "
    "in the charts <DIR>/<slug>.json"};

inline constexpr Description kChartAudio{
    "chart-audio", "--audio FILE --difficulty NAME --slug SLUG --data DIR",
    "makes <data>/Resources/Levels/<slug>.json and the catalogue entry "
    "<data>/Resources/Databases/Songs/<slug>.json from the song's MP3 alone, as the "
    "game charts a song the player adds"};

inline constexpr Description kChartMidi{
    "chart-midi", "--midi FILE --audio FILE --difficulty NAME --slug SLUG --data DIR",
    "makes <data>/Resources/Levels/<slug>.json from an ordinary arrangement of the "
    "song (tune, bass, drums on channel 10) at the difficulty's note rate"};

inline constexpr Description kExportCatalogue{
    "export-catalogue", "--data DIR",
    "writes <data>/Resources/Databases/Games.json from the catalogue data asset"};

}  // namespace author::catalogue
