#pragma once

class LevelsDatabase;

// The shipped catalogue entry with the most playable notes per second of audio, the hardest
// frame a test or a benchmark can ask of the game scene; -1 when no chart can be read.
int DensestSong(const LevelsDatabase& db);
