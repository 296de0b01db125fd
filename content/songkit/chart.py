"""Chooses a song's chart from its arrangement.

Every drum stroke and melody note after the countdown is a candidate, weighted by how strongly a
listener feels it: dums on the bar line first, then melody notes on the beat, teks, off-beat notes
and last the ka fills. The heaviest candidates are taken, never two closer together than the
difficulty allows, until the difficulty's density is reached. Lanes follow the melody's contour (low
notes left, high notes right) and the drum hand (dum left, tek right), moved aside when a lane is
still busy.
"""

import bisect
import zlib

from . import rhythm

COUNTDOWN_NOTE = 60
LANE_NOTES = {1: 65, 2: 67, 3: 69, 4: 71}
COIN_NOTES = {1: 64, 2: 66, 3: 68, 4: 70}
DIFFICULTIES = ("Training", "Easy", "Medium", "Hard", "VeryHard", "Insane")

TAP_SECONDS = 0.1
MIN_LANE_GAP_SECONDS = 0.12  # two notes of one lane are never closer
HOLD_MIN_SECONDS, HOLD_MAX_SECONDS = 0.5, 2.0
COIN_CLEARANCE_SECONDS = 0.15  # a coin keeps this far from the notes of its lane
_EPSILON = 1e-6


class Level:
    """What one difficulty asks of the player."""

    def __init__(self, density, minGapSeconds, holds, holdBlocksAllLanes, doublesPerPhrase):
        self.density = density  # playable notes per second, first note to last
        self.minGapSeconds = minGapSeconds  # between any two chosen moments
        self.holds = holds
        self.holdBlocksAllLanes = holdBlocksAllLanes  # nothing else to play while holding
        self.doublesPerPhrase = doublesPerPhrase  # two lanes at once, on strong bar lines


LEVELS = {
    "Training": Level(0.6, 0.9, False, True, 0),
    "Easy": Level(1.0, 0.45, False, True, 0),
    "Medium": Level(1.6, 0.28, True, True, 0),
    "Hard": Level(2.3, 0.2, True, False, 1),
    "VeryHard": Level(3.2, 0.14, True, False, 2),
    "Insane": Level(4.7, 0.1, True, False, 3),
}


class Candidate:
    def __init__(self, tick, weight, laneHint):
        self.tick = tick
        self.weight = weight
        self.laneHint = laneHint
        self.melody = None
        self.phraseStart = False
        self.barStart = False


class Chart:
    def __init__(self):
        self.notes = []  # (tick, ticks, note number), in time order
        self.holds = []  # (chart seconds, lane)
        self.playableCount = 0
        self.coinCount = 0
        self.density = 0.0


def _DrumWeight(hit):
    if hit.kind == rhythm.DUM:
        weight = 8 if hit.barStart else 7 if hit.onBeat else 6
    elif hit.kind == rhythm.TEK:
        weight = 5 if hit.onBeat else 4
    else:
        weight = 2
    return weight + (2 if hit.phraseStart else 0)


def _MelodyLane(cents, pitches):
    """Low notes left, high notes right, by where the note stands among all the melody's notes
    (its percentile), so a melody that dwells on a few low notes still spreads over the lanes."""
    if len(pitches) < 2:
        return 2
    middle = (bisect.bisect_left(pitches, cents) + bisect.bisect_right(pitches, cents)) / 2
    return 1 + min(3, int(middle * 4 / len(pitches)))


def _Candidates(arrangement):
    first = arrangement.firstPhraseTick
    pitches = arrangement.melodyPitches
    candidates = {}
    dumHand, tekHand = 0, 0
    for hit in arrangement.drumHits:
        if hit.tick < first:
            continue
        if hit.kind == rhythm.DUM:
            lane = 1 + dumHand % 2
            dumHand += 1
        else:
            lane = 4 - tekHand % 2
            tekHand += 1
        c = candidates.setdefault(hit.tick, Candidate(hit.tick, 0, lane))
        c.weight = max(c.weight, _DrumWeight(hit))
        c.phraseStart |= hit.phraseStart
        c.barStart |= hit.barStart
    for note in arrangement.melodyNotes:
        if note.tick < first:
            continue
        weight = 5 + (2 if note.onBeat else 0) + (1 if note.ticks >= 480 else 0)
        weight += 2 if note.phraseStart else 0
        lane = _MelodyLane(note.cents, pitches)
        if note.tick in candidates:
            c = candidates[note.tick]
            c.weight = max(c.weight, weight) + 1  # drum and melody together: a strong accent
            c.laneHint = lane
        else:
            c = candidates[note.tick] = Candidate(note.tick, weight, lane)
        c.melody = note
        c.phraseStart |= note.phraseStart
    return candidates


