"""Maqam scales and their quarter tones.

Degrees are written in cents above the tonic. A pitch that falls between two keys (the half-flat
third of rast, the second of bayati and saba) is played as the nearest key with a pitch bend, so
each melodic instrument sits on a MIDI channel of its own and bends before every note.
"""

SCALES = {
    # degree:  1    2    3    4    5    6     7
    "rast": (0, 200, 350, 500, 700, 900, 1050),
    "bayati": (0, 150, 300, 500, 700, 800, 1000),
    "saba": (0, 150, 300, 400, 700, 800, 1000),
    "hijaz": (0, 100, 400, 500, 700, 800, 1000),
    "nahawand": (0, 200, 300, 500, 700, 800, 1100),
    "kurd": (0, 100, 300, 500, 700, 800, 1000),
}

# fluidsynth's default bend range is two semitones either way; every song file also sets it
# explicitly (RPN 0) so another synthesiser plays the same pitches.
BEND_RANGE_CENTS = 200
BEND_CENTRE = 8192
ALTERATIONS = {"#": 100, "b": -100, "d": -50, "+": 50}


class Maqam:
    def __init__(self, name, tonicNote):
        if name not in SCALES:
            raise ValueError(f"unknown maqam {name!r}; known: {', '.join(SCALES)}")
        self.name = name
        self.tonicNote = tonicNote  # MIDI note number of degree 1
        self.cents = SCALES[name]

    def Cents(self, degree, octave=0, alteration=0):
        """Absolute pitch in cents above MIDI note 0; degree counts from 1, octave from the tonic's."""
        index = degree - 1
        octave += index // 7
        return self.tonicNote * 100 + self.cents[index % 7] + 1200 * octave + alteration

    def HasDegreeAt(self, cents):
        """Whether some degree of the scale sounds at this pitch (in any octave)."""
        relative = (cents - self.tonicNote * 100) % 1200
        return relative in self.cents


def KeyAndBend(cents):
    """The MIDI note nearest to a pitch and the pitch-wheel value (0..16383) that reaches it."""
    note = int(round(cents / 100))
    offset = cents - note * 100
    bend = BEND_CENTRE + int(round(offset / BEND_RANGE_CENTS * 8192))
    return note, max(0, min(16383, bend))
