#include "engine/mp3/mp3_stream.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/background_work.h"
#include "engine/mp3/frame_claim.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/mp3/piece_decoder.h"

namespace engine {
namespace {

// Frames decoded at once: about 0.37 s, a millisecond or two of work.
constexpr int64_t kPieceFrames = 16384;
// Pieces a worker decodes one after the other from a single seek, about 3 s: every seek decodes
// frames only to drop them, so a worker that took single pieces would spend half its time on it.
constexpr int64_t kRunPieces = 8;
#ifndef __EMSCRIPTEN__
// Decoding threads at most (a page has none). A headless run reads the song many times faster
// than one decoder gives it; in a window one is plenty, and the others only ever sleep.
constexpr unsigned kMostWorkers = 3;
#endif
// Pieces kept besides those decoded ahead: the one playing and a few a seek or the visualizer
// went back to.
constexpr int64_t kKeptBehind = 6;

// The song in pieces of kPieceFrames frames. Readers copy from the pieces held; a piece nobody
// holds is decoded by its first reader while the others wait for it. Workers, each with its own
// decoder, keep the pieces after the one read last decoded, a run at a time.
class Mp3Stream final : public SampleStream, public std::enable_shared_from_this<Mp3Stream> {
  public:
    ~Mp3Stream() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& w : workers_) w.join();
    }

    // Opens the file and counts its frames; on failure returns false with the reason.
    bool Open(const std::string& bytes, const std::string& name, std::string& error,
              bool& resampled) {
        if (!FrameClaimFits(bytes, name, &error)) return false;
        bytes_ = std::make_shared<const std::string>(bytes);
        name_ = name;
        if (!reader_.Open(bytes_, name, error)) return false;
        resampled = reader_.fileRate() != kSongRate;
        if (resampled) return true;
        // The LAME tag tells how long the song is; counting the frames tells how much of it the
        // file holds. One that ends early was cut short (an interrupted download), and playing it
        // would end the song early.
        const int64_t held = reader_.heldFrames(), announced = reader_.announcedFrames();
        if (held <= 0) return error = "\"" + name + "\" holds no MPEG audio", false;
        if (announced > 0 && held < announced)
            return error = "MP3 \"" + name + "\" is cut short: " + std::to_string(held) + " of " +
                           std::to_string(announced) + " frames",
                   false;
        frames_ = held;
        channels_ = reader_.channels();
        pieceCount_ = (frames_ + kPieceFrames - 1) / kPieceFrames;
#ifdef __EMSCRIPTEN__
        workerCount_ = 0;  // no threads in a page
        ahead_ = 1;
#else
        workerCount_ = std::clamp(std::thread::hardware_concurrency(), 2u, kMostWorkers + 1) - 1;
        ahead_ = workerCount_ * kRunPieces;
#endif
        // Every piece that may be ahead (the runs reaching past the window too), and those behind.
        pieces_.resize(static_cast<size_t>(ahead_ + kRunPieces + kKeptBehind));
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
        ReadReached((end - 1) / kPieceFrames);
    }

  private:
    struct Piece {
        int64_t index = -1;
        bool ready = false;  // decoded; until then its decoder fills it
        std::vector<float> samples;
    };

    void CopyFromPiece(int64_t index, int64_t from, int64_t to, float* out) {
        std::unique_lock lock(mutex_);
        while (true) {
            if (Piece* p = Find(index)) {
                if (p->ready) return Copy(*p, from, to, out);
                decoded_.wait(lock);  // another thread decodes it now
                continue;
            }
            Piece* slot = Claim(index);
            lock.unlock();
            if (!slot) {  // every piece held is needed: this one is read and dropped
                Piece passing{index, true, {}};
                DecodeOnReader(index, passing.samples);
                return Copy(passing, from, to, out);
            }
            DecodeOnReader(index, slot->samples);
            lock.lock();
            Fill(*slot);
            return Copy(*slot, from, to, out);
        }
    }

    void Copy(const Piece& p, int64_t from, int64_t to, float* out) const {
        const auto start = static_cast<size_t>((from - p.index * kPieceFrames) * channels_);
        const auto count = static_cast<size_t>((to - from) * channels_);
        if (start >= p.samples.size()) return;
        std::copy_n(p.samples.begin() + static_cast<std::ptrdiff_t>(start),
                    std::min(count, p.samples.size() - start), out);
    }

    void DecodeOnReader(int64_t index, std::vector<float>& samples) {
        std::lock_guard lock(readerMutex_);
        DecodePiece(reader_, index, samples);
    }

    // Into the samples of a piece claimed and not yet ready, which no other thread touches: the
    // pieces' buffers are made once and used again all song long.
    void DecodePiece(PieceDecoder& decoder, int64_t index, std::vector<float>& samples) const {
        const int64_t start = index * kPieceFrames;
        decoder.DecodeInto(start, std::clamp<int64_t>(frames_ - start, 0, kPieceFrames), samples);
    }

    // With mutex_ held.
    Piece* Find(int64_t index) {
        for (Piece& p : pieces_)
            if (p.index == index) return &p;
        return nullptr;
    }

