#include "engine/mp3/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/background_work.h"
#include "engine/mp3/frame_claim.h"
#include "engine/mp3/mp3_decoder.h"

namespace engine {
namespace {

constexpr long kRate = 44100;
// Frames decoded at once: about 0.37 s, a millisecond or two of work.
constexpr int64_t kPieceFrames = 16384;
// Pieces kept decoded: the one playing, the next, and a few a seek or the visualizer went back to.
constexpr size_t kKeptPieces = 6;
// MPEG frames decoded and dropped before a seek's target, so that the decoder's state (the bit
// reservoir, the filter bank's overlap) is the one a decode from the start would have and the
// samples after a seek are the same. Four was measured too few on our songs; eight matches.
constexpr long kSeekPreframes = 8;

// libmpg123 reads the file through these, from the bytes held in memory.
struct MemoryFile {
    std::string bytes;
    off_t position = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* buffer, size_t count) {
    auto* f = static_cast<MemoryFile*>(handle);
    const size_t left = f->bytes.size() - static_cast<size_t>(f->position);
    count = std::min(count, left);
    std::memcpy(buffer, f->bytes.data() + f->position, count);
    f->position += static_cast<off_t>(count);
    return static_cast<mpg123_ssize_t>(count);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? f->position
                                            : static_cast<off_t>(f->bytes.size());
    const off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(f->bytes.size())) return -1;
    return f->position = to;
}

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

class Mp3Stream final : public SampleStream, public std::enable_shared_from_this<Mp3Stream> {
  public:
    ~Mp3Stream() override {
        {
            std::lock_guard lock(piecesMutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    // Opens the file and counts its frames; on failure returns false with the reason.
    bool Open(const std::string& bytes, const std::string& name, std::string& error,
              bool& resampled) {
        if (!FrameClaimFits(bytes, name, &error)) return false;
        file_.bytes = bytes;
        int status = MPG123_OK;
        handle_.reset(mpg123_new(nullptr, &status));
        mpg123_handle* mh = handle_.get();
        if (!mh) return error = std::string("MP3 decoder: ") + mpg123_plain_strerror(status), false;
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        mpg123_param(mh, MPG123_PREFRAMES, kSeekPreframes, 0.0);
        mpg123_format_none(mh);
        if (mpg123_format(mh, kRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) !=
                MPG123_OK ||
            mpg123_replace_reader_handle(mh, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
            mpg123_open_handle(mh, &file_) != MPG123_OK)
            return error = std::string("MP3 decoder: ") + mpg123_strerror(mh), false;
        long rate = 0;
        int encoding = 0;
        if (mpg123_getformat(mh, &rate, &channels_, &encoding) != MPG123_OK || channels_ <= 0)
            return error = "\"" + name + "\" holds no MPEG audio", false;
        mpg123_frameinfo info{};
        resampled = mpg123_info(mh, &info) == MPG123_OK && info.rate != kRate;
        if (resampled) return true;
        // The LAME tag tells how long the song is; counting the frames tells how much of it the
        // file holds. One that ends early was cut short (an interrupted download), and playing it
        // would end the song early.
        const off_t announced = mpg123_length(mh);
        if (mpg123_scan(mh) != MPG123_OK)
            return error = "MP3 \"" + name + "\" cannot be read: " + mpg123_strerror(mh), false;
        const off_t held = mpg123_length(mh);
        if (held <= 0) return error = "\"" + name + "\" holds no MPEG audio", false;
        if (announced > 0 && held < announced)
            return error = "MP3 \"" + name + "\" is cut short: " + std::to_string(held) + " of " +
                           std::to_string(announced) + " frames",
                   false;
        frames_ = held;
        return true;
    }

    int channels() const { return channels_; }
    int64_t frames() const { return frames_; }

    void Read(int64_t first, int64_t frames, float* out) override {
        const int64_t end = first + frames;
        for (int64_t piece = first / kPieceFrames; piece * kPieceFrames < end; ++piece) {
            const int64_t from = std::max(first, piece * kPieceFrames);
            const int64_t to = std::min(end, (piece + 1) * kPieceFrames);
            CopyFromPiece(piece, from, to, out + (from - first) * channels_);
        }
        Prefetch((end - 1) / kPieceFrames + 1);
    }

  private:
    struct Piece {
        int64_t index = -1;
        uint64_t lastUse = 0;
        std::vector<float> samples;
    };

    void CopyFromPiece(int64_t piece, int64_t from, int64_t to, float* out) {
        {
            std::lock_guard lock(piecesMutex_);
            if (const Piece* p = Find(piece)) return Copy(*p, from, to, out);
        }
        // Decoded outside the pieces' lock, so a reader of another piece never waits for it.
        std::vector<float> samples = Decode(piece);
        std::lock_guard lock(piecesMutex_);
        const Piece& p = Keep(piece, std::move(samples));
        Copy(p, from, to, out);
    }

    void Copy(const Piece& p, int64_t from, int64_t to, float* out) const {
        const auto start = static_cast<size_t>((from - p.index * kPieceFrames) * channels_);
        const auto count = static_cast<size_t>((to - from) * channels_);
        if (start >= p.samples.size()) return;
        std::copy_n(p.samples.begin() + static_cast<std::ptrdiff_t>(start),
                    std::min(count, p.samples.size() - start), out);
    }

    // With piecesMutex_ held.
    Piece* Find(int64_t index) {
        for (Piece& p : pieces_)
            if (p.index == index) {
                p.lastUse = ++uses_;
                return &p;
            }
        return nullptr;
    }

    // With piecesMutex_ held: keeps a decoded piece in place of the least recently used one.
    const Piece& Keep(int64_t index, std::vector<float> samples) {
        if (Piece* p = Find(index)) return *p;  // decoded meanwhile by the other thread
        Piece& slot =
            *std::min_element(pieces_.begin(), pieces_.end(),
                              [](const Piece& a, const Piece& b) { return a.lastUse < b.lastUse; });
        slot.index = index;
        slot.lastUse = ++uses_;
        slot.samples = std::move(samples);
        return slot;
    }

    // Decodes one piece; what the file cannot give (a broken frame) is left silent.
    std::vector<float> Decode(int64_t index) {
        std::lock_guard lock(decoderMutex_);
        const int64_t start = index * kPieceFrames;
        const int64_t count = std::clamp<int64_t>(frames_ - start, 0, kPieceFrames);
        std::vector<float> samples(static_cast<size_t>(count * channels_), 0.0f);
        mpg123_handle* mh = handle_.get();
        if (count == 0) return samples;
        if (next_ != start) {
            if (mpg123_seek(mh, static_cast<off_t>(start), SEEK_SET) < 0) return samples;
            next_ = start;
        }
        size_t filled = 0;
        const size_t wanted = samples.size() * sizeof(float);
        while (filled < wanted) {
            size_t got = 0;
            const int status =
                mpg123_read(mh, reinterpret_cast<unsigned char*>(samples.data()) + filled,
                            wanted - filled, &got);
            filled += got;
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
        }
        next_ = filled == wanted ? start + count : -1;
        return samples;
    }

    // Asks the worker for the piece playback reaches next, if it is not decoded yet. The worker
    // starts with the first such request, so a stream nobody plays never has one.
    void Prefetch(int64_t index) {
        if (index * kPieceFrames >= frames_) return;
        {
            std::lock_guard lock(piecesMutex_);
            if (stopping_) return;
            for (const Piece& p : pieces_)
                if (p.index == index) return;
            wanted_ = index;
#ifdef __EMSCRIPTEN__
            // No threads in a page: the next piece is decoded between two frames.
            if (!jobPosted_) {
                jobPosted_ = true;
                BetweenFrames::Post([stream = weak_from_this()] {
                    if (auto s = stream.lock()) s->DecodeWanted();
                });
            }
            return;
#else
            if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
#endif
        }
        wake_.notify_one();
    }

    // The piece last asked for, decoded on the main thread between frames.
    void DecodeWanted() {
        int64_t index;
        {
            std::lock_guard lock(piecesMutex_);
            jobPosted_ = false;
            index = std::exchange(wanted_, -1);
            if (index < 0 || Find(index)) return;
        }
        std::vector<float> samples = Decode(index);
        std::lock_guard lock(piecesMutex_);
        Keep(index, std::move(samples));
    }

    void Work() {
        std::unique_lock lock(piecesMutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || wanted_ >= 0; });
            if (stopping_) return;
            const int64_t index = std::exchange(wanted_, -1);
            if (Find(index)) continue;
            lock.unlock();
            std::vector<float> samples = Decode(index);
            lock.lock();
            Keep(index, std::move(samples));
        }
    }

    MemoryFile file_;
    Handle handle_;
    int channels_ = 0;
    int64_t frames_ = 0;

    std::mutex decoderMutex_;  // the decoder and next_
    int64_t next_ = 0;         // the frame the decoder gives next; -1 after a failed read

    std::mutex piecesMutex_;  // the pieces, the request and the worker's state
    std::array<Piece, kKeptPieces> pieces_;
    uint64_t uses_ = 0;
    int64_t wanted_ = -1;
    bool stopping_ = false;
    bool jobPosted_ = false;  // a page's decode between frames is due
    std::condition_variable wake_;
    std::thread worker_;
};

}  // namespace

AudioClipPtr StreamMp3(const std::string& bytes, const std::string& name, std::string* error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    auto stream = std::make_shared<Mp3Stream>();
    std::string message;
    bool resampled = false;
    if (!stream->Open(bytes, name, message, resampled)) {
        if (error) *error = std::move(message);
        return nullptr;
    }
    if (resampled) return DecodeMp3(bytes, name, error);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(kRate);
    clip->channels = stream->channels();
    clip->samples = stream->frames();
    clip->stream = std::move(stream);
    return clip;
}

}  // namespace engine
