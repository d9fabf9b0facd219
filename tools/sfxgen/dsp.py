"""Signal building blocks shared by the effects and the music.

Everything works on numpy float64 arrays at SR samples a second, mono unless
a function says otherwise. Randomness only ever comes from a generator handed
in by the caller (seeded from a sound's name), so every output is the same on
every run.
"""

import numpy as np

SR = 44100
TAU = 2.0 * np.pi


def n_of(seconds):
    return max(1, int(round(seconds * SR)))


def times(n):
    return np.arange(n, dtype=np.float64) / SR


def rng_for(name, salt=0):
    """A random generator seeded from a text (stable across runs)."""
    import zlib
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")) * 7919 + salt)


def midi_hz(m):
    return 440.0 * 2.0 ** ((np.asarray(m, dtype=np.float64) - 69.0) / 12.0)


# ---------------------------------------------------------------- contours

def line(n, points):
    """A contour through (time in seconds, value) points, held at the ends."""
    ts = [p[0] for p in points]
    vs = [p[1] for p in points]
    return np.interp(times(n), ts, vs)


def expline(n, points):
    """Like line(), interpolating logarithmically (for frequencies)."""
    return np.exp(line(n, [(t, np.log(v)) for t, v in points]))


def env_ad(n, attack, decay, curve=4.0):
    """Attack then an exponential-looking decay to silence over `decay`."""
    t = times(n)
    a = np.clip(t / max(attack, 1e-4), 0.0, 1.0)
    d = np.clip((t - attack) / max(decay, 1e-4), 0.0, 1.0)
    return a * (1.0 - d) ** curve


def env_adsr(n, a, d, s, r, hold=None):
    """Attack, decay to sustain level, hold, release to 0 at the end."""
    dur = n / SR
    if hold is None:
        hold = max(0.0, dur - a - d - r)
    pts = [(0.0, 0.0), (a, 1.0), (a + d, s), (a + d + hold, s), (a + d + hold + r, 0.0)]
    return line(n, pts)


def fade_edges(x, fin=0.002, fout=0.01):
    n = len(x)
    y = x.copy()
    a = min(n, n_of(fin))
    b = min(n, n_of(fout))
    y[:a] *= np.linspace(0.0, 1.0, a)
    y[n - b:] *= np.linspace(1.0, 0.0, b)
    return y


# ---------------------------------------------------------------- sources

def phase(freq, n):
    """Phase in cycles of a (possibly gliding) frequency, starting at 0."""
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    p = np.cumsum(f) / SR
    return p - p[0]


def sine(freq, n, ph0=0.0):
    return np.sin(TAU * (phase(freq, n) + ph0))


def additive(freq, n, amps, ph=None):
    """Sum of harmonics k = 1.. with amplitudes amps[k-1] (scalars or
    arrays), each silent where it would pass 0.45 x SR."""
    p = phase(freq, n) if ph is None else ph
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    out = np.zeros(n)
    for k, a in enumerate(amps, start=1):
        if np.isscalar(a) and a == 0:
            continue
        mask = (k * f) < 0.45 * SR
        if not mask.any():
            break
        out += a * np.sin(TAU * k * p) * mask
    return out


def saw(freq, n, harmonics=24):
    return additive(freq, n, [1.0 / k for k in range(1, harmonics + 1)]) * 0.55


def square(freq, n, harmonics=24):
    return additive(freq, n, [(1.0 / k if k % 2 else 0.0) for k in range(1, harmonics + 1)]) * 0.8


def pulse(freq, n, width=0.25, harmonics=24):
    amps = [np.sin(np.pi * k * width) / k for k in range(1, harmonics + 1)]
    return additive(freq, n, amps) * 0.8


