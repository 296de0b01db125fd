/*
 * Looks up a picture's sprite by resource path and reports a failed lookup under its owner's name.
 */
#include "game/catalogue/database_assets.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace catalogue_assets {

engine::SpritePtr LoadPicture(const std::string& resourcePath, const std::string& owner) {
    // An empty path means no picture, so nothing is logged.
    if (resourcePath.empty()) return nullptr;
    engine::SpritePtr sprite = engine::Resources::LoadSprite(resourcePath);
    if (!sprite)
        engine::LogError(owner + ": picture \"" + resourcePath +
                         "\" not found among the resources");
    return sprite;
}

}  // namespace catalogue_assets
