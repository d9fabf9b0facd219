"""The game's sound effects, one design per shipped name.

`design(name)` returns (mono signal, what it sounds like). Each effect is
built from a few gestures below (chimes, clicks, whooshes, impacts, voices,
crackles) with parameters taken from what the name marks: the speck, enemy,
striker or status it belongs to (see names.py). Every effect gets its own
random generator seeded from its name and the same small room, and all are
mastered to one loudness with peaks under -3 dBFS.

Sections: gestures (the building blocks); common (interface, board and
screen sounds); statuses; units (each speck's wind-up); enemies (their
calls); strikers (a launch and an impact per look, and what sets each
striker apart); entry (design, render).
"""

import numpy as np

import dsp
import instruments as ins
import names
from dsp import SR, n_of

# ---------------------------------------------------------------- gestures


def chime(notes, gap, dur=0.5, timbre=ins.bell, bright=1.0, gains=None):
    """Notes (MIDI) one after another, `gap` seconds apart."""
    parts = []
    for i, m in enumerate(notes):
        g = 1.0 if gains is None else gains[i]
        parts.append((i * gap, timbre(float(dsp.midi_hz(m)), dur, bright), g))
    return dsp.mix(parts)


def click(rng, freq=2500.0, dur=0.03, body=600.0, tone=0.5):
    n = n_of(dur)
    t = dsp.times(n)
    nz = dsp.bandpass(dsp.noise(rng, n), freq, 1.5) * np.exp(-t * 250)
    blip = dsp.sine(body * (1 + 0.6 * np.exp(-t * 120)), n) * np.exp(-t * 90) * tone
    return nz + blip


def whoosh(rng, dur, f0, f1, q=2.5, peak=0.5, grit=0.0):
    """Band-passed noise whose centre glides from f0 to f1, swelling to its
    loudest at `peak` (fraction of the length)."""
    n = n_of(dur)
    x = dsp.sweep_bandpass(dsp.noise(rng, n), [(0, f0), (dur, f1)], q)
    env = dsp.line(n, [(0, 0.0), (dur * peak, 1.0), (dur, 0.0)]) ** 1.5
    if grit:
        x += grit * dsp.crackle(rng, n, 300) * 0.5
    return x * env


def thud(rng, freq=90.0, dur=0.3, drop=2.0, noise_amt=0.5, nz_fc=1200.0):
    n = n_of(dur)
    t = dsp.times(n)
    body = dsp.sine(freq * (1 + drop * np.exp(-t * 35)), n) * np.exp(-t * 6.0 / dur)
    hit = dsp.lowpass(dsp.noise(rng, n), nz_fc) * np.exp(-t * 45)
    return body + noise_amt * hit


def zap(rng, dur, f0, f1, grit=0.4, shape="saw"):
    n = n_of(dur)
    f = dsp.expline(n, [(0, f0), (dur, f1)])
    src = dsp.saw(f, n, 18) if shape == "saw" else dsp.square(f, n, 14)
    wob = 1.0 + 0.5 * dsp.sine(f * 0.51, n)
    x = src * wob * 0.6 + grit * dsp.crackle(rng, n, 900, 0.0008)
    return x * dsp.env_ad(n, 0.004, dur, 1.5)


def boom(rng, dur=0.9, low=55.0, bright=3000.0):
    n = n_of(dur)
    t = dsp.times(n)
    nz = dsp.sweep_lowpass(dsp.noise(rng, n), [(0, bright), (dur, 200)], 2)
    body = dsp.sine(low * (1 + 1.5 * np.exp(-t * 20)), n)
    return (nz * 0.9 + body * 0.8) * dsp.env_ad(n, 0.003, dur, 2.0)


def clink(rng, freq, dur=0.35, partials=(1.0, 2.32, 4.25, 6.63), decay=12.0):
    n = n_of(dur)
    t = dsp.times(n)
    x = np.zeros(n)
    for i, r in enumerate(partials):
        x += np.sin(dsp.TAU * freq * r * t + rng.uniform(0, 6)) * np.exp(-t * decay * (1 + 0.6 * i)) / (1 + i)
    x += 0.3 * dsp.highpass(dsp.noise(rng, n), 5000) * np.exp(-t * 300)
    return x


def sparkle(rng, dur, density=30, lo=84, hi=100, size=0.18):
    """Random high bell grains scattered over `dur` seconds."""
    parts = []
    count = max(2, int(dur * density))
    for i in range(count):
        at = rng.uniform(0, dur * 0.85)
        m = rng.uniform(lo, hi)
        parts.append((at, ins.bell(float(dsp.midi_hz(m)), size, 1.4), rng.uniform(0.25, 0.6)))
    return dsp.mix(parts)


def bubbles(rng, dur, rate=18, lo=500, hi=1400):
    parts = []
    t = 0.0
    while t < dur * 0.9:
        bd = rng.uniform(0.02, 0.05)
        f0 = rng.uniform(lo, hi)
        n = n_of(bd)
        f = dsp.line(n, [(0, f0), (bd, f0 * 1.8)])
        b = dsp.sine(f, n) * np.sin(np.pi * dsp.times(n) / bd) ** 2
        parts.append((t, b, rng.uniform(0.4, 1.0)))
        t += rng.exponential(1.0 / rate)
    return dsp.mix(parts)


def buzz(rng, dur, f=150.0, voices=5, am=28.0):
    n = n_of(dur)
    x = np.zeros(n)
    for v in range(voices):
        fv = f * rng.uniform(0.94, 1.06) * (1 + 0.02 * dsp.sine(rng.uniform(3, 7), n))
        x += dsp.saw(fv, n, 12)
    x *= 0.6 + 0.4 * dsp.sine(am, n)
    return dsp.lowpass(x / voices, 2500) * dsp.env_adsr(n, 0.05, 0.1, 0.8, dur * 0.4)


def rumble(rng, dur, low=45.0, fc=300.0):
    n = n_of(dur)
    x = dsp.lowpass(dsp.noise(rng, n), fc, 2) * 2.5 + dsp.sine(low * (1 + 0.1 * dsp.sine(7, n)), n) * 0.7
    x += dsp.crackle(rng, n, 40, 0.004) * 0.6
    return x * dsp.env_adsr(n, 0.02, 0.2, 0.7, dur * 0.5)


def tick(rng, freq=3000.0, dur=0.04):
    n = n_of(dur)
    t = dsp.times(n)
    return (np.sin(dsp.TAU * freq * t) * 0.7 + dsp.bandpass(dsp.noise(rng, n), freq * 1.5, 3)) * np.exp(-t * 160)


def frost(rng, dur):
    """Ice forming: dense high crackles thinning out over a cold shimmer."""
    n = n_of(dur)
    dens = dsp.line(n, [(0, 2500), (dur * 0.4, 900), (dur, 50)])
    cr = dsp.highpass(dsp.crackle(rng, n, dens, 0.0004), 3000, 2) * 1.6
    shimmer = sparkle(rng, dur * 0.8, 24, 96, 108, 0.25)
    hiss = dsp.highpass(dsp.noise(rng, n), 8000) * dsp.line(n, [(0, 0.0), (0.05, 0.25), (dur, 0.0)])
    return dsp.mix([(0, cr, 1.0), (0.05, shimmer, 0.5), (0, hiss, 1.0)], n)


def grind(rng, dur, fc=700.0):
    n = n_of(dur)
    x = dsp.bandpass(dsp.noise(rng, n), fc, 1.2) * (0.6 + 0.4 * np.abs(dsp.sine(11, n)))
    x += dsp.crackle(rng, n, 220, 0.002) * 0.7
    return dsp.lowpass(x, 2500) * dsp.env_adsr(n, 0.03, 0.1, 0.8, dur * 0.4)


def squelch(rng, dur, f0=500.0, f1=180.0):
    n = n_of(dur)
    nz = dsp.sweep_bandpass(dsp.noise(rng, n), [(0, f0 * 2), (dur, f1 * 2)], 4)
    gl = dsp.sine(dsp.expline(n, [(0, f0), (dur, f1)]), n) * 0.7
    return (nz * 1.2 + gl) * dsp.env_ad(n, 0.01, dur, 1.5)


def flutter(rng, dur, rate=16.0, fc=900.0):
    n = n_of(dur)
    t = dsp.times(n)
    flaps = np.maximum(0, np.sin(dsp.TAU * rate * t)) ** 4
    x = dsp.bandpass(dsp.noise(rng, n), fc, 1.0) * flaps
    return x * dsp.env_adsr(n, 0.02, 0.05, 0.8, dur * 0.3)


def whistle(rng, f0, f1, dur, trill=0.0):
    n = n_of(dur)
    t = dsp.times(n)
    f = dsp.expline(n, [(0, f0), (dur, f1)]) * (1 + trill * np.sign(np.sin(dsp.TAU * 28 * t)) * 0.03)
    x = dsp.sine(f, n) + 0.08 * dsp.bandpass(dsp.noise(rng, n), f0 * 1.2, 3)
    return x * dsp.env_adsr(n, 0.01, 0.05, 0.85, min(0.08, dur * 0.3))


def gunshot(rng, dur=0.5, fc=2500.0, low=80.0, tail=0.4):
    n = n_of(dur)
    t = dsp.times(n)
    crack = dsp.noise(rng, n) * np.exp(-t * 90)
    body = dsp.lowpass(dsp.noise(rng, n), fc, 2) * np.exp(-t * 12) * tail
    thump = dsp.sine(low * (1 + 2 * np.exp(-t * 60)), n) * np.exp(-t * 25) * 0.8
    return crack + body + thump


def ricochet(rng, f0=3500.0, dur=0.35):
    n = n_of(dur)
    f = dsp.expline(n, [(0, f0), (dur, f0 * 0.55)])
    return dsp.mix([(0, dsp.sine(f, n) * dsp.env_ad(n, 0.002, dur, 1.2), 0.6), (0, click(rng, 4000, 0.03), 0.8)], n)


