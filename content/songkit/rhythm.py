"""Egyptian rhythms on General MIDI percussion.

A rhythm is one bar of strokes on the sixteenth-note grid: dum (the deep centre stroke), tek (the
bright rim stroke) and ka (the softer rim stroke of the other hand that fills between them). The
dums and teks are the accents a player should feel; the chart follows them first.
"""

DUM, TEK, KA = "D", "T", "k"


class Rhythm:
    def __init__(self, name, beatsPerBar, dums, teks, kas):
        self.name = name
        self.beatsPerBar = beatsPerBar  # quarter notes per bar
        self.stepsPerBar = beatsPerBar * 4
        self.strokes = sorted([(s, DUM) for s in dums] + [(s, TEK) for s in teks])
        self.kas = sorted(kas)
        steps = [s for s, _ in self.strokes] + self.kas
        if len(set(steps)) != len(steps) or any(not 0 <= s < self.stepsPerBar for s in steps):
            raise ValueError(f"rhythm {name}: strokes overlap or leave the bar")

    def Bar(self, level, fill):
        """The strokes of one bar as [(step, kind)].

        level 1 plays the bare rhythm, level 2 adds the ka strokes, level 3 adds a ka on every free
        sixteenth of the last beat. fill (the last bar of a phrase) turns the last beat into a
        roll of teks and kas that leads into the next phrase.
        """
        strokes = list(self.strokes)
        if level >= 2:
            strokes += [(s, KA) for s in self.kas]
        lastBeat = self.stepsPerBar - 4
        if fill:
            strokes = [(s, k) for s, k in strokes if s < lastBeat]
            strokes += [(lastBeat, TEK), (lastBeat + 1, KA), (lastBeat + 2, TEK), (lastBeat + 3, KA)]
        elif level >= 3:
            taken = {s for s, _ in strokes}
            strokes += [(s, KA) for s in range(lastBeat, self.stepsPerBar) if s not in taken]
        return sorted(strokes)


RHYTHMS = {
    r.name: r
    for r in (
        # 4/4: D T - T D - T - on eighths
        Rhythm("maqsum", 4, dums=[0, 8], teks=[2, 6, 12], kas=[4, 10, 14]),
        # 4/4: D D - T D - T -, the baladi (masmoudi saghir)
        Rhythm("baladi", 4, dums=[0, 2, 8], teks=[6, 12], kas=[4, 10, 14]),
        # 4/4: D T - D D - T -, the saidi of Upper Egypt
        Rhythm("saidi", 4, dums=[0, 6, 8], teks=[2, 12], kas=[4, 10, 14]),
        # 4/4: a slow wahda, one dum and two answering teks
        Rhythm("wahda", 4, dums=[0], teks=[8, 12], kas=[4, 6, 10, 14]),
        # 2/4: D - - T - - T -, the malfuf (3 + 3 + 2)
        Rhythm("malfuf", 2, dums=[0], teks=[3, 6], kas=[2, 5]),
        # 2/4: D - - k D - T -, the ayyub of the zar
        Rhythm("ayyub", 2, dums=[0, 4], teks=[6], kas=[3, 7]),
        # 2/4: D - T - D - T -, the fast fallahi of the countryside
        Rhythm("fallahi", 2, dums=[0, 4], teks=[2, 6], kas=[1, 3, 5, 7]),
    )
}

# Drum kits: General MIDI percussion keys (channel 10) for each stroke. Every stroke may layer
# several keys, with a velocity scale for each.
KITS = {
    # darbuka: low conga for the dum with a soft bass drum under it, conga and bongo rims
    "darbuka": {DUM: [(64, 1.0), (35, 0.55)], TEK: [(62, 1.0)], KA: [(60, 0.7)], "riq": 54},
    # tabl baladi: the big double-headed drum of the saidi
    "tabl": {DUM: [(35, 1.0), (41, 0.8)], TEK: [(37, 0.9), (62, 0.6)], KA: [(61, 0.6)], "riq": 54},
    # the electric street wedding: kick, clap and hats under the darbuka
    "electro": {DUM: [(36, 1.0), (64, 0.7)], TEK: [(39, 0.8), (62, 0.8)], KA: [(42, 0.6)],
                "riq": 54},
}
