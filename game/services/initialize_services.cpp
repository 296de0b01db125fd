/*
 * Loads both catalogues once, registers a callback that picks a random song for each house
 * advertisement, and then initializes the services. The callback is registered first, so it is in
 * place when initialization begins.
 */
#include "game/services/initialize_services.h"

#include <memory>
#include <random>

#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"
#include "platform/ads/ad_services.h"

namespace {

// A song of the catalogue at random, with the names of its artists.
std::optional<platform::ads::HouseAdContent> PickSong(
    const std::shared_ptr<const LevelsDatabase>& levels,
    const std::shared_ptr<const ArtistsDatabase>& artists) {
    if (!levels || levels->levelsCount() == 0) return std::nullopt;
    static std::mt19937 random{std::random_device{}()};
    // The distribution includes both ends, hence the minus one: ten levels draw 0 to 9.
    const Menu::Game song =
        levels->GetLevel(std::uniform_int_distribution<int>(0, levels->levelsCount() - 1)(random));
    platform::ads::HouseAdContent content;
    content.id = song.slug;
    content.title = song.Name;
    content.cover = song.Icon;
    for (int32_t a : song.artists) {
        if (!artists || a < 0 || a >= artists->artistsCount()) continue;
        // The separator goes before each name except the first; skipped artists leave no stray
        // separator.
        content.artist += (content.artist.empty() ? "" : " و") + artists->GetArtist(a).name;
    }
    return content;
}

}  // namespace

void InitializeServices::Start() {
    auto levels = std::make_shared<LevelsDatabase>();
    auto artists = std::make_shared<ArtistsDatabase>();
    std::string error;
    // A failed load becomes a null pointer: without levels PickSong offers nothing, without
    // artists it offers the song with no artist names.
    if (!LevelsDatabase::LoadShipped(*levels, &error)) levels.reset();
    if (!ArtistsDatabase::LoadShipped(*artists, &error)) artists.reset();
    // The callback shares ownership, keeping the catalogues alive after Start returns.
    platform::ads::AdServices::SetHouseAdSource(
        [levels = std::shared_ptr<const LevelsDatabase>(levels),
         artists = std::shared_ptr<const ArtistsDatabase>(artists)] {
            return PickSong(levels, artists);
        });
    platform::ads::AdServices::Initialize({.environmentName = environment, .gameId = {}},
                                          [](bool, const std::string&) {});
}