def blade(rng, dur=0.2, f0=900.0, f1=4500.0, ring=0.0):
    x = whoosh(rng, dur, f0, f1, 4.0, 0.65)
    if ring:
        x = dsp.mix([(0, x, 1.0), (dur * 0.7, clink(rng, ring, 0.25, decay=18), 0.35)])
    return x


def pages(rng, dur=0.35, flips=3):
    parts = []
    for i in range(flips):
        parts.append((i * dur / flips, whoosh(rng, dur / flips * 1.2, 2500, 6000, 1.5, 0.3), 0.8))
        parts.append((i * dur / flips + dur / flips * 0.8, click(rng, 3000, 0.02, 900, 0.2), 0.6))
    return dsp.mix(parts)


def roar(rng, f0, dur, vowels=(("a",), ), rough=0.7, drop=0.7):
    n = n_of(dur)
    f = dsp.expline(n, [(0, f0 * 0.9), (dur * 0.25, f0 * 1.1), (dur, f0 * drop)])
    vw = [(i * dur / max(1, len(vowels) - 1), v[0]) for i, v in enumerate(vowels)]
    x = dsp.voice(f, n, vw, rough=rough, breath=0.4, rng=rng, bw=1.6)
    x = x + 0.3 * np.tanh(3 * x)
    return x * dsp.env_adsr(n, 0.04, 0.1, 0.8, dur * 0.5)


def vocal(rng, f_points, dur, vowels, rough=0.0, breath=0.15, bw=1.0):
    n = n_of(dur)
    f = dsp.expline(n, f_points)
    return dsp.voice(f, n, vowels, rough=rough, breath=breath, rng=rng, bw=bw) * dsp.env_adsr(
        n, 0.02, 0.05, 0.85, min(0.12, dur * 0.35))


def syllables(rng, count, gap, maker):
    return dsp.mix([(i * gap, maker(i), 1.0) for i in range(count)])


def reverse(x):
    return x[::-1].copy()


def magic_swirl(rng, dur, lo=72, hi=96, up=True):
    n = n_of(dur)
    t = dsp.times(n)
    base = dsp.midi_hz(lo) * (dsp.midi_hz(hi) / dsp.midi_hz(lo)) ** (t / dur if up else 1 - t / dur)
    x = dsp.sine(base * (1 + 0.02 * dsp.sine(9, n)), n) * 0.5
    x += dsp.sine(base * 1.5, n) * 0.25
    return x * dsp.env_adsr(n, 0.05, 0.1, 0.7, dur * 0.5) + sparkle(rng, dur, 18, hi - 6, hi + 8)[:n] * 0.6


# ---------------------------------------------------------------- common

