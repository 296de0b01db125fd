#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mp3/song_decoder.h"

namespace engine {

struct MemoryFile;

// One libmpg123 decoder over an MP3 file held in memory, giving the song a piece of frames at a
// time from any place in it. A stream has several, one for each thread that decodes, all reading
// the same bytes. Not safe to use from two threads at once.
class PieceDecoder {
  public:
    PieceDecoder();
    ~PieceDecoder();
    PieceDecoder(const PieceDecoder&) = delete;
    PieceDecoder& operator=(const PieceDecoder&) = delete;

    // Opens the file and counts its frames, so that a seek lands on the very sample asked for.
    // On failure returns false with the reason, naming the file `name`.
    bool Open(std::shared_ptr<const std::string> bytes, const std::string& name,
              std::string& error);

    int channels() const { return channels_; }
    // The sample rate of the MPEG frames; the decoder gives 44.1 kHz only when it is that.
    long fileRate() const { return fileRate_; }
    // Frames the LAME tag announces (0 when there is none) and frames the file holds.
    int64_t announcedFrames() const { return announced_; }
    int64_t heldFrames() const { return held_; }

    // Decodes `count` frames from `first` (interleaved); what the file cannot give (a broken
    // frame) is left silent. Decoding on from where the last call ended needs no seek.
    std::vector<float> Decode(int64_t first, int64_t count);
    // The same into `samples`, whose memory is used again: a song's pieces are decoded into the
    // same few buffers all song long.
    void DecodeInto(int64_t first, int64_t count, std::vector<float>& samples);

  private:
    std::unique_ptr<MemoryFile> file_;  // before the handle, which reads it until it closes
    SongDecoderHandle handle_;
    int channels_ = 0;
    long fileRate_ = 0;
    int64_t announced_ = 0;
    int64_t held_ = 0;
    int64_t next_ = 0;
};

}  // namespace engine
