"""The beat grid shared by a song's audio and its chart.

Every time is taken from the file's integer tempo (microseconds per quarter note), never from a
rounded beats-per-minute figure, and chart seconds are cut to whole milliseconds exactly as the
game's MIDI import cuts them, so the times we write down here are the times the chart will hold.
"""

from fractions import Fraction

TICKS_PER_QUARTER = 480
STEPS_PER_QUARTER = 4  # the grid step is a sixteenth note
TICKS_PER_STEP = TICKS_PER_QUARTER // STEPS_PER_QUARTER


class TempoMap:
    def __init__(self, firstTempo, ticksPerQuarter=TICKS_PER_QUARTER):
        self.ticksPerQuarter = ticksPerQuarter
        self.changes = [(0, int(firstTempo))]  # (tick, microseconds per quarter), ticks rising

    def AddChange(self, tick, tempo):
        if tick <= self.changes[-1][0]:
            raise ValueError("tempo changes must come in rising tick order, after tick 0")
        self.changes.append((tick, int(tempo)))

    def TempoAt(self, tick):
        tempo = self.changes[0][1]
        for changeTick, changeTempo in self.changes:
            if changeTick > tick:
                break
            tempo = changeTempo
        return tempo

    def Microseconds(self, tick):
        """Exact time of a tick from the start of the file, as a Fraction of microseconds."""
        total = Fraction(0)
        for i, (changeTick, tempo) in enumerate(self.changes):
            if tick <= changeTick:
                break
            nextTick = self.changes[i + 1][0] if i + 1 < len(self.changes) else tick
            total += Fraction((min(tick, nextTick) - changeTick) * tempo, self.ticksPerQuarter)
        return total

    def Seconds(self, tick):
        return float(self.Microseconds(tick)) / 1e6

    def ChartSeconds(self, tick):
        """The time the game's import gives a note at this tick: minutes, seconds and whole
        milliseconds added up in that order, the part below a millisecond dropped."""
        ms = int(self.Microseconds(tick)) // 1000
        minutes, rest = divmod(ms, 60000)
        seconds, millis = divmod(rest, 1000)
        return minutes % 60 * 60 + seconds + millis / 1000

    def TicksLasting(self, startTick, seconds):
        """The whole number of ticks from startTick that lasts closest to `seconds`."""
        target = Fraction(seconds).limit_denominator(10**9) * 10**6 + self.Microseconds(startTick)
        low, high = startTick, startTick + 1
        while self.Microseconds(high) < target:
            high *= 2
        while high - low > 1:
            mid = (low + high) // 2
            if self.Microseconds(mid) < target:
                low = mid
            else:
                high = mid
        best = min((low, high), key=lambda t: abs(self.Microseconds(t) - target))
        return best - startTick

    def Bpm(self, tempo):
        return 60e6 / tempo
