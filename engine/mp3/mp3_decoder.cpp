#include "engine/mp3/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mp3/mp3_stream.h"
#include "engine/resources.h"

namespace engine {
namespace {

constexpr long kRate = 44100;

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

AudioClipPtr Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
}

bool IsLayer3Header(const unsigned char* h) {
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5, 1: reserved
    return h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && version != 1 && ((h[1] >> 1) & 3) == 1 &&
           (h[2] >> 4) != 15 && ((h[2] >> 2) & 3) != 3;
}

// Bytes of side information between a Layer III frame's header and its data, where an encoder
// puts its Xing or Info tag.
size_t SideInfoBytes(const unsigned char* h) {
    const bool mpeg1 = ((h[1] >> 3) & 3) == 3;
    const bool mono = (h[3] >> 6) == 3;
    return mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
}

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The largest frame count a Xing or Info tag of the song claims, or -1 when it has none. Read
// here rather than by libmpg123, which, when it resamples, converts a claimed length frame by frame
// as it reads the frame with the tag: for a claim of billions of frames that takes longer than any
// player would wait, before anything could be checked. Every frame is looked at, since the decoder
// takes the tag of whichever frame it finds first after junk.
int64_t ClaimedFrames(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::string_view all(bytes);
    int64_t claimed = -1;
    for (const std::string_view name : {"Xing", "Info"}) {
        for (size_t tag = all.find(name); tag != std::string_view::npos;
             tag = all.find(name, tag + 1)) {
            if (tag + 12 > all.size()) break;
            for (size_t side : {9, 17, 32}) {
                if (tag < 4 + side) continue;
                const unsigned char* header = b + tag - 4 - side;
                if (!IsLayer3Header(header) || SideInfoBytes(header) != side) continue;
                if (BigEndian32(b + tag + 4) & 1)
                    claimed = std::max<int64_t>(claimed, BigEndian32(b + tag + 8));
            }
        }
    }
    return claimed;
}

}  // namespace

AudioClipPtr DecodeMp3(const std::string& bytes, const std::string& name, std::string* error) {
    // Needed once per process by libmpg123 before 1.27, harmless after.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    // A frame takes at least its 4-byte header, so a claim of more frames than that is a lie.
    const int64_t claimedFrames = ClaimedFrames(bytes);
    if (claimedFrames > static_cast<int64_t>(bytes.size() / 4)) {
        return Fail(error, "MP3 \"" + name + "\" claims " + std::to_string(claimedFrames) +
                               " frames, more than its " + std::to_string(bytes.size()) +
                               " bytes can hold");
    }

    int status = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &status));
    if (!handle) return Fail(error, std::string("MP3 decoder: ") + mpg123_plain_strerror(status));
    mpg123_handle* mh = handle.get();
    // Added to the defaults, which include resampling to an allowed rate.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Only 44.1 kHz float output is allowed, so libmpg123 resamples anything else to it.
    mpg123_format_none(mh);
    if (mpg123_format(mh, kRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK ||
        mpg123_open_feed(mh) != MPG123_OK) {
        return Fail(error, std::string("MP3 decoder: ") + mpg123_strerror(mh));
    }
    if (mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) !=
        MPG123_OK) {
        return Fail(error, std::string("MP3 decoder: ") + mpg123_strerror(mh));
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(kRate);
    clip->channels = 0;
    std::vector<float> buffer(16384);
    while (true) {
        size_t decodedBytes = 0;
        status = mpg123_read(mh, buffer.data(), buffer.size() * sizeof(float), &decodedBytes);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            // A stream that changes its channel count midway cannot be one interleaved clip.
            if (clip->channels != 0 && clip->channels != channels) {
                return Fail(error, "MP3 \"" + name + "\" changes its channel count");
            }
            clip->channels = channels;
        }
        clip->data.insert(clip->data.end(), buffer.data(),
                          buffer.data() + decodedBytes / sizeof(float));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            return Fail(error, "MP3 \"" + name + "\" cannot be decoded: " + mpg123_strerror(mh));
        }
    }
    if (clip->channels == 0 || clip->data.empty()) {
        return Fail(error, "\"" + name + "\" holds no MPEG audio");
    }
    clip->samples = static_cast<int64_t>(clip->data.size()) / clip->channels;
    // The LAME tag tells how long the song is; a file that ends before that was cut short (an
    // interrupted download), and playing it would end the song early.
    const off_t announced = mpg123_length(mh);
    if (announced > 0 && clip->samples < announced) {
        return Fail(error, "MP3 \"" + name + "\" is cut short: " + std::to_string(clip->samples) +
                               " of " + std::to_string(announced) + " frames");
    }
    clip->data.resize(static_cast<size_t>(clip->samples) * clip->channels);
    return clip;
}

void RegisterMp3Decoder() {
    Resources::RegisterDecoder(".mp3", DecodeMp3);
    Resources::RegisterStreamingDecoder(".mp3", StreamMp3);
}

}  // namespace engine
