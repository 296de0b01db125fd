#include "engine/mp3/piece_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

// MPEG frames decoded and dropped before a seek's target, so that the decoder's state is the one
// a decode from the start would have and the samples after a seek are the same. The bit reservoir
// reaches 511 bytes back, which at the lowest bitrate (68 bytes of audio data a frame) is eight
// frames; then the filter bank's overlap needs one more. Eight left about one seek in a hundred a
// little off on our songs (in quiet passages, where frames are smallest), and which samples a
// song gave then depended on which thread had decoded them.
constexpr long kSeekPreframes = 16;

// libmpg123 reads the file through these, from the bytes held in memory.
struct MemoryFile {
    std::shared_ptr<const std::string> bytes;
    off_t position = 0;
};

namespace {

mpg123_ssize_t ReadMemory(void* handle, void* buffer, size_t count) {
    auto* f = static_cast<MemoryFile*>(handle);
    const size_t left = f->bytes->size() - static_cast<size_t>(f->position);
    count = std::min(count, left);
    std::memcpy(buffer, f->bytes->data() + f->position, count);
    f->position += static_cast<off_t>(count);
    return static_cast<mpg123_ssize_t>(count);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(handle);
    const auto size = static_cast<off_t>(f->bytes->size());
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : size;
    const off_t to = base + offset;
    if (to < 0 || to > size) return -1;
    return f->position = to;
}

}  // namespace

PieceDecoder::PieceDecoder() : file_(std::make_unique<MemoryFile>()) {}

PieceDecoder::~PieceDecoder() = default;

bool PieceDecoder::Open(std::shared_ptr<const std::string> bytes, const std::string& name,
                        std::string& error) {
    file_->bytes = std::move(bytes);
    handle_ = NewSongDecoder(error);
    mpg123_handle* mh = handle_.get();
    if (!mh) return false;
    mpg123_param(mh, MPG123_PREFRAMES, kSeekPreframes, 0.0);
    if (mpg123_replace_reader_handle(mh, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, file_.get()) != MPG123_OK)
        return error = std::string("MP3 decoder: ") + mpg123_strerror(mh), false;
    long rate = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels_, &encoding) != MPG123_OK || channels_ <= 0)
        return error = "\"" + name + "\" holds no MPEG audio", false;
    mpg123_frameinfo info{};
    if (mpg123_info(mh, &info) == MPG123_OK) fileRate_ = info.rate;
    if (fileRate_ != kSongRate) return true;  // resampled: decoded whole, never seeked
    announced_ = std::max<off_t>(0, mpg123_length(mh));
    if (mpg123_scan(mh) != MPG123_OK)
        return error = "MP3 \"" + name + "\" cannot be read: " + mpg123_strerror(mh), false;
    held_ = std::max<off_t>(0, mpg123_length(mh));
    return true;
}

std::vector<float> PieceDecoder::Decode(int64_t first, int64_t count) {
    std::vector<float> samples;
    DecodeInto(first, count, samples);
    return samples;
}

void PieceDecoder::DecodeInto(int64_t first, int64_t count, std::vector<float>& samples) {
    samples.assign(static_cast<size_t>(std::max<int64_t>(count, 0) * channels_), 0.0f);
    if (count <= 0) return;
    mpg123_handle* mh = handle_.get();
    if (next_ != first) {
        if (mpg123_seek(mh, static_cast<off_t>(first), SEEK_SET) < 0) return;
        next_ = first;
    }
    size_t filled = 0;
    const size_t wanted = samples.size() * sizeof(float);
    while (filled < wanted) {
        size_t got = 0;
        const int status = mpg123_read(
            mh, reinterpret_cast<unsigned char*>(samples.data()) + filled, wanted - filled, &got);
        filled += got;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
    }
    next_ = filled == wanted ? first + count : -1;
}

}  // namespace engine
