"""What characters wear and hold: headgear, held items and badges.

Headgear is drawn around a head of radius hr centred on (hx, hy); the kinds
in BEHIND go behind the head (collars, ruffs, veils), every other kind over
it. A held item has its grip at the hand and points along an angle. Every
kind of character wears its own combination, so that it can be told apart by
outline alone.

Sections: headgear, held items, badges.
"""

import math

from draw import INK, rgb, light, dark, star_points, shape_points, SPECK_SHAPES

SKIN_GREEN = 0x8FCB5A
GOLD = 0xF5C542
STEEL = 0xCFD8E0
WOOD = 0x8B5A2B
WHITE = (255, 255, 255, 255)

# ------------------------------------------------------------- headgear ----

BEHIND = ("collar", "ruff", "hennin", "mane", "wig", "wildhair", "tallcrown")


def hat(c, kind, hx, hy, hr, look):
    col = rgb(look.get("hatcol", 0x6B4FA0))
    if kind is None:
        return
    fn = _HATS.get(kind)
    if fn:
        fn(c, hx, hy, hr, col, look)


def _wizard(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 1.3, hy - hr * 0.45), (hx + hr * 1.3, hy - hr * 0.45),
            (hx + hr * 0.4, hy - hr * 2.6)], col)
    c.circle(hx + hr * 0.4, hy - hr * 2.6, hr * 0.2, 0xFFE45C, ow=0.5)


def _hood(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 1.15, hy + hr * 0.3), (hx - hr * 1.0, hy - hr * 0.9), (hx, hy - hr * 1.35),
            (hx + hr * 1.0, hy - hr * 0.9), (hx + hr * 1.15, hy + hr * 0.3),
            (hx + hr * 0.8, hy - hr * 0.35), (hx - hr * 0.8, hy - hr * 0.35)], col)


def _pointed_hood(c, hx, hy, hr, col, look):
    """A hood drawn to a long point that falls back (assassin, reaper)."""
    c.poly([(hx - hr * 1.15, hy + hr * 0.4), (hx - hr * 1.05, hy - hr * 0.8), (hx - hr * 0.4, hy - hr * 1.3),
            (hx - hr * 2.2, hy - hr * 1.9), (hx + hr * 0.9, hy - hr * 1.05), (hx + hr * 1.15, hy + hr * 0.4),
            (hx + hr * 0.8, hy - hr * 0.3), (hx - hr * 0.8, hy - hr * 0.3)], col)


def _horned_hood(c, hx, hy, hr, col, look):
    for sx in (-1, 1):
        c.poly([(hx + sx * hr * 0.5, hy - hr * 0.9), (hx + sx * hr * 1.6, hy - hr * 2.2),
                (hx + sx * hr * 1.0, hy - hr * 0.6)], look.get("horncol", 0xEDE3C8), ow=0.7)
    _hood(c, hx, hy, hr, col, look)


def _crown(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 0.8, hy - hr * 0.6), (hx - hr * 0.8, hy - hr * 1.45), (hx - hr * 0.4, hy - hr * 1.0),
            (hx, hy - hr * 1.6), (hx + hr * 0.4, hy - hr * 1.0), (hx + hr * 0.8, hy - hr * 1.45),
            (hx + hr * 0.8, hy - hr * 0.6)], GOLD)
    c.circle(hx, hy - hr * 0.95, hr * 0.14, 0xD8342C, ow=0)


def _big_crown(c, hx, hy, hr, col, look):
    """A king's crown: broad, five points with balls, a fur band."""
    pts = [(hx - hr * 1.1, hy - hr * 0.7)]
    for k in range(5):
        x = hx - hr * 1.1 + k * hr * 0.55
        pts += [(x, hy - hr * 1.9), (x + hr * 0.27, hy - hr * 1.25)]
    pts = pts[:-1] + [(hx + hr * 1.1, hy - hr * 0.7)]
    c.poly(pts, GOLD)
    for k in range(5):
        c.circle(hx - hr * 1.1 + k * hr * 0.55, hy - hr * 1.95, hr * 0.16, WHITE, ow=0.4)
    c.rect(hx - hr * 1.2, hy - hr * 0.95, hx + hr * 1.2, hy - hr * 0.5, 0xF4F0E8, ow=0.6, radius=1)


def _tall_crown(c, hx, hy, hr, col, look):
    """A queen's tall narrow crown over a veil falling to the shoulders."""
    c.poly([(hx - hr * 0.9, hy - hr * 0.6), (hx - hr * 1.5, hy + hr * 1.6), (hx + hr * 1.5, hy + hr * 1.6),
            (hx + hr * 0.9, hy - hr * 0.6)], light(col, 0.55), ow=0.7)
    c.poly([(hx - hr * 0.6, hy - hr * 0.7), (hx - hr * 0.75, hy - hr * 2.3), (hx - hr * 0.25, hy - hr * 1.6),
            (hx, hy - hr * 2.7), (hx + hr * 0.25, hy - hr * 1.6), (hx + hr * 0.75, hy - hr * 2.3),
            (hx + hr * 0.6, hy - hr * 0.7)], GOLD)
    c.circle(hx, hy - hr * 1.25, hr * 0.2, 0x4FC3F7, ow=0.4)


def _tiara(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 0.6, hy - hr * 0.75), (hx, hy - hr * 1.35), (hx + hr * 0.6, hy - hr * 0.75)], GOLD)
    c.circle(hx, hy - hr * 1.0, hr * 0.13, 0x4FC3F7, ow=0)


def _circlet(c, hx, hy, hr, col, look):
    """A prince's band with one tall plume."""
    c.stroke([(hx + hr * 0.3, hy - hr * 0.9), (hx + hr * 0.9, hy - hr * 2.2), (hx + hr * 1.8, hy - hr * 2.5)],
             look.get("plume", 0xF4F0E8), 1.6 * hr / 5.2)
    c.rect(hx - hr * 1.0, hy - hr * 0.95, hx + hr * 1.0, hy - hr * 0.55, GOLD, ow=0.6)
    c.circle(hx, hy - hr * 0.75, hr * 0.16, 0xD8342C, ow=0)


def _hennin(c, hx, hy, hr, col, look):
    """A princess's tall cone hat with a veil streaming back."""
    c.poly([(hx - hr * 0.3, hy - hr * 2.8), (hx - hr * 2.3, hy - hr * 0.2), (hx - hr * 1.6, hy + hr * 0.6)],
           light(col, 0.6), ow=0.6)
    c.poly([(hx - hr * 0.85, hy - hr * 0.6), (hx - hr * 0.3, hy - hr * 3.0), (hx + hr * 0.85, hy - hr * 0.6)], col)
    c.line([(hx - hr * 0.6, hy - hr * 1.3), (hx + hr * 0.55, hy - hr * 1.2)], light(col, 0.5), 0.8)