def _common(name, rng):
    c = {}
    if name == "blank":
        return np.zeros(n_of(0.1)), "silence (the menu's first, unheard sound)"
    if name.startswith("merged_"):
        lvl = int(name[-1])
        root = 72 + 2 * (lvl - 1)
        notes = [root, root + 4, root + 7, root + 12, root + 16][:lvl + 1]
        x = chime(notes, 0.055, 0.55, ins.bell, 1.0 + 0.15 * lvl)
        if lvl >= 4:
            x = dsp.mix([(0, x, 1.0), (0.1, sparkle(rng, 0.4, 20 + 10 * lvl, 96, 108), 0.5)])
        return x, "rising bell arpeggio of %d notes from %s, merge to level %d" % (len(notes), _note(root), lvl + 1)
    if name.startswith("turnalert_"):
        lvl = int(name[-1])
        beeps = lvl if lvl < 5 else 6
        gap = 0.16 - 0.02 * lvl
        f = 520 * 2 ** ((lvl - 1) * 3 / 12)
        parts = []
        for i in range(beeps):
            n = n_of(0.07)
            b = dsp.square(f * (1.0 + 0.06 * (i % 2) * (lvl >= 4)), n, 8) * dsp.env_adsr(n, 0.003, 0.02, 0.7, 0.02)
            parts.append((i * gap, b, 0.8))
        return dsp.mix(parts), "%d warning beep%s at %d Hz, faster and higher as turns run out (urgency %d of 5)" % (
            beeps, "s" if beeps > 1 else "", int(f), lvl)
    if name.startswith("star_"):
        k = int(name[-1])
        m = [84, 88, 91][k - 1]
        x = dsp.mix([(0, ins.bell(float(dsp.midi_hz(m)), 0.8, 1.3), 1.0),
                     (0, ins.bell(float(dsp.midi_hz(m + 12)), 0.5, 1.0), 0.3),
                     (0.03, sparkle(rng, 0.3 + 0.1 * k, 20 * k, m + 5, m + 20), 0.5)])
        return x, "star %d: bright bell on %s with a sparkle (the three stars climb C, E, G)" % (k, _note(m))
    c["anti_conf"] = lambda: (dsp.mix([(0, zap(rng, 0.18, 900, 300, 0.2, "square"), 0.7),
                                       (0.12, zap(rng, 0.22, 320, 140, 0.3, "square"), 0.8)]),
                              "two falling square-wave zaps: the anti speck takes hold")
    c["anti_destr"] = lambda: (dsp.mix([(0, clink(rng, 1900, 0.4, (1, 1.41, 2.9, 4.4), 9), 0.8),
                                        (0, whoosh(rng, 0.35, 6000, 1500, 1.5, 0.1), 0.6),
                                        (0.02, zap(rng, 0.3, 600, 120, 0.5), 0.5)]),
                               "glassy shatter over a falling zap: an anti speck is destroyed")
    c["beginlv"] = lambda: (dsp.mix([(0, chime([67, 72, 76], 0.09, 0.5, ins.brass), 0.8),
                                     (0.18, ins.bell(float(dsp.midi_hz(84)), 0.9), 0.6)]),
                            "three-note brass call G-C-E ending on a bell: the level begins")
    c["beginlv_out"] = lambda: (dsp.mix([(0, whoosh(rng, 0.45, 600, 3000, 2.0, 0.6), 1.0),
                                         (0.3, ins.bell(float(dsp.midi_hz(79)), 0.5), 0.4)]),
                                "rising whoosh with a soft bell: the level-begin banner leaves")
    c["btn_1_down"] = lambda: (click(rng, 1800, 0.05, 420, 0.7), "soft low wooden click: a button is pressed")
    c["btn_1_up"] = lambda: (click(rng, 3200, 0.05, 760, 0.6), "light higher click: a button is released")
    c["btn_2_up"] = lambda: (dsp.mix([(0, click(rng, 2600, 0.04, 640, 0.5), 1.0),
                                      (0.01, ins.bell(float(dsp.midi_hz(88)), 0.25), 0.35)]),
                             "click with a small bell: a tab or toggle is released")
    c["btn_exp"] = lambda: (dsp.mix([(0, click(rng, 2200, 0.04, 500, 0.5), 1.0),
                                     (0.02, magic_swirl(rng, 0.4, 79, 98), 0.5)]),
                            "click and a rising magic shimmer: the second campaign opens")
    c["btn_lvsel"] = lambda: (dsp.mix([(0, click(rng, 2800, 0.03, 700, 0.4), 1.0),
                                       (0.005, ins.pluck(float(dsp.midi_hz(76)), 0.35), 0.7)]),
                              "click with a plucked note: a level is chosen")
    c["caster_in"] = lambda: (dsp.mix([(0, whoosh(rng, 0.4, 500, 4000, 2.0, 0.8), 0.8),
                                       (0.3, sparkle(rng, 0.3, 30, 88, 100), 0.5)]),
                              "rising puff of air into a sparkle: a caster appears")
    c["caster_out"] = lambda: (dsp.mix([(0, sparkle(rng, 0.2, 30, 90, 100), 0.4),
                                        (0.05, whoosh(rng, 0.4, 4000, 400, 2.0, 0.25), 0.8)]),
                               "sparkle into a falling puff: a caster vanishes")
    c["created_anti"] = lambda: (dsp.mix([(0, zap(rng, 0.3, 150, 600, 0.3, "square"), 0.8),
                                          (0.05, buzz(rng, 0.3, 190, 3, 40), 0.5)]),
                                 "rising square-wave warble with a buzz: an anti speck arrives")
    c["deflection"] = lambda: (dsp.mix([(0, clink(rng, 1400, 0.6, (1, 2.0, 3.01, 5.4), 5), 1.0),
                                        (0, click(rng, 5000, 0.02, 1200, 0.3), 0.6)]),
                               "bright metallic ping of a shield: a strike is deflected")
    c["denied"] = lambda: (dsp.mix([(0, _buzzer(0.11, 196), 0.8), (0.15, _buzzer(0.16, 185), 0.8)]),
                           "two low buzzer tones, 'uh-uh': not allowed")
    c["enemykilled_boss"] = lambda: (dsp.mix([(0, boom(rng, 1.6, 40, 4000), 1.0),
                                              (0.05, roar(rng, 70, 1.2, (("a",), ("o",), ("u",)), 0.8, 0.5), 0.7),
                                              (0.5, sparkle(rng, 1.0, 25, 84, 100), 0.3)]),
                                     "deep explosion under a dying roar, then falling sparkles: a boss is defeated")
    c["enemykilled_male"] = lambda: (dsp.mix([(0, vocal(rng, [(0, 170), (0.3, 95)], 0.32, [(0, "a"), (0.3, "u")],
                                                        0.3, 0.3), 0.8),
                                              (0.2, whoosh(rng, 0.3, 2500, 600, 1.5, 0.2), 0.6),
                                              (0.22, thud(rng, 110, 0.25), 0.5)]),
                                     "falling 'aagh' and a puff of smoke: an enemy is defeated")
    c["entitytouch_down"] = lambda: (_pop(rng, 520, 0.08), "soft low pop: finger on a board piece")
    c["entitytouch_up"] = lambda: (_pop(rng, 880, 0.08), "soft higher pop: finger lifted off a board piece")
    c["gravein"] = lambda: (dsp.mix([(0, thud(rng, 70, 0.4, 1.5, 0.8), 1.0),
                                     (0.04, dsp.lowpass(dsp.crackle(rng, n_of(0.4), 150, 0.003), 2500), 0.7),
                                     (0.1, chime([64, 60], 0.2, 0.8, ins.bell, 0.6), 0.35)]),
                            "heavy thud, crumbling earth and a sad two-note toll: a gravestone drops")
    c["hailstorm"] = lambda: (_hail(rng, 1.8), "wind and a rattle of hailstones over the board, 1.8 s")
    c["intro_btnbash"] = lambda: (dsp.mix([(0, thud(rng, 80, 0.3, 2.5, 0.9, 3000), 1.0),
                                           (0, click(rng, 3500, 0.03, 900), 0.5)]),
                                  "punchy thump with a snap: a menu button slams into place")
    c["intro_logobash"] = lambda: (dsp.mix([(0, boom(rng, 0.8, 50, 5000), 0.9),
                                            (0.02, chime([72, 79, 84], 0.0, 1.4, ins.bell, 1.2), 0.5)]),
                                   "big impact ringing into a bright chord: the title logo lands")
    c["lineactget"] = lambda: (chime([83, 88, 95], 0.045, 0.3, ins.bell, 1.3),
                               "quick coin-like three-note blip up: a line action is gained")
    c["lineactinit"] = lambda: (_charge(rng, 0.6, 200, 1600), "rising hum and sparkle: a line action charges up")
    c["lineactproc"] = lambda: (dsp.mix([(0, zap(rng, 0.5, 2400, 700, 0.3), 0.7),
                                         (0, whoosh(rng, 0.5, 1500, 5000, 3.0, 0.4), 0.6)]),
                                "sweeping laser zap along a row and column: a line action fires")
    c["lvintroscrn_out"] = lambda: (whoosh(rng, 0.4, 400, 2500, 2.5, 0.6),
                                    "smooth rising whoosh: the level card flies off")
    c["lvloadscrn"] = lambda: (dsp.mix([(0, whoosh(rng, 0.35, 2500, 400, 2.0, 0.7), 0.8),
                                        (0.33, thud(rng, 85, 0.25, 1.0, 0.4), 0.9),
                                        (0.52, thud(rng, 95, 0.16, 1.0, 0.3), 0.5),
                                        (0.64, thud(rng, 100, 0.1, 1.0, 0.2), 0.3)]),
                               "falling whoosh and three bouncing thuds: the loading screen drops in")
    c["lvloadscrn_out"] = lambda: (whoosh(rng, 0.55, 300, 1800, 1.8, 0.5),
                                   "long low sliding whoosh: the loading screen slides away")
    c["merge_linlock"] = lambda: (dsp.mix([(0, clink(rng, 900, 0.15, (1, 2.6, 5.1), 30), 0.8),
                                           (0.06, click(rng, 2000, 0.04, 300, 0.8), 0.8),
                                           (0.1, chime([74, 81], 0.06, 0.4, ins.bell), 0.6)]),
                                  "metal latch clicking shut, then two bells: a lineage lock merges")
    c["move"] = lambda: (dsp.mix([(0, whoosh(rng, 0.22, 700, 1600, 3.0, 0.5), 1.0),
                                  (0.2, _pop(rng, 400, 0.06), 0.6)]),
                         "short slide and a tap: a speck is moved")
    c["perfectclear"] = lambda: (dsp.mix([(0, chime([72, 76, 79, 84, 88, 91], 0.07, 0.6, ins.bell, 1.2), 0.9),
                                          (0.3, sparkle(rng, 0.8, 35, 92, 108), 0.5)]),
                                 "six-note bell run to a shower of sparkles: a perfect clear")
    c["placed"] = lambda: (_woodblock(rng, 640, 0.12), "warm wooden tap: a speck is placed")
    c["pluslineact"] = lambda: (chime([81, 88], 0.06, 0.35, ins.bell, 1.1),
                                "two-note bell hop up a fifth: one more line action")
    c["poison"] = lambda: (dsp.mix([(0, bubbles(rng, 0.5, 30, 300, 900), 0.8),
                                    (0, dsp.highpass(dsp.noise(rng, n_of(0.5)), 4000) * dsp.env_ad(n_of(0.5), 0.05, 0.5), 0.25)]),
                           "bubbling sizzle: poison bites")
    c["protdeath_female"] = lambda: (_death(rng, 440, "female"), "high falling sigh 'aah' and a soft thud: a protectee falls")
    c["protdeath_male"] = lambda: (_death(rng, 180, "male"), "low falling groan 'ohh' and a soft thud: a protectee falls")
    c["protfume_female"] = lambda: (vocal(rng, [(0, 380), (0.08, 470), (0.22, 330)], 0.24, [(0, "e"), (0.2, "er")], 0.1, 0.5),
                                    "short high indignant 'hmph!': a protectee is hurt")
    c["protfume_male"] = lambda: (vocal(rng, [(0, 150), (0.08, 185), (0.25, 120)], 0.27, [(0, "o"), (0.25, "er")], 0.25, 0.5),
                                  "short low grumbling 'hmph!': a protectee is hurt")
    c["scare"] = lambda: (dsp.mix([(0, vocal(rng, [(0, 220), (0.5, 160)], 0.55, [(0, "u"), (0.5, "o")], 0.0, 0.6, 1.3) *
                                    (1 + 0.5 * dsp.sine(7, n_of(0.55))), 0.8),
                                   (0, whoosh(rng, 0.55, 300, 900, 2.0, 0.4), 0.5)]),
                          "wobbling ghostly 'boo' on a breath of wind: a scare")
    c["shuffle"] = lambda: (_riffle(rng, 0.6), "riffle of cards being shuffled: the lineages change")
    c["startup"] = lambda: (dsp.mix([(0, chime([60, 67, 72, 76, 79], 0.12, 1.2, ins.bell, 1.0), 0.8),
                                     (0.0, ins.pad(float(dsp.midi_hz(48)), 1.6), 0.5),
                                     (0.5, sparkle(rng, 0.9, 20, 90, 104), 0.35)]),
                            "gentle five-note bell rise over a warm pad: the game starts")
    c["stockitem_awarded"] = lambda: (dsp.mix([(0, chime([79, 84, 88, 91], 0.08, 0.7, ins.bell, 1.2), 0.8),
                                               (0.25, sparkle(rng, 0.6, 30, 94, 106), 0.45)]),
                                      "bright four-note bell flourish: a stock item is awarded")
    c["stockitem_issued"] = lambda: (dsp.mix([(0, _pop(rng, 700, 0.1), 0.9),
                                              (0.05, whoosh(rng, 0.35, 800, 3500, 2.0, 0.5), 0.6),
                                              (0.25, ins.bell(float(dsp.midi_hz(86)), 0.4), 0.4)]),
                                     "pop, rising whoosh and a bell: a stock item is used")
    c["storage_placed"] = lambda: (dsp.mix([(0, _woodblock(rng, 300, 0.15), 1.0),
                                            (0.05, click(rng, 2400, 0.04, 500, 0.6), 0.6)]),
                                   "hollow box thunk and a latch: a speck goes into storage")
    c["toobst"] = lambda: (dsp.mix([(0, thud(rng, 65, 0.35, 1.0, 0.9, 800), 1.0), (0.03, grind(rng, 0.45), 0.6)]),
                           "stone thud and grinding: a piece turns to an obstacle")
    c["toobst_spell"] = lambda: (dsp.mix([(0, magic_swirl(rng, 0.35, 84, 72, False), 0.6),
                                          (0.3, thud(rng, 60, 0.35, 1.0, 0.9, 800), 1.0),
                                          (0.32, grind(rng, 0.35), 0.5)]),
                                 "falling magic swirl landing as stone: a spell makes an obstacle")
    c["victoryin"] = lambda: (dsp.mix([(0, chime([72, 72, 72, 79], 0.12, 0.6, ins.brass), 0.7),
                                       (0.36, ins.brass(float(dsp.midi_hz(84)), 0.9), 0.7),
                                       (0.36, ins.bell(float(dsp.midi_hz(88)), 1.0), 0.5)]),
                              "short brass fanfare C-C-C-G-C with a bell: victory")
    c["wvdef_in"] = lambda: (dsp.mix([(0, whoosh(rng, 0.3, 500, 2500, 2.0, 0.8), 0.7),
                                      (0.22, chime([74, 79], 0.14, 0.6, ins.brass), 0.7)]),
                             "whoosh and a two-note horn: a wave is defeated")
    return c[name]()


def _note(m):
    return ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"][m % 12] + str(m // 12 - 1)


def _buzzer(dur, f):
    n = n_of(dur)
    return dsp.lowpass(dsp.saw(f, n, 20) + dsp.saw(f * 1.5, n, 20) * 0.4, 2000) * dsp.env_adsr(n, 0.005, 0.02, 0.8, 0.02)


def _pop(rng, f, dur):
    n = n_of(dur)
    t = dsp.times(n)
    body = dsp.sine(f * (1 + 1.2 * np.exp(-t * 80)), n) * np.exp(-t * 45)
    return dsp.mix([(0, body, 1.0), (0, click(rng, f * 4, 0.01, f, 0.0), 0.3)], n)


def _woodblock(rng, f, dur):
    n = n_of(dur)
    t = dsp.times(n)
    x = np.sin(dsp.TAU * f * t) * np.exp(-t * 38) + 0.5 * np.sin(dsp.TAU * f * 2.71 * t) * np.exp(-t * 70)
    return x + dsp.bandpass(dsp.noise(rng, n), f * 3, 2) * np.exp(-t * 200) * 0.5


def _hail(rng, dur):
    n = n_of(dur)
    wind = dsp.sweep_bandpass(dsp.noise(rng, n), [(0, 400), (dur * 0.5, 1200), (dur, 500)], 1.5)
    wind *= dsp.env_adsr(n, 0.3, 0.2, 0.8, 0.6)
    parts = [(0, wind, 0.6)]
    t = 0.1
    while t < dur - 0.2:
        parts.append((t, clink(rng, rng.uniform(2500, 5000), 0.06, (1, 1.7, 2.9), 80), rng.uniform(0.2, 0.6)))
        t += rng.exponential(0.025)
    return dsp.mix(parts, n)


