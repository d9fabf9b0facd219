"""The game's nine music tracks, composed from a few rules.

A track is a key, a mode, a tempo, a set of instruments and a form: a list
of sections (intro, A, B, bridge, outro...), each with its chords, one per
bar, and an intensity that decides which parts play (pad, arpeggio, bass,
drums, counter-melody). Melodies grow from a two-bar motif of the section
(rhythm and contour drawn from the track's seeded generator): the motif is
stated, restated on the next chords, varied, and closed with a cadence, so
every tune has phrases that come back. The short cues (level lost, level
intro card, victory) are written out note by note. All tracks share the
instruments, the room and the mastering, and end with a fade.

Sections: melody (motifs, phrases); parts (melody, pad, arpeggio, bass,
drums); songs (the six long tracks); cues (the three short ones, in TRACKS'
table with what each is for); render (notes to a mastered stereo mix).
"""

import numpy as np

import dsp
import instruments as ins
from dsp import n_of

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
LYDIAN = [0, 2, 4, 6, 7, 9, 11]
MIXOLYDIAN = [0, 2, 4, 5, 7, 9, 10]
HARMONIC_MINOR = [0, 2, 3, 5, 7, 8, 11]

MUSIC_LOUDNESS_DB = -19.0
MUSIC_PEAK_DB = -3.0
FADE_OUT_S = 5.0

