"""Screenshots of the game's window checked against the embedded atlas
frames at the positions the game's layout gives them.

A check is a list of items in stage units (the 320 x 480 stage; the window
shows it scaled to its width). Each item names an atlas frame and where the
game draws it. The items are painted, with the reference painter of the
rendering tests (tests/data/gridvale/uui/make_widget_refs.py: the atlas
pages and their frames, premultiplied alpha), over the screenshot itself in the order the
game draws them; where the screenshot already shows the frame the painting
changes nearly nothing. The game draws its pixel art without smoothing at
the smallest whole multiple of the stage that covers the window, then
brings that picture to the window with linear filtering: the frames are
painted the same way (the nearest texel at each pixel of the whole
multiple, those pixels blended linearly). An opaque item's score is the mean change over the
pixels it covers (0 is a perfect match, 1 is white against black). A
translucent item (a disabled button) cannot be painted back over what it
hides, so its score is one less the correlation between the frame's and
the screenshot's brightness over its pixels.
"""
import math
import os
import struct
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "data", "gridvale", "uui"))
import make_widget_refs as ref  # noqa: E402

STAGE_W, STAGE_H = 320, 480
_atlases = {}


def atlas(name):
    if name not in _atlases:
        _atlases[name] = ref.Atlas(name)
    return _atlases[name]


class Item:
    """An atlas frame drawn by the game: `at` is its top-left corner, or its
    centre when `centred` (buttons, centred images); `scale` and `alpha` as
    the game draws it. `frames` lists alternatives (the frames of a running
    animation): the best one counts. `tol` overrides the check's limit."""

    def __init__(self, sheet, frame, x, y, centred=False, scale=1.0, alpha=1.0, frames=None, tol=None, name=None):
        self.sheet, self.x, self.y = sheet, x, y
        self.centred, self.scale, self.alpha = centred, scale, alpha
        self.frames = frames or [frame]
        self.tol = tol
        self.name = name or self.frames[0]

    def rect(self, frame, s):
        f = atlas(self.sheet).frames[frame]
        k = self.scale * s
        left, top = self.x * s, self.y * s
        if self.centred:
            left -= f["fw"] * k / 2
            top -= f["fh"] * k / 2
        x0, y0 = left - f["fx"] * k, top - f["fy"] * k
        return f, x0, y0, x0 + f["w"] * k, y0 + f["h"] * k


def _nearest(pixels, u, v):
    """The texel under each texture position, clamped to the page: the game
    draws its pixel art without smoothing."""
    # At the window's scale of 1.5 every third pixel centre falls exactly on
    # a texel edge; the GPU takes the texel before it.
    ph, pw = pixels.shape[:2]
    iu, iv = np.floor(u - 1e-4).astype(int), np.floor(v - 1e-4).astype(int)
    return pixels[np.clip(iv, 0, ph - 1), np.clip(iu, 0, pw - 1)]


def _texels(sheet, f, x0, y0, x1, y1, cx, cy):
    """The frame's texel (premultiplied) at window positions, transparent
    outside the frame's box."""
    u = f["x"] + (cx - x0) / (x1 - x0) * f["w"]
    v = f["y"] + (cy - y0) / (y1 - y0) * f["h"]
    uu, vv = np.meshgrid(u, v)
    inside = np.outer((cy >= y0) & (cy < y1), (cx >= x0) & (cx < x1))
    return _nearest(atlas(sheet).pixels, uu, vv) * inside[..., None]


def _paint(canvas, sheet, f, x0, y0, x1, y1, alpha):
    """Paints the frame's pixels over the canvas as the game draws them:
    the stage at the smallest whole multiple of its units that covers the
    window, texel for texel, brought to the window with linear filtering;
    returns the window box it covered and the coverage (alpha) of each of
    its pixels."""
    h, w = canvas.shape[:2]
    s = w / STAGE_W
    n = max(1, math.ceil(s - 1e-9))
    grow = 0 if abs(n - s) < 1e-9 else 1  # blended edges reach one pixel out
    px0, px1 = max(math.ceil(x0 - 0.5) - grow, 0), min(math.ceil(x1 - 0.5) + grow, w)
    py0, py1 = max(math.ceil(y0 - 0.5) - grow, 0), min(math.ceil(y1 - 0.5) + grow, h)
    if px1 <= px0 or py1 <= py0:
        return None, None, None
    cx = np.arange(px0, px1) + 0.5
    cy = np.arange(py0, py1) + 0.5
    if not grow:
        texel = _texels(sheet, f, x0, y0, x1, y1, cx, cy)
    else:
        # The stage's pixels around each window pixel, in window units, and
        # their linear weights.
        k = n / s
        tx, ty = cx * k - 0.5, cy * k - 0.5
        fx, fy = np.floor(tx), np.floor(ty)
        wx, wy = (tx - fx)[None, :, None], (ty - fy)[:, None, None]
        at = lambda t: (t + 0.5) / k
        texel = ((1 - wy) * ((1 - wx) * _texels(sheet, f, x0, y0, x1, y1, at(fx), at(fy)) +
                             wx * _texels(sheet, f, x0, y0, x1, y1, at(fx + 1), at(fy))) +
                 wy * ((1 - wx) * _texels(sheet, f, x0, y0, x1, y1, at(fx), at(fy + 1)) +
                       wx * _texels(sheet, f, x0, y0, x1, y1, at(fx + 1), at(fy + 1))))
    texel = texel * ref.byte(alpha)
    box = (slice(py0, py1), slice(px0, px1))
    canvas[box] = texel[..., :3] + canvas[box] * (1 - texel[..., 3:4])
    return box, texel[..., 3], texel[..., :3]


