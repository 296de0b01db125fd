"""Turns a song source into its arrangement: the tracks of the audio MIDI file, and the drum strokes
and melody notes the chart is chosen from, all on one beat grid.

Form tokens of a song source:
    intro:N     N bars of rhythm and pad before the melody (the countdown runs in the last beat)
    break:N     N bars of full rhythm, bass and pad, without melody
    outro       the closing tonic, one bar, then a bar for the sound to die away
    tempo:US    from here on a quarter note lasts US microseconds
    A, A+, A@   phrase A by the lead; doubled by the answering instrument; by the answer alone
    .../N       the same at drum level N (1 bare rhythm, 2 with ka strokes and riq, 3 busiest)
"""

import random
import zlib

from . import melody, rhythm
from .maqam import KeyAndBend, Maqam
from .timing import TICKS_PER_STEP, TempoMap

DRUM_CHANNEL = 9
LEAD, ANSWER, BASS, PAD = 0, 1, 2, 3

# Order of simultaneous events: a note ends before the bend of the next one, which comes before it.
_OFF, _CONTROL, _ON = 0, 1, 2


class Track:
    def __init__(self, name, channel, program=None):
        self.name = name
        self.channel = channel
        self.program = program
        self.events = []  # (tick, order, kind, values)

    def Control(self, tick, control, value):
        self.events.append((tick, _CONTROL, "control_change", (control, value)))

    def Bend(self, tick, value):
        self.events.append((tick, _CONTROL, "pitchwheel", (value,)))

    def Note(self, tick, ticks, note, velocity):
        velocity = max(1, min(127, int(velocity)))
        self.events.append((tick, _ON, "note_on", (note, velocity)))
        self.events.append((tick + max(1, ticks), _OFF, "note_off", (note, 0)))


class DrumHit:
    def __init__(self, tick, kind, barStep, stepsPerBar, phraseStart):
        self.tick = tick
        self.kind = kind  # rhythm.DUM, TEK or KA
        self.onBeat = barStep % 4 == 0
        self.barStart = barStep == 0
        self.halfBar = barStep == stepsPerBar // 2
        self.phraseStart = phraseStart


class ChartMelodyNote:
    def __init__(self, tick, ticks, cents, hold, onBeat, phraseStart):
        self.tick = tick
        self.ticks = ticks
        self.cents = cents
        self.hold = hold
        self.onBeat = onBeat
        self.phraseStart = phraseStart


class Arrangement:
    def __init__(self, tempoMap, beatsPerBar):
        self.tempoMap = tempoMap
        self.beatsPerBar = beatsPerBar
        self.tracks = []
        self.drumHits = []
        self.melodyNotes = []
        self.firstPhraseTick = None  # where the first playable note goes
        self.endTick = 0  # end of the last sound-producing bar
        self.endOfFileTick = 0  # leaves the reverb its tail


def _Instrument(source, key, default):
    value = dict(default)
    value.update(source.get(key, {}))
    return value