# Rhythms of one bar, in beats (4/4 and 3/4), from calm to busy.
RHYTHMS_4 = [[2, 2], [1, 1, 2], [2, 1, 1], [1.5, 0.5, 2], [1, 1, 1, 1], [1.5, 0.5, 1, 1],
             [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [0.5, 0.5, 0.5, 0.5, 1, 1], [0.75, 0.25, 1, 0.5, 0.5, 1]]
RHYTHMS_3 = [[2, 1], [1, 1, 1], [1.5, 0.5, 1], [3], [1, 0.5, 0.5, 1], [0.5, 0.5, 1, 1]]


class Score:
    """Notes to render: (start beat, beats, midi, instrument, gain, pan)."""

    def __init__(self, bpm, beats_per_bar):
        self.bpm = bpm
        self.bpb = beats_per_bar
        self.notes = []

    def sec(self, beats):
        return beats * 60.0 / self.bpm

    def add(self, beat, beats, midi, instr, gain=1.0, pan=0.0):
        self.notes.append((beat, beats, midi, instr, gain, pan))


class Key:
    def __init__(self, root, mode):
        self.root = root
        self.mode = mode

    def midi(self, degree, octave=0):
        o, d = divmod(degree, 7)
        return self.root + 12 * (o + octave) + self.mode[d]

    def chord(self, degree, seventh=False):
        ds = [degree, degree + 2, degree + 4] + ([degree + 6] if seventh else [])
        return ds


# ---------------------------------------------------------------- melody

def make_motif(rng, rhythms, bars=2, busy=0.5):
    """Rhythm (beats per note) and contour (degree steps) of a motif."""
    pool = rhythms[:max(3, int(len(rhythms) * (0.4 + busy * 0.6)))]
    rhythm = []
    for b in range(bars):
        rhythm.append(list(pool[rng.integers(len(pool))]))
    steps = []
    direction = 1 if rng.uniform() < 0.6 else -1
    for bar in rhythm:
        bs = []
        for _ in bar:
            r = rng.uniform()
            if r < 0.15:
                s = 0
            elif r < 0.7:
                s = direction
            elif r < 0.9:
                s = 2 * direction
            else:
                s = -direction * int(rng.integers(2, 4))
            if rng.uniform() < 0.3:
                direction = -direction
            bs.append(s)
        steps.append(bs)
    return rhythm, steps


def nearest_chord_tone(deg, chord):
    best = None
    for c in chord:
        for o in (-14, -7, 0, 7, 14):
            cand = c + o
            if best is None or abs(cand - deg) < abs(best - deg) or (abs(cand - deg) == abs(best - deg) and cand > best):
                best = cand
    return best


def triad(c):
    return [c, c + 2, c + 4]


def realise(rhythm_bars, step_bars, chords, start_deg, lo, hi, cadence=None, bpb=4):
    """Turns a motif into (beat in phrase, beats, degree) notes over chords
    (one per bar); strong beats land on chord tones; with a cadence degree
    the last bar becomes a chord tone and that degree, held."""
    out = []
    deg = start_deg
    for bi, (rh, st) in enumerate(zip(rhythm_bars, step_bars)):
        chord = triad(chords[bi])
        pos = 0.0
        for dur, step in zip(rh, st):
            deg += step
            on_beat = abs(pos - round(pos)) < 1e-6
            if on_beat and (int(round(pos)) % 2 == 0 or bpb == 3):
                deg = nearest_chord_tone(deg, chord)
            if deg > hi:
                deg = 2 * hi - deg
            if deg < lo:
                deg = 2 * lo - deg
            deg = min(hi, max(lo, deg))
            out.append((bi * bpb + pos, dur, deg))
            pos += dur
    if cadence is not None and out:
        last_bar = (len(rhythm_bars) - 1) * bpb
        head = [n for n in out if n[0] < last_bar]
        prev = head[-1][2] if head else start_deg
        first = nearest_chord_tone(prev, triad(chords[len(rhythm_bars) - 1]))
        target = cadence
        while target - first > 4:
            target -= 7
        while first - target > 4:
            target += 7
        if target < lo:
            target += 7
        head.append((last_bar, 1.0, first))
        head.append((last_bar + 1.0, bpb - 1.0, target))
        out = head
    return out


def phrase(rng, motif, chords, lo, hi, start, cadence, bpb):
    """Eight bars (or as many as chords) built from a two-bar motif:
    statement, restatement, variation, cadence."""
    rhythm, steps = motif
    notes = []
    deg = start
    for i in range(0, len(chords), 2):
        seg = chords[i:i + 2]
        if len(seg) < 2:
            seg = seg + seg
        rh, st = rhythm, steps
        last = i + 2 >= len(chords)
        if i // 2 == 2:  # variation: the second bar answers the first
            rh = [rhythm[0], rhythm[1][::-1]]
            st = [steps[0], [-s for s in steps[1][::-1]]]
        if last:
            rh = [rhythm[0], [2, 2] if bpb == 4 else [2, 1]]
            st = [steps[0], [0, 0]]
        part = realise(rh, st, seg, deg, lo, hi, cadence if last else None, bpb)
        notes += [(b + i * bpb, d, g) for b, d, g in part]
        deg = part[-1][2]
    return notes


# ---------------------------------------------------------------- parts

def play_melody(score, key, notes, beat0, instr, gain, octave=0, pan=0.0, legato=0.92):
    for b, d, deg in notes:
        score.add(beat0 + b, d * legato, key.midi(deg, octave), instr, gain, pan)


def play_pad(score, key, chords, beat0, instr="pad", gain=0.45, octave=0):
    for i, c in enumerate(chords):
        for j, deg in enumerate(key.chord(c)):
            score.add(beat0 + i * score.bpb, score.bpb * 1.02, key.midi(deg, octave), instr, gain, (j - 1) * 0.35)


def play_arp(score, key, chords, beat0, pattern, step=0.5, instr="pluck", gain=0.35, octave=0, pan=0.3):
    for i, c in enumerate(chords):
        tones = key.chord(c, seventh=False) + [c + 7]
        t = 0.0
        k = 0
        while t < score.bpb - 1e-6:
            deg = tones[pattern[k % len(pattern)] % len(tones)]
            score.add(beat0 + i * score.bpb + t, step * 1.6, key.midi(deg, octave), instr, gain, pan * (1 if k % 2 else -1))
            t += step
            k += 1


def play_bass(score, key, chords, beat0, style, gain=0.7, octave=-2):
    bpb = score.bpb
    for i, c in enumerate(chords):
        nxt = chords[(i + 1) % len(chords)]
        at = beat0 + i * bpb
        r = key.midi(c, octave)
        if style == "root":
            score.add(at, bpb * 0.95, r, "bass", gain)
        elif style == "half":
            score.add(at, bpb / 2 * 0.9, r, "bass", gain)
            score.add(at + bpb / 2, bpb / 2 * 0.9, key.midi(c + 4, octave), "bass", gain * 0.9)
        elif style == "walk":
            degs = [c, c + 2, c + 4, nxt + 1 if nxt < c else nxt - 1][:bpb]
            for k, d in enumerate(degs):
                score.add(at + k, 0.9, key.midi(d, octave), "bass", gain * (1.0 if k == 0 else 0.85))
        elif style == "pulse":
            for k in range(bpb * 2):
                d = c if k % 4 != 3 else c + 4
                score.add(at + k * 0.5, 0.45, key.midi(d, octave), "bass", gain * (1.0 if k % 2 == 0 else 0.75))
        elif style == "waltz":
            score.add(at, 1.8, r, "bass", gain)
            score.add(at + 2, 0.9, key.midi(c + 4, octave), "bass", gain * 0.8)


def play_drums(score, beat0, bars, style, fill=True, gain=1.0):
    bpb = score.bpb
    for bar in range(bars):
        at = beat0 + bar * bpb
        last = fill and bar == bars - 1
        if style == "light":
            score.add(at, 1, 0, "kick", 0.6 * gain)
            for k in range(bpb * 2):
                score.add(at + k * 0.5, 0.25, 0, "shaker", (0.5 if k % 2 else 0.8) * gain, 0.3)
        elif style in ("groove", "drive"):
            kicks = [0, 2] if style == "groove" else [0, 1.5, 2, 3.5]
            for k in kicks:
                score.add(at + k, 1, 0, "kick", 0.9 * gain)
            for k in (1, 3):
                if not (last and k == 3):
                    score.add(at + k, 1, 0, "snare", 0.7 * gain)
            for k in range(bpb * 2):
                open_ = style == "drive" and k % 4 == 3
                score.add(at + k * 0.5, 0.25, 0, "ohat" if open_ else "hat", (0.45 if k % 2 else 0.65) * gain, -0.25)
            if last:
                for k in range(4):
                    score.add(at + 3 + k * 0.25, 0.25, 0, "snare", (0.35 + 0.12 * k) * gain)
        elif style == "waltz":
            score.add(at, 1, 0, "kick", 0.7 * gain)
            score.add(at + 1, 1, 0, "hat", 0.5 * gain, -0.2)
            score.add(at + 2, 1, 0, "hat", 0.5 * gain, -0.2)
        elif style == "boss":
            for k in (0, 0.75, 1.5, 2, 2.75, 3.5):
                score.add(at + k, 1, 0, "kick", 0.9 * gain)
            for k in (1, 3):
                score.add(at + k, 1, 0, "snare", 0.75 * gain)
            for k in range(bpb * 4):
                score.add(at + k * 0.25, 0.2, 0, "hat", (0.3 if k % 2 else 0.5) * gain, -0.25)
            if last:
                for k, f in enumerate((0, 1, 2, 3, 4, 5, 6, 7)):
                    score.add(at + 2 + k * 0.25, 0.25, f, "tom", 0.6 * gain)
        elif style == "puzzle":
            score.add(at, 1, 0, "kick", 0.5 * gain)
            score.add(at + 2.5, 1, 0, "kick", 0.35 * gain)
            score.add(at + 1, 0.25, 0, "shaker", 0.6 * gain, 0.35)
            score.add(at + 3, 0.25, 0, "shaker", 0.6 * gain, 0.35)
            score.add(at + 3.5, 0.25, 0, "shaker", 0.4 * gain, 0.35)


# ---------------------------------------------------------------- songs

class Song:
    """A long track: sections with chords and what plays in each."""

    def __init__(self, seed, key, bpm, bpb, lead, lo, hi, busy, octave=0):
        self.rng = dsp.rng_for("music-%s" % seed)
        self.key = key
        self.score = Score(bpm, bpb)
        self.lead = lead
        self.lo, self.hi = lo, hi
        self.busy = busy
        self.octave = octave
        rh = RHYTHMS_4 if bpb == 4 else RHYTHMS_3
        self.motifs = {"A": make_motif(self.rng, rh, 2, busy), "B": make_motif(self.rng, rh, 2, busy * 0.8),
                       "C": make_motif(self.rng, rh, 2, busy * 0.5)}
        self.beat = 0.0

    def section(self, chords, tune=None, cadence=0, lead=None, pad=True, arp=None, bass=None, drums=None,
                counter=False, lead_gain=0.55, lead_octave=None):
        s = self.score
        if tune:
            notes = phrase(self.rng, self.motifs[tune], chords, self.lo, self.hi, (self.lo + self.hi) // 2, cadence, s.bpb)
            play_melody(s, self.key, notes, self.beat, lead or self.lead, lead_gain,
                        self.octave if lead_octave is None else lead_octave)
            if counter:
                play_melody(s, self.key, [(b, d, g - 2) for b, d, g in notes if d >= 1], self.beat, "bell", 0.16,
                            self.octave + 1, 0.4)
        if pad:
            play_pad(s, self.key, chords, self.beat, "pad" if pad is True else pad, 0.3, -1)
        if arp:
            instr, pattern, step = arp
            play_arp(s, self.key, chords, self.beat, pattern, step, instr, 0.22, 0)
        if bass:
            play_bass(s, self.key, chords, self.beat, bass, 0.55)
        if drums:
            play_drums(s, self.beat, len(chords), drums)
        self.beat += len(chords) * s.bpb

    def ending(self, degree=0, bars=2):
        s = self.score
        for deg in self.key.chord(degree):
            s.add(self.beat, bars * s.bpb, self.key.midi(deg, -1), "pad", 0.35)
        s.add(self.beat, bars * s.bpb, self.key.midi(degree, -2), "bass", 0.5)
        s.add(self.beat, bars * s.bpb, self.key.midi(degree + 7, self.octave), "bell", 0.35)
        s.add(self.beat, 1, 0, "crash", 0.5)
        self.beat += bars * s.bpb


def track_level_1():
    """Level music 1: bright, adventurous march in G major."""
    s = Song("level-1", Key(55, MAJOR), 112, 4, "lead", 7, 15, 0.6)
    I, ii, iii, IV, V, vi = 0, 1, 2, 3, 4, 5
    A = [I, V, vi, IV, I, V, IV, I]
    B = [IV, V, iii, vi, ii, V, I, V]
    s.section([I, IV, I, V], None, pad=True, arp=("pluck", [0, 1, 2, 3], 0.5), bass="root")
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2, 1], 0.5), bass="half", drums="light")
    s.section(A, "A", 0, arp=("pluck", [0, 2, 1, 3], 0.5), bass="walk", drums="groove", counter=True)
    s.section(B, "B", 4, lead="flute", arp=("marimba", [0, 1, 2, 3], 0.5), bass="walk", drums="groove")
    s.section(A, "A", 0, arp=("pluck", [0, 2, 1, 3], 0.5), bass="pulse", drums="drive", counter=True)
    s.section([vi, IV, I, V], "C", 4, lead="bell", arp=None, bass="root", drums="light", lead_gain=0.4)
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2, 3], 0.5), bass="pulse", drums="drive", counter=True)
    s.ending(0, 2)
    return s


