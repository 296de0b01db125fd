#include "engine/backend/texture_store.h"

#include <vector>

namespace engine::backend {

TextureStore::TextureStore(SDL_Renderer* renderer, bool keepPixels)
    : renderer_(renderer), keepPixels_(keepPixels) {}

TextureStore::~TextureStore() {
    for (auto& [key, s] : stretched_) SDL_FreeSurface(s.surface);
    // Textures the painter's pieces still hold are theirs to destroy, before this store goes.
    std::vector<SDL_Texture*> left;
    for (auto& [texture, surface] : sources_) left.push_back(texture);
    for (SDL_Texture* texture : left) Destroy(texture);
}

SDL_Texture* TextureStore::Make(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (!keepPixels_) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        return texture;
    }
    // Blended here, the pixels are all most pictures need: the renderer's copy of them is made
    // only when SDL first draws them (turned, or along a polygon). Until then the texture is a
    // stand-in of one pixel that carries the picture's blend and scale modes.
    SDL_Surface* argb = surface;  // shapes, text lines and pictures come as ARGB already
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) return nullptr;
    }
    SDL_Texture* standIn =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!standIn) {
        SDL_FreeSurface(argb);
        return nullptr;
    }
    sources_[standIn] = argb;
    made_[standIn] = nullptr;
    return standIn;
}

SDL_Texture* TextureStore::Real(SDL_Texture* texture) {
    auto it = made_.find(texture);
    if (it == made_.end()) return texture;  // made whole from the start
    if (!it->second) {
        auto source = sources_.find(texture);
        if (source == sources_.end()) return nullptr;
        it->second = SDL_CreateTextureFromSurface(renderer_, source->second);
        if (!it->second) return nullptr;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(texture, &scale);
        SDL_SetTextureScaleMode(it->second, scale);
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;  // set on the stand-in, and changed for pictures
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(it->second, mode);
    return it->second;
}

void TextureStore::Size(SDL_Texture* texture, int& w, int& h) const {
    if (auto it = sources_.find(texture); it != sources_.end()) {
        w = it->second->w;
        h = it->second->h;
        return;
    }
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
}

const SDL_Surface* TextureStore::Pixels(SDL_Texture* texture) const {
    auto it = sources_.find(texture);
    return it == sources_.end() ? nullptr : it->second;
}

void TextureStore::Destroy(SDL_Texture* texture) {
    if (!texture) return;
    if (auto it = sources_.find(texture); it != sources_.end()) {
        SDL_FreeSurface(it->second);
        sources_.erase(it);
    }
    std::erase_if(stretched_, [texture](auto& entry) {
        if (std::get<0>(entry.first) != texture) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
    if (auto it = made_.find(texture); it != made_.end()) {
        if (it->second) SDL_DestroyTexture(it->second);
        made_.erase(it);
    }
    opaque_.erase(texture);
    SDL_DestroyTexture(texture);
}

bool TextureStore::Stretched(SDL_Texture* texture, const SDL_Rect& s, int w, int h, uint64_t frame,
                             ArgbPixels& picture) {
    const auto key = std::make_tuple(texture, s.x, s.y, s.w, s.h, w, h);
    auto it = stretched_.find(key);
    if (it == stretched_.end()) it = stretched_.emplace(key, CachedStretch{}).first;
    if (it->second.lastUsed != frame) {
        it->second.frames = it->second.lastUsed + 1 == frame ? it->second.frames + 1 : 1;
        it->second.lastUsed = frame;
    }
    if (!it->second.surface) {
        if (it->second.frames < kSettledStretchFrames &&
            static_cast<long>(w) * h <= kMostStretchedAsDrawnPixels)
            return false;
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                               picture.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const bool ok = from && to && SDL_SoftStretchLinear(from, &s, to, nullptr) == 0;
        if (from) SDL_FreeSurface(from);
        if (!ok) {
            if (to) SDL_FreeSurface(to);
            return false;
        }
        it->second.surface = to;
    }
    SDL_Surface* surface = it->second.surface;
    picture = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
    return true;
}

void TextureStore::ForgetStretched(uint64_t frame) {
    // A stretched copy drawn this frame is likely drawn the same next frame; one that grows in a
    // tween is not, and holds as many pixels as it covers.
    std::erase_if(stretched_, [frame](auto& entry) {
        if (entry.second.lastUsed == frame) return false;
        SDL_FreeSurface(entry.second.surface);
        return true;
    });
}

}  // namespace engine::backend