    // With mutex_ held: whether a piece is one the reader needs soon, or just had.
    bool Wanted(int64_t index) const {
        return index >= reading_ - 1 && index < WindowEnd() + kRunPieces;
    }
    int64_t WindowEnd() const { return std::min(pieceCount_, reading_ + 1 + ahead_); }

    // With mutex_ held: a place for a piece about to be decoded, taken from the decoded piece
    // farthest from where the song is read that it does not need soon; null when there is none.
    Piece* Claim(int64_t index) {
        Piece* best = nullptr;
        int64_t bestDistance = -1;
        for (Piece& p : pieces_) {
            if (p.index < 0) {
                best = &p;
                break;
            }
            if (!p.ready || Wanted(p.index)) continue;
            const int64_t distance = std::abs(p.index - reading_);
            if (distance > bestDistance) best = &p, bestDistance = distance;
        }
        if (!best) return nullptr;
        best->index = index;
        best->ready = false;
        return best;
    }

    // With mutex_ held: its samples were decoded.
    void Fill(Piece& p) {
        p.ready = true;
        decoded_.notify_all();
    }

    // The song was read up to piece `index`: the pieces after it are decoded ahead. Workers start
    // with the first read, so a stream nobody plays never has one.
    void ReadReached(int64_t index) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || index == reading_) return;
            reading_ = index;
#ifdef __EMSCRIPTEN__
            // No threads in a page: the next piece is decoded between two frames.
            if (!jobPosted_) {
                jobPosted_ = true;
                BetweenFrames::Post([stream = weak_from_this()] {
                    if (auto s = stream.lock()) s->DecodeNextBetweenFrames();
                });
            }
            return;
#else
            if (workers_.empty())
                for (unsigned i = 0; i < workerCount_; ++i)
                    workers_.emplace_back([this] { Work(); });
#endif
        }
        wake_.notify_all();
    }

    void DecodeNextBetweenFrames() {
        int64_t index = -1;
        Piece* slot = nullptr;
        {
            std::lock_guard lock(mutex_);
            jobPosted_ = false;
            index = reading_ + 1;
            if (index >= pieceCount_ || Find(index) || !(slot = Claim(index))) return;
        }
        DecodeOnReader(index, slot->samples);
        std::lock_guard lock(mutex_);
        Fill(*slot);
    }

    // With mutex_ held: the first run ahead of the reader that has pieces to decode and that no
    // other worker has taken, or -1.
    int64_t FreeRun() {
        const int64_t end = WindowEnd();
        for (int64_t run = std::max<int64_t>(0, reading_ + 1) / kRunPieces; run * kRunPieces < end;
             ++run) {
            if (std::find(runsTaken_.begin(), runsTaken_.end(), run) != runsTaken_.end()) continue;
            for (int64_t i = std::max(run * kRunPieces, reading_ + 1);
                 i < std::min(end, (run + 1) * kRunPieces); ++i)
                if (!Find(i)) return run;
        }
        return -1;
    }

    void Work() {
        PieceDecoder decoder;
        std::string error;
        const bool opened = decoder.Open(bytes_, name_, error);  // opened as the reader was
        std::unique_lock lock(mutex_);
        if (!opened) return;
        while (true) {
            int64_t run = -1;
            wake_.wait(lock, [&] { return stopping_ || (run = FreeRun()) >= 0; });
            if (stopping_) return;
            runsTaken_.push_back(run);
            // The run's pieces in turn, while the reader still wants them: one that came into the
            // window behind the reader, or was read meanwhile, is skipped.
            bool full = false;
            for (int64_t i = run * kRunPieces; i < (run + 1) * kRunPieces && !stopping_; ++i) {
                if (i <= reading_ || i >= WindowEnd() || Find(i)) continue;
                Piece* slot = Claim(i);
                if ((full = !slot)) break;
                lock.unlock();
                DecodePiece(decoder, i, slot->samples);
                lock.lock();
                Fill(*slot);
            }
            std::erase(runsTaken_, run);
            // Every place held is needed or being filled (readers decoding far apart): the run is
            // tried again once something changed, or shortly, rather than over and over.
            if (full) wake_.wait_for(lock, std::chrono::milliseconds(2));
        }
    }

    std::shared_ptr<const std::string> bytes_;
    std::string name_;
    int channels_ = 0;
    int64_t frames_ = 0;
    int64_t pieceCount_ = 0;
    unsigned workerCount_ = 0;
    int64_t ahead_ = 0;  // pieces after the one read last that are decoded before they are read

    std::mutex readerMutex_;  // the readers' own decoder
    PieceDecoder reader_;

    std::mutex mutex_;  // everything below
    std::vector<Piece> pieces_;
    int64_t reading_ = -1;  // the piece read last
    std::vector<int64_t> runsTaken_;
    bool stopping_ = false;
    bool jobPosted_ = false;           // a page's decode between frames is due
    std::condition_variable wake_;     // for the workers: the reader moved on, or stop
    std::condition_variable decoded_;  // for the readers: a piece is ready
    std::vector<std::thread> workers_;
};

}  // namespace

AudioClipPtr StreamMp3(const std::string& bytes, const std::string& name, std::string* error) {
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
    clip->frequency = static_cast<int>(kSongRate);
    clip->channels = stream->channels();
    clip->samples = stream->frames();
    clip->stream = std::move(stream);
    return clip;
}

}  // namespace engine
