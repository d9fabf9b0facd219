"""Drawing primitives of the game's art style.

Flat shapes with a dark outline and one simple highlight, drawn four times
larger and reduced, so that edges are smooth at the game's pixel sizes.
"""

import math

from PIL import Image, ImageDraw

SS = 4
INK = (34, 26, 44, 255)


def rgb(c, a=255):
    if isinstance(c, tuple):
        return c if len(c) == 4 else c + (a,)
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255, a)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def light(c, t=0.35):
    return mix(c, (255, 255, 255, rgb(c)[3]), t)


def dark(c, t=0.35):
    return mix(c, (20, 14, 30, rgb(c)[3]), t)


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), rgb(bg))
        self.d = ImageDraw.Draw(self.img)
        self.ox = 0.0
        self.oy = 0.0

    def _p(self, x, y):
        return ((x + self.ox) * SS, (y + self.oy) * SS)

    def ellipse(self, cx, cy, rx, ry, fill, ow=1.0, outline=INK):
        x0, y0 = self._p(cx - rx, cy - ry)
        x1, y1 = self._p(cx + rx, cy + ry)
        if x1 - x0 < 1 or y1 - y0 < 1:
            return
        self.d.ellipse((x0, y0, x1, y1), fill=rgb(fill),
                       outline=rgb(outline) if ow else None, width=int(ow * SS))

    def circle(self, cx, cy, r, fill, ow=1.0, outline=INK):
        self.ellipse(cx, cy, r, r, fill, ow, outline)

    def rect(self, x0, y0, x1, y1, fill, ow=1.0, outline=INK, radius=0):
        a = self._p(x0, y0)
        b = self._p(x1, y1)
        box = (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
        if radius:
            self.d.rounded_rectangle(box, radius=radius * SS, fill=rgb(fill),
                                     outline=rgb(outline) if ow else None,
                                     width=int(ow * SS))
        else:
            self.d.rectangle(box, fill=rgb(fill),
                             outline=rgb(outline) if ow else None, width=int(ow * SS))

    def poly(self, pts, fill, ow=1.0, outline=INK):
        p = [self._p(x, y) for x, y in pts]
        self.d.polygon(p, fill=rgb(fill))
        if ow:
            self.d.line(p + [p[0]], fill=rgb(outline), width=int(ow * SS), joint="curve")

    def line(self, pts, colour, width=1.0):
        p = [self._p(x, y) for x, y in pts]
        self.d.line(p, fill=rgb(colour), width=max(1, int(width * SS)), joint="curve")
        r = width * SS / 2
        for x, y in (p[0], p[-1]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=rgb(colour))

    def stroke(self, pts, colour, width=1.5):
        """A line with an ink rim."""
        self.strokes([pts], colour, width)

    def strokes(self, paths, colour, width=1.5):
        """Lines that cross, with one ink rim round them all: every rim is
        drawn before any line, so no line's rim cuts another."""
        for pts in paths:
            self.line(pts, INK, width + 2)
        for pts in paths:
            self.line(pts, colour, width)

    def done(self, alpha=1.0):
        out = clear_fringe(self.img.resize((self.w, self.h), Image.LANCZOS))
        if alpha < 1.0:
            a = out.getchannel("A").point(lambda v: int(v * alpha))
            out.putalpha(a)
        return out


FRINGE = 24


def clear_fringe(img):
    """Clears the faint texels (alpha below FRINGE, under 5 %) that the
    reduction's filter leaves around every shape: nobody sees them, yet they
    would widen the trimmed frames on the atlas page."""
    a = img.getchannel("A")
    keep = a.point(lambda v: 255 if v >= FRINGE else 0)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.paste(img, (0, 0), keep)
    return out


def rot(x, y, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a),
            cy + dx * math.sin(a) + dy * math.cos(a))