def _helmet(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 0.35, hr * 1.08, hr * 0.75, col)
    c.rect(hx - hr * 1.1, hy - hr * 0.35, hx + hr * 1.1, hy - hr * 0.1, dark(col, 0.2), ow=0.6)


def _viking(c, hx, hy, hr, col, look):
    for sx in (-1, 1):
        c.poly([(hx + sx * hr * 0.8, hy - hr * 0.5), (hx + sx * hr * 1.9, hy - hr * 1.1),
                (hx + sx * hr * 1.7, hy - hr * 2.0), (hx + sx * hr * 1.3, hy - hr * 0.9),
                (hx + sx * hr * 0.7, hy - hr * 0.8)], 0xEDE3C8, ow=0.7)
    _helmet(c, hx, hy, hr, col, look)


def _crest(c, hx, hy, hr, col, look):
    """A helmet with a tall brush crest from front to back."""
    crest = look.get("crestcol", 0xD8342C)
    c.poly([(hx - hr * 1.3, hy - hr * 0.6), (hx - hr * 1.2, hy - hr * 1.6), (hx - hr * 0.3, hy - hr * 2.3),
            (hx + hr * 0.9, hy - hr * 2.0), (hx + hr * 0.6, hy - hr * 0.9)], crest)
    _helmet(c, hx, hy, hr, col, look)


def _greathelm(c, hx, hy, hr, col, look):
    """A flat-topped bucket helm with a visor slit and a cross."""
    c.rect(hx - hr * 1.1, hy - hr * 1.3, hx + hr * 1.1, hy + hr * 0.8, col, radius=hr * 0.3)
    c.rect(hx - hr * 0.8, hy - hr * 0.25, hx + hr * 0.9, hy + hr * 0.05, INK, ow=0)
    c.rect(hx - hr * 0.12, hy + hr * 0.05, hx + hr * 0.12, hy + hr * 0.7, look.get("crosscol", GOLD), ow=0)


def _horns(c, hx, hy, hr, col, look):
    for sx in (-1, 1):
        c.poly([(hx + sx * hr * 0.55, hy - hr * 0.7), (hx + sx * hr * 1.35, hy - hr * 1.6),
                (hx + sx * hr * 0.9, hy - hr * 0.45)], look.get("horncol", 0xEDE3C8), ow=0.7)


def _big_horns(c, hx, hy, hr, col, look):
    """Long horns sweeping out and up."""
    for sx in (-1, 1):
        c.poly([(hx + sx * hr * 0.5, hy - hr * 0.7), (hx + sx * hr * 1.6, hy - hr * 1.2),
                (hx + sx * hr * 2.0, hy - hr * 2.4), (hx + sx * hr * 1.2, hy - hr * 1.3),
                (hx + sx * hr * 0.8, hy - hr * 0.4)], look.get("horncol", 0xEDE3C8), ow=0.7)


def _ram_horns(c, hx, hy, hr, col, look):
    for sx in (-1, 1):
        pts = [(hx + sx * (hr * 0.6 + math.cos(math.radians(a)) * hr * 0.7 * (1 - a / 900)),
                hy - hr * 0.4 + math.sin(math.radians(a)) * hr * 0.7 * (1 - a / 900)) for a in range(-90, 271, 30)]
        c.stroke([(x if sx > 0 else x, y) for x, y in pts], look.get("horncol", 0x9A9AA8), 1.3 * hr / 5.2)


def _bandana(c, hx, hy, hr, col, look):
    c.rect(hx - hr * 1.0, hy - hr * 0.75, hx + hr * 1.0, hy - hr * 0.3, col, ow=0.6)
    c.poly([(hx - hr * 0.9, hy - hr * 0.5), (hx - hr * 1.7, hy - hr * 0.1), (hx - hr * 1.5, hy - hr * 0.8)], col, ow=0.6)


def _headband(c, hx, hy, hr, col, look):
    """A ninja's mask and a headband with two long tails."""
    c.rect(hx - hr * 1.0, hy - hr * 0.1, hx + hr * 1.0, hy + hr * 0.95, col, ow=0)
    c.rect(hx - hr * 1.05, hy - hr * 0.85, hx + hr * 1.05, hy - hr * 0.45, look.get("bandcol", 0xD8342C), ow=0.6)
    for dy in (-0.2, 0.5):
        c.poly([(hx - hr * 0.9, hy - hr * 0.65), (hx - hr * 2.4, hy - hr * (0.9 - dy)),
                (hx - hr * 2.2, hy - hr * (0.4 - dy))], look.get("bandcol", 0xD8342C), ow=0.6)


def _tophat(c, hx, hy, hr, col, look):
    c.rect(hx - hr * 1.1, hy - hr * 0.9, hx + hr * 1.1, hy - hr * 0.65, col, ow=0.6)
    c.rect(hx - hr * 0.65, hy - hr * 2.0, hx + hr * 0.65, hy - hr * 0.8, col, ow=0.6)
    c.rect(hx - hr * 0.65, hy - hr * 1.1, hx + hr * 0.65, hy - hr * 0.85, look.get("bandcol", 0x8A1F2F), ow=0)


def _rabbit_tophat(c, hx, hy, hr, col, look):
    """A top hat with a white rabbit's ears poking out of it."""
    for dx, tilt in ((-0.3, -0.5), (0.3, 0.4)):
        c.ellipse(hx + hr * (dx + tilt * 0.6), hy - hr * 2.6, hr * 0.28, hr * 0.85, WHITE, ow=0.6)
    _tophat(c, hx, hy, hr, col, look)


def _torn_tophat(c, hx, hy, hr, col, look):
    """A battered top hat, crushed to one side."""
    c.rect(hx - hr * 1.2, hy - hr * 0.9, hx + hr * 1.0, hy - hr * 0.65, col, ow=0.6)
    c.poly([(hx - hr * 0.7, hy - hr * 0.8), (hx - hr * 0.9, hy - hr * 2.1), (hx + hr * 0.2, hy - hr * 1.8),
            (hx + hr * 0.9, hy - hr * 2.3), (hx + hr * 0.6, hy - hr * 0.8)], col)


def _tricorn(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 1.7, hy - hr * 0.55), (hx - hr * 0.9, hy - hr * 1.55), (hx, hy - hr * 1.15),
            (hx + hr * 0.9, hy - hr * 1.55), (hx + hr * 1.7, hy - hr * 0.55), (hx, hy - hr * 0.85)], col)
    c.line([(hx - hr * 1.5, hy - hr * 0.6), (hx, hy - hr * 0.9), (hx + hr * 1.5, hy - hr * 0.6)], GOLD, 0.7)


def _cap(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 0.55, hr * 0.95, hr * 0.5, col)
    c.rect(hx, hy - hr * 0.6, hx + hr * 1.5, hy - hr * 0.4, dark(col, 0.2), ow=0.5)


