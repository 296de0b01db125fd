#pragma once
#include <string>

namespace engine {

// Whether the frame count the song's Xing or Info tags claim could fit in its bytes (a frame takes
// at least its 4-byte header). Checked before libmpg123 sees the file: when it resamples, the
// library converts a claimed length frame by frame as it reads the frame with the tag, which for
// a claim of billions of frames takes longer than any player would wait. False, with a message
// naming the song in `error`, for a claim the bytes cannot hold.
bool FrameClaimFits(const std::string& bytes, const std::string& name, std::string* error);

}  // namespace engine
