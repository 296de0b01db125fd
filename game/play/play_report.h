#pragma once
#include <string>

// What a run of the game scene came to, as JSON: the scene, the song (levelId, slug, count), the
// score keeper's figures, whether the song ended or was lost, and the profile by its saved
// fields. Parts that are not there (no song controller, no score keeper, no profile) are null.
std::string PlayReportJson();

// The lose popup is up: the song was lost and waits on the player.
bool SongLost();