def star_points(cx, cy, r1, r2, n=5, start=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(start + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# The level-1 speck shape of each lineage, also worn as a badge by its units.
SPECK_SHAPES = {
    "MAGICAL": "star", "RANGED": "triangle", "ROGUE": "diamond",
    "WARMONGER": "square", "MACABRE": "hexagon", "WISE": "circle",
    "LAWMEN": "shield", "MUSICAL": "heart",
}


def shape_points(shape, cx, cy, r):
    if shape == "star":
        return star_points(cx, cy, r * 1.1, r * 0.6)
    if shape == "triangle":
        return [(cx, cy - r * 1.05), (cx + r * 1.05, cy + r * 0.8), (cx - r * 1.05, cy + r * 0.8)]
    if shape == "diamond":
        return [(cx, cy - r * 1.1), (cx + r * 0.95, cy), (cx, cy + r * 1.1), (cx - r * 0.95, cy)]
    if shape == "square":
        return [(cx - r * 0.85, cy - r * 0.85), (cx + r * 0.85, cy - r * 0.85),
                (cx + r * 0.85, cy + r * 0.85), (cx - r * 0.85, cy + r * 0.85)]
    if shape == "hexagon":
        return [(cx + r * math.cos(math.radians(30 + 60 * k)), cy + r * math.sin(math.radians(30 + 60 * k)))
                for k in range(6)]
    if shape == "shield":
        return [(cx - r * 0.9, cy - r * 0.8), (cx + r * 0.9, cy - r * 0.8), (cx + r * 0.8, cy + r * 0.2),
                (cx, cy + r * 1.05), (cx - r * 0.8, cy + r * 0.2)]
    if shape == "heart":
        pts = []
        for k in range(24):
            t = k / 24 * 2 * math.pi
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((cx + x * r / 16, cy + y * r / 16 + r * 0.1))
        return pts
    return None


def place(dst, src, x, y, line=None):
    """Alpha-composites src onto dst at (x, y); parts outside are cut off.
    line: (top, bottom, stand) in dst, the rows of the line that src's words
    are set on and the row its letters must stand on, noted for them in
    place of what src says."""
    x, y = int(round(x)), int(round(y))
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(dst.width, x + src.width), min(dst.height, y + src.height)
    if x1 <= x0 or y1 <= y0:
        return
    part = src.crop((x0 - x, y0 - y, x1 - x, y1 - y))
    _carry_words(dst, src, x, y, line)
    dst.alpha_composite(part, (x0, y0))


def _carry_words(dst, src, x, y, line):
    """Words laid out in src (their columns, line rows and the row they
    stand on, in src.info["words"]) move into dst with the picture, as long
    as they land whole on a clear part of dst: on a ground their ink could
    not be told from it."""
    alpha = None
    for x0, x1, top, bottom, stand, word, face in src.info.get("words", ()):
        top, bottom, stand = (top + y, bottom + y, stand + y) if line is None else line
        box = (x0 + x, top, x1 + x, bottom)
        if box[0] < 0 or box[1] < 0 or box[2] > dst.width or box[3] > dst.height:
            continue
        if alpha is None:
            alpha = dst.getchannel("A")
        if alpha.crop(box).getbbox() is not None:
            continue
        dst.info.setdefault("words", []).append((box[0], box[2], box[1], box[3], stand, word, face))


def transform(img, angle=0.0, scale=1.0, dx=0, dy=0, pivot=None):
    """Rotates and scales a finished picture about a pivot, keeping its size."""
    w, h = img.size
    px, py = pivot or (w / 2, h / 2)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    src = img
    if scale != 1.0:
        src = img.resize((max(1, int(w * scale)), max(1, int(h * scale))), Image.LANCZOS)
    if angle:
        big = Image.new("RGBA", (w * 3, h * 3), (0, 0, 0, 0))
        big.paste(src, (w + int(px - px * scale), h + int(py - py * scale)))
        big = big.rotate(angle, resample=Image.BICUBIC, center=(w + px, h + py))
        out = big.crop((w - dx, h - dy, 2 * w - dx, 2 * h - dy))
        return out
    place(out, src, px - px * scale + dx, py - py * scale + dy)
    return out


def fade(img, alpha):
    if alpha >= 1.0:
        return img
    out = img.copy()
    out.putalpha(out.getchannel("A").point(lambda v: int(v * alpha)))
    return out


def tint_text(mask_img, colour):
    """Colours a white text picture (outline stays dark)."""
    r, g, b, a = rgb(colour)
    px = mask_img.load()
    out = mask_img.copy()
    po = out.load()
    for y in range(mask_img.height):
        for x in range(mask_img.width):
            pr, pg, pb, pa = px[x, y]
            po[x, y] = (pr * r // 255, pg * g // 255, pb * b // 255, pa)
    return out


def paste_centered(dst, src, cx, cy):
    dst.alpha_composite(src, (int(round(cx - src.width / 2)), int(round(cy - src.height / 2))))
