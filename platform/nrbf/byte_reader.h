#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::nrbf {

// Little-endian reads from a byte span that never step past its end. The first read that does not
// fit leaves a message with the byte offset and makes every later read fail too, so a caller can
// read a whole record and check once.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return offset_ == bytes_.size(); }

    // Stops reading with a message about the data at the current offset (the first one wins).
    bool Fail(std::string_view message);
    // Puts what was being read in front of the message of a failure.
    void Prefix(std::string_view where) { error_.insert(0, where); }

    uint8_t U8();
    int32_t I32();
    uint64_t Bits(int byteCount);  // 1, 2, 4 or 8 bytes, zero-extended
    // A .NET BinaryWriter string: its UTF-8 byte length in 7-bit groups (at most 5 bytes, at most
    // 2^31 - 1), then the bytes. Invalid UTF-8 is replaced by U+FFFD, as .NET's decoder does.
    std::string LengthPrefixedString();
    // One UTF-8 encoded character (a .NET Char); returns its code point.
    uint32_t Utf8Char();

  private:
    bool Need(size_t count, std::string_view what);

    std::string_view bytes_;
    size_t offset_ = 0;
    std::string error_;
};

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace platform::nrbf
