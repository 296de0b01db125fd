/*
 * Gives back a computed sound, either from its kept file or by running the recipe for every
 * sample. CachedClip reads the file and Decode tests it from the cheapest check to the dearest; if
 * the read or a test fails, Make computes the clip and Encode lays it out for writing. Encode and
 * Decode share fixed byte offsets, so a change to the layout must be made in both.
 */
#include "engine/audio/clip_cache.h"

#include <array>
#include <cstring>
#include <memory>

#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace engine {
namespace {

// The file: a header of little-endian fields (the game's platforms are all little-endian), then
// the samples as 32-bit floats.
//   magic[8]  version u32  frequency u32  channels u32  spare u32  values u64  checksum u64
constexpr std::array<char, 8> kMagic = {'Z', 'V', 'C', 'L', 'I', 'P', '\0', '\1'};
// 8 bytes of magic, four 4-byte fields and two 8-byte ones: 8 + 16 + 16 = 40. The samples start
// right after.
constexpr size_t kHeaderBytes = 40;
// Samples computed again to compare with a kept file.
constexpr int64_t kSpotChecks = 16;

// Mixes in each float's bit pattern in order, so swapped samples or a changed sign of zero alter
// the result. Changing this function makes every kept file fail its check and be made again.
uint64_t Checksum(const float* values, size_t count) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

template <class T>
void Put(std::string& out, size_t at, T value) {
    // Copied bytewise because a string's buffer promises no alignment for T; the caller makes sure
    // that `at` plus the size of T stays inside.
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <class T>
T Get(const std::string& in, size_t at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

int64_t ValueCount(const ClipRecipe& r) { return r.samples * r.channels; }

std::shared_ptr<AudioClip> EmptyClip(const ClipRecipe& r) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = r.name;
    clip->frequency = r.frequency;
    clip->channels = r.channels;
    clip->samples = r.samples;
    return clip;
}

std::shared_ptr<AudioClip> Make(const ClipRecipe& r) {
    auto clip = EmptyClip(r);
    clip->data.resize(static_cast<size_t>(ValueCount(r)));
    for (int64_t i = 0; i < ValueCount(r); ++i) clip->data[static_cast<size_t>(i)] = r.sample(i);
    return clip;
}

std::string Encode(const ClipRecipe& r, const AudioClip& clip) {
    const size_t count = clip.data.size();
    // Filled with zeros, so the spare field at byte 20, which is not set below, is written as 0.
    std::string bytes(kHeaderBytes + count * sizeof(float), '\0');
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    Put<uint32_t>(bytes, 8, r.version);
    Put<uint32_t>(bytes, 12, static_cast<uint32_t>(r.frequency));
    Put<uint32_t>(bytes, 16, static_cast<uint32_t>(r.channels));
    Put<uint64_t>(bytes, 24, count);
    Put<uint64_t>(bytes, 32, Checksum(clip.data.data(), count));
    if (count > 0)
        std::memcpy(bytes.data() + kHeaderBytes, clip.data.data(), count * sizeof(float));
    return bytes;
}

// The kept clip, or null with the reason it cannot be taken.
std::shared_ptr<AudioClip> Decode(const ClipRecipe& r, const std::string& bytes, std::string& why) {
    const size_t count = static_cast<size_t>(ValueCount(r));
    // The size is tested first, so that the header reads and the sample copy below stay within
    // `bytes`.
    if (bytes.size() != kHeaderBytes + count * sizeof(float) ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        why = "not a whole clip of this length";
        return nullptr;
    }
    if (Get<uint32_t>(bytes, 8) != r.version || Get<uint32_t>(bytes, 12) != uint32_t(r.frequency) ||
        Get<uint32_t>(bytes, 16) != uint32_t(r.channels) || Get<uint64_t>(bytes, 24) != count) {
        why = "from another version of the sound";
        return nullptr;
    }
    auto clip = EmptyClip(r);
    clip->data.resize(count);
    if (count > 0)
        std::memcpy(clip->data.data(), bytes.data() + kHeaderBytes, count * sizeof(float));
    if (Checksum(clip->data.data(), count) != Get<uint64_t>(bytes, 32)) {
        why = "damaged";
        return nullptr;
    }
    for (int64_t k = 0; k < kSpotChecks && count > 0; ++k) {
        // Spreads the checks evenly from the first value to the last: with 1000 values, k = 0, 1,
        // 2 and 15 give 0, 66, 133 and 999. Clips of fewer than 16 values have some checked twice.
        const int64_t i = k * (static_cast<int64_t>(count) - 1) / (kSpotChecks - 1);
        const float now = r.sample(i), kept = clip->data[static_cast<size_t>(i)];
        // Compares bits, not values, so the recipe must give exactly the same float each time; one
        // that varies would be made again on each launch.
        if (std::memcmp(&now, &kept, sizeof now) != 0) {
            why = "made by another recipe";
            return nullptr;
        }
    }
    return clip;
}

}  // namespace

std::string CachedClipPath(const std::string& name) {
    return Paths::temporaryCachePath() + "/Sounds/" + name + ".clip";
}

AudioClipPtr CachedClip(const ClipRecipe& recipe) {
#ifdef __EMSCRIPTEN__
    return Make(recipe);
#else
    if (Paths::temporaryCachePath().empty()) return Make(recipe);  // a tool without folders
    const std::string path = CachedClipPath(recipe.name);
    // The one size a file of this recipe can have: 44100 mono frames take 40 + 176400 = 176440
    // bytes.
    const size_t expected = kHeaderBytes + static_cast<size_t>(ValueCount(recipe)) * sizeof(float);
    std::string error;
    if (auto bytes = ReadFileAtMost(path, expected, &error)) {
        std::string why;
        if (auto kept = Decode(recipe, *bytes, why)) return kept;
        Log("Sound " + recipe.name + ": the kept " + path + " is " + why + "; made again");
    }
    auto clip = Make(recipe);
    // A failed write costs only the saving on the next launch; the clip just made is returned
    // either way.
    if (!WriteFileAtomic(path, Encode(recipe, *clip), &error, FileFlush::IntoPlace))
        Log("Sound " + recipe.name + " not kept: " + error);
    return clip;
#endif
}

}  // namespace engine
