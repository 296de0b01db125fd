#include "engine/mp3/mp3_decoder.h"

#include <mpg123.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/mp3/frame_claim.h"
#include "engine/mp3/mp3_stream.h"
#include "engine/mp3/song_decoder.h"
#include "engine/resources.h"

namespace engine {
namespace {

AudioClipPtr Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
}

}  // namespace

AudioClipPtr DecodeMp3(const std::string& bytes, const std::string& name, std::string* error) {
    if (!FrameClaimFits(bytes, name, error)) return nullptr;

    std::string failure;
    const SongDecoderHandle handle = NewSongDecoder(failure);
    if (!handle) return Fail(error, failure);
    mpg123_handle* mh = handle.get();
    if (mpg123_open_feed(mh) != MPG123_OK) {
        return Fail(error, std::string("MP3 decoder: ") + mpg123_strerror(mh));
    }
    if (mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) !=
        MPG123_OK) {
        return Fail(error, std::string("MP3 decoder: ") + mpg123_strerror(mh));
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(kSongRate);
    clip->channels = 0;
    std::vector<float> buffer(16384);
    int status = MPG123_OK;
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
#ifdef __EMSCRIPTEN__
    // A page decodes on its only thread: a downloaded song is played as it is decoded, a piece
    // at a time, rather than decoded whole in one long stall of the menu.
    Resources::RegisterDecoder(".mp3", StreamMp3);
#else
    Resources::RegisterDecoder(".mp3", DecodeMp3);
#endif
    Resources::RegisterStreamingDecoder(".mp3", StreamMp3);
}

}  // namespace engine
