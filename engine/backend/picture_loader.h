#pragma once
#include <SDL.h>

#include <future>
#include <map>
#include <string>

#include "engine/backend/texture_store.h"
#include "engine/sprite.h"

namespace engine {
class World;
}

namespace engine::backend {

// The textures of picture files, each read once (a broken picture is reported once). A scene
// just built has its pictures decoded on other threads ahead of its first frame.
class PictureLoader {
  public:
    explicit PictureLoader(TextureStore& textures);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Starts decoding, on other threads, the pictures of the world's active objects that have not
    // been drawn yet.
    void Prefetch(const World& world);
    // The sprite's picture, read now unless it was prefetched; null when it cannot be drawn.
    SDL_Texture* Texture(const Sprite& sprite);

  private:
    struct DecodedPicture {
        SDL_Surface* surface = nullptr;  // 32-bit ARGB; null when it could not be read
        bool opaque = false;
        std::string error;
    };
    static DecodedPicture Decode(const std::string& path);

    TextureStore& textures_;
    std::map<std::string, SDL_Texture*> pictures_;
    std::map<std::string, std::future<DecodedPicture>> decoding_;  // prefetched, not yet drawn
};

}  // namespace engine::backend