def _feather_cap(c, hx, hy, hr, col, look):
    """A minstrel's floppy cap with a long feather."""
    c.stroke([(hx - hr * 0.2, hy - hr * 0.9), (hx - hr * 1.6, hy - hr * 2.2), (hx - hr * 2.4, hy - hr * 2.3)],
             look.get("plume", 0xFFE45C), 1.4 * hr / 5.2)
    c.poly([(hx - hr * 1.1, hy - hr * 0.45), (hx - hr * 0.6, hy - hr * 1.3), (hx + hr * 0.8, hy - hr * 1.35),
            (hx + hr * 1.9, hy - hr * 0.6), (hx + hr * 1.1, hy - hr * 0.35)], col)


def _beret(c, hx, hy, hr, col, look):
    c.ellipse(hx + hr * 0.35, hy - hr * 0.75, hr * 1.35, hr * 0.5, col)
    c.circle(hx + hr * 0.5, hy - hr * 1.3, hr * 0.22, dark(col, 0.2), ow=0.5)


def _stetson(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 0.65, hr * 1.6, hr * 0.28, col)
    c.rect(hx - hr * 0.65, hy - hr * 1.5, hx + hr * 0.65, hy - hr * 0.65, col, ow=0.6, radius=1)


def _wide_brim(c, hx, hy, hr, col, look):
    """A flat, very wide brim over a low crown, and a bandana over the face."""
    c.rect(hx - hr * 1.0, hy + hr * 0.15, hx + hr * 1.0, hy + hr * 0.95, look.get("maskcol", 0xA8322D), ow=0)
    c.rect(hx - hr * 2.1, hy - hr * 0.8, hx + hr * 2.1, hy - hr * 0.5, col, ow=0.6)
    c.rect(hx - hr * 0.7, hy - hr * 1.3, hx + hr * 0.7, hy - hr * 0.7, col, ow=0.6)


def _straw_hat(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 0.6, hr * 1.9, hr * 0.45, 0xE8C77A)
    c.ellipse(hx, hy - hr * 1.0, hr * 0.8, hr * 0.6, 0xE8C77A)
    c.rect(hx - hr * 0.8, hy - hr * 0.9, hx + hr * 0.8, hy - hr * 0.65, col, ow=0)


def _campaign(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 0.65, hr * 1.5, hr * 0.25, col)
    c.poly([(hx - hr * 0.7, hy - hr * 0.7), (hx, hy - hr * 1.7), (hx + hr * 0.7, hy - hr * 0.7)], col)


def _plumed(c, hx, hy, hr, col, look):
    """A cavalier's broad hat with a great curling plume."""
    c.poly([(hx - hr * 0.3, hy - hr * 1.2), (hx - hr * 1.5, hy - hr * 2.4), (hx - hr * 2.6, hy - hr * 1.7),
            (hx - hr * 1.6, hy - hr * 1.6), (hx - hr * 0.6, hy - hr * 0.9)], look.get("plume", 0xF4F0E8))
    c.ellipse(hx, hy - hr * 0.7, hr * 1.8, hr * 0.3, col)
    c.ellipse(hx, hy - hr * 1.05, hr * 0.8, hr * 0.5, col)


def _bobby(c, hx, hy, hr, col, look):
    """A constable's tall domed helmet with a badge."""
    c.ellipse(hx, hy - hr * 1.25, hr * 0.9, hr * 1.25, col)
    c.rect(hx - hr * 1.1, hy - hr * 0.7, hx + hr * 1.1, hy - hr * 0.45, dark(col, 0.3), ow=0.5)
    c.circle(hx, hy - hr * 2.45, hr * 0.22, col, ow=0.5)
    c.poly(star_points(hx, hy - hr * 1.2, hr * 0.35, hr * 0.16, 6), 0xDDE6EE, ow=0.4)


def _mortarboard(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 0.7, hr * 0.95, hr * 0.45, col)
    c.poly([(hx - hr * 1.8, hy - hr * 1.2), (hx, hy - hr * 1.6), (hx + hr * 1.8, hy - hr * 1.2),
            (hx, hy - hr * 0.85)], col)
    c.stroke([(hx, hy - hr * 1.2), (hx + hr * 1.5, hy - hr * 1.0), (hx + hr * 1.6, hy + hr * 0.1)], GOLD, 0.6)


def _goggles(c, hx, hy, hr, col, look):
    """A leather cap with big round goggles pushed up on it."""
    c.ellipse(hx, hy - hr * 0.5, hr * 1.05, hr * 0.65, col)
    c.rect(hx - hr * 1.15, hy - hr * 0.75, hx + hr * 1.15, hy - hr * 0.5, INK, ow=0)
    for sx in (-1, 1):
        c.circle(hx + sx * hr * 0.55, hy - hr * 0.95, hr * 0.5, 0xC9A227, ow=0.7)
        c.circle(hx + sx * hr * 0.55, hy - hr * 0.95, hr * 0.3, 0x9FE8FF, ow=0)


def _wild_hair(c, hx, hy, hr, col, look):
    pts = []
    for k in range(13):
        a = math.radians(150 + k * 20)
        r = hr * (1.9 if k % 2 else 1.2)
        pts.append((hx + math.cos(a) * r, hy - hr * 0.2 + math.sin(a) * r))
    c.poly(pts, look.get("haircol", 0xF4F4F4))


def _mane(c, hx, hy, hr, col, look):
    pts = []
    for k in range(11):
        a = math.radians(160 + k * 22)
        r = hr * (1.75 if k % 2 else 1.15)
        pts.append((hx + math.cos(a) * r, hy + hr * 0.1 + math.sin(a) * r))
    pts += [(hx + hr * 1.2, hy + hr * 1.3), (hx - hr * 1.2, hy + hr * 1.3)]
    c.poly(pts, look.get("haircol", 0xB8502A))


def _mohawk(c, hx, hy, hr, col, look):
    pts = [(hx - hr * 0.9, hy - hr * 0.6)]
    for k in range(5):
        x = hx - hr * 0.9 + k * hr * 0.45
        pts += [(x + hr * 0.1, hy - hr * (2.6 - 0.15 * abs(k - 2))), (x + hr * 0.45, hy - hr * 0.9)]
    pts.append((hx + hr * 0.9, hy - hr * 0.6))
    c.poly(pts, col)


def _wig(c, hx, hy, hr, col, look):
    """A composer's powdered wig with rolled curls at the sides."""
    c.ellipse(hx, hy - hr * 0.6, hr * 1.15, hr * 0.75, 0xF4F0E8)
    for sx in (-1, 1):
        for k in range(2):
            c.circle(hx + sx * hr * 1.05, hy - hr * 0.1 + k * hr * 0.65, hr * 0.38, 0xF4F0E8, ow=0.6)
    c.ellipse(hx - hr * 1.2, hy + hr * 0.9, hr * 0.35, hr * 0.5, 0xF4F0E8, ow=0.6)


