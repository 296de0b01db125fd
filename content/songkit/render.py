"""Turns a song's MIDI arrangement into the MP3 the game plays."""

import pathlib
import shutil
import subprocess
import tempfile

from . import loudness, wav

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100

# fluidsynth's notes sound this many samples after their MIDI time (measured by measure_onset.py
# on the decoded MP3, median over the drums: see README.md). The build drops them from the start
# of every render, so a beat at grid time t is heard at t in the game.
ONSET_DELAY_SAMPLES = 207

# Every song is made as loud as every other (EBU R128 integrated loudness), its peaks held by a
# limiter under the ceiling; the limiter's ceiling leaves room for what MP3 coding adds to them.
TARGET_LUFS = -16.0
LIMITER_CEILING_DB = -2.0


def RenderWav(midiPath, wavPath):
    subprocess.run(
        ["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(SAMPLE_RATE), "-F", str(wavPath),
         "-T", "wav", SOUNDFONT, str(midiPath)],
        check=True)


def Normalise(source, target):
    """Brings a WAV file to the target loudness: a gain, then ffmpeg's look-ahead limiter (its delay
    compensated, so nothing moves in time) on the peaks the gain would push past the ceiling. The
    limiter takes a little loudness away, so the gain is measured again until the result is within
    0.1 LU of the target."""
    measured, _ = loudness.MeasureWav(source)
    gain = TARGET_LUFS - measured
    limit = 10 ** (LIMITER_CEILING_DB / 20)
    for _ in range(5):
        subprocess.run(
            ["ffmpeg", "-y", "-loglevel", "error", "-i", str(source), "-af",
             f"volume={gain:.3f}dB,alimiter=limit={limit:.4f}:level=0:latency=1:attack=5:release=80",
             "-c:a", "pcm_s16le", str(target)],
            check=True)
        measured, _ = loudness.MeasureWav(target)
        if abs(measured - TARGET_LUFS) <= 0.1:
            return
        gain += TARGET_LUFS - measured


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
        Normalise(folder / "aligned.wav", folder / "loud.wav")
        EncodeMp3(folder / "loud.wav", folder / "song.mp3")
        shutil.move(folder / "song.mp3", mp3Path)