def triangle(freq, n, harmonics=12):
    amps = [((-1) ** ((k - 1) // 2) / (k * k) if k % 2 else 0.0) for k in range(1, harmonics + 1)]
    return additive(freq, n, amps) * 0.8


def fm(freq, n, ratio, index):
    """Two-operator FM: a sine carrier whose phase a sine at freq x ratio
    modulates by `index` (scalar or contour)."""
    p = phase(freq, n)
    return np.sin(TAU * p + np.asarray(index) * np.sin(TAU * ratio * p))


def noise(rng, n):
    return rng.uniform(-1.0, 1.0, n)


def crackle(rng, n, density, decay=0.002):
    """Sparse clicks: `density` clicks a second (scalar or contour), each a
    short decaying burst of random sign and size."""
    dens = np.broadcast_to(np.asarray(density, dtype=np.float64), (n,))
    hits = rng.uniform(0.0, 1.0, n) < dens / SR
    imp = np.where(hits, rng.uniform(-1.0, 1.0, n) * rng.uniform(0.3, 1.0, n), 0.0)
    k = np.exp(-times(n_of(decay * 6)) / decay)
    return np.convolve(imp, k)[:n]


# ---------------------------------------------------------------- filters

def _fast_len(n):
    """A length at least n + a little room whose FFT is quick (5-smooth)."""
    m = n + 256
    best = 1 << int(np.ceil(np.log2(m)))
    p5 = 1
    while p5 < best:
        p3 = p5
        while p3 < best:
            p2 = p3
            while p2 < m:
                p2 *= 2
            best = min(best, p2)
            p3 *= 3
        p5 *= 5
    return best


def _filtered(x, fn):
    """Zero-phase filtering by the spectrum gain fn(f)."""
    n = len(x)
    size = _fast_len(n)
    f = np.maximum(np.fft.rfftfreq(size, 1.0 / SR), 1e-3)
    return np.fft.irfft(np.fft.rfft(x, size) * fn(f), size)[:n]


def lowpass(x, fc, order=2):
    return _filtered(x, lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order)))


def highpass(x, fc, order=2):
    return _filtered(x, lambda f: 1.0 / np.sqrt(1.0 + (fc / f) ** (2 * order)))


def bandpass(x, fc, q=2.0):
    return _filtered(x, lambda f: 1.0 / np.sqrt(1.0 + (q * (f / fc - fc / f)) ** 2))


def stft_filter(x, gain, frame=1024, hop=256):
    """Time-varying filtering: gain(t, f) gives the gain of frequency f (Hz,
    1-D) at time t (seconds, scalar) for each frame; overlap-add with a
    Hann window."""
    n = len(x)
    pad = np.concatenate([np.zeros(frame), x, np.zeros(frame)])
    win = np.hanning(frame + 1)[:-1]
    freqs = np.fft.rfftfreq(frame, 1.0 / SR)
    out = np.zeros(len(pad))
    norm = np.zeros(len(pad))
    for start in range(0, len(pad) - frame + 1, hop):
        seg = pad[start:start + frame] * win
        t = (start + frame / 2 - frame) / SR
        bins = np.fft.rfft(seg) * gain(t, np.maximum(freqs, 1e-3))
        out[start:start + frame] += np.fft.irfft(bins, frame) * win
        norm[start:start + frame] += win * win
    out = out / np.maximum(norm, 1e-6)
    return out[frame:frame + n]


def sweep_lowpass(x, fc_points, order=2):
    """Low-pass whose corner follows (t, Hz) points (log interpolation)."""
    ts = [p[0] for p in fc_points]
    vs = [np.log(p[1]) for p in fc_points]
    return stft_filter(x, lambda t, f: 1.0 / np.sqrt(1.0 + (f / np.exp(np.interp(t, ts, vs))) ** (2 * order)))


def sweep_bandpass(x, fc_points, q=3.0):
    ts = [p[0] for p in fc_points]
    vs = [np.log(p[1]) for p in fc_points]

    def g(t, f):
        fc = np.exp(np.interp(t, ts, vs))
        return 1.0 / np.sqrt(1.0 + (q * (f / fc - fc / f)) ** 2)
    return stft_filter(x, g)


def resonators(x, formants):
    """Parallel band-pass resonances: formants is a list of (Hz, q, gain)."""
    def g(f):
        out = np.zeros_like(f)
        for fc, q, a in formants:
            out += a / np.sqrt(1.0 + (q * (f / fc - fc / f)) ** 2)
        return out
    return _filtered(x, g)


# ---------------------------------------------------------------- voices

VOWELS = {
    # (F1, F2, F3) in Hz
    "a": (800, 1200, 2500), "o": (500, 850, 2400), "u": (330, 800, 2300),
    "e": (500, 1800, 2500), "i": (300, 2200, 2900), "er": (480, 1350, 1700),
}


def voice(f0, n, vowels, rough=0.0, breath=0.0, rng=None, bw=1.0, harmonics=60):
    """A sung or growled vowel: harmonics of the (gliding) f0 weighted by a
    formant envelope that moves through `vowels` [(t, "a"), ...]. `rough`
    adds a fast wobble of the amplitude (growl), `breath` some noise."""
    f0 = np.broadcast_to(np.asarray(f0, dtype=np.float64), (n,))
    ts = [v[0] for v in vowels]
    fs = [np.interp(times(n), ts, [VOWELS[v[1]][i] for v in vowels]) for i in range(3)]
    bws = [90.0 * bw, 120.0 * bw, 160.0 * bw]
    p = phase(f0, n)
    out = np.zeros(n)
    for k in range(1, harmonics + 1):
        fk = k * f0
        if (fk >= 0.45 * SR).all():
            break
        w = np.zeros(n)
        for F, B, gain in zip(fs, bws, (1.0, 0.6, 0.3)):
            w += gain / (1.0 + ((fk - F) / B) ** 2)
        w += 0.02 / k
        out += w * np.sin(TAU * k * p) * (fk < 0.45 * SR)
    if rough > 0 and rng is not None:
        wob = sine(rng.uniform(28, 45), n) * 0.5 + 0.5
        jit = lowpass(noise(rng, n), 60) * 3.0
        out *= 1.0 - rough * (wob * 0.7 + np.clip(jit, -0.3, 0.3))
    if breath > 0 and rng is not None:
        nz = noise(rng, n)
        out += breath * resonators(nz, [(F, 6.0, 1.0) for F in (fs[0].mean(), fs[1].mean())]) * 0.5
    return out


# ---------------------------------------------------------------- space

def reverb_ir(seconds, rng, brightness=5000.0, predelay=0.012):
    n = n_of(seconds)
    t = times(n)
    ir = noise(rng, n) * np.exp(-t * 6.9 / seconds)
    ir = lowpass(ir, brightness, 1)
    ir[:n_of(predelay)] = 0.0
    return ir / np.sqrt(np.sum(ir * ir))


def convolve(x, ir):
    n = len(x) + len(ir) - 1
    size = _fast_len(n)
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]


