#include "game/catalogue/song_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/mp3/mp3_decoder.h"
#include "engine/mp3/mp3_stream.h"
#include "game/catalogue/chart_notes.h"
#include "game/catalogue/song_tags.h"

namespace {

constexpr double kSilentLufs = -60;  // quieter than this over the whole song is silence
constexpr size_t kFewestOnsets = 16;

}  // namespace

SongImport::SongImport(std::string bytes, std::string fileName, std::string slug)
    : bytes_(std::move(bytes)), fileName_(std::move(fileName)), slug_(std::move(slug)) {}

SongImport SongImport::Run(std::string bytes, std::string fileName, std::string slug) {
    SongImport import(std::move(bytes), std::move(fileName), std::move(slug));
    while (!import.Step()) {
    }
    return import;
}

bool SongImport::Fail(std::string error, std::string detail) {
    error_ = std::move(error);
    detail_ = fileName_ + ": " + detail;
    clip_.reset();
    analyser_.reset();
    stage_ = Stage::Done;
    return true;
}

double SongImport::Progress() const {
    switch (stage_) {
        case Stage::Decode:
            return 0;
        case Stage::Analyse:
            return 0.1 + 0.7 * analyser_->Progress();
        case Stage::Measure:
            return 0.8;
        case Stage::Chart:
            return 0.85 + 0.15 * nextChart_ / 6.0;
        case Stage::Done:
            return 1;
    }
    return 1;
}

bool SongImport::Step() {
    using namespace song_import_messages;
    char figures[160];
    switch (stage_) {
        case Stage::Decode: {
            // The length is read from the file's frames before anything is decoded, so a file far
            // too long is refused without filling the memory with its samples.
            std::string error;
            const engine::AudioClipPtr probe = engine::StreamMp3(bytes_, slug_, &error);
            if (!probe || probe->samples == 0)
                return Fail(kNotASong, "not an MP3 song (" + (probe ? "no samples" : error) + ")");
            double seconds = probe->length();
            std::snprintf(figures, sizeof figures, "%.1f s", seconds);
            if (seconds < kShortestOwnSongSeconds)
                return Fail(kTooShort, std::string(figures) + ", under 30 s");
            if (seconds > kLongestOwnSongSeconds)
                return Fail(kTooLong, std::string(figures) + ", over 15 min");
            clip_ = engine::DecodeMp3(bytes_, slug_, &error);
            if (!clip_ || clip_->samples == 0)
                return Fail(kNotASong, "not an MP3 song (" + (clip_ ? "no samples" : error) + ")");
            seconds = clip_->length();
            const SongTags tags = ReadSongTags(bytes_, fileName_);
            bytes_ = {};
            song_.entry.slug = slug_;
            song_.entry.Name = tags.title.empty() ? slug_ : tags.title;
            song_.artist = tags.artist;
            song_.entry.Description = tags.artist;
            song_.entry.Icon = slug_;
            song_.entry.duration = static_cast<float>(seconds);
            song_.entry.mood = "Play";
            analyser_ = std::make_unique<song_analysis::SongAnalyser>(clip_->data, clip_->channels,
                                                                      clip_->frequency);
            stage_ = Stage::Analyse;
            return false;
        }
        case Stage::Analyse:
            if (analyser_->Step()) stage_ = Stage::Measure;
            return false;
        case Stage::Measure: {
            song_.loudness = MeasureLoudness(clip_->data, clip_->channels, clip_->frequency);
            const auto& analysis = analyser_->Result();
            std::snprintf(figures, sizeof figures, "%.1f LUFS, %zu onsets",
                          song_.loudness.integratedLufs, analysis.onsets.size());
            if (song_.loudness.integratedLufs < kSilentLufs ||
                analysis.onsets.size() < kFewestOnsets)
                return Fail(kSilent, std::string(figures) + ": silent");
            // The limiter takes a little loudness off a song with high peaks: it is measured
            // again as it will be heard, and what is missing is played in by one more pass, up to
            // three. The song's samples are ours alone (just decoded, the analysis done with
            // them), so they are played into where they lie instead of into a copy.
            {
                auto& samples = std::const_pointer_cast<engine::AudioClip>(clip_)->data;
                double heard = song_.loudness.integratedLufs, total = 0;
                for (int pass = 0; pass < 3 && std::abs(kTargetLufs - heard) > 0.2; ++pass) {
                    const double gain = std::clamp(kTargetLufs - heard, -20 - total, 20 - total);
                    if (std::abs(gain) < 0.05) break;
                    ApplyPlayGain(samples, clip_->channels, clip_->frequency, gain);
                    song_.gainsDb.push_back(gain);
                    total += gain;
                    heard =
                        MeasureLoudness(samples, clip_->channels, clip_->frequency).integratedLufs;
                }
                song_.gainDb = total;
            }
            song_.entry.bpm = static_cast<float>(std::round(analysis.bpm * 10) / 10);
            clip_.reset();
            stage_ = Stage::Chart;
            return false;
        }
        case Stage::Chart: {
            const auto difficulty = static_cast<Menu::LevelDifficulty>(nextChart_);
            std::string error;
            auto made = MakeAudioChart(analyser_->Result(), slug_, difficulty, &error);
            if (!made) return Fail(kSilent, "cannot be charted: " + error);
            song_.charts[static_cast<size_t>(nextChart_)] = std::move(made->chart.level);
            song_.notes[static_cast<size_t>(nextChart_)] = made->chart.notes;
            if (++nextChart_ < 6) return false;
            // The menu shows the song at the middle difficulty, the one played first.
            song_.entry.difficulty = std::string(Menu::NameOf(Menu::LevelDifficulty::Medium));
            analyser_.reset();
            result_ = std::move(song_);
            stage_ = Stage::Done;
            return true;
        }
        case Stage::Done:
            return true;
    }
    return true;
}
