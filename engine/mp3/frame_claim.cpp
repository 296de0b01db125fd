#include "engine/mp3/frame_claim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {
namespace {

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

// The largest frame count a Xing or Info tag of the song claims, or -1 when it has none. Every
// frame is looked at, since the decoder takes the tag of whichever frame it finds first after junk.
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

bool FrameClaimFits(const std::string& bytes, const std::string& name, std::string* error) {
    const int64_t claimed = ClaimedFrames(bytes);
    if (claimed <= static_cast<int64_t>(bytes.size() / 4)) return true;
    if (error)
        *error = "MP3 \"" + name + "\" claims " + std::to_string(claimed) +
                 " frames, more than its " + std::to_string(bytes.size()) + " bytes can hold";
    return false;
}

}  // namespace engine
