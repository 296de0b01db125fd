// The check of the player's picture that the social network sends at sign-in: any bytes are kept
// as a picture or refused with the reason. A kept one is a PNG whose header's size is within
// 2048 x 2048 pixels, the sprite has that size, and its file holds exactly the bytes.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/atomic_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/social/picture.h"

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseScratchCache();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const engine::SpritePtr picture = platform::social::KeepPicture(bytes, &why);
    if (!picture) {
        FUZZ_CHECK(!why.empty(), "a refused picture says why");
        return 0;
    }
    FUZZ_CHECK(platform::social::IsPicture(bytes) && bytes.size() >= 24 &&
                   bytes.compare(12, 4, "IHDR") == 0,
               "only a PNG with its header is kept");
    FUZZ_CHECK(picture->width >= 1 && picture->width <= 2048 && picture->height >= 1 &&
                   picture->height <= 2048,
               "a kept picture within its bounds");
    FUZZ_CHECK(static_cast<uint32_t>(picture->width) == BigEndian32(bytes, 16) &&
                   static_cast<uint32_t>(picture->height) == BigEndian32(bytes, 20),
               "the sprite has the size the header gives");
    FUZZ_CHECK(engine::ReadFile(picture->path) == bytes, "the kept file holds the picture");
    std::error_code ec;
    std::filesystem::remove(picture->path, ec);
    return 0;
}