class _Timeline:
    """Chosen moments in time order, for the spacing test."""

    def __init__(self):
        self.times = []

    def Add(self, t):
        bisect.insort(self.times, t)

    def Clear(self, t, gap):
        i = bisect.bisect_left(self.times, t)
        if i < len(self.times) and self.times[i] - t < gap - _EPSILON:
            return False
        return not (i > 0 and t - self.times[i - 1] < gap - _EPSILON)


def BuildChart(slug, arrangement, difficulty):
    level = LEVELS[difficulty]
    tempoMap = arrangement.tempoMap
    seconds = tempoMap.Seconds
    first = arrangement.firstPhraseTick
    candidates = _Candidates(arrangement)
    if first not in candidates:
        raise ValueError(f"{slug}: nothing to play on the first phrase's downbeat")
    lastTick = max(candidates)
    span = seconds(lastTick) - seconds(first)
    target = round(level.density * span)

    def Jitter(tick):
        return zlib.crc32(f"{slug}:{tick}".encode()) / 2**32

    # Holds are written in the song source; they come first, and block their lane while held.
    holds = []  # (tick, ticks, laneHint)
    if level.holds:
        for note in arrangement.melodyNotes:
            if not note.hold or note.tick < first:
                continue
            held = seconds(note.tick + note.ticks) - seconds(note.tick)
            if held < HOLD_MIN_SECONDS - _EPSILON:
                continue
            ticks = note.ticks if held <= HOLD_MAX_SECONDS else tempoMap.TicksLasting(
                note.tick, HOLD_MAX_SECONDS)
            holds.append((note.tick, ticks, candidates[note.tick].laneHint))
    holdSpans = [(seconds(t), seconds(t + n)) for t, n, _ in holds]

    def DuringHold(t):
        return any(start + _EPSILON < t < end + MIN_LANE_GAP_SECONDS for start, end in holdSpans)

    phraseStarts = sum(1 for c in candidates.values() if c.phraseStart)
    doubles = level.doublesPerPhrase * phraseStarts
    chosen = {first}
    timeline = _Timeline()
    timeline.Add(seconds(first))
    for tick, _, _ in holds:
        if tick not in chosen:
            chosen.add(tick)
            timeline.Add(seconds(tick))
    order = sorted(candidates.values(), key=lambda c: (-c.weight, Jitter(c.tick)))
    for c in order:
        if len(chosen) + doubles >= target:
            break
        if c.tick in chosen:
            continue
        t = seconds(c.tick)
        if not timeline.Clear(t, level.minGapSeconds):
            continue
        if level.holdBlocksAllLanes and DuringHold(t):
            continue
        chosen.add(c.tick)
        timeline.Add(t)

    # Doubles go on the strongest chosen bar lines: phrase starts first.
    doubleTicks = set()
    if doubles:
        bars = sorted((c for c in candidates.values() if c.tick in chosen and c.barStart),
                      key=lambda c: (not c.phraseStart, Jitter(c.tick + 1)))
        doubleTicks = {c.tick for c in bars[:doubles]}

    chart = Chart()
    holdAt = {tick: ticks for tick, ticks, _ in holds}
    lastStart = {lane: -1e9 for lane in LANE_NOTES}
    busyUntil = {lane: -1e9 for lane in LANE_NOTES}  # end of a hold, plus the lane gap
    placed = []  # (seconds, lane)

    def FreeLanes(t):
        return [lane for lane in LANE_NOTES
                if t - lastStart[lane] >= MIN_LANE_GAP_SECONDS - _EPSILON
                and t >= busyUntil[lane] - _EPSILON]

    def Place(tick, lane, ticks):
        t = seconds(tick)
        lastStart[lane] = t
        if ticks is not None:
            busyUntil[lane] = seconds(tick + ticks) + MIN_LANE_GAP_SECONDS
        placed.append((t, lane))
        if ticks is None:
            ticks = tempoMap.TicksLasting(tick, TAP_SECONDS)
        else:
            # The import reads a note's length as if it were a time from the start of the file,
            # at the first tempo; so that a hold lasts what the player hears after a tempo change,
            # its MIDI length is the one that lasts as long at the start.
            ticks = tempoMap.TicksLasting(0, seconds(tick + ticks) - seconds(tick))
        chart.notes.append((tick, ticks, LANE_NOTES[lane]))

    for tick in sorted(chosen):
        t = seconds(tick)
        hint = candidates[tick].laneHint
        free = FreeLanes(t)
        if not free:
            raise ValueError(f"{slug}: no free lane at {t:.3f} s")
        lane = min(free, key=lambda lane: (abs(lane - hint), Jitter(tick + lane)))
        Place(tick, lane, holdAt.get(tick))
        if tick in holdAt:
            chart.holds.append((tempoMap.ChartSeconds(tick), lane))
        if tick in doubleTicks:
            free = FreeLanes(t)
            if free:
                Place(tick, max(free, key=lambda other: abs(other - lane)), None)

    chart.playableCount = len(chart.notes)
    chart.density = chart.playableCount / span if span > 0 else 0.0
    _AddCoins(slug, chart, tempoMap, first, lastTick, placed, holdSpans)
    _AddCountdown(chart, tempoMap, first)
    chart.notes.sort(key=lambda n: (n[0], n[2]))
    return chart


