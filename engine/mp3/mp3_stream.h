#pragma once
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// A song clip that keeps the MP3 file in memory and decodes it a piece at a time as it is read,
// so a song starts without decoding it first and its size does not decide the game's memory. The
// length comes from the file's frames, counted without decoding them; the samples are the very
// ones DecodeMp3 gives (gapless, 44.1 kHz). A file at another rate is decoded whole, as
// resampling cannot start midway and give the same samples.
//
// A piece is decoded when it is first read; the pieces after it are decoded ahead by up to three
// worker threads, each taking a run of pieces from one seek, so playback reads what is already
// decoded. In a page there are no threads: the next piece is decoded between two frames. Nothing
// is decoded far beyond where the song is read.
//
// Returns null with a message in `error` when the bytes hold no MPEG audio or the file is cut
// short, as DecodeMp3 does.
AudioClipPtr StreamMp3(const std::string& bytes, const std::string& name, std::string* error);

}  // namespace engine
