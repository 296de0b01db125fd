#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/game.h"
#include "game/catalogue/midi_chart_maker.h"
#include "game/catalogue/song_analysis.h"
#include "platform/midi/midi_file.h"

// A chart from a song's sound alone: what the analysis heard (song_analysis.h) is written down as
// an ordinary arrangement, which the arrangement's chart maker (midi_chart_maker.h) then charts
// with the rules every chart keeps: the four-beat countdown, the difficulty's note rate and gaps,
// lanes following the tune, holds, chords on the loudest accents, coins in the quietest bars.
//
// The arrangement's tempo map is the beat grid heard, one tempo for each beat, so its bars and
// beats are the song's own. The tune is the sounds that bring a new pitch, with the pitch heard and
// held as long as it sounds; an attack carried by the low drums is a bass drum, any other
// unpitched one a snare, and a re-struck chord an accompaniment. Onsets within 20 ms of a quarter
// of a beat are set on it.
namespace audio_chart {

// The arrangement heard in a song, with its tempo map.
platform::midi::MidiFile Arrangement(const song_analysis::Analysis& analysis);

}  // namespace audio_chart

struct AudioChart {
    MidiChart chart;
    double bpm = 0;
    double seconds = 0;  // of the song
};

// The chart of one difficulty. A song with too few sounds to chart gives nothing and a message
// in `error`.
std::optional<AudioChart> MakeAudioChart(const song_analysis::Analysis& analysis,
                                         const std::string& slug, Menu::LevelDifficulty difficulty,
                                         std::string* error);
