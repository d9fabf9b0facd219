"""The game's instruments: one note of each, as a mono array.

The music and the effects use the same few voices (a glockenspiel bell, a
plucked string, a soft square lead, a warm pad, a round bass, a flute, a
brass section and a small drum kit), so the whole set sounds like one game.
"""

import numpy as np

import dsp
from dsp import n_of


def bell(freq, dur, bright=1.0):
    """Glockenspiel: a struck FM bell with a quickly fading metallic edge."""
    n = n_of(dur)
    t = dsp.times(n)
    index = 2.2 * bright * np.exp(-t * 9.0) + 0.35
    body = dsp.fm(freq, n, 3.5, index) * np.exp(-t * 3.2 / max(dur, 0.2))
    partial = np.sin(dsp.TAU * freq * 2.76 * t) * 0.25 * np.exp(-t * 14.0)
    return dsp.fade_edges((body + partial) * dsp.env_ad(n, 0.002, dur, 1.0), 0.001, 0.02)


def pluck(freq, dur, bright=1.0):
    """Plucked string: harmonics that fade faster the higher they are."""
    n = n_of(dur)
    t = dsp.times(n)
    amps = []
    for k in range(1, 16):
        a = (1.0 / k ** (1.3 / bright)) * np.exp(-t * (2.5 + 1.6 * k) / max(dur, 0.25))
        amps.append(a)
    x = dsp.additive(freq, n, amps)
    return dsp.fade_edges(x * dsp.env_ad(n, 0.003, dur, 1.2), 0.001, 0.02)


def lead(freq, dur, vibrato=0.0045, width=0.3):
    """Soft pulse lead with a delayed vibrato."""
    n = n_of(dur)
    t = dsp.times(n)
    vib = 1.0 + vibrato * np.sin(dsp.TAU * 5.2 * t) * np.clip(t / 0.25, 0, 1)
    x = dsp.pulse(freq * vib, n, width, harmonics=14)
    x = dsp.lowpass(x, min(5000.0, freq * 6), 1)
    return x * dsp.env_adsr(n, 0.012, 0.08, 0.75, min(0.08, dur * 0.3))


def flute(freq, dur, rng=None):
    """Breathy flute: a few soft harmonics, vibrato and breath noise."""
    n = n_of(dur)
    t = dsp.times(n)
    vib = 1.0 + 0.006 * np.sin(dsp.TAU * 4.6 * t) * np.clip(t / 0.3, 0, 1)
    x = dsp.additive(freq * vib, n, [1.0, 0.35, 0.12, 0.05])
    if rng is not None:
        x += 0.06 * dsp.bandpass(dsp.noise(rng, n), freq * 2, 2.0)
    return x * dsp.env_adsr(n, 0.05, 0.1, 0.8, min(0.12, dur * 0.3))


def pad(freq, dur, rng=None):
    """Warm pad: three detuned soft saws, slow attack and release."""
    n = n_of(dur)
    x = np.zeros(n)
    for det in (-0.004, 0.0, 0.0047):
        x += dsp.additive(freq * (1 + det), n, [1.0 / k ** 1.6 for k in range(1, 10)])
    x = dsp.lowpass(x, min(3000.0, freq * 5), 1)
    return x * dsp.env_adsr(n, min(0.25, dur * 0.3), 0.2, 0.85, min(0.35, dur * 0.3)) / 3.0


def organ(freq, dur):
    n = n_of(dur)
    x = dsp.additive(freq, n, [1.0, 0.5, 0.0, 0.25, 0.0, 0.12, 0.0, 0.06])
    return x * dsp.env_adsr(n, 0.01, 0.05, 0.9, min(0.06, dur * 0.3))


def bass(freq, dur):
    """Round bass: sine and a little second and third harmonic."""
    n = n_of(dur)
    t = dsp.times(n)
    x = dsp.additive(freq, n, [1.0, 0.4 * np.exp(-t * 6), 0.18 * np.exp(-t * 9)])
    return x * dsp.env_adsr(n, 0.006, 0.12, 0.7, min(0.06, dur * 0.3))


def brass(freq, dur, bright=1.0):
    """Brass: a saw whose brightness swells with the attack."""
    n = n_of(dur)
    t = dsp.times(n)
    swell = np.clip(t / 0.06, 0, 1)
    amps = [(1.0 / k) * (swell ** (0.5 * k / bright)) for k in range(1, 18)]
    vib = 1.0 + 0.004 * np.sin(dsp.TAU * 5.5 * t) * np.clip((t - 0.2) / 0.3, 0, 1)
    x = dsp.additive(freq * vib, n, amps) * 0.6
    return x * dsp.env_adsr(n, 0.03, 0.1, 0.8, min(0.1, dur * 0.3))


def marimba(freq, dur):
    n = n_of(dur)
    t = dsp.times(n)
    x = np.sin(dsp.TAU * freq * t) + 0.3 * np.sin(dsp.TAU * freq * 4.0 * t) * np.exp(-t * 30)
    x += 0.15 * np.sin(dsp.TAU * freq * 9.9 * t) * np.exp(-t * 60)
    return dsp.fade_edges(x * np.exp(-t * 5.5), 0.001, 0.02)


# ---------------------------------------------------------------- drums

def kick(rng, dur=0.35, pitch=1.0):
    n = n_of(dur)
    t = dsp.times(n)
    f = 48 * pitch + 110 * pitch * np.exp(-t * 30)
    body = dsp.sine(f, n) * np.exp(-t * 9)
    click = dsp.highpass(dsp.noise(rng, n), 2000) * np.exp(-t * 200) * 0.3
    return (body + click) * 0.9


def snare(rng, dur=0.25, tone=1.0):
    n = n_of(dur)
    t = dsp.times(n)
    body = dsp.sine(190 * tone * (1 + 0.3 * np.exp(-t * 40)), n) * np.exp(-t * 22) * 0.5
    rattle = dsp.bandpass(dsp.noise(rng, n), 4200, 0.7) * np.exp(-t * 16)
    return body + rattle * 0.8


def hat(rng, dur=0.08, open_=False):
    n = n_of(0.35 if open_ else dur)
    t = dsp.times(n)
    x = dsp.highpass(dsp.noise(rng, n), 7000, 2)
    return x * np.exp(-t * (9 if open_ else 60)) * 0.5


def tom(rng, freq, dur=0.4):
    n = n_of(dur)
    t = dsp.times(n)
    x = dsp.sine(freq * (1 + 0.5 * np.exp(-t * 25)), n) * np.exp(-t * 8)
    return x + dsp.lowpass(dsp.noise(rng, n), 1500) * np.exp(-t * 40) * 0.2


def shaker(rng, dur=0.09):
    n = n_of(dur)
    t = dsp.times(n)
    x = dsp.bandpass(dsp.noise(rng, n), 6500, 1.5)
    return x * np.sin(np.pi * np.clip(t / dur, 0, 1)) ** 2 * 0.4


def crash(rng, dur=1.6):
    n = n_of(dur)
    t = dsp.times(n)
    x = dsp.highpass(dsp.noise(rng, n), 4000, 1)
    return x * np.exp(-t * 2.6) * 0.45


def timpani(rng, freq, dur=1.0):
    n = n_of(dur)
    t = dsp.times(n)
    x = dsp.additive(freq, n, [1.0, 0.0, 0.0, 0.0])
    x += 0.5 * np.sin(dsp.TAU * freq * 1.5 * t) * np.exp(-t * 4)
    x *= np.exp(-t * 3.5)
    return x + dsp.lowpass(dsp.noise(rng, n), 900) * np.exp(-t * 30) * 0.4