def track_level_2():
    """Level music 2: driving, a little mysterious, in D dorian."""
    s = Song("level-2", Key(50, DORIAN), 104, 4, "lead", 7, 16, 0.7)
    i, III, IV, v, VII = 0, 2, 3, 4, 6
    A = [i, IV, i, IV, VII, III, IV, v]
    B = [III, VII, IV, i, III, VII, IV, IV]
    s.section([i, IV, i, IV], None, arp=("marimba", [0, 2, 1, 2], 0.5), bass="pulse")
    s.section(A, "A", 0, arp=("marimba", [0, 2, 1, 3], 0.5), bass="pulse", drums="groove")
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2, 3], 0.5), bass="pulse", drums="drive", counter=True)
    s.section(B, "B", 3, lead="brass", bass="walk", drums="groove", lead_gain=0.45)
    s.section([i, VII, IV, IV], None, arp=("marimba", [0, 1, 2, 1], 0.25), bass="root", drums="light")
    s.section(A, "A", 0, arp=("pluck", [0, 2, 1, 3], 0.5), bass="pulse", drums="drive", counter=True)
    s.section(B, "B", 0, lead="brass", bass="walk", drums="drive", lead_gain=0.45)
    s.ending(0, 2)
    return s


def track_level_3():
    """Level music 3: bouncy and sunny, F lydian, a shuffle of bells."""
    s = Song("level-3", Key(53, LYDIAN), 120, 4, "bell", 7, 16, 0.75)
    I, II, iii, V, vi = 0, 1, 2, 4, 5
    A = [I, II, I, II, vi, V, II, I]
    B = [vi, iii, II, V, vi, iii, II, II]
    s.section([I, II, I, II], None, arp=("pluck", [0, 1, 2, 3], 0.5), bass="half")
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2, 3], 0.5), bass="half", drums="groove", lead_gain=0.45)
    s.section(A, "A", 0, lead="lead", arp=("marimba", [0, 2, 1, 3], 0.5), bass="walk", drums="groove", counter=True)
    s.section(B, "B", 1, lead="flute", arp=("pluck", [0, 1, 2, 1], 0.5), bass="walk", drums="light")
    s.section(A, "A", 0, lead="lead", arp=("marimba", [0, 2, 1, 3], 0.5), bass="pulse", drums="drive", counter=True)
    s.section(B, "C", 4, lead="bell", arp=("pluck", [0, 1, 2, 3], 0.25), bass="half", drums="groove", lead_gain=0.45)
    s.section(A, "A", 0, lead="lead", arp=("pluck", [0, 1, 2, 3], 0.5), bass="pulse", drums="drive", counter=True)
    s.ending(0, 2)
    return s


