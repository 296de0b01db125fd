#!/usr/bin/python3
"""The chart import of `zarvello-author import-midi`, done with mido: every *.midi file of a folder,
in name order, becomes <data>/Resources/Levels/<slug>.json with the same bytes ours writes. The
benchmark beside ours runs it as a whole process.

    mido_import.py STREAMING_ASSETS_DIR DATA_DIR

Exits 3 when mido is not installed (Debian's python3-mido), 1 when a file does not convert."""
import json
import os
import sys

try:
    import mido
except ImportError:
    print("mido_import: python3-mido is not installed", file=sys.stderr)
    sys.exit(3)

DEFAULT_TEMPO = 500000  # µs per quarter note until the first set-tempo event


class TempoMap:
    """Ticks to whole microseconds: Σ ticks × tempo over the segments, divided once at the end."""

    def __init__(self, ticks_per_quarter, changes):
        self.tpq = ticks_per_quarter if ticks_per_quarter > 0 else 1
        by_tick = []
        for tick, tempo in sorted(changes, key=lambda c: c[0]):  # stable: the last one listed wins
            if by_tick and by_tick[-1][0] == tick:
                by_tick[-1] = (tick, tempo)
            else:
                by_tick.append((tick, tempo))
        self.starts = [0]
        self.segments = [[0, DEFAULT_TEMPO, 0]]  # start tick, tempo, numerator at the start
        for tick, tempo in by_tick:
            last = self.segments[-1]
            if tick <= last[0]:
                last[1] = tempo
                continue
            self.segments.append([tick, tempo, last[2] + (tick - last[0]) * last[1]])
            self.starts.append(tick)

    def micros(self, tick):
        if tick <= 0:
            return 0
        lo, hi = 0, len(self.starts)
        while lo < hi:  # the last segment that starts at or before the tick
            mid = (lo + hi) // 2
            if self.starts[mid] <= tick:
                lo = mid + 1
            else:
                hi = mid
        start, tempo, numerator = self.segments[lo - 1]
        return (numerator + (tick - start) * tempo) // self.tpq


def chart_seconds(micros):
    # Minutes and seconds of the clock and whole milliseconds; the hours are not counted.
    return micros // 60000000 % 60 * 60.0 + micros // 1000000 % 60 + micros // 1000 % 1000 / 1000.0


def number(value):
    text = repr(value)
    return text[:-2] if text.endswith(".0") else text


def convert(path, slug):
    midi = mido.MidiFile(path)
    tempos = []
    notes = []  # (start tick, length in ticks, note number), by track and then note-on order
    for track in midi.tracks:
        tick = 0
        open_notes = {}
        track_notes = []
        for msg in track:
            tick += msg.time
            if msg.type == "set_tempo":
                tempos.append((tick, msg.tempo))
            elif msg.type == "note_on" and msg.velocity > 0:
                entry = [tick, -1, msg.note]
                track_notes.append(entry)
                open_notes.setdefault((msg.channel, msg.note), []).append(entry)
            elif msg.type in ("note_off", "note_on"):
                waiting = open_notes.get((msg.channel, msg.note))
                if waiting:
                    entry = waiting.pop(0)
                    entry[1] = tick - entry[0]
        notes.extend(n for n in track_notes if n[1] >= 0)
    notes.sort(key=lambda n: n[0])
    tempo_map = TempoMap(midi.ticks_per_beat, tempos)
    numbers = ",".join(str(n[2]) for n in notes)
    times = ",".join(number(chart_seconds(tempo_map.micros(n[0]))) for n in notes)
    lengths = ",".join(number(chart_seconds(tempo_map.micros(n[1])) * 10) for n in notes)
    return ('{"slug":%s,"noteNumbers":[%s],"timeStamps":[%s],"lengths":[%s]}'
            % (json.dumps(slug, ensure_ascii=False), numbers, times, lengths))


def write_in_place(path, text):
    """As ours writes a chart: a temporary file beside it, renamed over it (not flushed to disk)."""
    temp = path + ".tmp-mido"
    with open(temp, "w", encoding="utf-8") as out:
        out.write(text)
    os.rename(temp, path)


def main():
    streaming, data = sys.argv[1], sys.argv[2]
    print("Streaming Assets Path: " + streaming, file=sys.stderr)
    names = sorted(n for n in os.listdir(streaming)
                   if n.endswith(".midi") and os.path.isfile(os.path.join(streaming, n)))
    levels = os.path.join(data, "Resources", "Levels")
    for name in names:
        print(name, file=sys.stderr)
        slug = name[: -len(".midi")].split(" ")[0]
        if not slug:
            print("mido_import: %s gives no slug" % name, file=sys.stderr)
            return 1
        write_in_place(os.path.join(levels, slug + ".json"),
                      convert(os.path.join(streaming, name), slug))
    return 0


if __name__ == "__main__":
    sys.exit(main())