def _charge(rng, dur, f0, f1):
    n = n_of(dur)
    f = dsp.expline(n, [(0, f0), (dur, f1)])
    hum = dsp.saw(f, n, 10) * 0.4 + dsp.sine(f * 2.01, n) * 0.3
    env = dsp.line(n, [(0, 0.1), (dur * 0.9, 1.0), (dur, 0.0)])
    return dsp.mix([(0, dsp.lowpass(hum, 3000) * env, 1.0), (dur * 0.5, sparkle(rng, dur * 0.5, 30, 90, 104), 0.4)])


def _death(rng, f, who):
    vw = [(0, "a"), (0.6, "o")] if who == "female" else [(0, "o"), (0.6, "u")]
    v = vocal(rng, [(0, f * 1.1), (0.15, f), (0.7, f * 0.6)], 0.75, vw, 0.15 if who == "male" else 0.0, 0.4)
    return dsp.mix([(0, v, 0.8), (0.6, thud(rng, 90, 0.3, 1.0, 0.6), 0.5)])


def _riffle(rng, dur):
    parts = []
    t = 0.0
    while t < dur:
        parts.append((t, click(rng, rng.uniform(2500, 4500), 0.015, 1200, 0.1), rng.uniform(0.3, 0.8)))
        t += 0.012 + 0.01 * (t / dur)
    parts.append((dur - 0.05, _woodblock(rng, 260, 0.1), 0.5))
    return dsp.mix(parts)


# ---------------------------------------------------------------- statuses

def _status(name, rng):
    if name.startswith("TURNCOUNT_PLUS_"):
        k = int(name[-1])
        parts = [(i * 0.07, tick(rng, 2600 * 2 ** (i / 12 * 2), 0.05), 0.8) for i in range(k)]
        parts.append((k * 0.07, ins.bell(float(dsp.midi_hz(84 + 2 * k)), 0.35), 0.5))
        return dsp.mix(parts), "%d rising clock ticks and a bell: the enemy's counter goes up by %d" % (k, k)
    c = {
        "TURNCOUNT_MINUS": lambda: (dsp.mix([(0, tick(rng, 3000, 0.05), 0.8), (0.08, tick(rng, 2300, 0.05), 0.8),
                                             (0.16, ins.bell(float(dsp.midi_hz(76)), 0.4, 0.8), 0.5)]),
                                    "two falling ticks and a low bell: the counter goes down by one"),
        "FROZEN": lambda: (frost(rng, 0.9), "frost crackle: ice spreads with a cold high shimmer"),
        "BLINDED": lambda: (dsp.mix([(0, whoosh(rng, 0.12, 6000, 9000, 1.0, 0.1), 1.0),
                                     (0.02, dsp.sine(dsp.expline(n_of(0.5), [(0, 2400), (0.5, 1800)]), n_of(0.5)) *
                                      dsp.env_ad(n_of(0.5), 0.01, 0.5), 0.4)]),
                            "camera-flash burst with a ringing whine: blinded"),
        "CELERITY": lambda: (dsp.mix([(0, whoosh(rng, 0.3, 800, 5000, 3.0, 0.7), 0.8),
                                      (0.15, chime([79, 86, 91], 0.04, 0.3, ins.bell), 0.5)]),
                             "quick rising whoosh with three fast bells: celerity, acting sooner"),
        "CHARGING": lambda: (_charge(rng, 0.7, 120, 900), "deep hum rising in pitch: charging up"),
        "CRITICAL": lambda: (dsp.mix([(0, thud(rng, 120, 0.2, 3, 1.0, 5000), 1.0),
                                      (0.0, clink(rng, 2200, 0.4, (1, 2.4, 3.9), 7), 0.6)]),
                             "sharp punch with a ringing metal edge: a critical hit"),
        "DEFLECT": lambda: (dsp.mix([(0, _charge(rng, 0.25, 400, 900), 0.5),
                                     (0.2, clink(rng, 1100, 0.5, (1, 2.0, 3.0), 6), 0.8)]),
                            "shield hums up and rings: deflect is on"),
        "FURY": lambda: (dsp.mix([(0, roar(rng, 120, 0.6, (("a",), ("a",)), 0.8, 0.8), 0.8),
                                  (0, thud(rng, 60, 0.4), 0.6)]),
                         "angry roar over a drum thump: fury"),
        "HOT": lambda: (dsp.mix([(0, ins.pad(float(dsp.midi_hz(64)), 0.8), 0.6),
                                 (0.05, chime([76, 81, 83, 88], 0.09, 0.6, ins.bell, 0.8), 0.6)]),
                        "warm pad and gentle bells: healing over time"),
        "INVISIBLE": lambda: (dsp.mix([(0, magic_swirl(rng, 0.6, 96, 72, False), 0.7),
                                       (0, whoosh(rng, 0.6, 5000, 800, 2.0, 0.2), 0.4)]),
                              "shimmer fading downward into nothing: turns invisible"),
        "UNCLOAKED": lambda: (dsp.mix([(0, reverse(whoosh(rng, 0.4, 5000, 800, 2.0, 0.2)), 0.5),
                                       (0.3, clink(rng, 1600, 0.3, (1, 2.5), 10), 0.5),
                                       (0.32, sparkle(rng, 0.3, 30, 90, 102), 0.5)]),
                              "reversed swell ending in a glint: uncloaked"),
        "MISS": lambda: (whoosh(rng, 0.3, 1200, 500, 4.0, 0.4), "empty swish through air: a miss"),
        "NIGHTMARE": lambda: (_nightmare(rng, 1.0), "dissonant detuned drone with a heartbeat: nightmare"),
        "NO_EFFECT": lambda: (dsp.mix([(0, _woodblock(rng, 180, 0.18), 1.0), (0.02, _buzzer(0.12, 110) * 0.4, 1.0)]),
                              "dull hollow bonk: no effect"),
        "PETRIFIED": lambda: (dsp.mix([(0, grind(rng, 0.7, 500), 1.0), (0.5, thud(rng, 55, 0.35, 1.0, 1.0, 700), 0.8)]),
                              "grinding stone settling with a thud: petrified"),
        "PLAGUED": lambda: (dsp.mix([(0, buzz(rng, 0.8, 210, 6, 24), 0.7), (0.1, bubbles(rng, 0.6, 12, 200, 500), 0.5)]),
                            "swarm of flies over sick bubbling: plagued"),
        "PLUSHP": lambda: (chime([77, 81, 84, 89], 0.06, 0.5, ins.bell, 1.0), "four bright bells up: hit points restored"),
        "POISONED": lambda: (dsp.mix([(0, bubbles(rng, 0.6, 24, 250, 700), 0.9),
                                      (0.05, vocal(rng, [(0, 300), (0.4, 240)], 0.4, [(0, "u"), (0.4, "er")], 0.3, 0.7),
                                       0.3)]),
                             "thick green bubbling with a queasy groan: poisoned"),
        "PROTECT": lambda: (dsp.mix([(0, ins.organ(float(dsp.midi_hz(67)), 0.6), 0.5),
                                     (0, ins.organ(float(dsp.midi_hz(74)), 0.6), 0.4),
                                     (0.02, clink(rng, 1568, 0.6, (1, 2.0, 3.0), 4), 0.5)]),
                            "steady organ fifth with a shield ring: protected"),
        "STUNNED": lambda: (dsp.mix([(0, thud(rng, 150, 0.15, 2, 0.8, 4000), 0.8),
                                     (0.08, _tweets(rng, 0.7), 0.6)]),
                            "bonk followed by circling little bird tweets: stunned"),
        "TAR": lambda: (dsp.mix([(0, squelch(rng, 0.45, 300, 90), 1.0), (0.25, bubbles(rng, 0.3, 8, 120, 260), 0.5)]),
                        "thick sticky squelch with slow bubbles: tarred"),
        "VULNERABLE": lambda: (dsp.mix([(0, dsp.crackle(rng, n_of(0.35), 600, 0.001), 0.6),
                                        (0, clink(rng, 700, 0.35, (1, 1.19, 2.3), 10), 0.6),
                                        (0.1, chime([70, 64], 0.12, 0.5, ins.bell, 0.7), 0.4)]),
                               "armour cracking and a falling tritone: vulnerable"),
    }
    return c[name]()


def _nightmare(rng, dur):
    n = n_of(dur)
    x = np.zeros(n)
    for m in (50, 51, 56):
        x += dsp.saw(dsp.midi_hz(m) * (1 + 0.01 * dsp.sine(0.7 + m * 0.03, n)), n, 12)
    x = dsp.lowpass(x, 1200) * dsp.env_adsr(n, 0.2, 0.2, 0.8, 0.4) * 0.35
    beat = dsp.mix([(0.1, ins.kick(rng, 0.3, 0.6), 0.7), (0.3, ins.kick(rng, 0.3, 0.6), 0.5),
                    (0.6, ins.kick(rng, 0.3, 0.6), 0.7), (0.8, ins.kick(rng, 0.3, 0.6), 0.5)], n)
    return x + beat


def _tweets(rng, dur):
    parts = []
    for i in range(4):
        f0 = 3000 + 400 * (i % 2)
        parts.append((i * dur / 4, whistle(rng, f0, f0 * 1.3, 0.08, 0), 0.6))
    return dsp.mix(parts)


# ---------------------------------------------------------------- units