def track_intro():
    """Menu theme: warm and inviting, C major, a waltz with a singing flute."""
    s = Song("intro", Key(60, MAJOR), 96, 3, "flute", 4, 13, 0.45)
    I, ii, iii, IV, V, vi = 0, 1, 2, 3, 4, 5
    A = [I, vi, IV, V, I, vi, ii, V]
    B = [IV, I, ii, vi, IV, I, ii, V]
    s.section([I, IV, I, V], None, arp=("pluck", [0, 1, 2], 1.0), bass="waltz")
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2], 1.0), bass="waltz", drums="waltz")
    s.section(A, "A", 0, lead="lead", arp=("bell", [0, 1, 2], 1.0), bass="waltz", drums="waltz", counter=True)
    s.section(B, "B", 4, arp=("pluck", [0, 2, 1], 0.5), bass="waltz", drums="waltz")
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2], 0.5), bass="waltz", drums="waltz", counter=True)
    s.section([vi, iii, IV, I, ii, V, I, I], "C", 0, lead="bell", bass="waltz", lead_gain=0.4)
    s.section(A, "A", 0, arp=("pluck", [0, 1, 2], 1.0), bass="waltz", drums="waltz", counter=True)
    s.ending(0, 3)
    return s


def track_puzzle():
    """Puzzle levels: thoughtful and sparse, E minor, marimba and bells."""
    s = Song("puzzle", Key(52, MINOR), 84, 4, "marimba", 7, 14, 0.4)
    i, III, iv, v, VI, VII = 0, 2, 3, 4, 5, 6
    A = [i, VI, III, VII, i, VI, iv, v]
    B = [VI, VII, III, i, iv, VI, v, v]
    s.section([i, VI], None, arp=("bell", [0, 2, 1, 3], 1.0), bass="root")
    s.section(A, "A", 0, arp=("pluck", [0, 2, 1, 2], 1.0), bass="root", drums="puzzle")
    s.section(A, "A", 0, lead="flute", arp=("marimba", [0, 1, 2, 3], 0.5), bass="half", drums="puzzle", counter=True)
    s.section(B, "B", 4, lead="bell", arp=("pluck", [0, 2, 1, 3], 1.0), bass="root", lead_gain=0.45)
    s.section(A, "A", 0, arp=("marimba", [0, 1, 2, 3], 0.5), bass="half", drums="puzzle", counter=True)
    s.section([iv, VI, v, v], "C", 0, lead="flute", arp=("bell", [0, 1, 2, 1], 1.0), bass="root")
    s.ending(0, 2)
    return s


