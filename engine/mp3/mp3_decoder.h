#pragma once
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Decodes a whole MP3 file held in memory into a clip of interleaved floats at 44.1 kHz, mono or
// stereo as the file is (other sample rates are resampled). Gapless: the encoder's delay and
// padding recorded in the LAME tag are cut, so sample 0 is the first sample of the song and a
// chart's times line up with what is heard.
//
// Returns null with a message in `error` when the bytes hold no MPEG audio. Safe to call from any
// thread.
AudioClipPtr DecodeMp3(const std::string& bytes, const std::string& name, std::string* error);

// Makes Resources read ".mp3" files (songs in "Audio/") with StreamMp3 and MP3 bytes held in memory
// (downloads) with DecodeMp3. Called once at start-up, before any thread decodes.
void RegisterMp3Decoder();

}  // namespace engine
