#pragma once
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace engine {

// The rate every song is played at; a file at another rate is resampled to it.
constexpr long kSongRate = 44100;

struct SongDecoderDeleter {
    void operator()(mpg123_handle_struct* handle) const;
};
using SongDecoderHandle = std::unique_ptr<mpg123_handle_struct, SongDecoderDeleter>;

// A libmpg123 decoder set up as every song is decoded: gapless, quiet, and giving 32-bit floats
// at kSongRate only, mono or stereo as the file is. Null with the reason in `error`.
SongDecoderHandle NewSongDecoder(std::string& error);

}  // namespace engine
