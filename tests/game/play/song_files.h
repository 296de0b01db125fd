#pragma once
#include <string>

#include "game/catalogue/level.h"

// Song files written for a test or a benchmark under <dataDir>/Resources, where the game loads
// its resources from: the chart "Levels/<slug>.json", a silent clip "Audio/<slug>.wav" and, when
// asked, a catalogue "Databases/LevelsDatabase.json" of that one song.

// Mono 44.1 kHz silence: 735 samples per frame, so the song clock moves exactly 1/60 s.
void WriteSilentWav(const std::string& path, double seconds);
void WriteSong(const std::string& dataDir, const Level& level, double seconds);
void WriteOneSongCatalogue(const std::string& dataDir, const std::string& slug, double seconds,
                           int difficulty);