def _unit(abbr, rng):
    info = names.UNIT_INFO.get(abbr)
    title = info[0].lower() if info else "mage"
    d = {
        "ALC": lambda: (dsp.mix([(0, bubbles(rng, 0.45, 25, 400, 1200), 0.8),
                                 (0.35, clink(rng, 2300, 0.3, (1, 2.7, 5.2), 14), 0.6)]),
                        "bubbling flask and a glass clink"),
        "ASN": lambda: (dsp.mix([(0, blade(rng, 0.15, 1500, 6000), 1.0), (0.12, blade(rng, 0.13, 1800, 7000, 3100), 0.9)]),
                        "two fast blade swishes, the second ringing"),
        "BNT": lambda: (dsp.mix([(0, whoosh(rng, 0.18, 600, 900, 2.0, 0.5), 0.6),
                                 (0.16, whoosh(rng, 0.18, 650, 950, 2.0, 0.5), 0.7),
                                 (0.34, click(rng, 1800, 0.05, 350, 0.8), 0.9),
                                 (0.42, click(rng, 2600, 0.04, 500, 0.6), 0.8)]),
                        "rope whirling twice, then a gun being cocked"),
        "CHO": lambda: (vocal(rng, [(0, 523), (0.5, 587)], 0.6, [(0, "a"), (0.6, "o")], 0.0, 0.1),
                        "a sung 'aah' rising a step, choir-like"),
        "CMP": lambda: (chime([60, 64, 67, 71, 74], 0.07, 0.5, ins.pluck, 1.2), "plucked arpeggio flourish up a major ninth"),
        "CON": lambda: (whistle(rng, 2200, 2100, 0.35, trill=1.0), "police whistle, one trilled blast"),
        "FBI": lambda: (dsp.mix([(0, _radio(rng, 0.25), 0.8), (0.3, click(rng, 2000, 0.05, 400, 0.8), 0.9)]),
                        "radio chirp and a pistol being readied"),
        "HWM": lambda: (dsp.mix([(0, click(rng, 1600, 0.05, 300, 0.9), 1.0), (0.1, click(rng, 2400, 0.04, 600, 0.7), 0.9),
                                 (0.15, whistle(rng, 1500, 1900, 0.25), 0.4)]),
                        "flintlock cocked in two clicks and a cheeky whistle"),
        "MAG": lambda: (magic_swirl(rng, 0.5, 70, 94), "arcane hum swirling upwards into sparkles"),
        "MIN": lambda: (chime([67, 71, 74], 0.1, 0.6, ins.pluck, 0.9), "strummed lute chord, three plucked notes"),
        "MNT": lambda: (dsp.mix([(0, _hooves(rng, 0.45), 0.9), (0.4, ins.brass(float(dsp.midi_hz(62)), 0.3), 0.4)]),
                        "galloping hooves and a short bugle note"),
        "MSK": lambda: (dsp.mix([(0, click(rng, 1400, 0.06, 250, 1.0), 1.0), (0.12, _ramrod(rng, 0.3), 0.8)]),
                        "musket hammer pulled back and the ramrod rattled"),
        "NCR": lambda: (dsp.mix([(0, vocal(rng, [(0, 110), (0.6, 90)], 0.65, [(0, "o"), (0.6, "u")], 0.4, 0.6, 1.3), 0.6),
                                 (0.05, magic_swirl(rng, 0.6, 60, 72), 0.5)]),
                        "low chanting moan with dark swirl: raising the dead"),
        "NIN": lambda: (dsp.mix([(0, whoosh(rng, 0.12, 2000, 6000, 3.0, 0.5), 0.8), (0.1, click(rng, 5000, 0.02, 2000, 0.3), 0.5),
                                 (0.14, whoosh(rng, 0.1, 3000, 7000, 3.0, 0.5), 0.6)]),
                        "very quick double swish with a tick: ninja"),
        "PLD": lambda: (dsp.mix([(0, clink(rng, 600, 0.5, (1, 2.1, 3.3), 6), 0.6),
                                 (0.05, chime([67, 74, 79], 0.08, 0.7, ins.brass), 0.6)]),
                        "armour clank and a noble three-note horn"),
        "PLG": lambda: (buzz(rng, 0.6, 170, 7, 30), "thick buzzing of flies"),
        "PRS": lambda: (dsp.mix([(0, vocal(rng, [(0, 392), (0.6, 392)], 0.7, [(0, "a"), (0.7, "a")], 0, 0.1), 0.5),
                                 (0.1, sparkle(rng, 0.6, 20, 88, 100), 0.5)]),
                        "a held sung note with holy sparkles: prayer"),
        "RCK": lambda: (_power_chord(rng, 45, 0.7), "distorted power chord strum"),
        "RNG": lambda: (_bow_draw(rng, 0.4, 1.0), "bowstring drawn back with a creak"),
        "SCH": lambda: (dsp.mix([(0, pages(rng, 0.35, 3), 1.0), (0.35, ins.bell(float(dsp.midi_hz(86)), 0.4), 0.4)]),
                        "book pages flipping to an 'aha' bell"),
        "SCI": lambda: (dsp.mix([(0, _charge(rng, 0.3, 300, 1200), 0.7),
                                 (0.28, zap(rng, 0.2, 1800, 600, 0.6), 0.6)]),
                        "machine whirring up to an electric spark"),
        "SNP": lambda: (dsp.mix([(0, click(rng, 1300, 0.06, 260, 1.0), 1.0), (0.15, click(rng, 1900, 0.05, 330, 0.9), 0.8),
                                 (0.25, whistle(rng, 900, 900, 0.2) * 0.2, 0.5)]),
                        "rifle bolt worked back and forth, steadying breath"),
        "SOR": lambda: (dsp.mix([(0, _fire(rng, 0.6), 0.8), (0.05, magic_swirl(rng, 0.5, 64, 84), 0.4)]),
                        "fire igniting with a rising magic swirl"),
        "THF": lambda: (dsp.mix([(0, blade(rng, 0.18, 1000, 5000, 2500), 0.9), (0.15, _coins(rng, 0.3), 0.6)]),
                        "dagger drawn with a ring and a jingle of coins"),
        "VMP": lambda: (dsp.mix([(0, flutter(rng, 0.5, 14, 700), 0.8), (0.1, vocal(rng, [(0, 260), (0.3, 200)], 0.35, [(0, "i"), (0.3, "e")],
                                                                                   0.0, 0.7, 1.2) * 0.5, 1.0)]),
                        "bat wings flapping with a hiss"),
        "WAR": lambda: (dsp.mix([(0, ins.tom(rng, 70, 0.4), 0.9), (0.2, ins.tom(rng, 70, 0.4), 0.9),
                                 (0.35, roar(rng, 130, 0.4, (("a",), ("o",)), 0.6, 0.9), 0.6)]),
                        "two war drum beats and a battle cry"),
        "WDR": lambda: (dsp.mix([(0, _rattle(rng, 0.45), 0.8), (0.05, vocal(rng, [(0, 200), (0.4, 240)], 0.4, [(0, "u"), (0.4, "a")], 0.2, 0.4), 0.5)]),
                        "shaken bone rattle and a chant"),
        "WRL": lambda: (dsp.mix([(0, _charge(rng, 0.5, 90, 300), 0.8), (0.1, magic_swirl(rng, 0.45, 55, 67), 0.5)]),
                        "dark low hum growing into a sinister swirl"),
        "WZD": lambda: (dsp.mix([(0, magic_swirl(rng, 0.45, 76, 100), 0.7), (0.3, zap(rng, 0.15, 2000, 3000, 0.8), 0.3)]),
                        "rising arcane shimmer crackling with static"),
    }
    x, what = d[abbr]()
    return x, "%s: %s (the %s gets ready to act)" % (abbr, what, title)


def _radio(rng, dur):
    n = n_of(dur)
    t = dsp.times(n)
    chirp = dsp.square(dsp.expline(n, [(0, 1800), (0.05, 2400), (dur, 2400)]), n, 6) * (t < 0.07) * 0.5
    static = dsp.bandpass(dsp.noise(rng, n), 2000, 1.5) * dsp.line(n, [(0, 0), (0.07, 0.5), (dur, 0)])
    return chirp + static


def _hooves(rng, dur):
    parts = []
    t = 0.0
    i = 0
    while t < dur:
        parts.append((t, _woodblock(rng, 260 + 30 * (i % 3), 0.08), 0.8))
        t += [0.07, 0.07, 0.16][i % 3]
        i += 1
    return dsp.mix(parts)


def _ramrod(rng, dur):
    parts = [(i * dur / 5, clink(rng, 1800 + 150 * (i % 2), 0.06, (1, 2.3), 60), 0.6) for i in range(5)]
    return dsp.mix(parts)


def _power_chord(rng, root, dur):
    n = n_of(dur)
    x = np.zeros(n)
    for i, m in enumerate((root, root + 7, root + 12)):
        seg = ins.pluck(float(dsp.midi_hz(m)), dur - i * 0.012, 1.6)
        dsp.place(x, seg, n_of(i * 0.012))
    return np.tanh(4 * x) * 0.6


def _bow_draw(rng, dur, pitch):
    n = n_of(dur)
    creak = dsp.crackle(rng, n, dsp.line(n, [(0, 40), (dur, 200)]), 0.002)
    creak = dsp.bandpass(creak, 1200 * pitch, 2)
    string = dsp.sine(dsp.line(n, [(0, 180 * pitch), (dur, 260 * pitch)]), n) * dsp.line(n, [(0, 0), (dur, 0.3)])
    return (creak * 1.5 + string) * dsp.env_adsr(n, 0.05, 0.05, 0.9, 0.05)


def _fire(rng, dur):
    n = n_of(dur)
    roarn = dsp.lowpass(dsp.noise(rng, n), 900, 2) * 2.0 * dsp.env_adsr(n, 0.08, 0.1, 0.7, dur * 0.5)
    cr = dsp.crackle(rng, n, 120, 0.001) * 0.8
    return roarn + cr


def _coins(rng, dur):
    parts = [(rng.uniform(0, dur * 0.6), clink(rng, rng.uniform(3500, 5200), 0.12, (1, 1.6, 2.6), 30), rng.uniform(0.3, 0.7))
             for _ in range(6)]
    return dsp.mix(parts)


