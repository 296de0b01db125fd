"""Reads the melody notation of our song sources.

A phrase is a line of tokens, bars separated by "|":

    5:4 6:2 5:2 4:8~ | 3 2 1:8

Each token is a scale degree of the song's maqam (1 = tonic), then octave marks (' up, , down),
then an optional alteration (# or b for a semitone, d or + for a quarter tone down or up), then
":" and its length in sixteenth notes (left out: the length of the token before), then "~" where
the chart should hold the note. "r" is a rest. Every bar must add up to the rhythm's bar.
"""

import re

from .maqam import ALTERATIONS

_TOKEN = re.compile(r"^(?:(r)|([1-7])([',]*)([#bd+]?))(?::(\d+))?(~?)$")


class MelodyNote:
    def __init__(self, step, steps, degree, octave, alteration, hold):
        self.step = step  # sixteenths from the start of the phrase
        self.steps = steps  # length in sixteenths
        self.degree = degree
        self.octave = octave
        self.alteration = alteration  # cents
        self.hold = hold  # the chart holds this note

    def Shifted(self, octaves):
        return MelodyNote(self.step, self.steps, self.degree, self.octave + octaves,
                          self.alteration, self.hold)


class Phrase:
    def __init__(self, name, notes, bars, roots):
        self.name = name
        self.notes = notes
        self.bars = bars
        self.roots = roots  # bass and pad degree of each bar


def ParsePhrase(name, text, stepsPerBar, roots=None):
    notes = []
    step = 0
    length = 4
    bars = [b.split() for b in text.split("|")]
    for barIndex, tokens in enumerate(bars):
        barStart = barIndex * stepsPerBar
        for token in tokens:
            match = _TOKEN.match(token)
            if not match:
                raise ValueError(f"phrase {name}: cannot read {token!r}")
            rest, degree, marks, alteration, steps, hold = match.groups()
            if steps:
                length = int(steps)
            if length <= 0:
                raise ValueError(f"phrase {name}: {token!r} has no length")
            if not rest:
                octave = marks.count("'") - marks.count(",")
                notes.append(MelodyNote(step, length, int(degree), octave,
                                        ALTERATIONS.get(alteration, 0), bool(hold)))
            elif hold:
                raise ValueError(f"phrase {name}: a rest cannot be held")
            step += length
        if step != barStart + stepsPerBar:
            raise ValueError(f"phrase {name}: bar {barIndex + 1} lasts {step - barStart}"
                             f" sixteenths instead of {stepsPerBar}")
    barRoots = [int(r) for r in roots.split()] if roots else [1] * len(bars)
    if len(barRoots) != len(bars):
        raise ValueError(f"phrase {name}: {len(barRoots)} roots for {len(bars)} bars")
    return Phrase(name, notes, len(bars), barRoots)
