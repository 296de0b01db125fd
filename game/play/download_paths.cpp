/*
 * Turns a song's slug into its audio and chart addresses on the content server and its file paths
 * in the device cache. The four builders join the slug as given, so IsPlainSlug has to accept it
 * first.
 */
#include "game/play/download_paths.h"

#include "engine/settings.h"
#include "engine/storage/paths.h"

namespace download_paths {
namespace {

std::string BaseUrl() {
    std::string base = engine::Settings::Has("content.baseUrl")
                           ? engine::Settings::GetString("content.baseUrl")
                           : "";
    // A base "host/a" becomes "host/a/"; an empty one stays empty, which leaves a relative
    // address.
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

}  // namespace

bool IsPlainSlug(std::string_view slug) {
    // The loop below accepts single dots, so "a..b" must be refused here, while "a.b" passes.
    if (slug.empty() || slug.find("..") != std::string_view::npos) return false;
    for (char c : slug) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::string ServerAudioUrl(const std::string& slug) {
    return BaseUrl() + "songs/audio/" + slug + ".mp3";
}
std::string ServerChartUrl(const std::string& slug) {
    return BaseUrl() + "songs/midi/" + slug + ".json";
}

std::string CachedAudioPath(const std::string& slug) {
    return engine::Paths::persistentDataPath() + "/Downloads/Audio/" + slug + ".mp3";
}
std::string CachedChartPath(const std::string& slug) {
    return engine::Paths::persistentDataPath() + "/Downloads/Midi/" + slug + ".json";
}

}  // namespace download_paths
