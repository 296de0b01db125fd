#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::midi {

// Reads big-endian numbers and variable-length quantities from a byte range. Every read checks the
// bytes left first; a read past the end returns false and leaves the position where it was.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ >= bytes_.size(); }

    bool ReadByte(uint8_t& out) {
        if (remaining() < 1) return false;
        out = bytes_[position_++];
        return true;
    }
    bool PeekByte(uint8_t& out) const {
        if (remaining() < 1) return false;
        out = bytes_[position_];
        return true;
    }
    bool ReadUint16(uint16_t& out) {
        if (remaining() < 2) return false;
        out = static_cast<uint16_t>(bytes_[position_] << 8 | bytes_[position_ + 1]);
        position_ += 2;
        return true;
    }
    bool ReadUint32(uint32_t& out) {
        if (remaining() < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) out = out << 8 | bytes_[position_ + i];
        position_ += 4;
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits each (so below 2^28).
    bool ReadVariableLength(uint32_t& out) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (remaining() <= i) return false;
            const uint8_t b = bytes_[position_ + i];
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                position_ += i + 1;
                out = value;
                return true;
            }
        }
        return false;
    }
    bool Skip(size_t count) {
        if (remaining() < count) return false;
        position_ += count;
        return true;
    }
    // The next `count` bytes as a range of their own, for a chunk read with its own bounds.
    bool Take(size_t count, std::span<const uint8_t>& out) {
        if (remaining() < count) return false;
        out = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace platform::midi
