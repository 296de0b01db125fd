/*
 * Turns the artists' JSON into a list of entries with loaded pictures and hands out copies by
 * position. The shipped path goes to the file loader, which passes the file's text to the text
 * parser. Each step returns false with a message on failure, and each outer step puts its own
 * context in front.
 */
#include "game/catalogue/artists_database.h"

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/catalogue/database_assets.h"

ArtistsSystem::Artist ArtistsDatabase::GetArtist(int index) const {
    // An artist position comes from a catalogue entry, which may be damaged like any data file.
    if (index < 0 || index >= artistsCount()) {
        engine::LogError("Artist " + std::to_string(index) + " is not in the artists list (0 to " +
                         std::to_string(artistsCount() - 1) + "); an empty entry stands for it");
        return {};
    }
    return artists[static_cast<size_t>(index)];
}

bool ArtistsDatabase::LoadFromText(std::string_view json, ArtistsDatabase& out,
                                   std::string* error) {
    catalogue_assets::ArtistsAsset asset;
    std::string message;
    if (!engine::json::FromJson(json, asset, &message)) {
        if (error) *error = "artists database: " + message;
        return false;
    }
    ArtistsDatabase db;
    for (size_t i = 0; i < asset.artists.size(); ++i) {
        catalogue_assets::ArtistAsset& a = asset.artists[i];
        // Built before the slug is moved out below, as picture errors name the entry by it.
        const std::string where =
            "artists database: artists[" + std::to_string(i) + "] \"" + a.slug + "\"";
        ArtistsSystem::Artist artist{
            std::move(a.slug),       std::move(a.name), std::move(a.channelLink), a.isProducer, {},
            std::move(a.description)};
        // Null sprites are dropped, so three paths with one missing give two icons, and an icon's
        // position may differ from its path's.
        for (const std::string& path : a.Icon)
            if (auto sprite = catalogue_assets::LoadPicture(path, where))
                artist.Icon.push_back(sprite);
        db.artists.push_back(std::move(artist));
    }
    // Replaced only once the whole list is built, so text that fails to parse leaves the caller's
    // database as it was.
    out = std::move(db);
    return true;
}

bool ArtistsDatabase::LoadFromFile(const std::string& path, ArtistsDatabase& out,
                                   std::string* error) {
    return catalogue_assets::LoadFile(path, out, error, &ArtistsDatabase::LoadFromText);
}

bool ArtistsDatabase::LoadShipped(ArtistsDatabase& out, std::string* error) {
    return LoadFromFile(engine::Resources::root() + "/Databases/ArtistsDatabase.json", out, error);
}
