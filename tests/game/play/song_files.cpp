/*
 * Writes the files of one test song: a silent WAV clip, a chart in JSON and a one-entry catalogue.
 * The slug ties them together, as it names both files and fills the catalogue entry. Directories
 * are created first, since an ofstream does not make them.
 */
#include "tests/game/play/song_files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

void WriteSilentWav(const std::string& path, double seconds) {
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    // Values go out in host byte order, so the header needs a little-endian host, as WAV fields
    // are.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

void WriteSong(const std::string& dataDir, const Level& level, double seconds) {
    const std::string res = dataDir + "/Resources";
    fs::create_directories(res + "/Levels");
    fs::create_directories(res + "/Audio");
    std::ofstream(res + "/Levels/" + level.slug + ".json") << WriteLevelJson(level);
    WriteSilentWav(res + "/Audio/" + level.slug + ".wav", seconds);
}

void WriteOneSongCatalogue(const std::string& dataDir, const std::string& slug, double seconds,
                           int difficulty) {
    fs::create_directories(dataDir + "/Resources/Databases");
    // The slug goes in unescaped, so it must hold no quotes or backslashes.
    std::ofstream(dataDir + "/Resources/Databases/LevelsDatabase.json")
        << R"({"levels":[{"slug":")" << slug
        << R"(","Name":"أغنية","Description":"","Icon":"","duration":)" << seconds
        << R"(,"bpm":120,"isAd":false,"isCoin":false,"isGem":false,"online":false,"difficulty":)"
        << difficulty << R"(,"mood":0,"artists":[],"artistsSlugs":[]}]})";
}
