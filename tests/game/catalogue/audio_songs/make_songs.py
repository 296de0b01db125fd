"""Makes the songs the audio charting is tested on: five arrangements of our own, written as MIDI
(which gives the true onsets and beats) and rendered with fluidsynth and lame into small MP3s.

    /usr/bin/python3 tests/game/catalogue/audio_songs/make_songs.py

Needs fluidsynth, fluid-soundfont-gm, lame and python3-mido. The outputs are committed, so the
tests need none of these tools.
"""

import pathlib
import subprocess
import sys
import tempfile
import wave

import mido

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[3] / "content"))
from songkit import render, wav  # noqa: E402

TPQ = 480
KICK, SNARE, CLOSED_HAT, CONGA_HI, CONGA_LO, CRASH = 36, 38, 42, 62, 64, 49


class Song:
    def __init__(self, name):
        self.name = name
        self.tempos = []   # (tick, bpm)
        self.notes = []    # (tick, ticks, channel, key, velocity)
        self.programs = {}

    def Tempo(self, tick, bpm):
        self.tempos.append((tick, bpm))

    def Note(self, tick, ticks, channel, key, velocity):
        self.notes.append((tick, ticks, channel, key, velocity))

    def Save(self, path):
        midi = mido.MidiFile(type=0, ticks_per_beat=TPQ)
        track = mido.MidiTrack()
        events = [(0, 0, mido.MetaMessage("time_signature", numerator=4, denominator=4))]
        for tick, bpm in self.tempos:
            events.append((tick, 0, mido.MetaMessage("set_tempo", tempo=round(60e6 / bpm))))
        for channel, program in self.programs.items():
            events.append((0, 1, mido.Message("program_change", channel=channel, program=program)))
        for tick, ticks, channel, key, velocity in self.notes:
            events.append((tick, 3, mido.Message("note_on", channel=channel, note=key, velocity=velocity)))
            events.append((tick + ticks, 2, mido.Message("note_off", channel=channel, note=key, velocity=0)))
        events.sort(key=lambda e: (e[0], e[1]))
        now = 0
        for tick, _, message in events:
            track.append(message.copy(time=tick - now))
            now = tick
        track.append(mido.MetaMessage("end_of_track", time=TPQ * 8))
        midi.tracks.append(track)
        midi.save(str(path))


BAR = 4 * TPQ
TUNE = [0, 2, 4, 5, 7, 5, 4, 2, 0, 4, 7, 9, 7, 4, 2, -1]


def Melody(song, startBar, bars, base, step, velocity=90, hold=False):
    """A tune that rises and falls, `step` ticks a note; every fourth bar ends on a held note."""
    i = 0
    for bar in range(startBar, startBar + bars):
        t = bar * BAR
        while t < (bar + 1) * BAR:
            long = hold and (bar - startBar) % 2 == 1 and t == bar * BAR
            ticks = BAR if long else step
            song.Note(t, ticks - 20, 0, base + TUNE[i % len(TUNE)], velocity)
            i += 1
            t += ticks


def Drums(song, startBar, bars, hats=True, velocity=100):
    for bar in range(startBar, startBar + bars):
        t = bar * BAR
        for beat in range(4):
            key = KICK if beat % 2 == 0 else SNARE
            song.Note(t + beat * TPQ, 60, 9, key, velocity if beat == 0 else velocity - 10)
            if hats:
                song.Note(t + beat * TPQ + TPQ // 2, 30, 9, CLOSED_HAT, 60)


def Bass(song, startBar, bars, root=36):
    for bar in range(startBar, startBar + bars):
        song.Note(bar * BAR, TPQ * 2 - 20, 1, root + (0 if bar % 2 == 0 else 5), 90)
        song.Note(bar * BAR + 2 * TPQ, TPQ * 2 - 20, 1, root + 7, 80)


def Steady():
    s = Song("steady")
    s.Tempo(0, 120)
    s.programs = {0: 0, 1: 33}
    Drums(s, 0, 18)
    Bass(s, 0, 18)
    Melody(s, 1, 17, 67, TPQ)
    return s


def TempoChange():
    s = Song("tempo_change")
    s.Tempo(0, 100)
    s.Tempo(8 * BAR, 132)
    s.programs = {0: 73, 1: 33}
    Drums(s, 0, 20)
    Bass(s, 0, 20)
    Melody(s, 1, 19, 72, TPQ)
    return s


def Ballad():
    """Slow: a piano's broken chords in eighths under an organ's tune that holds every other bar."""
    s = Song("ballad")
    s.Tempo(0, 72)
    s.programs = {0: 16, 1: 0}
    for bar in range(12):
        root = 48 + (5 if bar % 2 else 0)
        for eighth, step in enumerate((0, 7, 12, 16, 19, 16, 12, 7)):
            s.Note(bar * BAR + eighth * TPQ // 2, TPQ // 2 - 20, 1, root + step, 80 if eighth else 95)
        s.Note(bar * BAR, 60, 9, KICK, 70)
    Melody(s, 1, 11, 72, TPQ, velocity=85, hold=True)
    return s


def Percussive():
    s = Song("percussive")
    s.Tempo(0, 150)
    s.programs = {0: 12}
    for bar in range(20):
        t = bar * BAR
        for eighth in range(8):
            at = t + eighth * TPQ // 2
            if eighth in (0, 3, 4):
                s.Note(at, 60, 9, KICK, 110)
            if eighth in (2, 6):
                s.Note(at, 60, 9, SNARE, 105)
            s.Note(at, 30, 9, CONGA_HI if eighth % 2 else CONGA_LO, 75)
        if bar % 4 == 0:
            s.Note(t, 240, 9, CRASH, 100)
        if bar % 2 == 1:
            for k, key in enumerate((72, 76, 79, 76)):
                s.Note(t + k * TPQ, TPQ // 2, 0, key, 90)
    return s


def SilentIntro():
    s = Song("silent_intro")
    s.Tempo(0, 110)
    s.programs = {0: 24, 1: 33}
    start = 5 * BAR  # 10.9 s of silence
    Drums(s, 5, 13)
    Bass(s, 5, 13)
    Melody(s, 6, 12, 64, TPQ)
    s.notes = [n for n in s.notes if n[0] >= start]
    return s


def Render(song):
    mid = HERE / f"{song.name}.mid"
    song.Save(mid)
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        render.RenderWav(mid, folder / "render.wav")
        wav.DropLeadingFrames(folder / "render.wav", folder / "aligned.wav", render.ONSET_DELAY_SAMPLES)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "48", str(folder / "aligned.wav"),
                        str(HERE / f"{song.name}.mp3")], check=True)


def Refused():
    """Files a player's song must not be: ten seconds of the steady song, and 40 s of silence."""
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        render.RenderWav(HERE / "steady.mid", folder / "render.wav")
        with wave.open(str(folder / "render.wav"), "rb") as w:
            params, frames = w.getparams(), w.readframes(10 * w.getframerate())
        for name, data in (("short", frames), ("silence", bytes(len(frames) * 4))):
            with wave.open(str(folder / "cut.wav"), "wb") as out:
                out.setparams(params)
                out.writeframes(data)
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "32" if data == frames else "8", str(folder / "cut.wav"),
                            str(HERE / f"{name}.mp3")], check=True)


if __name__ == "__main__":
    for make in (Steady, TempoChange, Ballad, Percussive, SilentIntro):
        Render(make())
    Refused()
