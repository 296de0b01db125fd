/*
 * Builds a file from the inside out: TrackBuilder calls append events to a byte vector, Chunk puts
 * an id and length before it, and File joins the header and the track chunks. Values are not
 * checked, so a caller can produce invalid files as easily as valid ones. Nothing adds an
 * end-of-track event by itself; a track that needs one must call EndOfTrack last.
 */
#pragma once
// Writes Standard MIDI Files byte by byte, so tests and benchmarks can make exactly the file a case
// needs, down to running status and malformed chunks.
#include <cstdint>
#include <string>
#include <vector>

namespace midi_test {

using Bytes = std::vector<uint8_t>;

// Splits the value into groups of 7 bits, lowest first, then writes them highest first with bit 7
// set on all but the last byte. 200 becomes 0x81 0x48. Four groups hold 28 bits; higher bits are
// dropped.
inline void PutVariableLength(Bytes& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    // The body runs at least once, so 0 is still written as one zero byte.
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value && count < 4);
    for (int i = count - 1; i >= 0; --i) out.push_back(groups[i] | (i ? 0x80 : 0));
}

// Most significant byte first, as MIDI files require: 96 becomes 00 00 00 60.
inline void PutUint32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The events of one track; each call takes the delta time in ticks since the previous event.
class TrackBuilder {
  public:
    // The channel is OR-ed into the low four bits of the status, so it must be 0 to 15; a larger
    // value would change the kind of message.
    TrackBuilder& NoteOn(uint32_t delta, int note, int velocity = 100, int channel = 0) {
        return Channel(delta, 0x90 | channel, note, velocity);
    }
    TrackBuilder& NoteOff(uint32_t delta, int note, int channel = 0) {
        return Channel(delta, 0x80 | channel, note, 64);
    }
    // A message of any kind; with `running` the status byte is left out (running status).
    TrackBuilder& Channel(uint32_t delta, int status, int data1, int data2 = -1,
                          bool running = false) {
        PutVariableLength(bytes, delta);
        // When the status is left out, the argument has no effect on the bytes. The reader applies
        // the previous status, so the caller must pass the same one to keep the test readable.
        if (!running) bytes.push_back(static_cast<uint8_t>(status));
        bytes.push_back(static_cast<uint8_t>(data1));
        // The default of -1 leaves the second byte out, for messages with one data byte such as
        // program change.
        if (data2 >= 0) bytes.push_back(static_cast<uint8_t>(data2));
        return *this;
    }
    // The tempo is three bytes, highest first: 400000 becomes 06 1A 80. Bits above the 24th are
    // lost.
    TrackBuilder& Tempo(uint32_t delta, uint32_t microsPerQuarter) {
        return Meta(
            delta, 0x51,
            {static_cast<uint8_t>(microsPerQuarter >> 16),
             static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
    }
    TrackBuilder& Meta(uint32_t delta, uint8_t type, const Bytes& data) {
        PutVariableLength(bytes, delta);
        bytes.push_back(0xFF);
        bytes.push_back(type);
        PutVariableLength(bytes, static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // Only the opening F0 is added; a closing F7 must be part of the data, and the length counts
    // it.
    TrackBuilder& SysEx(uint32_t delta, const Bytes& data) {
        PutVariableLength(bytes, delta);
        bytes.push_back(0xF0);
        PutVariableLength(bytes, static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // Appends the bytes as they are, without a delta time, so the caller must supply one if the
    // bytes are to form an event.
    TrackBuilder& Raw(const Bytes& raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    TrackBuilder& EndOfTrack(uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }

    Bytes bytes;
};

// Takes exactly four characters of the id, without a terminating zero. The length covers the body
// alone, not these eight bytes.
inline Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    PutUint32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Header(int format, int trackCount, int division) {
    return Chunk("MThd", {0, static_cast<uint8_t>(format), static_cast<uint8_t>(trackCount >> 8),
                          static_cast<uint8_t>(trackCount), static_cast<uint8_t>(division >> 8),
                          static_cast<uint8_t>(division)});
}

// One track gives format 0 and several give format 1.
inline Bytes File(int ticksPerQuarter, const std::vector<TrackBuilder>& tracks) {
    Bytes out = Header(tracks.size() > 1 ? 1 : 0, static_cast<int>(tracks.size()), ticksPerQuarter);
    for (const TrackBuilder& t : tracks) {
        const Bytes chunk = Chunk("MTrk", t.bytes);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace midi_test