def _full(shape, box, values):
    out = np.zeros(shape)
    out[box] = values
    return out


def _error(shot, painted, mask):
    return float(np.abs(painted - shot)[mask].mean())


def _uncorrelated(shot, colour, mask):
    a, b = colour[mask].mean(axis=1), shot[mask].mean(axis=1)
    if a.std() < 1e-6 or b.std() < 1e-6:
        return 1.0
    return 1.0 - float(np.corrcoef(a, b)[0, 1])


def _mask(cover, alpha):
    mask = cover > 0.9 * alpha
    return mask if mask.sum() >= 16 else cover > 0.5 * alpha


def score(shot, items):
    """The score of each item (see above), in drawing order. An item is
    scored only where no later item of the list covers it; a translucent
    item drawn over earlier opaque items of the list is painted over what
    they drew, so it is scored like an opaque one."""
    s = shot.shape[1] / STAGE_W
    h, w = shot.shape[:2]
    canvas = shot.copy()
    known = np.zeros((h, w), dtype=bool)  # pixels drawn by the list's opaque items
    chosen = []
    for it in items:
        best = None
        for frame in it.frames:
            trial = canvas.copy()
            f, x0, y0, x1, y1 = it.rect(frame, s)
            box, cover, colour = _paint(trial, it.sheet, f, x0, y0, x1, y1, it.alpha)
            if box is None:
                continue
            cover, colour = _full((h, w), box, cover), _full((h, w, 3), box, colour)
            mask = _mask(cover, it.alpha)
            if mask.sum() == 0:
                continue
            painted = it.alpha >= 1 or known[mask].mean() > 0.9
            value = _error(shot, trial, mask) if painted else _uncorrelated(shot, colour, mask)
            if best is None or value < best[0]:
                best = (value, trial, frame, cover, colour, painted)
        if best is None:
            chosen.append(None)
            continue
        canvas = best[1]
        known |= best[3] > 0.99
        chosen.append(best[2:])
    out = []
    for i, (it, c) in enumerate(zip(items, chosen)):
        if c is None:
            out.append((it, 1.0, None))
            continue
        frame, cover, colour, painted = c
        seen = cover.copy()
        for later in chosen[i + 1:]:
            if later is not None:
                seen[later[1] > 0.1] = 0
        mask = _mask(seen, it.alpha)
        if mask.sum() < 16:
            mask = _mask(cover, it.alpha)  # hidden by what lies above it
        value = _error(shot, canvas, mask) if painted else _uncorrelated(shot, colour, mask)
        out.append((it, value, frame))
    return out


def matches(shot, items, limit=0.06):
    """Whether every item scores within its limit, and the scores."""
    scores = score(shot, items)
    ok = all(v <= (it.tol if it.tol is not None else limit) for it, v, _ in scores)
    return ok, scores


def describe(scores):
    return ", ".join("%s %.3f" % (chosen or it.name, v) for it, v, chosen in scores)


def read_xwd(data):
    """An XWD window dump (ZPixmap, 24 or 32 bits a pixel) as an RGB array
    of floats in 0..1."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, pixmap_format, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("unsupported XWD dump (format %d, %d bits)" % (pixmap_format, bits_per_pixel))
    start = header_size + ncolors * 12
    rows = np.frombuffer(data, dtype=np.uint8, count=bytes_per_line * height, offset=start).reshape(height,
                                                                                                  bytes_per_line)
    step = bits_per_pixel // 8
    px = rows[:, :width * step].reshape(height, width, step).astype(np.uint32)
    order = range(step) if byte_order == 0 else range(step - 1, -1, -1)
    value = np.zeros((height, width), dtype=np.uint32)
    for i, b in enumerate(order):
        value |= px[:, :, b] << (8 * i)
    rgb = []
    for m in masks:
        shift = (m & -m).bit_length() - 1
        rgb.append(((value & m) >> shift).astype(np.float64) / float(m >> shift))
    return np.stack(rgb, axis=2)
