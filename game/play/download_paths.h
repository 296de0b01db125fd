#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Where an online song lives: on the content server (its base address is the setting
// "content.baseUrl") and, once kept, in the device cache under the persistent data folder.
namespace download_paths {

// A slug goes into a file name and an address, so only plain names pass: letters, digits, '-',
// '_' and '.', not empty and without "..". Anything else could reach outside the cache folders
// or ask the server for another path.
bool IsPlainSlug(std::string_view slug);

std::string ServerAudioUrl(const std::string& slug);   // base + "songs/audio/" + slug + ".mp3"
std::string ServerChartUrl(const std::string& slug);   // base + "songs/midi/" + slug + ".json"
std::string CachedAudioPath(const std::string& slug);  // data + "/Downloads/Audio/" + slug + ".mp3"
std::string CachedChartPath(const std::string& slug);  // data + "/Downloads/Midi/" + slug + ".json"

// The largest kept chart read back, as for the save file and replays: our longest song's chart
// takes a few kilobytes, and a larger file is read no further and downloaded again.
inline constexpr size_t kMostChartBytes = 16 * 1024 * 1024;

}  // namespace download_paths