def _slick(c, hx, hy, hr, col, look):
    """Slicked hair, dark glasses and an earpiece cord."""
    c.ellipse(hx - hr * 0.1, hy - hr * 0.7, hr * 1.05, hr * 0.5, 0x2B2B30)
    c.rect(hx - hr * 0.9, hy - hr * 0.25, hx + hr * 0.95, hy + hr * 0.2, INK, ow=0)
    c.line([(hx - hr * 0.9, hy + hr * 0.3), (hx - hr * 1.2, hy + hr * 1.3)], 0xE8E8F0, 0.6)


def _sunglasses(c, hx, hy, hr, col, look):
    c.rect(hx - hr * 0.8, hy - hr * 0.2, hx + hr * 0.8, hy + hr * 0.15, INK, ow=0)


def _halo(c, hx, hy, hr, col, look):
    c.ellipse(hx, hy - hr * 1.4, hr * 0.8, hr * 0.25, (0, 0, 0, 0), ow=1.2, outline=0xFFE45C)


def _mitre(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 0.9, hy - hr * 0.6), (hx - hr * 0.7, hy - hr * 2.0), (hx, hy - hr * 2.9),
            (hx + hr * 0.7, hy - hr * 2.0), (hx + hr * 0.9, hy - hr * 0.6)], col)
    c.rect(hx - hr * 0.12, hy - hr * 2.4, hx + hr * 0.12, hy - hr * 0.7, GOLD, ow=0)
    c.rect(hx - hr * 0.5, hy - hr * 1.7, hx + hr * 0.5, hy - hr * 1.45, GOLD, ow=0)


def _veil(c, hx, hy, hr, col, look):
    """An oracle's domed headdress with a third eye and a veil below."""
    c.rect(hx - hr * 1.0, hy + hr * 0.15, hx + hr * 1.0, hy + hr * 1.0, light(col, 0.4), ow=0)
    c.ellipse(hx, hy - hr * 0.9, hr * 1.3, hr * 1.1, col)
    c.ellipse(hx, hy - hr * 1.0, hr * 0.45, hr * 0.3, WHITE, ow=0.5)
    c.circle(hx, hy - hr * 1.0, hr * 0.18, INK, ow=0)


def _mask(c, hx, hy, hr, col, look):
    c.rect(hx - hr * 1.0, hy - hr * 0.35, hx + hr * 1.0, hy + hr * 0.05, col, ow=0)


def _spiky(c, hx, hy, hr, col, look):
    pts = []
    for k in range(7):
        a = math.radians(200 + k * 23)
        r = hr * (1.5 if k % 2 else 1.0)
        pts.append((hx + math.cos(a) * r, hy + math.sin(a) * r))
    c.poly(pts, col)


def _tribal(c, hx, hy, hr, col, look):
    """A witch doctor's long wooden mask crowned with feathers."""
    for k in range(5):
        a = math.radians(-150 + k * 30)
        c.poly([(hx + math.cos(a) * hr * 0.6, hy - hr * 0.8 + math.sin(a) * hr * 0.3),
                (hx + math.cos(a) * hr * 2.2, hy - hr * 0.8 + math.sin(a) * hr * 1.9),
                (hx + math.cos(a + 0.25) * hr * 0.8, hy - hr * 0.7)],
               (0xE2572B, 0xFFE45C, 0x6CE06C)[k % 3], ow=0.5)
    c.ellipse(hx + hr * 0.1, hy + hr * 0.2, hr * 0.95, hr * 1.35, 0x9C6B3C)
    for sx in (-1, 1):
        c.circle(hx + hr * 0.1 + sx * hr * 0.4, hy - hr * 0.1, hr * 0.2, 0xFFE45C, ow=0.4)
    c.rect(hx - hr * 0.3, hy + hr * 0.6, hx + hr * 0.5, hy + hr * 0.85, INK, ow=0)


def _beak(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 0.6, hy - hr * 0.95), (hx + hr * 0.6, hy - hr * 0.95), (hx + hr * 1.0, hy + hr * 0.2),
            (hx + hr * 2.0, hy + hr * 0.6), (hx + hr * 0.6, hy + hr * 0.9)], col)


def _plague(c, hx, hy, hr, col, look):
    """A plague doctor's long white beak under a wide flat hat."""
    c.poly([(hx + hr * 0.2, hy - hr * 0.1), (hx + hr * 2.6, hy + hr * 0.9), (hx + hr * 0.4, hy + hr * 0.7)],
           0xF0EAD8, ow=0.7)
    c.circle(hx + hr * 0.45, hy - hr * 0.1, hr * 0.28, 0xFF5A4A, ow=0.4)
    c.rect(hx - hr * 1.9, hy - hr * 0.85, hx + hr * 1.9, hy - hr * 0.6, col, ow=0.6)
    c.rect(hx - hr * 0.8, hy - hr * 1.5, hx + hr * 0.8, hy - hr * 0.75, col, ow=0.6)


def _ears(c, hx, hy, hr, col, look):
    for sx in (-1, 1):
        c.poly([(hx + sx * hr * 0.8, hy - hr * 0.2), (hx + sx * hr * 1.7, hy - hr * 0.8),
                (hx + sx * hr * 0.9, hy + hr * 0.3)], look.get("skin", SKIN_GREEN), ow=0.7)


def _ears_crest(c, hx, hy, hr, col, look):
    """Goblin ears under a tall feathered war crest."""
    for k in range(3):
        x = hx - hr * 0.4 + k * hr * 0.4
        c.poly([(x - hr * 0.25, hy - hr * 0.8), (x + (k - 1) * hr * 0.6, hy - hr * 2.5), (x + hr * 0.25, hy - hr * 0.8)],
               (0xE2572B, 0xFFE45C, 0xE2572B)[k], ow=0.6)
    _ears(c, hx, hy, hr, col, look)


def _ice_crown(c, hx, hy, hr, col, look):
    pts = [(hx - hr * 1.2, hy - hr * 0.5)]
    for k, t in enumerate((1.6, 2.4, 1.4, 2.8, 1.5, 2.2, 1.3)):
        x = hx - hr * 1.2 + (k + 0.5) * hr * 2.4 / 7
        pts.append((x, hy - hr * t))
        pts.append((x + hr * 0.17, hy - hr * 0.95))
    pts[-1] = (hx + hr * 1.2, hy - hr * 0.5)
    c.poly(pts, 0xBFEFFF)


def _stone_slab(c, hx, hy, hr, col, look):
    """A flat slab of stone worn as a helmet, a crack across it."""
    c.poly([(hx - hr * 1.7, hy - hr * 0.45), (hx - hr * 1.4, hy - hr * 1.4), (hx + hr * 1.3, hy - hr * 1.55),
            (hx + hr * 1.8, hy - hr * 0.5)], 0x9A948C)
    c.line([(hx - hr * 0.5, hy - hr * 1.4), (hx - hr * 0.2, hy - hr * 0.9), (hx + hr * 0.3, hy - hr * 0.7)],
           INK, 0.7)


