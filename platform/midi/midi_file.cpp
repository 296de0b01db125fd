#include "platform/midi/midi_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/midi/byte_reader.h"

namespace platform::midi {

namespace {
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEscape = 0xF7;
constexpr uint8_t kMetaSetTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr size_t kMaxTrackNameBytes = 256;

// Compares exactly four bytes, so id must hold at least four; the callers get it from Take(4).
bool IsChunk(std::span<const uint8_t> id, const char* name) {
    return std::memcmp(id.data(), name, 4) == 0;
}

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two. The low four bits are the channel, so 0xC5 is masked to 0xC0 and gives 1.
// Meaningful only for statuses 0x80 to 0xEF.
int DataBytesOf(uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}
}  // namespace

// Walks the chunks of one file. Each method returns false with `error` set at the first problem.
class FileParser {
  public:
    FileParser(std::span<const uint8_t> bytes, MidiFile& file) : reader_(bytes), file_(file) {}

    bool Parse() {
        uint16_t trackCount = 0;
        if (!ParseHeader(trackCount)) return false;
        while (!reader_.atEnd()) {
            std::span<const uint8_t> id, body;
            uint32_t length = 0;
            if (!reader_.Take(4, id) || !reader_.ReadUint32(length))
                return Fail("truncated chunk header at byte " + std::to_string(reader_.position()));
            // File offset of the chunk's body, which lets ParseTrack report positions in the whole
            // file. The id and length before it take 8 bytes: after a 14-byte header chunk the
            // first body starts at 22, and its chunk is reported at byte 14.
            const size_t start = reader_.position();
            if (!reader_.Take(length, body))
                return Fail("chunk at byte " + std::to_string(start - 8) + " declares " +
                            std::to_string(length) + " bytes but only " +
                            std::to_string(reader_.remaining()) + " are left (truncated file)");
            // Chunks of unknown kinds are allowed by the format and skipped.
            if (IsChunk(id, "MTrk") && !ParseTrack(body, start)) return false;
        }
        // Only too few tracks is an error; tracks beyond the announced count are kept.
        if (file_.tracks_.size() < trackCount)
            return Fail("the header announces " + std::to_string(trackCount) +
                        " tracks but the file holds " + std::to_string(file_.tracks_.size()) +
                        " (truncated file)");
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool ParseHeader(uint16_t& trackCount) {
        std::span<const uint8_t> id;
        uint32_t length = 0;
        if (!reader_.Take(4, id) || !IsChunk(id, "MThd"))
            return Fail("not a Standard MIDI File (no \"MThd\" header)");
        // These checks guarantee the six bytes read below and the rest of the declared length,
        // which is why the results of the reads and of Skip are not tested. A header longer than
        // six bytes is accepted and its extra bytes passed over.
        if (!reader_.ReadUint32(length) || length < 6 || reader_.remaining() < length)
            return Fail("truncated or malformed MIDI header");
        uint16_t format = 0, division = 0;
        reader_.ReadUint16(format);
        reader_.ReadUint16(trackCount);
        reader_.ReadUint16(division);
        reader_.Skip(length - 6);
        if (format > 1)
            return Fail("MIDI format " + std::to_string(format) +
                        " is not supported (only 0 and 1)");
        if (division & 0x8000) return Fail("SMPTE time division is not supported");
        if (division == 0) return Fail("the header gives 0 ticks per quarter note");
        file_.format_ = format;
        file_.ticksPerQuarterNote_ = division;
        return true;
    }

    // Most of a track is channel messages, read here without a check per byte when all the bytes
    // one can take are there: true when it read one. Anything else (a meta or system-exclusive
    // event, a fault, the last few bytes) is left where it is for the full reading below.
    static bool ReadChannelMessage(std::span<const uint8_t> body, ByteReader& r, int64_t& tick,
                                   uint8_t& runningStatus, Track& track) {
        constexpr size_t kLongest = 4 + 1 + 2;  // delta time, status, two data bytes
        if (r.remaining() < kLongest) return false;
        const uint8_t* p = body.data() + r.position();
        uint32_t delta = p[0] & 0x7F;
        size_t at = 1;
        if (p[0] & 0x80) {
            while (at < 4 && (p[at - 1] & 0x80)) delta = delta << 7 | (p[at++] & 0x7F);
            if (p[at - 1] & 0x80) return false;
        }
        uint8_t status = p[at];
        if (status & 0x80)
            ++at;
        else
            status = runningStatus;
        if (status < 0x80 || status >= 0xF0) return false;
        const uint8_t data1 = p[at++];
        const uint8_t data2 = DataBytesOf(status) == 2 ? p[at++] : 0;
        if ((data1 | data2) & 0x80) return false;
        tick += delta;
        runningStatus = status;
        track.events.push_back({tick, status, data1, data2});
        r.Skip(at);
        return true;
    }

    bool ParseTrack(std::span<const uint8_t> body, size_t offset) {
        ByteReader r(body);
        Track track;
        // A channel message takes two to four bytes; most of a track's bytes are channel messages.
        track.events.reserve(body.size() / 3);
        int64_t tick = 0;
        uint8_t runningStatus = 0;
        const std::string where = "track " + std::to_string(file_.tracks_.size());
        auto fail = [&](const std::string& what) {
            return Fail(where + ", byte " + std::to_string(offset + r.position()) + ": " + what);
        };
        while (!r.atEnd()) {
            if (ReadChannelMessage(body, r, tick, runningStatus, track)) continue;
            uint32_t delta = 0;
            if (!r.ReadVariableLength(delta)) return fail("bad or truncated delta time");
            tick += delta;
            uint8_t status = 0;
            if (!r.PeekByte(status)) return fail("event missing after its delta time");
            if (status & 0x80) {
                r.Skip(1);
            } else {
                // Running status: the data bytes of another message of the last kind. Meta and
                // system-exclusive events in between leave it in effect, as most writers expect.
                if (!runningStatus) return fail("data byte without a status byte");
                status = runningStatus;
            }

            if (status == kMetaEvent) {
                uint8_t type = 0;
                uint32_t length = 0;
                std::span<const uint8_t> data;
                if (!r.ReadByte(type) || !r.ReadVariableLength(length) || !r.Take(length, data))
                    return fail("truncated meta event");
                if (type == kMetaSetTempo) {
                    if (length != 3)
                        return fail("set-tempo event of length " + std::to_string(length));
                    const int64_t micros = data[0] << 16 | data[1] << 8 | data[2];
                    track.tempoChanges.push_back({tick, micros});
                } else if (type == kMetaTrackName) {
                    // The first name counts; an overlong one is cut, it only labels the track.
                    if (track.name.empty())
                        track.name.assign(data.begin(),
                                          data.begin() + std::min(data.size(), kMaxTrackNameBytes));
                } else if (type == kMetaTimeSignature) {
                    // A metre that makes no sense only labels the bars: it is left out, and the
                    // notes still read.
                    if (length >= 2 && data[0] > 0 && data[1] <= 6)
                        track.timeSignatures.push_back({tick, data[0], 1 << data[1]});
                } else if (type == kMetaEndOfTrack) {
                    break;
                }
            } else if (status == kSysExStart || status == kSysExEscape) {
                uint32_t length = 0;
                if (!r.ReadVariableLength(length) || !r.Skip(length))
                    return fail("truncated system-exclusive message");
            } else if (status >= 0xF0) {
                return fail("system message " + std::to_string(status) +
                            " is not allowed in a file");
            } else {
                runningStatus = status;
                ChannelEvent e{tick, status, 0, 0};
                if (!r.ReadByte(e.data1) || (DataBytesOf(status) == 2 && !r.ReadByte(e.data2)))
                    return fail("truncated channel message");
                if ((e.data1 | e.data2) & 0x80) return fail("data byte above 127");
                track.events.push_back(e);
            }
        }
        file_.tracks_.push_back(std::move(track));
        return true;
    }

    ByteReader reader_;
    // Belongs to the caller and must outlive the parser. It may be partly filled when Parse
    // returns false.
    MidiFile& file_;
    std::string error_;
};

std::optional<MidiFile> MidiFile::ReadBytes(std::span<const uint8_t> bytes, std::string* error) {
    MidiFile file;
    FileParser parser(bytes, file);
    if (!parser.Parse()) {
        if (error) *error = parser.error();
        return std::nullopt;
    }
    return file;
}

std::optional<MidiFile> MidiFile::Read(const std::string& path, std::string* error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        if (error) *error = path + ": cannot be opened";
        return std::nullopt;
    }
    // The size is only a first guess at the room to make: the reading goes on to the end of the
    // file whatever it says (a pipe has none, a file may grow meanwhile).
    std::vector<uint8_t> bytes;
    struct stat info {};
    if (::fstat(fileno(in), &info) == 0 && info.st_size > 0)
        bytes.resize(static_cast<size_t>(info.st_size) + 1);
    else
        bytes.resize(64 * 1024);
    size_t size = 0;
    for (;;) {
        size += std::fread(bytes.data() + size, 1, bytes.size() - size, in);
        if (size < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        if (error) *error = path + ": read error";
        return std::nullopt;
    }
    bytes.resize(size);
    std::string message;
    auto file = ReadBytes(bytes, &message);
    if (!file && error) *error = path + ": " + message;
    return file;
}

TempoMap MidiFile::GetTempoMap() const {
    // Collected track by track, so ticks can step back where one track's changes end and the next
    // one's begin; TempoMap receives them in that order.
    std::vector<TempoChange> changes;
    for (const Track& t : tracks_)
        changes.insert(changes.end(), t.tempoChanges.begin(), t.tempoChanges.end());
    return TempoMap(ticksPerQuarterNote_, std::move(changes));
}

}  // namespace platform::midi
