"""Turns a song's MIDI arrangement into the MP3 the game plays."""

import pathlib
import shutil
import subprocess
import tempfile

from . import wav

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100

# fluidsynth's notes sound this many samples after their MIDI time (measured by measure_onset.py
# on the decoded MP3, median over the drums: see README.md). The build drops them from the start
# of every render, so a beat at grid time t is heard at t in the game.
ONSET_DELAY_SAMPLES = 207


def RenderWav(midiPath, wavPath):
    subprocess.run(
        ["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(SAMPLE_RATE), "-F", str(wavPath),
         "-T", "wav", SOUNDFONT, str(midiPath)],
        check=True)


def EncodeMp3(wavPath, mp3Path):
    # lame writes the LAME tag, with which the decoder drops the encoder delay and padding.
    subprocess.run(["lame", "--quiet", "-V2", str(wavPath), str(mp3Path)], check=True)


def RenderSong(midiPath, mp3Path):
    mp3Path = pathlib.Path(mp3Path)
    mp3Path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        RenderWav(midiPath, folder / "render.wav")
        wav.DropLeadingFrames(folder / "render.wav", folder / "aligned.wav", ONSET_DELAY_SAMPLES)
        EncodeMp3(folder / "aligned.wav", folder / "song.mp3")
        shutil.move(folder / "song.mp3", mp3Path)