def _nightcap(c, hx, hy, hr, col, look):
    """A droopy sleeping cap whose tip hangs down the back with a bobble."""
    c.poly([(hx - hr * 1.05, hy - hr * 0.4), (hx - hr * 0.6, hy - hr * 1.3), (hx + hr * 0.6, hy - hr * 1.35),
            (hx - hr * 1.6, hy - hr * 0.9), (hx - hr * 2.3, hy + hr * 0.3), (hx - hr * 1.5, hy + hr * 0.2),
            (hx + hr * 1.05, hy - hr * 0.4)], col)
    c.circle(hx - hr * 2.2, hy + hr * 0.55, hr * 0.4, WHITE, ow=0.6)


def _bandage(c, hx, hy, hr, col, look):
    c.rect(hx - hr * 1.05, hy - hr * 0.8, hx + hr * 1.05, hy - hr * 0.35, 0xEDE6D0, ow=0.6)
    c.rect(hx - hr * 0.2, hy - hr * 0.35, hx + hr * 0.95, hy + hr * 0.0, 0xEDE6D0, ow=0.6)
    c.poly([(hx - hr * 0.9, hy - hr * 0.6), (hx - hr * 2.2, hy + hr * 0.4), (hx - hr * 1.8, hy + hr * 0.6),
            (hx - hr * 0.9, hy - hr * 0.35)], 0xEDE6D0, ow=0.6)


def _brain(c, hx, hy, hr, col, look):
    """A swollen brain bulging out of the top of the skull."""
    c.ellipse(hx - hr * 0.2, hy - hr * 1.15, hr * 1.4, hr * 1.0, 0xE88AA8)
    c.line([(hx - hr * 1.0, hy - hr * 1.2), (hx - hr * 0.5, hy - hr * 1.5), (hx, hy - hr * 1.1),
            (hx + hr * 0.5, hy - hr * 1.5)], dark(0xE88AA8, 0.35), 0.7)


def _snakes(c, hx, hy, hr, col, look):
    pass     # drawn with the face (they writhe with the pose)


def _collar(c, hx, hy, hr, col, look):
    """A vampire's tall pointed collar standing behind the head."""
    c.poly([(hx - hr * 0.6, hy + hr * 1.0), (hx - hr * 1.9, hy - hr * 1.1), (hx - hr * 1.0, hy - hr * 0.2),
            (hx, hy + hr * 0.4), (hx + hr * 1.0, hy - hr * 0.2), (hx + hr * 1.9, hy - hr * 1.1),
            (hx + hr * 0.6, hy + hr * 1.0)], look.get("collarcol", 0x8A1F2F))


def _widow(c, hx, hy, hr, col, look):
    c.poly([(hx - hr * 1.0, hy - hr * 0.2), (hx - hr * 0.8, hy - hr * 0.95), (hx, hy - hr * 1.1),
            (hx + hr * 0.8, hy - hr * 0.95), (hx + hr * 1.0, hy - hr * 0.2), (hx + hr * 0.4, hy - hr * 0.6),
            (hx, hy - hr * 0.25), (hx - hr * 0.4, hy - hr * 0.6)], 0x1E1A24)


def _ruff(c, hx, hy, hr, col, look):
    pts = []
    for k in range(18):
        a = math.radians(k * 20)
        r = hr * (1.6 if k % 2 else 1.3)
        pts.append((hx + math.cos(a) * r, hy + hr * 1.0 + math.sin(a) * r * 0.45))
    c.poly(pts, WHITE, ow=0.7)


def _flame(c, hx, hy, hr, col, look):
    """A circlet with a tall flame burning over the brow."""
    fire = look.get("flamecol", 0xFF7A2A)
    c.poly([(hx - hr * 0.6, hy - hr * 0.9), (hx - hr * 0.9, hy - hr * 1.9), (hx - hr * 0.3, hy - hr * 1.6),
            (hx, hy - hr * 2.9), (hx + hr * 0.35, hy - hr * 1.6), (hx + hr * 0.9, hy - hr * 2.1),
            (hx + hr * 0.6, hy - hr * 0.9)], fire)
    c.poly([(hx - hr * 0.3, hy - hr * 1.0), (hx, hy - hr * 2.0), (hx + hr * 0.3, hy - hr * 1.0)], 0xFFE45C, ow=0)
    c.rect(hx - hr * 1.0, hy - hr * 0.95, hx + hr * 1.0, hy - hr * 0.6, GOLD, ow=0.6)


_HATS = {
    "wizard": _wizard, "hood": _hood, "pointed_hood": _pointed_hood, "horned_hood": _horned_hood,
    "crown": _crown, "big_crown": _big_crown, "tallcrown": _tall_crown, "tiara": _tiara,
    "circlet": _circlet, "hennin": _hennin, "helmet": _helmet, "viking": _viking, "crest": _crest,
    "greathelm": _greathelm, "horns": _horns, "big_horns": _big_horns, "ram_horns": _ram_horns,
    "bandana": _bandana, "headband": _headband, "tophat": _tophat, "rabbit_tophat": _rabbit_tophat, "torn_tophat": _torn_tophat,
    "tricorn": _tricorn, "cap": _cap, "feather_cap": _feather_cap, "beret": _beret,
    "stetson": _stetson, "wide_brim": _wide_brim, "straw_hat": _straw_hat, "campaign": _campaign,
    "plumed": _plumed, "bobby": _bobby, "mortarboard": _mortarboard, "goggles": _goggles,
    "wildhair": _wild_hair, "mane": _mane, "mohawk": _mohawk, "wig": _wig, "slick": _slick,
    "sunglasses": _sunglasses, "halo": _halo, "mitre": _mitre, "veil": _veil, "mask": _mask,
    "spiky": _spiky, "tribal": _tribal, "beak": _beak, "plague": _plague, "ears": _ears,
    "ears_crest": _ears_crest, "ice_crown": _ice_crown, "stone_slab": _stone_slab,
    "nightcap": _nightcap, "bandage": _bandage, "brain": _brain, "snakes": _snakes,
    "collar": _collar, "widow": _widow, "ruff": _ruff, "flame": _flame,
}


# ----------------------------------------------------------- held items ----