def track_boss():
    """The boss level: tense and heavy, C harmonic minor, fast drums."""
    s = Song("boss", Key(48, HARMONIC_MINOR), 144, 4, "brass", 7, 14, 0.8)
    i, ii, iv, V, VI = 0, 1, 3, 4, 5
    A = [i, i, VI, V, i, i, iv, V]
    B = [VI, iv, i, V, VI, iv, ii, V]
    s.section([i, i, VI, V], None, pad="organ", bass="pulse", drums="light")
    s.section(A, "A", 4, pad="organ", arp=("pluck", [0, 1, 2, 1], 0.25), bass="pulse", drums="boss", lead_gain=0.45)
    s.section(A, "A", 4, pad="organ", arp=("pluck", [0, 2, 1, 3], 0.25), bass="pulse", drums="boss", counter=True, lead_gain=0.45)
    s.section(B, "B", 4, lead="lead", pad="organ", arp=("marimba", [0, 1, 2, 3], 0.5), bass="pulse", drums="drive")
    s.section([VI, VI, V, V], None, pad="organ", bass="root", drums="light")
    s.section(A, "A", 4, pad="organ", arp=("pluck", [0, 1, 2, 3], 0.25), bass="pulse", drums="boss", counter=True, lead_gain=0.45)
    s.section(B, "C", 0, lead="lead", pad="organ", arp=("pluck", [0, 2, 1, 3], 0.25), bass="pulse", drums="boss")
    s.section(A, "A", 4, pad="organ", arp=("pluck", [0, 1, 2, 3], 0.25), bass="pulse", drums="boss", counter=True, lead_gain=0.45)
    s.ending(0, 2)
    return s


