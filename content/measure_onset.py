#!/usr/bin/python3
"""Measures how late fluidsynth's rendered notes sound against their MIDI time.

Renders isolated notes of the drums and instruments our songs use, through the very commands the
song build uses (fluidsynth, then lame), decodes the MP3 with libmpg123 as the game does, and finds
each note's onset: the first sample, after the note's MIDI time, whose level passes a tenth of the
note's peak. Prints the delay per sound and the median over the drums, which is the figure
songkit.render.ONSET_DELAY_SAMPLES holds. Run it again after changing the soundfont or the tools.
"""

import pathlib
import statistics
import sys
import tempfile

import mido

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from songkit import mp3, render, wav  # noqa: E402

TICKS_PER_QUARTER = 1000
TEMPO = 1000000  # one tick per millisecond keeps the expected times exact
SPACING_MS = 1500
REPEATS = 6

DRUMS = {
    "acoustic bass drum": 35,
    "bass drum": 36,
    "side stick": 37,
    "hand clap": 39,
    "low floor tom": 41,
    "tambourine": 54,
    "hi bongo": 60,
    "low bongo": 61,
    "mute hi conga": 62,
    "open hi conga": 63,
    "low conga": 64,
}
INSTRUMENTS = {  # General MIDI programs, counted from 0
    "nylon guitar": 24,
    "acoustic bass": 32,
    "finger bass": 33,
    "violin": 40,
    "harp": 46,
    "oboe": 68,
    "flute": 73,
    "shakuhachi": 77,
    "square lead": 80,
    "accordion": 21,
    "banjo": 105,
    "shamisen": 106,
    "koto": 107,
    "shanai": 111,
}


def BuildTestFile(path):
    """Writes one note per slot; returns [(label, expected time in seconds)]."""
    midi = mido.MidiFile(type=0, ticks_per_beat=TICKS_PER_QUARTER)
    track = mido.MidiTrack()
    midi.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=TEMPO, time=0))
    events = []
    expected = []
    slot = 0
    channel = 0
    for label, program in INSTRUMENTS.items():
        events.append((0, mido.Message("program_change", channel=channel, program=program)))
        for _ in range(REPEATS):
            # A few milliseconds of drift per slot so the notes fall on every phase of the
            # synthesiser's 64-sample blocks.
            tick = 1000 + slot * SPACING_MS + (slot * 7) % 23
            events.append((tick, mido.Message("note_on", channel=channel, note=62, velocity=100)))
            events.append((tick + 150, mido.Message("note_off", channel=channel, note=62)))
            expected.append((label, tick / 1000))
            slot += 1
        channel += 1
        if channel == 9:
            channel += 1
    for label, note in DRUMS.items():
        for _ in range(REPEATS):
            tick = 1000 + slot * SPACING_MS + (slot * 7) % 23
            events.append((tick, mido.Message("note_on", channel=9, note=note, velocity=110)))
            events.append((tick + 100, mido.Message("note_off", channel=9, note=note)))
            expected.append(("drum: " + label, tick / 1000))
            slot += 1
    events.sort(key=lambda e: e[0])
    now = 0
    for tick, message in events:
        track.append(message.copy(time=tick - now))
        now = tick
    track.append(mido.MetaMessage("end_of_track", time=2000))
    midi.save(path)
    return expected


def OnsetSeconds(samples, rate, expectedSeconds):
    start = int(expectedSeconds * rate)
    window = samples[start:start + int(0.12 * rate)]
    peak = max(abs(s) for s in window)
    if peak == 0:
        return None
    threshold = peak / 10
    for i, s in enumerate(window):
        if abs(s) >= threshold:
            return (start + i) / rate
    return None


def DelaysMs(samples, rate, expected):
    delays = {}
    for label, seconds in expected:
        onset = OnsetSeconds(samples, rate, seconds)
        if onset is not None:
            delays.setdefault(label, []).append((onset - seconds) * 1000)
    return delays


def main():
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        expected = BuildTestFile(folder / "onsets.mid")
        render.RenderWav(folder / "onsets.mid", folder / "onsets.wav")
        render.EncodeMp3(folder / "onsets.wav", folder / "onsets.mp3")
        rate, wavSamples = wav.ReadMono(folder / "onsets.wav")
        decoded = mp3.Decode(folder / "onsets.mp3")
        mp3Samples = decoded.Mono()
        print(f"WAV {len(wavSamples)} samples, decoded MP3 {len(mp3Samples)} samples")
        wavDelays = DelaysMs(wavSamples, rate, expected)
        mp3Delays = DelaysMs(mp3Samples, decoded.sampleRate, expected)
    drumMedians = []
    print(f"{'sound':28} {'WAV ms':>8} {'MP3 ms':>8} {'spread':>8}")
    for label in wavDelays:
        w = statistics.median(wavDelays[label])
        m = statistics.median(mp3Delays.get(label, [float("nan")]))
        spread = max(wavDelays[label]) - min(wavDelays[label])
        print(f"{label:28} {w:8.2f} {m:8.2f} {spread:8.2f}")
        if label.startswith("drum: "):
            drumMedians.append(m)
    median = statistics.median(drumMedians)
    print(f"median drum onset delay in the decoded MP3: {median:.2f} ms"
          f" = {round(median * 44.1)} samples at 44.1 kHz")


if __name__ == "__main__":
    main()
