"""Reads and trims the 16-bit PCM WAV files fluidsynth writes."""

import struct
import wave


def ReadMono(path):
    """Returns (sampleRate, samples) with the channels averaged."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        rate = w.getframerate()
        channels = w.getnchannels()
        raw = w.readframes(w.getnframes())
    count = len(raw) // 2
    samples = struct.unpack(f"<{count}h", raw[:count * 2])
    if channels == 1:
        return rate, list(samples)
    mono = [sum(samples[i:i + channels]) / channels for i in range(0, count, channels)]
    return rate, mono


def DropLeadingFrames(source, target, frameCount):
    """Copies a WAV file without its first frameCount frames.

    This is how the render's onset delay is taken out of the audio: the beat grid stays exact in
    the MIDI files, and the sound is moved onto it.
    """
    with wave.open(str(source), "rb") as w:
        params = w.getparams()
        if frameCount > w.getnframes():
            raise ValueError(f"{source}: shorter than the {frameCount} frames to drop")
        w.setpos(frameCount)
        rest = w.readframes(w.getnframes() - frameCount)
    with wave.open(str(target), "wb") as out:
        out.setparams(params)
        out.writeframes(rest)