def _AddCountdown(chart, tempoMap, first):
    quarter = tempoMap.ticksPerQuarter
    if first < 4 * quarter:
        raise ValueError("the first note comes before four beats of countdown fit")
    for beat in range(4, 0, -1):
        tick = first - beat * quarter
        chart.notes.append((tick, tempoMap.TicksLasting(tick, TAP_SECONDS), COUNTDOWN_NOTE))


def _AddCoins(slug, chart, tempoMap, first, lastTick, placed, holdSpans):
    seconds = tempoMap.Seconds
    quarter = tempoMap.ticksPerQuarter
    span = seconds(lastTick) - seconds(first)
    count = max(4, min(8, round(span / 14)))
    laneTimes = {lane: sorted(t for t, l in placed if l == lane) for lane in LANE_NOTES}
    holdLanes = [(start, end, lane) for (start, end), (_, lane) in
                 zip(holdSpans, sorted(chart.holds))]
    allTimes = sorted(t for t, _ in placed)

    def Clearance(t, lane):
        times = laneTimes[lane]
        i = bisect.bisect_left(times, t)
        near = [abs(times[j] - t) for j in (i - 1, i) if 0 <= j < len(times)]
        for start, end, holdLane in holdLanes:
            if holdLane == lane and start - COIN_CLEARANCE_SECONDS < t < end + COIN_CLEARANCE_SECONDS:
                return 0.0
        return min(near, default=1e9)

    def Alone(t):
        i = bisect.bisect_left(allTimes, t)
        return not (i < len(allTimes) and abs(allTimes[i] - t) < _EPSILON)

    for i in range(count):
        aim = first + (lastTick - first) * (i + 0.5) / count
        aimBeat = round(aim / quarter) * quarter
        best = None
        for offset in range(0, 8):
            for tick in (aimBeat + offset * quarter, aimBeat - offset * quarter):
                if not first < tick < lastTick:
                    continue
                t = seconds(tick)
                for lane in LANE_NOTES:
                    clearance = Clearance(t, lane)
                    if clearance < COIN_CLEARANCE_SECONDS:
                        continue
                    score = (Alone(t), min(clearance, 1.0), -offset,
                             zlib.crc32(f"{slug}:coin:{tick}:{lane}".encode()))
                    if best is None or score > best[0]:
                        best = (score, tick, lane)
            if best is not None and best[0][0]:
                break
        if best is None:
            raise ValueError(f"{slug}: no room for coin {i + 1}")
        _, tick, lane = best
        chart.notes.append((tick, tempoMap.TicksLasting(tick, TAP_SECONDS), COIN_NOTES[lane]))
        chart.coinCount += 1