def weapon(c, kind, hx, hy, ang, size, col):
    """Draws a held item with its grip at (hx, hy), pointing at angle ang."""
    def pt(d, off=0.0):
        a = math.radians(ang)
        return (hx + math.cos(a) * d - math.sin(a) * off, hy + math.sin(a) * d + math.cos(a) * off)
    s = size
    if kind in ("staff", "wand"):
        L = s * (1.4 if kind == "staff" else 0.8)
        c.stroke([pt(-s * 0.3), pt(L)], WOOD, 1.2)
        c.circle(*pt(L), s * 0.22, col)
        c.circle(*pt(L + s * 0.05, -s * 0.06), s * 0.07, light(col, 0.7), ow=0)
    elif kind == "magicwand":
        c.stroke([pt(-s * 0.2), pt(s * 0.9)], INK, 1.0)
        c.line([pt(s * 0.6), pt(s * 0.9)], WHITE, 1.0)
        c.poly(star_points(*pt(s * 1.15), s * 0.38, s * 0.16), 0xFFE45C, ow=0.6)
    elif kind == "skullstaff":
        c.stroke([pt(-s * 0.3), pt(s * 1.4)], 0x5B3A22, 1.2)
        x, y = pt(s * 1.55)
        c.circle(x, y, s * 0.3, 0xEDE6D0)
        for sx in (-1, 1):
            c.circle(x + sx * s * 0.11, y, s * 0.07, col, ow=0)
    elif kind == "crossstaff":
        c.stroke([pt(-s * 0.3), pt(s * 1.4)], WOOD, 1.2)
        x, y = pt(s * 1.55)
        c.rect(x - s * 0.35, y - s * 0.12, x + s * 0.35, y + s * 0.12, col, ow=0.6)
        c.rect(x - s * 0.12, y - s * 0.35, x + s * 0.12, y + s * 0.35, col, ow=0.6)
    elif kind in ("sword", "dagger"):
        L = s * (1.2 if kind == "sword" else 0.7)
        c.poly([pt(s * 0.15, -s * 0.1), pt(L, 0), pt(s * 0.15, s * 0.1)], 0xDDE6EE, ow=0.8)
        c.stroke([pt(s * 0.15, -s * 0.25), pt(s * 0.15, s * 0.25)], 0xC9A227, 1.0)
    elif kind == "dualdagger":
        for off in (-0.3, 0.3):
            c.poly([pt(s * 0.1, off * s - s * 0.08), pt(s * 0.8, off * s * 1.8), pt(s * 0.1, off * s + s * 0.08)],
                   0xDDE6EE, ow=0.7)
    elif kind == "greatsword":
        c.poly([pt(s * 0.25, -s * 0.16), pt(s * 1.7, -s * 0.1), pt(s * 1.95, 0), pt(s * 1.7, s * 0.1),
                pt(s * 0.25, s * 0.16)], 0xDDE6EE, ow=0.8)
        c.stroke([pt(s * 0.22, -s * 0.4), pt(s * 0.22, s * 0.4)], 0xC9A227, 1.2)
    elif kind == "axe":
        c.stroke([pt(-s * 0.2), pt(s)], WOOD, 1.2)
        c.poly([pt(s * 0.6, 0), pt(s * 0.95, -s * 0.45), pt(s * 1.1, 0), pt(s * 0.95, s * 0.1)], STEEL, ow=0.8)
    elif kind == "greataxe":
        c.stroke([pt(-s * 0.3), pt(s * 1.3)], WOOD, 1.3)
        c.poly([pt(s * 1.0, 0), pt(s * 0.8, -s * 0.7), pt(s * 1.35, -s * 0.5), pt(s * 1.35, s * 0.5),
                pt(s * 0.8, s * 0.7)], STEEL, ow=0.8)
    elif kind == "hammer":
        c.stroke([pt(-s * 0.2), pt(s * 1.2)], WOOD, 1.2)
        x, y = pt(s * 1.25)
        c.poly([pt(s * 1.05, -s * 0.45), pt(s * 1.5, -s * 0.45), pt(s * 1.5, s * 0.45), pt(s * 1.05, s * 0.45)],
               STEEL, ow=0.8)
        c.circle(x, y, s * 0.1, GOLD, ow=0)
    elif kind == "club":
        c.stroke([pt(-s * 0.1), pt(s * 0.5)], WOOD, 1.4)
        c.circle(*pt(s * 0.8), s * 0.3, 0x9C6B3C)
    elif kind == "bow":
        p0, p1 = pt(s * 0.2, -s * 0.6), pt(s * 0.2, s * 0.6)
        c.stroke([p0, pt(s * 0.55), p1], WOOD, 1.2)
        c.line([p0, p1], (240, 240, 240, 255), 0.5)
    elif kind == "gun":
        c.stroke([pt(0), pt(s * 1.0)], 0x4A4A55, 1.6)
        c.stroke([pt(-s * 0.15, s * 0.1), pt(s * 0.2, s * 0.1)], WOOD, 1.4)
    elif kind == "rifle":
        c.stroke([pt(-s * 0.5, s * 0.1), pt(s * 1.9)], 0x4A4A55, 1.3)
        c.stroke([pt(-s * 0.6, s * 0.2), pt(s * 0.3, s * 0.15)], WOOD, 1.8)
        c.stroke([pt(s * 0.4, -s * 0.3), pt(s * 1.0, -s * 0.3)], 0x2B2B30, 1.4)
    elif kind == "musket":
        c.stroke([pt(-s * 0.4), pt(s * 1.6)], WOOD, 1.4)
        c.line([pt(s * 1.5), pt(s * 2.1)], 0xDDE6EE, 0.9)
        c.circle(*pt(s * 0.1, s * 0.1), s * 0.12, GOLD, ow=0.4)
    elif kind == "smg":
        c.stroke([pt(0), pt(s * 0.9)], 0x3A3A44, 2.0)
        c.stroke([pt(s * 0.4, s * 0.1), pt(s * 0.4, s * 0.6)], 0x3A3A44, 1.2)
        c.stroke([pt(-s * 0.35), pt(0)], 0x3A3A44, 1.0)
    elif kind == "scythe":
        c.stroke([pt(-s * 0.3), pt(s * 1.3)], 0x5B3A22, 1.2)
        c.poly([pt(s * 1.3), pt(s * 1.2, -s * 0.9), pt(s * 1.05, -s * 0.1)], 0xC8D0D8, ow=0.8)
    elif kind == "great_scythe":
        c.stroke([pt(-s * 0.5), pt(s * 1.7)], 0x2B2024, 1.3)
        c.poly([pt(s * 1.7), pt(s * 1.3, -s * 1.4), pt(s * 0.6, -s * 1.6), pt(s * 1.5, -s * 0.1)], 0xC8D0D8, ow=0.8)
    elif kind == "sickle":
        c.stroke([pt(-s * 0.1), pt(s * 0.45)], WOOD, 1.2)
        pts = [pt(s * 0.45 + s * 0.45 * math.sin(t), -s * 0.45 * (1 - math.cos(t)) * 1.2)
               for t in [k * 0.35 for k in range(10)]]
        c.stroke(pts, 0xC8D0D8, 1.2)
    elif kind in ("book", "tome"):
        x, y = pt(s * 0.3)
        k = 1.0 if kind == "book" else 1.45
        c.rect(x - s * 0.35 * k, y - s * 0.25 * k, x + s * 0.35 * k, y + s * 0.25 * k, col, radius=0.5)
        c.line([(x, y - s * 0.25 * k), (x, y + s * 0.25 * k)], INK, 0.6)
        if kind == "tome":
            c.circle(x + s * 0.25, y, s * 0.12, 0xFFE45C, ow=0.4)
    elif kind == "scroll":
        x, y = pt(s * 0.4)
        c.rect(x - s * 0.25, y - s * 0.7, x + s * 0.25, y + s * 0.7, 0xF4ECD0, ow=0.7)
        for dy in (-0.7, 0.7):
            c.ellipse(x, y + dy * s, s * 0.4, s * 0.15, 0xC9A227, ow=0.6)
    elif kind == "hymn":
        x, y = pt(s * 0.35)
        c.rect(x - s * 0.45, y - s * 0.35, x + s * 0.45, y + s * 0.35, WHITE, ow=0.7)
        c.circle(x - s * 0.1, y + s * 0.1, s * 0.1, INK, ow=0)
        c.line([(x, y + s * 0.1), (x, y - s * 0.2)], INK, 0.5)
    elif kind == "flask":
        x, y = pt(s * 0.35)
        c.circle(x, y + s * 0.1, s * 0.3, col)
        c.rect(x - s * 0.1, y - s * 0.35, x + s * 0.1, y - s * 0.05, (220, 240, 250, 255), ow=0.6)
    elif kind == "bigflask":
        x, y = pt(s * 0.4)
        c.poly([(x - s * 0.12, y - s * 0.6), (x + s * 0.12, y - s * 0.6), (x + s * 0.5, y + s * 0.3),
                (x - s * 0.5, y + s * 0.3)], col)
        c.rect(x - s * 0.15, y - s * 0.85, x + s * 0.15, y - s * 0.55, 0x9C6B3C, ow=0.6)
        for k in range(3):
            c.circle(x + (k - 1) * s * 0.2, y - s * (1.0 + 0.25 * k), s * 0.1, light(col, 0.5), ow=0.4)
    elif kind == "tube":
        x, y = pt(s * 0.2)
        c.rect(x - s * 0.14, y - s * 0.95, x + s * 0.14, y + s * 0.3, (220, 240, 250, 255), ow=0.6, radius=1)
        c.rect(x - s * 0.1, y - s * 0.3, x + s * 0.1, y + s * 0.25, col, ow=0)
        c.circle(x + s * 0.25, y - s * 1.2, s * 0.12, col, ow=0.4)
    elif kind == "lute":
        x, y = pt(s * 0.3)
        c.stroke([(x, y), pt(s * 1.1)], WOOD, 1.0)
        c.ellipse(x, y, s * 0.38, s * 0.3, 0xC98A3C)
        c.circle(x, y, s * 0.1, INK, ow=0)
    elif kind == "guitar":
        x, y = pt(s * 0.3)
        c.stroke([(x, y), pt(s * 1.3)], 0x2B2B30, 1.0)
        c.poly([pt(s * 0.2, 0), pt(s * -0.55, -s * 0.8), pt(s * 0.5, -s * 0.12), pt(s * 0.5, s * 0.12),
                pt(s * -0.55, s * 0.8)], col)
        c.rect(*pt(s * 1.25, -s * 0.15), *pt(s * 1.5, s * 0.15), col, ow=0.6)
    elif kind == "whistle":
        x, y = pt(s * 0.3)
        c.rect(x - s * 0.2, y - s * 0.12, x + s * 0.25, y + s * 0.12, 0xC0C8D0, radius=0.4)
    elif kind == "truncheon":
        c.stroke([pt(-s * 0.15), pt(s * 1.0)], 0x2B2B30, 1.6)
        c.stroke([pt(s * 0.05, -s * 0.25), pt(s * 0.05, s * 0.25)], 0x2B2B30, 0.8)
    elif kind == "baton":
        c.line([pt(-s * 0.1), pt(s * 1.0)], WHITE, 0.8)
        c.circle(*pt(s * 1.05), s * 0.08, WHITE, ow=0.3)
        for k in range(2):
            x, y = pt(s * (0.6 + 0.4 * k), -s * (0.7 + 0.3 * k))
            c.circle(x, y, s * 0.13, 0x2B2B3A, ow=0.4)
            c.line([(x + s * 0.12, y), (x + s * 0.12, y - s * 0.4)], 0x2B2B3A, 0.6)
    elif kind == "cards":
        for k in range(3):
            x, y = pt(s * 0.35, (k - 1) * s * 0.2)
            c.rect(x - s * 0.15, y - s * 0.22, x + s * 0.15, y + s * 0.22, (250, 250, 250, 255), ow=0.6)
            c.circle(x, y, s * 0.06, 0xD03030, ow=0)
    elif kind == "shield":
        x, y = pt(s * 0.25)
        c.poly([(x - s * 0.35, y - s * 0.4), (x + s * 0.35, y - s * 0.4), (x + s * 0.3, y + s * 0.1),
                (x, y + s * 0.5), (x - s * 0.3, y + s * 0.1)], col)
        c.line([(x, y - s * 0.35), (x, y + s * 0.4)], light(col, 0.6), 0.8)
    elif kind == "roundshield":
        x, y = pt(s * 0.2)
        c.circle(x, y, s * 0.6, col)
        c.circle(x, y, s * 0.18, STEEL, ow=0.5)
        c.line([(x - s * 0.55, y), (x - s * 0.2, y)], dark(col, 0.3), 0.6)
    elif kind == "net":
        c.stroke([pt(-s * 0.2), pt(s * 1.0)], WOOD, 1.1)
        x, y = pt(s * 1.45)
        c.circle(x, y, s * 0.55, (0, 0, 0, 0), ow=1.0, outline=0xE8D8B0)
        for k in (-1, 0, 1):
            c.line([(x + k * s * 0.3, y - s * 0.5), (x + k * s * 0.3, y + s * 0.5)], 0xE8D8B0, 0.5)
            c.line([(x - s * 0.5, y + k * s * 0.3), (x + s * 0.5, y + k * s * 0.3)], 0xE8D8B0, 0.5)
    elif kind == "lantern":
        x, y = pt(s * 0.3)
        c.line([(x, y), (x, y + s * 0.3)], INK, 0.6)
        c.rect(x - s * 0.28, y + s * 0.3, x + s * 0.28, y + s * 0.95, 0xFFE45C, ow=0.8, radius=0.5)
        c.rect(x - s * 0.35, y + s * 0.25, x + s * 0.35, y + s * 0.38, 0x3A3A44, ow=0)
    elif kind == "lance":
        c.stroke([pt(-s * 0.5), pt(s * 1.9)], WOOD, 1.1)
        c.poly([pt(s * 1.9, -s * 0.12), pt(s * 2.3), pt(s * 1.9, s * 0.12)], STEEL, ow=0.6)
        c.poly([pt(s * 1.3), pt(s * 1.85), pt(s * 1.55, s * 0.55)], col, ow=0.6)
    elif kind == "trident":
        c.stroke([pt(-s * 0.3), pt(s * 1.4)], 0x3A3A44, 1.0)
        for off in (-0.3, 0, 0.3):
            c.stroke([pt(s * 1.25, off * s), pt(s * 1.75, off * s)], 0x3A3A44, 0.8)
        c.stroke([pt(s * 1.25, -s * 0.3), pt(s * 1.25, s * 0.3)], 0x3A3A44, 0.8)
    elif kind == "spear":
        c.stroke([pt(-s * 0.6), pt(s * 1.6)], WOOD, 1.0)
        c.poly([pt(s * 1.55, -s * 0.2), pt(s * 2.1), pt(s * 1.55, s * 0.2)], 0xC9A227, ow=0.6)
    elif kind == "icicle":
        c.poly([pt(-s * 0.4, -s * 0.15), pt(s * 2.0), pt(-s * 0.4, s * 0.15)], 0xBFEFFF, ow=0.8)
    elif kind == "crystal":
        x, y = pt(s * 0.45)
        c.circle(x, y - s * 0.2, s * 0.5, 0xB8F0FF)
        c.circle(x - s * 0.15, y - s * 0.35, s * 0.14, WHITE, ow=0)
        c.rect(x - s * 0.35, y + s * 0.2, x + s * 0.35, y + s * 0.38, GOLD, ow=0.5)
    elif kind == "fireball":
        x, y = pt(s * 0.55)
        c.circle(x, y - s * 0.1, s * 0.5, 0xFF7A2A)
        c.poly([(x - s * 0.4, y - s * 0.3), (x, y - s * 1.2), (x + s * 0.4, y - s * 0.3)], 0xFF7A2A, ow=0.6)
        c.circle(x, y - s * 0.1, s * 0.25, 0xFFE45C, ow=0)
    elif kind == "torch":
        c.stroke([pt(-s * 0.2), pt(s * 0.9)], WOOD, 1.3)
        x, y = pt(s * 1.1)
        c.poly([(x - s * 0.35, y + s * 0.1), (x - s * 0.2, y - s * 0.6), (x, y - s * 0.3),
                (x + s * 0.1, y - s * 0.9), (x + s * 0.35, y + s * 0.1)], 0xFF9A2A, ow=0.7)
        c.circle(x, y, s * 0.14, 0xFFE45C, ow=0)
    elif kind == "boulder":
        x, y = pt(s * 0.5)
        c.poly([(x - s * 0.8, y + s * 0.2), (x - s * 0.6, y - s * 0.55), (x + s * 0.1, y - s * 0.8),
                (x + s * 0.8, y - s * 0.3), (x + s * 0.7, y + s * 0.35)], 0x8A8A92)
        c.line([(x - s * 0.2, y - s * 0.5), (x + s * 0.2, y)], dark(0x8A8A92, 0.3), 0.7)
    elif kind == "claw":
        x, y = pt(s * 0.2)
        c.circle(x, y, s * 0.45, col)
        for k in range(3):
            a = math.radians(ang - 40 + k * 40)
            c.poly([(x + math.cos(a) * s * 0.3 - math.sin(a) * s * 0.1, y + math.sin(a) * s * 0.3 + math.cos(a) * s * 0.1),
                    (x + math.cos(a) * s * 1.0, y + math.sin(a) * s * 1.0),
                    (x + math.cos(a) * s * 0.3 + math.sin(a) * s * 0.1, y + math.sin(a) * s * 0.3 - math.cos(a) * s * 0.1)],
                   0xEDE6D0, ow=0.6)
    elif kind == "shovel":
        c.stroke([pt(-s * 0.3), pt(s * 1.1)], WOOD, 1.1)
        c.poly([pt(s * 1.05, -s * 0.3), pt(s * 1.6, -s * 0.25), pt(s * 1.8), pt(s * 1.6, s * 0.25),
                pt(s * 1.05, s * 0.3)], 0x8A8A92, ow=0.7)
    elif kind == "sack":
        x, y = pt(s * 0.3)
        c.ellipse(x + s * 0.1, y + s * 0.45, s * 0.55, s * 0.5, 0xB8946A)
        c.poly(star_points(x + s * 0.1, y + s * 0.5, s * 0.22, s * 0.1, 4), GOLD, ow=0.4)
    elif kind == "sceptre":
        c.stroke([pt(-s * 0.2), pt(s * 1.0)], GOLD, 1.0)
        c.poly(star_points(*pt(s * 1.2), s * 0.35, s * 0.17, 4), GOLD, ow=0.6)
        c.circle(*pt(s * 1.2), s * 0.12, 0xD8342C, ow=0)
    elif kind == "cane":
        c.stroke([pt(-s * 0.1), pt(s * 1.3)], 0x2B2B30, 0.9)
        c.circle(*pt(-s * 0.15), s * 0.18, GOLD, ow=0.5)
    elif kind == "fan":
        x, y = pt(s * 0.4)
        pts = [(x, y)] + [(x + math.cos(math.radians(ang - 150 + k * 25)) * s * 0.75,
                           y + math.sin(math.radians(ang - 150 + k * 25)) * s * 0.75) for k in range(6)]
        c.poly(pts, col, ow=0.7)
    elif kind == "quiver":
        x, y = pt(-s * 0.3)
        c.rect(x - s * 0.2, y - s * 1.5, x + s * 0.2, y - s * 0.3, 0x8B5A2B, ow=0.6)
        for k in (-1, 0, 1):
            c.line([(x + k * s * 0.12, y - s * 1.5), (x + k * s * 0.18, y - s * 1.9)], 0xF4F0E8, 0.7)
    elif kind == "briefcase":
        x, y = pt(s * 0.2)
        c.rect(x - s * 0.5, y + s * 0.1, x + s * 0.5, y + s * 0.75, 0x2B2B30, ow=0.7, radius=0.6)
        c.rect(x - s * 0.15, y - s * 0.05, x + s * 0.15, y + s * 0.12, 0x8A8A92, ow=0)
    elif kind == "rose":
        c.line([pt(0), pt(s * 0.8)], 0x3F9A3A, 0.7)
        c.circle(*pt(s * 0.9), s * 0.2, 0xD8342C, ow=0.5)


# --------------------------------------------------------------- badges ----

def badge(c, lineage, cx, cy, r, col):
    """The lineage's level-1 speck shape, worn on the chest."""
    shape = SPECK_SHAPES[lineage]
    if shape == "circle":
        c.circle(cx, cy, r, col, ow=0.7)
    else:
        c.poly(shape_points(shape, cx, cy, r), col, ow=0.7)
