#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/catalogue/audio_chart_maker.h"
#include "game/catalogue/level.h"
#include "game/catalogue/song.h"
#include "game/catalogue/song_analysis.h"
#include "game/catalogue/song_loudness.h"

// A song file of the player's own taken in: decoded, checked, listened to, measured and charted at
// the six difficulties. MP3 files are read (MPEG 1, 2 and 2.5, layers I to III: what libmpg123
// decodes). The work runs in steps so the game can show its progress between frames.
inline constexpr double kShortestOwnSongSeconds = 30;
inline constexpr double kLongestOwnSongSeconds = 15 * 60;
inline constexpr uintmax_t kMostOwnSongBytes = 128u << 20;  // 15 minutes at 320 kbit/s is 36 MB

struct ImportedSong {
    Song entry;  // slug, title as Name, the artist as Description, length, tempo, difficulty
    std::string artist;
    SongLoudness loudness;
    double gainDb = 0;            // the play gain that brings it to the target
    std::vector<double> gainsDb;  // the passes ApplyPlayGain plays it in with, one after the other
    std::array<Level, 6> charts;  // by difficulty, Training to Insane
    std::array<int, 6> notes{};   // playable notes of each chart
};

class SongImport {
  public:
    // `bytes` the file's content, `fileName` its name (for the title when it has no tags).
    SongImport(std::string bytes, std::string fileName, std::string slug);

    // Does a part of the work; true once it is done, with a song or with an error.
    bool Step();
    double Progress() const;

    const std::optional<ImportedSong>& Result() const { return result_; }
    const std::string& Error() const { return error_; }    // for the player, in Arabic
    const std::string& Detail() const { return detail_; }  // for the log, in English

    // Runs every step at once.
    static SongImport Run(std::string bytes, std::string fileName, std::string slug);

  private:
    enum class Stage { Decode, Analyse, Measure, Chart, Done };
    bool Fail(std::string error, std::string detail);

    std::string bytes_, fileName_, slug_;
    Stage stage_ = Stage::Decode;
    engine::AudioClipPtr clip_;
    std::unique_ptr<song_analysis::SongAnalyser> analyser_;
    int nextChart_ = 0;
    ImportedSong song_;
    std::optional<ImportedSong> result_;
    std::string error_, detail_;
};

// The player's messages for a file that is not taken.
namespace song_import_messages {
inline constexpr const char* kNotASong =
    "الملف ده مش أغنية نقدر نشغلها: اختار ملف أغنية (إم بي ثري)";
inline constexpr const char* kTooShort = "الأغنية دي قصيرة أوي: لازم تكون 30 ثانية على الأقل";
inline constexpr const char* kTooLong = "الأغنية دي طويلة أوي: أطول حاجة 15 دقيقة";
inline constexpr const char* kSilent = "الأغنية دي ساكتة: مفيهاش صوت نعمل منه نوتات";
}  // namespace song_import_messages