# ---------------------------------------------------------------- cues

def cue(bpm, bpb, notes):
    """A short written-out cue: notes are (beat, beats, midi, instr, gain, pan)."""
    s = Score(bpm, bpb)
    for n in notes:
        s.add(*n)
    return s


def track_gameover():
    """Level lost: a slow, gentle lament falling in A minor."""
    N = []
    mel = [(0, 1, 76), (1, 1, 74), (2, 2, 72), (4, 1, 71), (5, 1, 69), (6, 2, 68),
           (8, 1, 69), (9, 1, 71), (10, 1, 72), (11, 1, 71), (12, 4, 69)]
    for b, d, m in mel:
        N.append((b, d * 0.95, m, "flute", 0.55, 0.0))
    chords = [(0, [57, 60, 64]), (4, [52, 56, 59]), (8, [53, 57, 60]), (10, [52, 56, 59]), (12, [45, 57, 60, 64])]
    for b, ms in chords:
        dur = 4 if b != 8 and b != 10 else 2
        if b == 12:
            dur = 6
        for j, m in enumerate(ms):
            N.append((b, dur, m, "pad", 0.35, (j - 1) * 0.3))
    for b, m in ((0, 45), (4, 40), (8, 41), (10, 40), (12, 33)):
        N.append((b, 2 if b in (8, 10) else 4, m, "bass", 0.5, 0))
    N.append((12, 6, 81, "bell", 0.25, 0.3))
    return cue(66, 4, N)


def track_lvintro():
    """Level intro card: an expectant, rising call in B flat, ending open."""
    N = []
    for k, m in enumerate((58, 62, 65, 70, 74, 77)):
        N.append((k * 0.5, 1.5, m, "pluck", 0.35, (k % 2 - 0.5) * 0.5))
    N += [(3, 1, 70, "brass", 0.5, 0), (4, 0.5, 72, "brass", 0.5, 0), (4.5, 0.5, 74, "brass", 0.5, 0),
          (5, 3, 77, "brass", 0.55, 0), (8, 1, 75, "brass", 0.5, 0), (9, 1, 74, "brass", 0.5, 0),
          (10, 2, 72, "brass", 0.5, 0), (12, 4, 77, "brass", 0.5, 0)]
    for b, ms in ((0, [46, 58, 62, 65]), (4, [51, 58, 63, 67]), (8, [48, 60, 63, 67]), (12, [53, 60, 65, 69])):
        for j, m in enumerate(ms):
            N.append((b, 4, m, "bass" if j == 0 else "pad", 0.5 if j == 0 else 0.3, (j - 1.5) * 0.25))
    for b in range(16):
        N.append((b, 1, 0, "kick" if b % 4 == 0 else "shaker", 0.5, 0.2))
    N += [(12, 1, 0, "crash", 0.4, 0), (14, 0.25, 0, "snare", 0.3, 0), (14.5, 0.25, 0, "snare", 0.4, 0),
          (15, 0.25, 0, "snare", 0.5, 0), (15.5, 0.25, 0, "snare", 0.6, 0), (16, 3, 82, "bell", 0.35, 0),
          (16, 4, 53, "pad", 0.3, 0), (16, 4, 57, "pad", 0.3, 0), (16, 4, 60, "pad", 0.3, 0),
          (16, 4, 41, "bass", 0.5, 0), (16, 1, 0, "timpani", 0.6, 0)]
    return cue(120, 4, N)


