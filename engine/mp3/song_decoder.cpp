#include "engine/mp3/song_decoder.h"

#include <mpg123.h>

#include <mutex>

namespace engine {

void SongDecoderDeleter::operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
}

SongDecoderHandle NewSongDecoder(std::string& error) {
    // Needed once per process by libmpg123 before 1.27, harmless after.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int status = MPG123_OK;
    SongDecoderHandle handle(mpg123_new(nullptr, &status));
    mpg123_handle* mh = handle.get();
    if (!mh) return error = std::string("MP3 decoder: ") + mpg123_plain_strerror(status), nullptr;
    // Added to the defaults, which include resampling to an allowed rate.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Only float output at the songs' rate is allowed, so libmpg123 resamples anything else to it.
    mpg123_format_none(mh);
    if (mpg123_format(mh, kSongRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
        return error = std::string("MP3 decoder: ") + mpg123_strerror(mh), nullptr;
    return handle;
}

}  // namespace engine