def _rattle(rng, dur):
    parts = []
    t = 0.0
    while t < dur:
        parts.append((t, _woodblock(rng, rng.uniform(700, 1100), 0.04), rng.uniform(0.3, 0.7)))
        t += rng.uniform(0.02, 0.05)
    return dsp.mix(parts)


# ---------------------------------------------------------------- enemies

def _enemy(abbr, rng):
    d = {
        "BANDIT": lambda: (vocal(rng, [(0, 140), (0.1, 175), (0.3, 120)], 0.32, [(0, "e"), (0.15, "a")], 0.3, 0.4),
                           "gruff shout 'hah!'"),
        "BANDITHEALER": lambda: (dsp.mix([(0, vocal(rng, [(0, 220), (0.7, 247)], 0.7, [(0, "o"), (0.7, "u")], 0.0, 0.2), 0.6),
                                          (0.2, sparkle(rng, 0.5, 20, 86, 98), 0.4)]),
                                 "humming chant with soft sparkles: a healing prayer"),
        "BOSS_DEMON": lambda: (dsp.mix([(0, roar(rng, 65, 1.4, (("o",), ("a",), ("a",), ("u",)), 0.9, 0.6), 1.0),
                                        (0, _fire(rng, 1.4), 0.4)]),
                               "huge fiery demon roar"),
        "BOSS_LICH": lambda: (dsp.delay_echo(vocal(rng, [(0, 160), (0.3, 220), (0.9, 120)], 0.9, [(0, "e"), (0.4, "a"), (0.9, "o")],
                                                   0.2, 0.9, 1.5), 0.18, 0.45, 3),
                              "echoing ghostly laugh of the lich"),
        "CHICKEN": lambda: (syllables(rng, 3, 0.11, lambda i: vocal(rng, [(0, 500 + 60 * i), (0.06, 650 + 60 * i)], 0.08,
                                                                   [(0, "a"), (0.08, "o")], 0.2, 0.2)),
                            "three quick clucks 'bok-bok-bok'"),
        "EVILWIZARD": lambda: (dsp.mix([(0, vocal(rng, [(0, 110), (0.6, 100)], 0.6, [(0, "a"), (0.3, "o"), (0.6, "u")], 0.5, 0.5), 0.6),
                                        (0.1, magic_swirl(rng, 0.6, 55, 75), 0.6)]),
                               "dark muttered incantation over a swirl"),
        "EYE": lambda: (dsp.mix([(0, _charge(rng, 0.5, 300, 700), 0.7),
                                 (0, dsp.sine(700 * (1 + 0.05 * dsp.sine(12, n_of(0.5))), n_of(0.5)) * 0.3, 1.0)]),
                        "warbling hum of a floating eye focusing"),
        "FROG_BLUE": lambda: (_croak(rng, 75, 2), "deep double croak"),
        "FROG_GREEN": lambda: (_croak(rng, 115, 1), "single springy 'ribbit'"),
        "GOBLIN": lambda: (syllables(rng, 3, 0.1, lambda i: vocal(rng, [(0, 420 + 40 * i), (0.07, 380)], 0.08,
                                                                 [(0, "e"), (0.08, "e")], 0.3, 0.4)),
                           "high nasty goblin snicker 'heh-heh-heh'"),
        "GOBLINMAGE": lambda: (dsp.mix([(0, vocal(rng, [(0, 360), (0.3, 460)], 0.35, [(0, "i"), (0.3, "a")], 0.3, 0.4), 0.6),
                                        (0.2, magic_swirl(rng, 0.4, 84, 96), 0.5)]),
                               "squeaky goblin chant and a magic twinkle"),
        "IMP": lambda: (syllables(rng, 4, 0.075, lambda i: vocal(rng, [(0, 650 - 30 * i), (0.05, 560 - 30 * i)], 0.06,
                                                                [(0, "i"), (0.06, "e")], 0.2, 0.3)),
                        "fast high cackle"),
        "MEDUSA": lambda: (dsp.mix([(0, dsp.highpass(dsp.noise(rng, n_of(0.6)), 4500) * dsp.env_adsr(n_of(0.6), 0.05, 0.1, 0.8, 0.2), 0.6),
                                    (0.1, _rattle(rng, 0.4), 0.4)]),
                           "serpent hiss and rattle"),
        "ORC": lambda: (roar(rng, 85, 0.55, (("o",), ("a",)), 0.8, 0.8), "low orc growl 'grrah'"),
        "RAVEN": lambda: (syllables(rng, 2, 0.22, lambda i: vocal(rng, [(0, 900), (0.12, 700)], 0.16, [(0, "a"), (0.15, "a")],
                                                                 0.7, 0.6, 2.0)),
                          "two harsh caws"),
        "REAPER": lambda: (dsp.mix([(0, whoosh(rng, 0.45, 300, 1200, 2.0, 0.6), 0.8),
                                    (0.1, vocal(rng, [(0, 90), (0.5, 80)], 0.5, [(0, "u"), (0.5, "u")], 0.4, 0.9), 0.5)]),
                           "wide scythe sweep on a cold breath"),
        "SHADE_NCR": lambda: (_shade(rng, 0.6, 52, "o"), "corrupted necromancer: distorted low moan, echoing"),
        "SHADE_RNG": lambda: (_shade(rng, 0.55, 60, "a"), "corrupted ranger: bowstring creak under a hollow whisper"),
        "SHADE_THF": lambda: (_shade(rng, 0.45, 64, "e"), "corrupted thief: quick hissed whisper, echoing"),
        "SHADE_WZD": lambda: (_shade(rng, 0.65, 69, "i"), "corrupted wizard: sinister reversed shimmer, echoing"),
        "SKELETON": lambda: (_rattle(rng, 0.5), "clattering bones"),
        "ZOMBIE": lambda: (roar(rng, 95, 0.8, (("u",), ("er",), ("o",)), 0.5, 0.8), "slow moaning 'uuurgh'"),
    }
    x, what = d[abbr]()
    return x, "%s: %s (about to act)" % (abbr, what)


def _croak(rng, f, count):
    def one(i):
        dur = 0.16
        n = n_of(dur)
        t = dsp.times(n)
        pulses = (np.sin(dsp.TAU * 32 * t) > 0).astype(float) * 0.5 + 0.5
        v = dsp.voice(dsp.line(n, [(0, f), (dur, f * 1.2)]), n, [(0, "o"), (dur, "a")], 0.0, 0.0, rng, 2.0)
        return v * pulses * dsp.env_adsr(n, 0.01, 0.03, 0.8, 0.04)
    return syllables(rng, count, 0.2, one)


def _shade(rng, dur, m, vowel):
    n = n_of(dur)
    v = dsp.voice(dsp.midi_hz(m) * (1 + 0.03 * dsp.sine(6, n)), n, [(0, vowel), (dur, "u")], 0.2, 1.0, rng, 1.5)
    v = v * dsp.env_adsr(n, 0.1, 0.1, 0.8, dur * 0.4)
    v = reverse(v) * 0.6 + v * 0.4
    return dsp.delay_echo(v, 0.11, 0.5, 3, 2500)


# ---------------------------------------------------------------- strikers

# Striker look (from the art) -> launch and impact makers; `p` is a pitch
# factor and `r` a generator, both per striker, so shared looks differ.

def _launch(look, r, p, big):
    L = {
        "bolt": lambda: dsp.mix([(0, zap(r, 0.25, 2600 * p, 900 * p, 0.6), 0.8), (0, whoosh(r, 0.25, 2000, 5000, 3, 0.3), 0.4)]),
        "arrow": lambda: dsp.mix([(0, _twang(r, 170 * p), 0.8), (0.03, whoosh(r, 0.25, 1500 * p, 3500 * p, 4.0, 0.3), 0.6)]),
        "dagger": lambda: blade(r, 0.16, 1500 * p, 6000 * p),
        "holy": lambda: dsp.mix([(0, chime([76 + 12 * (p - 1), 83 + 12 * (p - 1)], 0.06, 0.4, ins.bell, 1.2), 0.6),
                                 (0, whoosh(r, 0.3, 1500, 4000, 3, 0.5), 0.4)]),
        "axe": lambda: whoosh(r, 0.3 * big, 400 * p, 1300 * p, 2.5, 0.6),
        "skull": lambda: dsp.mix([(0, whoosh(r, 0.35, 500 * p, 1500 * p, 2.0, 0.5), 0.7),
                                  (0, vocal(r, [(0, 160 * p), (0.3, 120 * p)], 0.3, [(0, "o"), (0.3, "u")], 0.5, 0.8) * 0.5, 1.0)]),
        "fireball": lambda: dsp.mix([(0, _fire(r, 0.4 * big), 0.9), (0, whoosh(r, 0.4 * big, 300 * p, 1500 * p, 1.5, 0.6), 0.7)]),
        "bullet": lambda: gunshot(r, 0.35 * big, 2500 * p, 80 * p, 0.4),
        "book": lambda: pages(r, 0.3, 3),
        "orb": lambda: dsp.mix([(0, dsp.sine(dsp.expline(n_of(0.35), [(0, 300 * p), (0.35, 700 * p)]), n_of(0.35)) *
                                 dsp.env_ad(n_of(0.35), 0.03, 0.35, 1.0), 0.6),
                                (0, whoosh(r, 0.35, 800 * p, 2500 * p, 3, 0.5), 0.5)]),
        "star": lambda: dsp.mix([(0, whoosh(r, 0.25, 3000 * p, 7000 * p, 6.0, 0.4), 0.8),
                                 (0, dsp.sine(4200 * p * (1 + 0.03 * dsp.sine(40, n_of(0.25))), n_of(0.25)) *
                                  dsp.env_ad(n_of(0.25), 0.01, 0.25), 0.2)]),
        "flask": lambda: dsp.mix([(0, clink(r, 2100 * p, 0.2, (1, 2.7, 5.2), 18), 0.6), (0.05, whoosh(r, 0.25, 700, 2000, 2, 0.5), 0.6)]),
        "plague": lambda: buzz(r, 0.35, 180 * p, 5, 30),
        "card": lambda: dsp.mix([(0, click(r, 3800 * p, 0.02, 1500, 0.2), 0.8), (0.02, whoosh(r, 0.22, 2500 * p, 5000 * p, 5, 0.3), 0.6)]),
        "net": lambda: dsp.mix([(0, whoosh(r, 0.4, 400 * p, 1000 * p, 1.2, 0.5), 0.9), (0, _riffle(r, 0.15) * 0.3, 1.0)]),
        "bat": lambda: flutter(r, 0.35, 18 * p, 1000 * p),
        "whistle": lambda: whistle(r, 2300 * p, 2500 * p, 0.3, trill=1.0),
        "note": lambda: chime([72 + round(12 * np.log2(p)), 76 + round(12 * np.log2(p))], 0.08, 0.4, ins.pluck, 1.1),
        "moose": lambda: ins.brass(98 * p, 0.5, 0.6) * (1 + 0.3 * dsp.sine(6, n_of(0.5))),
        "rock": lambda: dsp.mix([(0, vocal(r, [(0, 120 * p), (0.15, 100 * p)], 0.18, [(0, "u"), (0.18, "a")], 0.6, 0.6), 0.5),
                                 (0.1, whoosh(r, 0.3, 200 * p, 700 * p, 1.5, 0.5), 0.8)]),
        "bone": lambda: dsp.mix([(0, _woodblock(r, 900 * p, 0.06), 0.6), (0.02, whoosh(r, 0.25, 1000 * p, 2000 * p, 3, 0.5), 0.7)]),
        "blob": lambda: squelch(r, 0.3, 250 * p, 500 * p),
        "feather": lambda: dsp.mix([(0, flutter(r, 0.3, 22 * p, 2000 * p), 0.7), (0, whoosh(r, 0.3, 2500, 4000, 4, 0.5), 0.4)]),
        "ground": lambda: dsp.mix([(0, rumble(r, 0.7 * big, 40 * p, 260), 1.0), (0.05, thud(r, 55 * p, 0.4, 1.0, 0.8, 600), 0.8)]),
    }
    return L[look]()