def track_victory():
    """Level won: a bright brass fanfare in D major with bells and drums."""
    N = []
    fan = [(0, 0.33, 62), (0.33, 0.33, 62), (0.67, 0.33, 62), (1, 1, 69), (2, 0.5, 66), (2.5, 0.5, 69),
           (3, 1, 74), (4, 0.67, 73), (4.67, 0.33, 71), (5, 0.67, 73), (5.67, 0.33, 74), (6, 3, 76),
           (9, 0.5, 74), (9.5, 0.5, 76), (10, 0.5, 78), (10.5, 0.5, 79), (11, 1, 81), (12, 5, 86)]
    for b, d, m in fan:
        N.append((b, d * 0.92, m, "brass", 0.55, 0))
        if b >= 6:
            N.append((b, d * 0.9, m - 12 + 4 if m % 12 in (2, 9) else m - 12, "brass", 0.25, -0.3))
    for b, ms in ((0, [50, 57, 62, 66]), (4, [45, 57, 61, 64]), (6, [47, 59, 62, 66]), (8, [43, 55, 59, 62]),
                  (10, [45, 57, 61, 64]), (12, [38, 57, 62, 66, 69])):
        dur = 2 if b in (4, 6, 8, 10) else (4 if b == 0 else 6)
        for j, m in enumerate(ms):
            N.append((b, dur, m, "bass" if j == 0 else "pad", 0.5 if j == 0 else 0.3, (j - 2) * 0.2))
    for b in (0, 1, 2, 3, 4, 6, 8, 10, 11, 12):
        N.append((b, 1, 0, "timpani", 0.45, 0))
    for k in range(12):
        N.append((k, 0.25, 0, "snare", 0.25 + 0.02 * k, 0.1))
    N += [(12, 2, 0, "crash", 0.5, 0)]
    for k, m in enumerate((86, 90, 93, 98)):
        N.append((12 + k * 0.25, 3, m, "bell", 0.28, 0.35))
    return cue(126, 4, N)


TRACKS = [
    (0, track_level_1, "level music 1 of the rotation: bright adventurous march, G major, 112 bpm; pluck arpeggios, "
                       "square lead, flute bridge, bells"),
    (1, track_level_2, "level music 2 of the rotation: driving and a little mysterious, D dorian, 104 bpm; marimba "
                       "ostinato, pulsing bass, brass bridge"),
    (2, track_level_3, "level music 3 of the rotation: bouncy and sunny, F lydian, 120 bpm; bell melody, lead and "
                       "flute, shuffling drums"),
    (3, track_gameover, "level lost: slow gentle lament in A minor, 66 bpm; flute over a soft pad, falling to the tonic"),
    (4, track_intro, "main menu theme: warm and inviting waltz in C major, 96 bpm; singing flute, plucked harp, bells"),
    (5, track_lvintro, "level intro card: expectant rising call in B flat, 120 bpm; harp run, brass, snare roll, "
                       "open ending"),
    (6, track_victory, "level won: bright brass fanfare in D major, 126 bpm; timpani, snare, bells"),
    (7, track_puzzle, "puzzle levels: thoughtful and sparse, E minor, 84 bpm; marimba and bells, flute, light "
                      "shaker"),
    (8, track_boss, "the boss level: tense and heavy, C harmonic minor, 144 bpm; brass theme over organ, pounding "
                    "drums"),
]


# ---------------------------------------------------------------- render