def Arrange(slug, music):
    tempoMap = TempoMap(music["tempo"])
    beat = rhythm.RHYTHMS[music["rhythm"]]
    kit = rhythm.KITS[music.get("kit", "darbuka")]
    maqam = Maqam(music["maqam"], music["tonic"])
    steps = beat.stepsPerBar
    barTicks = steps * TICKS_PER_STEP
    levels = {"intro": 1, "verse": 2, "break": 3, "after": 3}
    levels.update(music.get("levels", {}))
    humanise = random.Random(zlib.crc32(slug.encode()))

    phrases = {}
    for name, value in music["phrases"].items():
        text, roots = (value, None) if isinstance(value, str) else (value["notes"], value.get("roots"))
        phrases[name] = melody.ParsePhrase(name, text, steps, roots)

    lead = _Instrument(music, "lead", {"program": 0, "volume": 104, "pan": 64, "reverb": 50})
    answer = _Instrument(music, "answer", {"program": 40, "volume": 88, "pan": 84, "reverb": 60,
                                            "octave": 0})
    bass = _Instrument(music, "bass", {"program": 32, "volume": 100, "pan": 60, "reverb": 20})
    pad = _Instrument(music, "pad", {"program": 89, "volume": 66, "pan": 44, "reverb": 90})

    arrangement = Arrangement(tempoMap, beat.beatsPerBar)
    drums = Track("drums", DRUM_CHANNEL)
    leadTrack = Track("lead", LEAD, lead["program"])
    answerTrack = Track("answer", ANSWER, answer["program"])
    bassTrack = Track("bass", BASS, bass["program"])
    padTrack = Track("pad", PAD, pad["program"])
    for track, settings in ((leadTrack, lead), (answerTrack, answer), (bassTrack, bass),
                            (padTrack, pad)):
        _Setup(track, settings)
    drums.Control(0, 7, music.get("drumVolume", 110))
    drums.Control(0, 91, 30)
    arrangement.tracks = [drums, leadTrack, answerTrack, bassTrack, padTrack]

    melodyCents = []
    padChord = None  # (root cents, start tick) of the sounding pad chord
    tick = 0
    seenBreak = False

    def Velocity(base, spread=5):
        return base + humanise.randint(-spread, spread)

    def PlayDrums(barTick, level, fill, chart, phraseStart):
        riqStep = 2 if level == 2 else 1
        for s, kind in beat.Bar(level, fill):
            base = {rhythm.DUM: 112, rhythm.TEK: 96, rhythm.KA: 64}[kind] + (8 if s == 0 else 0)
            velocity = Velocity(base)
            for key, scale in kit[kind]:
                drums.Note(barTick + s * TICKS_PER_STEP, TICKS_PER_STEP, key, velocity * scale)
            if chart:
                arrangement.drumHits.append(DrumHit(barTick + s * TICKS_PER_STEP, kind, s, steps,
                                                    phraseStart and s == 0))
        if level >= 2:
            for s in range(0, steps, riqStep):
                velocity = Velocity(58 if s % 4 == 0 else 44 if s % 2 == 0 else 34, 4)
                drums.Note(barTick + s * TICKS_PER_STEP, TICKS_PER_STEP, kit["riq"], velocity)

    def PlayBass(barTick, level, fill, rootDegree):
        root = maqam.Cents(rootDegree)
        while root >= 4800:
            root -= 1200
        while root < 3600:
            root += 1200
        fifth = root + 700 if maqam.HasDegreeAt(root + 700) else root + 1200
        strokes = [(s, k) for s, k in beat.Bar(level, fill) if k != rhythm.KA]
        for i, (s, kind) in enumerate(strokes):
            nextStep = strokes[i + 1][0] if i + 1 < len(strokes) else steps
            if kind == rhythm.DUM:
                pitch, velocity = root, Velocity(100)
            elif level >= 2:
                pitch, velocity = fifth, Velocity(82)
            else:
                continue
            length = min(nextStep - s, 4) * TICKS_PER_STEP - TICKS_PER_STEP // 4
            note, bend = KeyAndBend(pitch)
            bassTrack.Bend(barTick + s * TICKS_PER_STEP, bend)
            bassTrack.Note(barTick + s * TICKS_PER_STEP, length, note, velocity)

    def PadBar(barTick, rootDegree):
        nonlocal padChord
        root = maqam.Cents(rootDegree)
        while root >= 6000:
            root -= 1200
        while root < 4800:
            root += 1200
        if padChord and padChord[0] == root:
            return
        EndPad(barTick)
        padChord = (root, barTick)

    def EndPad(atTick):
        nonlocal padChord
        if not padChord:
            return
        root, start = padChord
        note, bend = KeyAndBend(root)
        padTrack.Bend(start, bend)
        chord = [note, note + 12]
        if maqam.HasDegreeAt(root + 700):
            chord.insert(1, note + 7)
        for n in chord:
            padTrack.Note(start, atTick - start, n, Velocity(54, 3))
        padChord = None

    def PlayMelody(track, notes, startTick, velocityDrop, octaveShift, chart, phraseStart):
        for n in notes:
            noteTick = startTick + n.step * TICKS_PER_STEP
            ticks = n.steps * TICKS_PER_STEP
            cents = maqam.Cents(n.degree, n.octave + octaveShift, n.alteration)
            key, bend = KeyAndBend(cents)
            barStep = n.step % steps
            base = 98 if barStep == 0 else 90 if barStep % 4 == 0 else 82
            track.Bend(noteTick, bend)
            sounding = ticks if n.hold else ticks - min(ticks // 8, TICKS_PER_STEP // 2)
            track.Note(noteTick, sounding, key, Velocity(base - velocityDrop))
            if chart:
                arrangement.melodyNotes.append(ChartMelodyNote(
                    noteTick, ticks, cents, n.hold, barStep % 4 == 0,
                    phraseStart and n.step == 0))
                melodyCents.append(cents)

    for token in music["form"]:
        name, _, argument = token.partition(":")
        if name == "tempo":
            tempoMap.AddChange(tick, int(argument))
            continue
        if name in ("intro", "break"):
            bars = int(argument)
            level = levels[name]
            for b in range(bars):
                barTick = tick + b * barTicks
                PlayDrums(barTick, level, fill=(name == "break" and b == bars - 1),
                          chart=(name == "break"), phraseStart=(b == 0))
                if name == "break":
                    PlayBass(barTick, level, b == bars - 1, 1)
                PadBar(barTick, 1)
            if name == "break":
                seenBreak = True
            tick += bars * barTicks
            continue
        if name == "outro":
            if arrangement.firstPhraseTick is None:
                raise ValueError("the outro comes before any phrase")
            for key, scale in kit[rhythm.DUM]:
                drums.Note(tick, TICKS_PER_STEP, key, 118 * scale)
            arrangement.drumHits.append(DrumHit(tick, rhythm.DUM, 0, steps, True))
            final = melody.MelodyNote(0, steps, 1, 0, 0, True)
            PlayMelody(leadTrack, [final], tick, 0, 0, True, True)
            PlayBass(tick, 1, False, 1)
            PadBar(tick, 1)
            tick += barTicks
            EndPad(tick + barTicks // 2)
            arrangement.endTick = tick
            arrangement.endOfFileTick = tick + 2 * barTicks
            break
        # a phrase
        name, _, levelText = name.partition("/")
        mode = ""
        if name[-1:] in "+@" and len(name) > 1:
            name, mode = name[:-1], name[-1]
        phrase = phrases[name]
        level = int(levelText) if levelText else levels["after" if seenBreak else "verse"]
        if arrangement.firstPhraseTick is None:
            arrangement.firstPhraseTick = tick
        if mode == "@":
            PlayMelody(answerTrack, phrase.notes, tick, 0, answer["octave"], True, True)
        else:
            PlayMelody(leadTrack, phrase.notes, tick, 0, 0, True, True)
            if mode == "+":
                PlayMelody(answerTrack, phrase.notes, tick, 12, answer["octave"], False, False)
        for b in range(phrase.bars):
            barTick = tick + b * barTicks
            fill = b == phrase.bars - 1 and level >= 2
            PlayDrums(barTick, level, fill, True, b == 0)
            PlayBass(barTick, level, fill, phrase.roots[b])
            PadBar(barTick, phrase.roots[b])
        tick += phrase.bars * barTicks
    else:
        raise ValueError("the form has no outro")

    arrangement.melodyRange = (min(melodyCents), max(melodyCents))
    arrangement.melodyPitches = sorted(melodyCents)  # the pitch of every melody note, low to high
    return arrangement


def _Setup(track, settings):
    track.events.append((0, _CONTROL, "program_change", (settings["program"],)))
    track.Control(0, 7, settings["volume"])
    track.Control(0, 10, settings["pan"])
    track.Control(0, 91, settings["reverb"])
    # pitch-bend range: two semitones (RPN 0), then the RPN is closed again
    for control, value in ((101, 0), (100, 0), (6, 2), (38, 0), (101, 127), (100, 127)):
        track.Control(0, control, value)
    track.Bend(0, 8192)
