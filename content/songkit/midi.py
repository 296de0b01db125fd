"""Writes our MIDI files: the audio arrangement and the chart, both on the same tempo track."""

import mido

from .timing import TICKS_PER_QUARTER


def _TempoTrack(tempoMap, beatsPerBar, name):
    track = mido.MidiTrack()
    events = [(0, mido.MetaMessage("track_name", name=name)),
              (0, mido.MetaMessage("time_signature", numerator=beatsPerBar, denominator=4))]
    events += [(tick, mido.MetaMessage("set_tempo", tempo=tempo)) for tick, tempo in tempoMap.changes]
    _Append(track, events)
    return track


def _Append(track, timedMessages, endTick=None):
    now = 0
    for tick, message in timedMessages:
        track.append(message.copy(time=tick - now))
        now = tick
    track.append(mido.MetaMessage("end_of_track", time=max(0, (endTick or now) - now)))


def WriteArrangement(path, arrangement, title):
    midi = mido.MidiFile(type=1, ticks_per_beat=TICKS_PER_QUARTER)
    midi.tracks.append(_TempoTrack(arrangement.tempoMap, arrangement.beatsPerBar, title))
    for track in arrangement.tracks:
        events = sorted(track.events, key=lambda e: (e[0], e[1]))
        timed = [(0, mido.MetaMessage("track_name", name=track.name))]
        for tick, _, kind, values in events:
            timed.append((tick, _Message(kind, track.channel, values)))
        out = mido.MidiTrack()
        _Append(out, timed, arrangement.endOfFileTick)
        midi.tracks.append(out)
    midi.save(str(path))


def _Message(kind, channel, values):
    if kind == "note_on":
        return mido.Message("note_on", channel=channel, note=values[0], velocity=values[1])
    if kind == "note_off":
        return mido.Message("note_off", channel=channel, note=values[0], velocity=0)
    if kind == "control_change":
        return mido.Message("control_change", channel=channel, control=values[0], value=values[1])
    if kind == "pitchwheel":
        return mido.Message("pitchwheel", channel=channel, pitch=values[0] - 8192)
    if kind == "program_change":
        return mido.Message("program_change", channel=channel, program=values[0])
    raise ValueError(kind)


def WriteChart(path, tempoMap, beatsPerBar, slug, notes):
    """notes: [(tick, ticks, noteNumber)]. Each note is a note-on and a note-off on channel 1."""
    midi = mido.MidiFile(type=1, ticks_per_beat=TICKS_PER_QUARTER)
    midi.tracks.append(_TempoTrack(tempoMap, beatsPerBar, slug))
    events = []
    for tick, ticks, number in notes:
        events.append((tick, 1, mido.Message("note_on", channel=0, note=number, velocity=100)))
        events.append((tick + ticks, 0, mido.Message("note_off", channel=0, note=number,
                                                     velocity=0)))
    events.sort(key=lambda e: (e[0], e[1]))
    track = mido.MidiTrack()
    _Append(track, [(t, m) for t, _, m in events])
    midi.tracks.append(track)
    midi.save(str(path))
