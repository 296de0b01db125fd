#include "engine/backend/picture_loader.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/backend/png_decoder.h"
#include "engine/component_visitor.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace engine::backend {
namespace {

// Whether every pixel of a 32-bit ARGB picture is fully opaque.
bool Opaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] >> 24 != 255) return false;
    }
    return true;
}

// The picture files that the active objects' sprites and images show, each once, in drawing order.
class PicturePaths final : public ComponentVisitor {
  public:
    std::vector<std::string> paths;

    void Collect(const GameObject& obj) {
        if (obj.destroyed() || !obj.activeSelf()) return;
        for (const auto& c : obj.components()) c->Accept(*this);
        for (const auto& child : obj.children()) Collect(*child);
    }
    void Visit(const SpriteRenderer& sr) override { Add(sr.sprite); }
    void Visit(const Image& image) override { Add(image.sprite); }

  private:
    void Add(const SpritePtr& sprite) {
        if (!sprite || sprite->shape != Sprite::Shape::Picture || sprite->path.empty()) return;
        if (std::find(paths.begin(), paths.end(), sprite->path) == paths.end())
            paths.push_back(sprite->path);
    }
};

}  // namespace

PictureLoader::PictureLoader(TextureStore& textures) : textures_(textures) {}

PictureLoader::~PictureLoader() {
    for (auto& [path, decoding] : decoding_)
        if (SDL_Surface* surface = decoding.get().surface) SDL_FreeSurface(surface);
    for (auto& [path, t] : pictures_) textures_.Destroy(t);
}

PictureLoader::DecodedPicture PictureLoader::Decode(const std::string& path) {
    // Kept as 32-bit ARGB: one conversion serves the opacity check, the texture and the pixels
    // this painter blends itself.
    DecodedPicture picture;
    if (path.empty())
        picture.error = "no file";
    else
        picture.surface = DecodePng(path, picture.error);
    if (picture.surface) picture.opaque = Opaque(picture.surface);
    return picture;
}

void PictureLoader::Prefetch(const World& world) {
#ifdef __EMSCRIPTEN__
    // The page runs without threads (a thread would wait forever for its future there): its
    // pictures are decoded when first drawn.
    (void)world;
    return;
#endif
    PicturePaths found;
    for (const auto& root : world.roots()) found.Collect(*root);
    for (const std::string& path : found.paths) {
        if (pictures_.count(path) || decoding_.count(path)) continue;
        try {
            decoding_[path] = std::async(std::launch::async, [path] {
                DecodedPicture picture = Decode(path);
                SDL_TLSCleanup();  // SDL's thread-local error text, on a thread SDL did not make
                return picture;
            });
        } catch (const std::system_error&) {
            return;  // no threads here: pictures are decoded when first drawn
        }
    }
}

SDL_Texture* PictureLoader::Texture(const Sprite& sprite) {
    if (auto it = pictures_.find(sprite.path); it != pictures_.end()) return it->second;
    DecodedPicture picture;
    if (auto it = decoding_.find(sprite.path); it != decoding_.end()) {
        picture = it->second.get();
        decoding_.erase(it);
    } else {
        picture = Decode(sprite.path);
    }
    SDL_Texture* texture = textures_.Make(picture.surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        if (picture.opaque) textures_.MarkOpaque(texture);
    }
    if (!texture) {
        LogError("Picture not drawable: " + (sprite.path.empty() ? sprite.name : sprite.path) +
                 ": " + (picture.surface ? std::string(SDL_GetError()) : picture.error));
    }
    return pictures_[sprite.path] = texture;  // a broken picture is reported once
}

}  // namespace engine::backend
