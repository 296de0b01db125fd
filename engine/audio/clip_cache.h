#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// A sound the game computes (a synthesised effect) rather than ships: how to make each sample.
struct ClipRecipe {
    std::string name;  // also the cache file's name: letters, digits, '-' and '_'
    // Counted up whenever the recipe changes what it makes, so a clip kept from before is made
    // anew.
    uint32_t version = 1;
    int frequency = 44100;
    int channels = 1;
    int64_t samples = 0;  // sample frames
    // The value of one sample (interleaved index, from 0 to samples * channels - 1).
    std::function<float(int64_t index)> sample;
};

// The recipe's clip, made once and then kept in the cache folder as
// "<cache>/Sounds/<name>.clip", so a later launch reads its samples instead of computing them
// again. The file is taken only when it is whole and made from the same recipe: its version,
// format and length, a checksum of its samples, and a few of its samples computed again now
// (which also catches a change of the recipe whose version was not counted). Anything else (no
// file, a short or damaged one, another version) is made from the recipe and written again; a
// cache folder that cannot be written is logged and the clip made from the recipe each time.
// Without a cache folder (a tool that sets none), or in a page, whose cache folder lasts only as
// long as the page, the clip is always made.
AudioClipPtr CachedClip(const ClipRecipe& recipe);

// Where the recipe's clip is kept.
std::string CachedClipPath(const std::string& name);

}  // namespace engine
