"""Measures a WAV file's loudness with libebur128 (EBU R128: integrated loudness, true peak)."""

import ctypes
import ctypes.util
import wave

_EBUR128_MODE_I = (1 << 2) | 1
_EBUR128_MODE_TRUE_PEAK = (1 << 5) | (1 << 4) | 1

_lib = None


def _library():
    global _lib
    if _lib is None:
        _lib = ctypes.CDLL(ctypes.util.find_library("ebur128") or "libebur128.so.1")
        _lib.ebur128_init.restype = ctypes.c_void_p
        _lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        _lib.ebur128_add_frames_short.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        _lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        _lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        _lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    return _lib


def MeasureWav(path):
    """Returns (integrated loudness in LUFS, true peak in dBTP) of a 16-bit WAV file."""
    import math
    lib = _library()
    with wave.open(str(path), "rb") as w:
        channels, rate, frames = w.getnchannels(), w.getframerate(), w.getnframes()
        raw = w.readframes(frames)
    state = ctypes.c_void_p(lib.ebur128_init(channels, rate, _EBUR128_MODE_I | _EBUR128_MODE_TRUE_PEAK))
    lib.ebur128_add_frames_short(state, raw, frames)
    loudness = ctypes.c_double()
    lib.ebur128_loudness_global(state, ctypes.byref(loudness))
    peak = 0.0
    for c in range(channels):
        p = ctypes.c_double()
        lib.ebur128_true_peak(state, c, ctypes.byref(p))
        peak = max(peak, p.value)
    lib.ebur128_destroy(ctypes.byref(state))
    return loudness.value, 20 * math.log10(peak) if peak > 0 else -120.0