def _impact(look, r, p, big):
    H = {
        "bolt": lambda: dsp.mix([(0, dsp.crackle(r, n_of(0.3), 3000, 0.0006) * 1.5, 1.0),
                                 (0, thud(r, 120 * p, 0.25, 2.0, 0.3), 0.6)]),
        "arrow": lambda: dsp.mix([(0, thud(r, 160 * p, 0.2, 1.0, 0.8, 2500), 1.0), (0.01, _twang(r, 320 * p, 0.25), 0.3)]),
        "dagger": lambda: dsp.mix([(0, thud(r, 200 * p, 0.12, 1.0, 1.0, 4000), 0.8), (0, clink(r, 2800 * p, 0.2, (1, 2.2, 3.7), 20), 0.4)]),
        "holy": lambda: dsp.mix([(0, chime([84 + round(12 * np.log2(p)), 91 + round(12 * np.log2(p))], 0.05, 0.5, ins.bell, 1.4), 0.6),
                                 (0.02, sparkle(r, 0.4, 35, 92, 106), 0.5)]),
        "axe": lambda: dsp.mix([(0, thud(r, 95 * p, 0.3 * big, 2.0, 1.0, 3000), 1.0), (0, dsp.crackle(r, n_of(0.2), 400, 0.003), 0.6)]),
        "skull": lambda: dsp.mix([(0, thud(r, 90 * p, 0.3, 1.0, 0.8), 0.8), (0.02, _rattle(r, 0.2), 0.5),
                                  (0, dsp.lowpass(dsp.noise(r, n_of(0.4)), 500) * dsp.env_ad(n_of(0.4), 0.01, 0.4), 0.6)]),
        "fireball": lambda: boom(r, 0.6 * big, 50 * p, 3500 * p),
        "bullet": lambda: dsp.mix([(0, thud(r, 140 * p, 0.15, 2.0, 1.0, 5000), 0.9), (0.02, ricochet(r, 3000 * p, 0.3), 0.4)]),
        "book": lambda: dsp.mix([(0, _woodblock(r, 220 * p, 0.15), 1.0), (0, whoosh(r, 0.15, 3000, 1500, 1.5, 0.1), 0.4)]),
        "orb": lambda: dsp.mix([(0, dsp.sine(dsp.expline(n_of(0.4), [(0, 900 * p), (0.4, 250 * p)]), n_of(0.4)) *
                                 dsp.env_ad(n_of(0.4), 0.003, 0.4, 1.5), 0.8),
                                (0, sparkle(r, 0.2, 30, 86, 98), 0.4), (0, thud(r, 110 * p, 0.2, 1.0, 0.4), 0.5)]),
        "star": lambda: dsp.mix([(0, clink(r, 3300 * p, 0.25, (1, 2.4, 4.1), 14), 0.7), (0, thud(r, 220 * p, 0.1, 1.0, 0.6, 4000), 0.6)]),
        "flask": lambda: dsp.mix([(0, clink(r, 2600 * p, 0.35, (1, 1.41, 2.9, 4.4), 10), 0.7),
                                  (0.03, bubbles(r, 0.35, 30, 400, 1200), 0.6)]),
        "plague": lambda: dsp.mix([(0, squelch(r, 0.25, 400 * p, 150 * p), 0.7), (0.05, buzz(r, 0.4, 200 * p, 5, 26), 0.5)]),
        "card": lambda: dsp.mix([(0, click(r, 3000 * p, 0.03, 700, 0.6), 0.8), (0.01, sparkle(r, 0.25, 40, 90, 102), 0.5)]),
        "net": lambda: dsp.mix([(0, thud(r, 120 * p, 0.2, 0.5, 0.5, 1500), 0.6), (0, _riffle(r, 0.2), 0.4),
                                (0.05, _woodblock(r, 300 * p, 0.1), 0.4)]),
        "bat": lambda: dsp.mix([(0, vocal(r, [(0, 1800 * p), (0.12, 1400 * p)], 0.13, [(0, "i"), (0.13, "e")], 0.3, 0.3), 0.6),
                                (0, thud(r, 160 * p, 0.12, 1.0, 0.7, 3000), 0.6)]),
        "whistle": lambda: dsp.mix([(0, whistle(r, 2600 * p, 1800 * p, 0.25), 0.6), (0.05, thud(r, 150, 0.15, 1.0, 0.5), 0.6)]),
        "note": lambda: dsp.mix([(0, chime([79 + round(12 * np.log2(p)), 74 + round(12 * np.log2(p))], 0.07, 0.5, ins.bell, 1.0), 0.6),
                                 (0, _pop(r, 600 * p, 0.1), 0.5)]),
        "moose": lambda: dsp.mix([(0, thud(r, 70 * p, 0.4, 1.5, 1.0, 1500), 1.0), (0.02, _hooves(r, 0.25), 0.4)]),
        "rock": lambda: dsp.mix([(0, thud(r, 75 * p, 0.35, 1.5, 1.0, 1500), 1.0), (0.02, dsp.lowpass(dsp.crackle(r, n_of(0.3), 200, 0.003), 3000), 0.8)]),
        "bone": lambda: dsp.mix([(0, _woodblock(r, 700 * p, 0.1), 0.8), (0.02, _rattle(r, 0.15), 0.4)]),
        "blob": lambda: squelch(r, 0.35, 350 * p, 100 * p),
        "feather": lambda: dsp.mix([(0, dsp.highpass(dsp.crackle(r, n_of(0.25), 1200, 0.001), 2000), 0.8),
                                    (0, thud(r, 180 * p, 0.12, 1.0, 0.4), 0.5)]),
    }
    return H[look]()


def _twang(r, f, dur=0.35):
    n = n_of(dur)
    t = dsp.times(n)
    return ins.pluck(f, dur, 1.4) * (1 + 0.2 * np.exp(-t * 10) * dsp.sine(30, n))


