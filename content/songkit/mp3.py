"""Decodes MP3 files with libmpg123, the same decoder the game plays them with.

Going through the game's own decoder (gapless, the LAME tag honoured) means the lengths and onset
times we measure here are the ones the player hears, not those of some other decoder that may keep
the encoder delay in.
"""

import ctypes
import ctypes.util
import struct

_MPG123_OK = 0
_MPG123_DONE = -12
_MPG123_NEW_FORMAT = -11
_MPG123_ENC_SIGNED_16 = 0xD0

_lib = None


def _library():
    global _lib
    if _lib is None:
        name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
        lib = ctypes.CDLL(name)
        lib.mpg123_new.restype = ctypes.c_void_p
        lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
        lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.mpg123_format_none.argtypes = [ctypes.c_void_p]
        lib.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
        lib.mpg123_getformat.argtypes = [
            ctypes.c_void_p,
            ctypes.POINTER(ctypes.c_long),
            ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_int),
        ]
        lib.mpg123_read.argtypes = [
            ctypes.c_void_p,
            ctypes.c_void_p,
            ctypes.c_size_t,
            ctypes.POINTER(ctypes.c_size_t),
        ]
        lib.mpg123_close.argtypes = [ctypes.c_void_p]
        lib.mpg123_delete.argtypes = [ctypes.c_void_p]
        lib.mpg123_init()
        _lib = lib
    return _lib


class DecodedAudio:
    def __init__(self, sampleRate, channels, frames):
        self.sampleRate = sampleRate
        self.channels = channels
        self.frames = frames  # list of per-channel sample lists (signed 16-bit values)

    @property
    def lengthSamples(self):
        return len(self.frames[0]) if self.frames else 0

    @property
    def lengthSeconds(self):
        return self.lengthSamples / self.sampleRate

    def Mono(self):
        if self.channels == 1:
            return list(self.frames[0])
        left, right = self.frames[0], self.frames[1]
        return [(a + b) / 2 for a, b in zip(left, right)]


def Decode(path):
    """Returns the whole file as 16-bit PCM; raises OSError when libmpg123 cannot read it."""
    lib = _library()
    err = ctypes.c_int(0)
    handle = lib.mpg123_new(None, ctypes.byref(err))
    if not handle:
        raise OSError(f"libmpg123 could not create a decoder (error {err.value})")
    try:
        if lib.mpg123_open(handle, str(path).encode()) != _MPG123_OK:
            raise OSError(f"libmpg123 could not open {path}")
        rate = ctypes.c_long(0)
        channels = ctypes.c_int(0)
        encoding = ctypes.c_int(0)
        if lib.mpg123_getformat(handle, ctypes.byref(rate), ctypes.byref(channels),
                                ctypes.byref(encoding)) != _MPG123_OK:
            raise OSError(f"{path} is not a readable MP3 file")
        lib.mpg123_format_none(handle)
        lib.mpg123_format(handle, rate.value, channels.value, _MPG123_ENC_SIGNED_16)
        chunk = ctypes.create_string_buffer(1 << 16)
        done = ctypes.c_size_t(0)
        pcm = bytearray()
        while True:
            status = lib.mpg123_read(handle, chunk, len(chunk), ctypes.byref(done))
            pcm += chunk.raw[:done.value]
            if status == _MPG123_DONE:
                break
            if status not in (_MPG123_OK, _MPG123_NEW_FORMAT):
                raise OSError(f"decoding {path} failed (libmpg123 status {status})")
        lib.mpg123_close(handle)
    finally:
        lib.mpg123_delete(handle)
    count = len(pcm) // 2
    samples = struct.unpack(f"<{count}h", bytes(pcm[:count * 2]))
    n = channels.value
    frames = [list(samples[c::n]) for c in range(n)]
    return DecodedAudio(rate.value, n, frames)
