#include "platform/social/picture.h"

#include <cstdint>
#include <memory>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace platform::social {
namespace {

constexpr uint32_t kMaxSide = 2048;  // pixels

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

bool IsPicture(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

engine::SpritePtr KeepPicture(const std::string& bytes, std::string* why) {
    // The signature, then the IHDR chunk with the width and height.
    if (!IsPicture(bytes) || bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) {
        *why = "not a PNG picture";
        return nullptr;
    }
    const uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        *why = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    // Each picture gets a file of its own: the renderer keeps what it drew from a path.
    static int counter = 0;
    const std::string path = engine::Paths::temporaryCachePath() + "/social/picture-" +
                             std::to_string(++counter) + ".png";
    if (!engine::WriteFileAtomic(path, bytes, why)) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "picture";
    sprite->path = path;
    sprite->width = static_cast<int>(width);
    sprite->height = static_cast<int>(height);
    return sprite;
}

}  // namespace platform::social
