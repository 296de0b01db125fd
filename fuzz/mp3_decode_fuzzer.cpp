// The MP3 decoder: any bytes give a clip or a message, at once (a header's claims are held to
// what the bytes could carry), and a clip is whole interleaved 44.1 kHz sound.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/mp3/mp3_decoder.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const engine::AudioClipPtr clip = engine::DecodeMp3(bytes, "fuzz", &error);
    if (!clip) {
        FUZZ_CHECK(!error.empty(), "a refused song says why");
        return 0;
    }
    FUZZ_CHECK(clip->frequency == 44100, "the game's rate");
    FUZZ_CHECK(clip->channels == 1 || clip->channels == 2, "mono or stereo");
    FUZZ_CHECK(clip->samples > 0, "sound");
    FUZZ_CHECK(clip->data.size() ==
                   static_cast<size_t>(clip->samples) * static_cast<size_t>(clip->channels),
               "whole frames");
    for (float s : clip->data) FUZZ_CHECK(std::isfinite(s), "samples are numbers");
    return 0;
}