def _flavour(abbr, hit, x, r):
    """What sets a striker apart from others of its look: (signal, words)."""
    n = len(x)
    F = {
        "HWM": lambda: (dsp.mix([(0, x, 1.0), (0.05, whoosh(r, 0.4, 900, 400, 1.2, 0.3), 0.4)]), "with a puff of smoke"),
        "SHR": lambda: ((dsp.mix([(0, x, 1.0), (0.08, ricochet(r, 4200, 0.45), 0.5)]), "with a ringing ricochet") if hit else
                        (dsp.mix([(0, click(r, 2200, 0.04, 500, 0.8), 0.8), (0.07, x, 1.0)]), "a revolver's click and bang")),
        "MSK": lambda: (dsp.mix([(0, x, 1.0), (0, boom(r, 0.5, 45, 1200), 0.6)]), "with a deep musket boom"),
        "SNP": lambda: (dsp.delay_echo(x, 0.16, 0.4, 3, 2500), "echoing far away"),
        "FBI": lambda: (dsp.lowpass(x, 900, 2) * 1.5, "muffled by a silencer"),
        "ASN": lambda: (dsp.mix([(0, x, 1.0), (0.05, clink(r, 3600, 0.3, (1, 2.2, 3.7), 10), 0.4)]), "ringing keen steel"),
        "E_DAGGER": lambda: (dsp.lowpass(x, 2500, 1), "a dull rough blade"),
        "THF": lambda: (dsp.mix([(0, x, 1.0), (0.1, _coins(r, 0.2), 0.3)]), "with a jingle of stolen coins"),
        "CURE": lambda: (dsp.mix([(0, x, 1.0), (0.05, ins.pad(float(dsp.midi_hz(72)), 0.5), 0.4)]), "warm and healing"),
        "PLD": lambda: (dsp.mix([(0, clink(r, 500, 0.3, (1, 2.1, 3.3), 8), 0.5), (0.03, x, 1.0)]), "with an armour clank"),
        "PRS": lambda: (dsp.mix([(0, x, 1.0), (0, vocal(r, [(0, 440), (0.3, 440)], 0.35, [(0, "a"), (0.35, "o")]), 0.3)]),
                        "with a sung note"),
        "BAR": lambda: (dsp.lowpass(x, 1500, 1) * 1.3, "a huge heavy axe"),
        "VIK": lambda: ((dsp.mix([(0, x, 1.0), (0.01, dsp.crackle(r, n_of(0.25), 700, 0.002), 0.5)]), "splintering wood") if hit else
                        (dsp.mix([(0, x, 1.0), (0, roar(r, 140, 0.3, (("a",), ("o",)), 0.5, 0.9), 0.4)]), "with a battle shout")),
        "WZD": lambda: (dsp.mix([(0, x, 1.0), (0.02, sparkle(r, 0.25, 30, 92, 104), 0.4)]), "with sparkles"),
        "E_EYESPELL": lambda: (x * (1 + 0.6 * dsp.sine(23, n)), "warbling"),
        "RCK": lambda: (np.tanh(3 * x) * 0.7, "distorted like an amplifier"),
        "NCR": lambda: (dsp.mix([(0, x, 1.0), (0, vocal(r, [(0, 110), (0.3, 90)], 0.35, [(0, "o"), (0.35, "u")], 0.4, 0.5), 0.4)]),
                        "with a necromantic moan"),
        "WDR": lambda: (dsp.mix([(0, x, 1.0), (0.03, _rattle(r, 0.25), 0.5)]), "with a voodoo rattle"),
        "E_BOSS_LICH": lambda: (dsp.delay_echo(dsp.lowpass(x, 3000, 1), 0.2, 0.5, 3), "huge and echoing"),
        "E_REAPERSPELL": lambda: (dsp.mix([(0, whoosh(r, 0.4, 300, 900, 2, 0.4), 0.6), (0.1, x, 1.0)]), "after a scythe sweep"),
        "CHO": lambda: (dsp.mix([(0, x, 1.0), (0, vocal(r, [(0, 523), (0.3, 494)], 0.35, [(0, "a"), (0.35, "a")]), 0.4)]),
                        "sung by a choir"),
        "CMP": lambda: (dsp.mix([(0, x, 1.0), (0.04, ins.bell(float(dsp.midi_hz(91)), 0.4), 0.4)]), "with a high grace note"),
        "MIN": lambda: (dsp.mix([(0, x, 1.0), (0.05, ins.pluck(float(dsp.midi_hz(55)), 0.4), 0.4)]), "on a lute"),
        "SOR": lambda: (dsp.mix([(0, x, 1.0), (0, magic_swirl(r, 0.3, 72, 86), 0.3)]), "with a magic swirl"),
        "E_EVILWZDSPELL": lambda: (dsp.mix([(0, x, 1.0), (0, dsp.sine(55, n) * dsp.env_ad(n, 0.02, n / SR), 0.5)]),
                                   "dark and low"),
        "E_IMPSPELL": lambda: (dsp.mix([(0, x, 1.0), (0, syllables(r, 3, 0.06, lambda i: vocal(
            r, [(0, 700), (0.05, 600)], 0.05, [(0, "i"), (0.05, "e")], 0.2, 0.3)), 0.4)]), "with an impish giggle"),
        "E_BOSS_DEMON": lambda: (dsp.mix([(0, x, 1.0), (0, roar(r, 60, 0.7, (("a",), ("o",)), 0.9, 0.7), 0.5)]),
                                 "with a demonic roar"),
        "E_BOSS_DRAGON": lambda: (dsp.mix([(0, x, 1.0), (0, roar(r, 90, 0.8, (("a",), ("a",), ("o",)), 0.7, 0.5), 0.5)]),
                                  "with a dragon's roar"),
        "E_BOSS_HYDRA": lambda: (dsp.mix([(0, x, 1.0), (0, dsp.highpass(dsp.noise(r, n), 4000) * dsp.env_ad(n, 0.05, n / SR), 0.4),
                                          (0.05, bubbles(r, 0.4, 25, 300, 800), 0.4)]), "hissing with venom"),
        "E_MEDUSASPELL": lambda: (dsp.mix([(0, x, 1.0), (0, dsp.highpass(dsp.noise(r, n), 5000) *
                                                         dsp.env_adsr(n, 0.02, 0.05, 0.8, 0.1), 0.35)]), "with a snake's hiss"),
        "WRL": lambda: (dsp.mix([(0, x, 1.0), (0, dsp.sine(70 * (1 + 0.05 * dsp.sine(5, n)), n) * dsp.env_ad(n, 0.03, n / SR), 0.5)]),
                        "on a dark low hum"),
        "E_GOBMAGESPELL": lambda: (dsp.mix([(0, x, 1.0), (0.02, sparkle(r, 0.25, 40, 96, 108), 0.4)]), "with a crackle of sparks"),
        "E_SHADE_RNG": lambda: (_corrupt(x, 0.09), "corrupted, echoing"),
        "E_SHADE_THF": lambda: (_corrupt(x, 0.07), "corrupted, echoing"),
        "E_SHADE_NCR": lambda: (_corrupt(x, 0.12), "corrupted, echoing"),
        "E_SHADE_WZD": lambda: (_corrupt(x, 0.1), "corrupted, echoing"),
        "ALC": lambda: (dsp.mix([(0, x, 1.0), (0.05, bubbles(r, 0.25, 30, 500, 1300), 0.4)]), "with bubbles"),
        "SCI": lambda: (dsp.mix([(0, x, 1.0), (0.05, zap(r, 0.15, 2500, 1200, 0.7), 0.3)]), "with an electric spark"),
        "E_FROG_BLUE": lambda: (dsp.mix([(0, x, 1.0), (0, _croak(r, 75, 1), 0.4)]), "with a deep croak"),
        "E_FROG_GREEN": lambda: (dsp.mix([(0, x, 1.0), (0, _croak(r, 120, 1), 0.4)]), "with a springy croak"),
        "E_ZOMBIEBLOB": lambda: ((dsp.mix([(0, x, 1.0), (0, roar(r, 100, 0.35, (("u",), ("er",)), 0.4, 0.8), 0.35)]),
                                  "with a zombie's groan") if hit else (dsp.lowpass(x, 1200, 1), "thick and slow")),
        "E_BOULDER": lambda: (dsp.mix([(0, x, 1.0), (0, rumble(r, 0.4, 40, 200), 0.5)]), "a rolling boulder"),
        "E_STONE": lambda: (dsp.highpass(x, 300, 1), "a small stone"),
        "E_SKELEBONE": lambda: (dsp.mix([(0, x, 1.0), (0.02, _rattle(r, 0.15), 0.3)]), "clattering"),
        "MGI": lambda: (dsp.mix([(0, x, 1.0), (0.03, chime([84, 88], 0.05, 0.3, ins.bell, 1.2), 0.3)]), "with a magician's ta-da"),
        "NIN": lambda: (dsp.highpass(x, 800, 1), "light and quick"),
        "MNT": lambda: (x, ""),
        "BNT": lambda: (x, ""),
        "RNG": lambda: (x, ""),
        "PLG": lambda: (x, ""),
        "SCH": lambda: (x, ""),
        "CON": lambda: (x, ""),
        "VMP": lambda: (x, ""),
        "E_RAVENSPELL": lambda: (x, ""),
        "GROUNDSTRIKE": lambda: (x, ""),
        "GROUNDSTRIKE_PT2": lambda: (dsp.mix([(0, x, 1.0), (0.15, thud(r, 50, 0.4, 1.0, 0.9, 500), 0.7)]), "a second, deeper quake"),
    }
    return F[abbr]()


def _corrupt(x, gap):
    return dsp.delay_echo(reverse(x) * 0.5 + x * 0.7, gap, 0.5, 3, 2000)


def _striker(abbr, kind, rng):
    look, who, pitch, big = names.striker_look(abbr)
    hit = kind == "hit"
    x = _impact(look, rng, pitch, big) if hit else _launch(look, rng, pitch, big)
    x, how = _flavour(abbr, hit, x, rng)
    words = (names.IMPACT_WORDS if hit else names.LAUNCH_WORDS)[look]
    extra = ", ".join(w for w in (how, who) if w)
    return x, "%s %s: %s%s" % (abbr, "impact" if hit else "launch", words, (" (" + extra + ")") if extra else "")


# ---------------------------------------------------------------- entry

def design(name):
    """(signal, description) of a shipped sound, before mastering."""
    rng = dsp.rng_for(name)
    group, rest = name.split("_", 1)
    if name == "stockitem_awarded":
        x = dsp.mix([(0, _coins(rng, 0.35), 0.7), (0.15, chime([84, 91, 96], 0.07, 0.6, ins.bell, 1.3), 0.7)])
        return x, "jingle of coins and three high bells: a stock item is won"
    if group == "common":
        return _common(rest, rng)
    if group == "statuses":
        return _status(rest, rng)
    if group == "units":
        return _unit(rest[:-len("_pre_action")], rng)
    if group == "enemies":
        return _enemy(rest[:-len("_pre_action")], rng)
    if group == "strikers":
        abbr, kind = rest.rsplit("_", 1)
        return _striker(abbr, kind, rng)
    raise KeyError(name)


SFX_LOUDNESS_DB = -19.0
SFX_PEAK_DB = -3.5


def render(name):
    """The finished effect (mastered) and its description."""
    x, what = design(name)
    if name == "common_blank":
        return x, what
    x = np.asarray(x, dtype=np.float64)
    x = dsp.highpass(np.concatenate([np.zeros(n_of(0.001)), x, np.zeros(n_of(0.05))]), 40.0, 1)
    x = dsp.with_reverb(x, 0.12, 0.45, "sfx-room")
    x = dsp.trim_silence(x, np.abs(x).max() * 0.004, 0.02)
    if len(x) > n_of(3.9):
        x = x[:n_of(3.9)]
    x = dsp.fade_edges(x, 0.001, 0.015)
    return dsp.master(x, SFX_LOUDNESS_DB, SFX_PEAK_DB), what
