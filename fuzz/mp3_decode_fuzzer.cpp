// The MP3 decoders, whole and streaming: any bytes give a clip or a message, at once (a header's
// claims are held to what the bytes could carry), and a clip is whole interleaved 44.1 kHz sound,
// the streamed one too when it is read through.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/mp3/mp3_decoder.h"
#include "engine/mp3/mp3_stream.h"
#include "fuzz/fuzz_check.h"

namespace {
void CheckClip(const engine::AudioClip& clip) {
    FUZZ_CHECK(clip.frequency == 44100, "the game's rate");
    FUZZ_CHECK(clip.channels == 1 || clip.channels == 2, "mono or stereo");
    FUZZ_CHECK(clip.samples > 0, "sound");
    if (clip.stream) {
        FUZZ_CHECK(clip.data.empty(), "a streamed clip holds no samples itself");
        std::vector<float> piece(4096 * static_cast<size_t>(clip.channels));
        for (int64_t first = 0; first < clip.samples; first += 4096) {
            const int64_t frames = std::min<int64_t>(4096, clip.samples - first);
            clip.stream->Read(first, frames, piece.data());
            for (int64_t i = 0; i < frames * clip.channels; ++i)
                FUZZ_CHECK(std::isfinite(piece[static_cast<size_t>(i)]), "samples are numbers");
        }
        return;
    }
    FUZZ_CHECK(
        clip.data.size() == static_cast<size_t>(clip.samples) * static_cast<size_t>(clip.channels),
        "whole frames");
    for (float s : clip.data) FUZZ_CHECK(std::isfinite(s), "samples are numbers");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (auto* decode : {&engine::DecodeMp3, &engine::StreamMp3}) {
        std::string error;
        const engine::AudioClipPtr clip = decode(bytes, "fuzz", &error);
        if (clip)
            CheckClip(*clip);
        else
            FUZZ_CHECK(!error.empty(), "a refused song says why");
    }
    return 0;
}