def with_reverb(x, amount, seconds=0.6, seed_name="room"):
    """Dry signal plus a reverb tail; the result is longer by the tail."""
    ir = reverb_ir(seconds, rng_for(seed_name))
    wet = convolve(x, ir)
    dry = np.concatenate([x, np.zeros(len(wet) - len(x))])
    return dry + amount * wet


def delay_echo(x, seconds, feedback, repeats=4, tone=4000.0):
    d = n_of(seconds)
    out = np.concatenate([x, np.zeros(d * repeats)])
    tap = x.copy()
    for r in range(1, repeats + 1):
        tap = lowpass(tap, tone, 1) * feedback
        out[d * r:d * r + len(tap)] += tap
    return out


# ---------------------------------------------------------------- mixing

def place(dst, src, at, gain=1.0):
    """Adds src into dst starting at sample `at` (grows nothing: clips)."""
    if at >= len(dst):
        return
    end = min(len(dst), at + len(src))
    dst[at:end] += gain * src[:end - at]


def mix(parts, length=None):
    """parts: list of (start seconds, signal, gain)."""
    if length is None:
        length = max(n_of(s) + len(x) for s, x, _ in parts)
    out = np.zeros(length)
    for s, x, g in parts:
        place(out, x, n_of(s) if s > 0 else 0, g)
    return out


def trim_silence(x, floor=1e-4, keep=0.01):
    idx = np.nonzero(np.abs(x) > floor)[0]
    if len(idx) == 0:
        return x
    end = min(len(x), idx[-1] + n_of(keep))
    return x[:end]


def active_rms(y):
    """RMS over the 50 ms windows within 20 dB of the loudest one."""
    w = n_of(0.05)
    if len(y) < w:
        return float(np.sqrt(np.mean(y * y)) + 1e-12)
    k = len(y) // w
    blocks = np.sqrt(np.mean(y[:k * w].reshape(k, w) ** 2, axis=1))
    top = blocks.max()
    live = blocks[blocks >= top * 0.1]
    return float(np.sqrt(np.mean(live * live)) + 1e-12)


def weighted_rms(x):
    """Loudness as the ear roughly hears it: high-passed at 150 Hz with a
    lift above 2 kHz, over the loud part of the sound."""
    y = highpass(x, 150.0, 1)
    return active_rms(y + 0.5 * highpass(y, 2000.0, 1))


def soft_limit(x, ceiling):
    """Peaks above 0.6 x ceiling bend smoothly towards the ceiling."""
    knee = 0.6 * ceiling
    a = np.abs(x)
    over = a > knee
    y = x.copy()
    room = ceiling - knee
    y[over] = np.sign(x[over]) * (knee + room * np.tanh((a[over] - knee) / room))
    return y


def master(x, target_db, peak_db):
    """Scales to the loudness target, bends peaks under the ceiling and
    makes sure nothing passes it."""
    ceiling = 10.0 ** (peak_db / 20.0)
    target = 10.0 ** (target_db / 20.0)
    # Deep sounds that the weighting hears as quiet are not pushed past
    # 5 dB above the target in plain level.
    y = x * min(target / weighted_rms(x), target * 10.0 ** (5.0 / 20.0) / active_rms(x))
    y = soft_limit(y, ceiling)
    p = np.abs(y).max()
    if p > ceiling:
        y *= ceiling / p
    return y


def to_pcm16(x):
    return np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")