def _note_signal(instr, midi, seconds, rng, cache):
    key = (instr, midi, round(seconds, 3))
    if key in cache:
        return cache[key]
    f = float(dsp.midi_hz(midi)) if midi else 0.0
    if instr == "pad":
        x = ins.pad(f, seconds + 0.3, rng)
    elif instr == "organ":
        x = ins.organ(f, seconds + 0.05) * 0.5
    elif instr == "pluck":
        x = ins.pluck(f, max(0.35, seconds + 0.4))
    elif instr == "bell":
        x = ins.bell(f, max(0.6, seconds + 0.8))
    elif instr == "marimba":
        x = ins.marimba(f, max(0.4, seconds + 0.3))
    elif instr == "lead":
        x = ins.lead(f, seconds + 0.05)
    elif instr == "flute":
        x = ins.flute(f, seconds + 0.08, rng)
    elif instr == "brass":
        x = ins.brass(f, seconds + 0.06)
    elif instr == "bass":
        x = ins.bass(f, seconds + 0.03)
    elif instr == "kick":
        x = ins.kick(rng)
    elif instr == "snare":
        x = ins.snare(rng)
    elif instr == "hat":
        x = ins.hat(rng)
    elif instr == "ohat":
        x = ins.hat(rng, open_=True)
    elif instr == "shaker":
        x = ins.shaker(rng)
    elif instr == "crash":
        x = ins.crash(rng)
    elif instr == "tom":
        x = ins.tom(rng, 180 - 12 * midi)
    elif instr == "timpani":
        x = ins.timpani(rng, 73.4)
    else:
        raise KeyError(instr)
    cache[key] = x
    return x


# Instrument mix: gain, reverb send
MIX = {"pad": (0.7, 0.5), "organ": (0.6, 0.4), "pluck": (0.8, 0.35), "bell": (0.7, 0.5), "marimba": (0.9, 0.3),
       "lead": (0.6, 0.3), "flute": (0.8, 0.4), "brass": (0.8, 0.3), "bass": (1.0, 0.05), "kick": (0.9, 0.05),
       "snare": (0.55, 0.25), "hat": (0.3, 0.1), "ohat": (0.25, 0.15), "shaker": (0.35, 0.1), "crash": (0.4, 0.3),
       "tom": (0.6, 0.2), "timpani": (0.8, 0.3)}


def render(track_id, score, fade=True):
    """Stereo (2, n) float array of a score, mastered."""
    rng = dsp.rng_for("music-render-%d" % track_id)
    cache = {}
    end = max(score.sec(b + d) for b, d, *_ in score.notes) + 2.5
    n = n_of(end)
    dry = np.zeros((2, n))
    send = np.zeros(n)
    for beat, beats, midi, instr, gain, pan in sorted(score.notes, key=lambda x: (x[0], x[3], x[2])):
        x = _note_signal(instr, midi, score.sec(beats), rng, cache)
        g, rv = MIX[instr]
        at = n_of(score.sec(beat))
        lg = np.cos((pan + 1) * np.pi / 4) * g * gain
        rg = np.sin((pan + 1) * np.pi / 4) * g * gain
        dsp.place(dry[0], x, at, lg)
        dsp.place(dry[1], x, at, rg)
        dsp.place(send, x, at, g * gain * rv)
    irL = dsp.reverb_ir(1.8, dsp.rng_for("music-hall-L"), 6000, 0.02)
    irR = dsp.reverb_ir(1.8, dsp.rng_for("music-hall-R"), 6000, 0.023)
    wetL = dsp.convolve(send, irL)[:n]
    wetR = dsp.convolve(send, irR)[:n]
    out = np.stack([dry[0] + 0.35 * wetL, dry[1] + 0.35 * wetR])
    env = np.abs(out).max(axis=0)
    last = int(np.nonzero(env > env.max() * 0.002)[0][-1])
    stereo = out[:, :min(n, last + n_of(0.05))]
    for ch in range(2):
        stereo[ch] = dsp.highpass(stereo[ch], 35.0, 1)
    if fade:
        k = min(stereo.shape[1] // 3, n_of(FADE_OUT_S))
        ramp = np.linspace(1.0, 0.0, k) ** 2
        stereo[:, -k:] *= ramp
    stereo[:, :n_of(0.005)] *= np.linspace(0, 1, n_of(0.005))
    gain = 10.0 ** (MUSIC_LOUDNESS_DB / 20.0) / dsp.weighted_rms(stereo.mean(axis=0))
    stereo *= gain
    ceiling = 10.0 ** (MUSIC_PEAK_DB / 20.0)
    stereo = dsp.soft_limit(stereo, ceiling)
    p = np.abs(stereo).max()
    if p > ceiling:
        stereo *= ceiling / p
    return stereo


def build(track_id):
    """(stereo signal, description) of one track."""
    for tid, fn, what in TRACKS:
        if tid == track_id:
            made = fn()
            score = made.score if isinstance(made, Song) else made
            return render(track_id, score), what
    raise KeyError(track_id)
