/*
 * Turns resource names into files under the data folder and loads them as text, pictures or audio
 * clips. Each load tries its extensions in order through Locate; a name with no file gives an
 * empty result and no log entry, while a picture or audio file that cannot be used is logged.
 * Audio goes through two tables keyed by extension: a file prefers a streaming decoder and falls
 * back to a whole one, while bytes in memory use whole ones only. The tables have no lock, so
 * registering must be over before other threads decode.
 */
#include "engine/resources.h"

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace engine {

namespace {
std::map<std::string, Resources::Decoder>& Decoders() {
    // Built on the first call, so registering works even while the statics of other source files
    // are still being set up.
    static std::map<std::string, Resources::Decoder> d = {{".wav", DecodeWav}};
    return d;
}

uint32_t Be32(const unsigned char* p) {
    // PNG stores numbers high byte first: 00 00 02 80 gives 640. Going byte by byte also avoids
    // any need for alignment.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t Le32(const unsigned char* p) {
    // Each byte is widened before its shift, as a high byte moved 24 places would not fit a signed
    // int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Picture sizes straight from the file header, so headless runs need no image library.
bool PictureSize(const std::string& bytes, int& w, int& h) {
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The size stands in the first chunk, after the 8-byte signature, a 4-byte length and a 4-byte
    // type: width at 16, height at 20, hence at least 24 bytes.
    if (bytes.size() >= 24 && std::memcmp(p, "\x89PNG", 4) == 0) {
        w = static_cast<int>(Be32(p + 16));
        h = static_cast<int>(Be32(p + 20));
        return true;
    }
    // A JPEG is walked segment by segment from just after its two-byte start marker. The bound on
    // i + 9 covers the furthest read below, at i + 8.
    for (size_t i = 2; bytes.size() > 2 && p[0] == 0xFF && p[1] == 0xD8 && i + 9 < bytes.size();) {
        if (p[i] != 0xFF) return false;
        const unsigned char marker = p[i + 1];
        const size_t len = (p[i + 2] << 8) | p[i + 3];
        // These markers open a frame header: after the length comes one byte of sample precision,
        // then the height, and only then the width.
        if (marker >= 0xC0 && marker <= 0xC3) {
            h = (p[i + 5] << 8) | p[i + 6];
            w = (p[i + 7] << 8) | p[i + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's, so a segment at 2 with length
        // 16 is followed by one at 20.
        i += 2 + len;
    }
    return false;
}
}  // namespace

std::string Resources::root() { return Paths::dataPath() + "/Resources"; }

std::string Resources::Locate(std::string_view name,
                              std::initializer_list<const char*> extensions) {
    const std::string base = root() + "/" + std::string(name);
    std::error_code ec;
    // The first extension that matches wins, so the caller's order decides between files of the
    // same name. With `ec` a file system error counts as no file instead of throwing.
    for (const char* ext : extensions)
        if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const std::string path = Locate(name, {".json", ".txt", ".bytes"});
    if (path.empty()) return std::nullopt;
    return ReadFile(path);
}

SpritePtr Resources::LoadSprite(std::string_view name) {
    const std::string path = Locate(name, {".png", ".jpg", ".jpeg"});
    if (path.empty()) return nullptr;
    auto bytes = ReadFile(path);
    // The sprite gets only its path, name and size here; no pixels are decoded.
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->name = std::filesystem::path(path).stem().string();
    if (!bytes || !PictureSize(*bytes, s->width, s->height)) {
        LogError("Picture not readable: " + path);
        return nullptr;
    }
    return s;
}

AudioClipPtr Resources::LoadAudioClip(std::string_view name) {
    const std::string path = Locate(name, {".mp3", ".wav"});
    if (path.empty()) return nullptr;
    std::string error;
    auto clip = DecodeFile(path, &error);
    if (!clip) LogError("Audio not readable: " + path + ": " + error);
    return clip;
}

void Resources::RegisterDecoder(const std::string& extension, Decoder decoder) {
    // Registering an extension again replaces its decoder, the built-in ".wav" one included.
    Decoders()[extension] = std::move(decoder);
}

namespace {
std::map<std::string, Resources::Decoder>& StreamingDecoders() {
    static std::map<std::string, Resources::Decoder> d;
    return d;
}
}  // namespace

void Resources::RegisterStreamingDecoder(const std::string& extension, Decoder decoder) {
    StreamingDecoders()[extension] = std::move(decoder);
}

AudioClipPtr Resources::DecodeFile(const std::string& path, std::string* error) {
    // The extension keeps its dot, as the table keys do.
    const std::string ext = std::filesystem::path(path).extension().string();
    const Decoder* decoder = nullptr;
    if (auto s = StreamingDecoders().find(ext); s != StreamingDecoders().end())
        decoder = &s->second;
    else if (auto d = Decoders().find(ext); d != Decoders().end())
        decoder = &d->second;
    if (!decoder) {
        if (error) *error = "no decoder for " + ext;
        return nullptr;
    }
    auto bytes = ReadFile(path);
    if (!bytes) {
        if (error) *error = "cannot be read";
        return nullptr;
    }
    return (*decoder)(*bytes, std::filesystem::path(path).stem().string(), error);
}

AudioClipPtr Resources::DecodeBytes(const std::string& extension, const std::string& bytes,
                                    const std::string& name, std::string* error) {
    auto it = Decoders().find(extension);
    if (it == Decoders().end()) {
        if (error) *error = "no decoder for " + extension;
        return nullptr;
    }
    return it->second(bytes, name, error);
}

AudioClipPtr DecodeWav(const std::string& bytes, const std::string& name, std::string* error) {
    auto fail = [&](const char* why) -> AudioClipPtr {
        if (error) *error = why;
        return nullptr;
    };
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The length is tested first, since the comparisons read up to byte 12.
    if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) || std::memcmp(p + 8, "WAVE", 4))
        return fail("not a WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t i = 12; i + 8 <= bytes.size();) {
        const uint32_t size = Le32(p + i + 4);
        // The loop condition keeps i + 8 within the file, so this subtraction cannot wrap below
        // zero.
        if (size > bytes.size() - i - 8) return fail("truncated chunk");
        if (!std::memcmp(p + i, "fmt ", 4) && size >= 16) {
            format = Le16(p + i + 8);
            channels = Le16(p + i + 10);
            rate = static_cast<int>(Le32(p + i + 12));
            bits = Le16(p + i + 22);
        } else if (!std::memcmp(p + i, "data", 4)) {
            // Only the place is kept, and samples are read after the walk, so the format chunk may
            // come before or after the data.
            data = p + i + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length that the size leaves out: one of 5 bytes takes 8 + 5
        // + 1 = 14.
        i += 8 + size + (size & 1);
    }
    if (!data || channels <= 0 || rate <= 0) return fail("no audio data");
    // Format 1 is integer PCM and 3 is float.
    if (!((format == 1 && bits == 16) || (format == 3 && bits == 32)))
        return fail("only 16-bit or float PCM");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = rate;
    clip->channels = channels;
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    const size_t count = dataSize / bytesPerSample;
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo are 5 samples, of which 4 are
    // kept, giving 2 frames.
    clip->data.resize(count - count % channels);
    for (size_t i = 0; i < clip->data.size(); ++i) {
        const unsigned char* s = data + i * bytesPerSample;
        if (format == 1) {
            // The cast restores the sign; dividing by 32768 maps -32768 to -1 and 32767 to just
            // under 1.
            clip->data[i] = static_cast<int16_t>(Le16(s)) / 32768.0f;
        } else {
            uint32_t u = Le32(s);
            float f;
            std::memcpy(&f, &u, 4);
            clip->data[i] = f;
        }
    }
    // Counted per channel, while `data` holds the samples of all channels interleaved.
    clip->samples = static_cast<int64_t>(clip->data.size() / channels);
    return clip;
}

}  // namespace engine
