"""Every frame of the atlases "persistent", "all" and "intro".

`frames()` lists them as Spec records: frame name, atlas, size, whether the
game relies on that size, what the picture shows, how it is painted and
whether it may be trimmed. The manifest (manifest.tsv) is written from this
list, and so are the atlases.
"""

import math

from PIL import Image

import content as C
import fonts
import cutscenes
import ui
from chars import Pose, poses, draw_figure
from draw import FRINGE, SS, Canvas, INK, rgb, light, dark, mix, star_points, place, transform, fade, shape_points, SPECK_SHAPES
from looks import unit_look, enemy_look, protectee_look


class Spec:
    def __init__(self, name, atlas, w, h, fixed, what, paint, trim=True):
        self.name, self.atlas, self.w, self.h = name, atlas, w, h
        self.fixed, self.what, self.paint, self.trim = fixed, what, paint, trim


_specs = []


def add(name, atlas, w, h, what, paint, fixed=True, trim=True):
    _specs.append(Spec(name, atlas, w, h, fixed, what, paint, trim))


def pad2(i):
    return "%02d" % i


# ------------------------------------------------------------ specks ----

def speck_face(c, cx, cy, r, mood="happy"):
    for sx in (-1, 1):
        c.circle(cx + sx * r * 0.32, cy - r * 0.05, r * 0.17, (255, 255, 255, 255), ow=0.6)
        c.circle(cx + sx * r * 0.32 + r * 0.04, cy - r * 0.02, r * 0.09, INK, ow=0)
    if mood == "happy":
        c.line([(cx - r * 0.18, cy + r * 0.28), (cx, cy + r * 0.38), (cx + r * 0.18, cy + r * 0.28)], INK, 1.0)
    else:
        c.line([(cx - r * 0.18, cy + r * 0.35), (cx + r * 0.18, cy + r * 0.35)], INK, 1.0)


def speck_body(c, shape, cx, cy, r, col, ow):
    """A speck of its lineage's shape round (cx, cy), its shine and its face."""
    if shape == "circle":
        c.circle(cx, cy, r, col, ow=ow)
    else:
        c.poly(shape_points(shape, cx, cy, r), col, ow=ow)
    c.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.28, r * 0.16, light(col, 0.6), ow=0)
    speck_face(c, cx, cy + r * 0.05, r * 0.85)


def paint_speck(lin_abbr, col, size=48):
    def paint(w, h):
        c = Canvas(w, h)
        cx, cy, r = w / 2, h / 2 + 1, w * 0.36
        c.ellipse(cx, h - 5, r * 0.9, 2.5, (0, 0, 0, 70), ow=0)
        speck_body(c, SPECK_SHAPES[lin_abbr], cx, cy, r, col, 1.6)
        return c.done()
    return paint


def paint_mega(i, n):
    def paint(w, h):
        c = Canvas(w, h)
        cx, cy = w / 2, h / 2
        hue = i / n
        cols = [0xFF4A4A, 0xFFA23A, 0xFFE45C, 0x6CE06C, 0x4FC3F7, 0x8A6BFF, 0xFF6BD6]
        pts = star_points(cx, cy, w * 0.42, w * 0.22, 8, -90 + 360 * hue / 4)
        c.poly(pts, cols[i % len(cols)], ow=1.6)
        c.circle(cx, cy, w * 0.2, 0xFFFFFF, ow=1.2)
        c.circle(cx, cy, w * 0.13, cols[(i + 3) % len(cols)], ow=0)
        speck_face(c, cx, cy, w * 0.16)
        return c.done()
    return paint


def paint_anti(i, n):
    def paint(w, h):
        c = Canvas(w, h)
        cx, cy = w / 2, h / 2
        a0 = 360 * i / n
        c.circle(cx, cy, w * 0.38, 0x2A1E3A, ow=1.6)
        for k in range(3):
            a = math.radians(a0 + 120 * k)
            pts = [(cx + math.cos(a + t * 0.35) * w * 0.34 * (1 - t * 0.25),
                    cy + math.sin(a + t * 0.35) * w * 0.34 * (1 - t * 0.25)) for t in range(8)]
            c.line(pts, 0xB06BFF, 2.0)
        c.circle(cx, cy, w * 0.12, 0x00FF6F, ow=1.0)
        return c.done()
    return paint


def paint_actiontile(i, n, col=0x528A8A, heal=False):
    def paint(w, h):
        c = Canvas(w, h)
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * i / n)
        c.rect(4, 4, w - 4, h - 4, col, ow=1.6, radius=6)
        c.rect(7, 7, w - 7, h - 7, light(col, 0.15 + 0.25 * pulse), ow=0, radius=4)
        cx, cy = w / 2, h / 2
        arm = w * 0.3
        glow = mix(0xFFFFFF, 0xFFE45C, pulse)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            tip = (cx + dx * arm, cy + dy * arm)
            c.stroke([(cx, cy), tip], glow, 2.0)
            px, py = -dy, dx
            c.poly([(tip[0] + dx * 3, tip[1] + dy * 3), (tip[0] + px * 3, tip[1] + py * 3),
                    (tip[0] - px * 3, tip[1] - py * 3)], glow, ow=0.8)
        if heal:
            c.rect(cx - 5, cy - 1.8, cx + 5, cy + 1.8, 0xFF6A8A, ow=0.6)
            c.rect(cx - 1.8, cy - 5, cx + 1.8, cy + 5, 0xFF6A8A, ow=0.6)
        else:
            c.circle(cx, cy, 3.5, glow, ow=1.0)
        return c.done()
    return paint


def paint_buff(abbr, col, i, n):
    """Buff tiles, each its own outline and glyph: a round lock, an
    eight-pointed badge of diamonds, a square of arrows with a bolt, a heart
    with a cross."""
    def paint(w, h):
        c = Canvas(w, h)
        cx, cy = w / 2, h / 2
        t = i / n
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * t)
        if abbr == "BF_RNDLINEAGELOCK":
            c.circle(cx, cy, w * 0.38, col, ow=1.6)
            c.circle(cx, cy, w * 0.3, light(col, 0.25), ow=0)
            c.rect(cx - 7, cy - 2, cx + 7, cy + 9, ui.GOLD)
            c.ellipse(cx, cy - 4, 5, 6, (0, 0, 0, 0), ow=2.0, outline=0xDDE6EE)
            for k in range(4):
                a = math.radians(360 * t + 90 * k)
                c.circle(cx + math.cos(a) * w * 0.32, cy + math.sin(a) * w * 0.32, 2.4,
                         list(C.LINEAGES.values())[(k + i) % 8][1], ow=0.6)
        elif abbr == "BF_5THTIER":
            c.poly(star_points(cx, cy, w * 0.44, w * 0.34, 8, -90 + 45 * t), col, ow=1.6)
            c.circle(cx, cy, w * 0.27, light(col, 0.3), ow=0)
            for k in range(5):
                y = (cy - 12 + ((k * 7 + i * 3) % 24))
                x = cx - 10 + k * 5
                c.poly([(x, y - 3), (x + 2, y), (x, y + 3), (x - 2, y)], 0xFFFFFF, ow=0.6)
        elif abbr == "BF_LINEACT":
            c.rect(5, 5, w - 5, h - 5, col, ow=1.6, radius=4)
            arm = w * 0.3 * (0.85 + 0.15 * pulse)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                tip = (cx + dx * arm, cy + dy * arm)
                c.stroke([(cx, cy), tip], 0xFFFFFF, 1.6)
                c.poly([(tip[0] + dx * 3, tip[1] + dy * 3), (tip[0] - dy * 3, tip[1] + dx * 3),
                        (tip[0] + dy * 3, tip[1] - dx * 3)], 0xFFFFFF, ow=0.8)
            c.poly([(cx + 1, cy - 8), (cx - 5, cy + 1), (cx - 1, cy + 1), (cx - 2, cy + 8), (cx + 5, cy - 1),
                    (cx + 1, cy - 1)], mix(0xFFE45C, 0xFFFFFF, pulse), ow=1.0)
        else:   # BF_LINEHEAL
            c.poly(shape_points("heart", cx, cy - 1, w * 0.42), col, ow=1.6)
            c.rect(cx - 9, cy - 3, cx + 9, cy + 3, 0xFFFFFF, ow=0.8)
            c.rect(cx - 3, cy - 9, cx + 3, cy + 9, 0xFFFFFF, ow=0.8)
            c.rect(cx - 7.5, cy - 1.6, cx + 7.5, cy + 1.6, mix(0xFF6A8A, 0xFFB0C0, pulse), ow=0)
            c.rect(cx - 1.6, cy - 7.5, cx + 1.6, cy + 7.5, mix(0xFF6A8A, 0xFFB0C0, pulse), ow=0)
        return c.done()
    return paint


def paint_obstacle(shape, stage):
    ground, accent = C.STAGES[stage][1], C.STAGES[stage][2]
    def paint(w, h):
        c = Canvas(w, h)
        cx, gy = w / 2, h - 8
        c.ellipse(cx, gy + 2, 20, 4, (0, 0, 0, 70), ow=0)
        if shape == "rock":
            base = mix(0x8A8A92, accent, 0.35)
            c.poly([(cx - 20, gy + 2), (cx - 16, gy - 16), (cx - 4, gy - 26), (cx + 12, gy - 22),
                    (cx + 21, gy - 6), (cx + 18, gy + 2)], base, ow=1.6)
            c.poly([(cx - 10, gy - 16), (cx - 3, gy - 22), (cx + 6, gy - 19)], light(base, 0.35), ow=0)
            c.line([(cx + 2, gy - 10), (cx + 10, gy - 4)], dark(base, 0.3), 1.0)
        elif shape == "tree":
            c.rect(cx - 4, gy - 14, cx + 4, gy + 2, 0x8B5A2B)
            c.circle(cx, gy - 24, 15, 0x3F9A3A, ow=1.6)
            c.circle(cx - 5, gy - 29, 5, 0x6CC95A, ow=0)
        elif shape == "ice":
            c.poly([(cx - 18, gy + 2), (cx - 12, gy - 22), (cx - 2, gy - 30), (cx + 8, gy - 20),
                    (cx + 18, gy + 2)], 0xA8E6FF, ow=1.6)
            c.poly([(cx - 8, gy - 18), (cx - 2, gy - 26), (cx + 2, gy - 14)], 0xFFFFFF, ow=0)
        elif shape == "lava":
            c.ellipse(cx, gy - 4, 21, 9, 0x5A2A22, ow=1.6)
            c.ellipse(cx, gy - 5, 16, 6, 0xFF7A2A, ow=0.8)
            c.ellipse(cx - 3, gy - 6, 7, 2.5, 0xFFE45C, ow=0)
        elif shape == "cactus":
            c.rect(cx - 5, gy - 32, cx + 5, gy + 2, 0x4FA048, radius=5)
            c.rect(cx - 15, gy - 22, cx - 9, gy - 8, 0x4FA048, radius=3)
            c.rect(cx + 9, gy - 26, cx + 15, gy - 12, 0x4FA048, radius=3)
            c.line([(cx - 9, gy - 10), (cx - 5, gy - 10)], 0x4FA048, 3)
            c.line([(cx + 9, gy - 14), (cx + 5, gy - 14)], 0x4FA048, 3)
            c.circle(cx, gy - 33, 3, 0xFF6BB0, ow=0.8)
        elif shape == "barrel":
            c.rect(cx - 13, gy - 28, cx + 13, gy + 2, 0x9C6B3C, radius=4)
            for y in (gy - 22, gy - 4):
                c.rect(cx - 13, y - 1.5, cx + 13, y + 1.5, 0x5A5F66, ow=0.6)
            c.circle(cx, gy - 13, 4, 0xFFE45C, ow=0.8)
        elif shape == "shrub":
            for dx, r in ((-9, 10), (9, 10), (0, 13)):
                c.circle(cx + dx, gy - 10 - (4 if dx == 0 else 0), r, 0x6E8A4A, ow=1.6)
            c.circle(cx - 3, gy - 18, 3, 0xD0E08A, ow=0)
        return c.done()
    return paint


# -------------------------------------------------------- characters ----

def figure_frames(prefix, atlas, look, anims, w, h, u, proc_frame=5.0, what="", held=False):
    for anim, n in anims:
        for i, pose in enumerate(poses(anim, n, proc_frame, held)):
            name = "%s/%s/%s" % (prefix, anim, pad2(i + 1))
            add(name, atlas, w, h, "%s, %s %d/%d" % (what, anim, i + 1, n),
                (lambda look=look, pose=pose, u=u: lambda W, H: draw_figure(W, H, look, pose, u))(),
                fixed=False)


def unit_frames():
    for abbr, (name, lin, level, col, pf) in C.UNITS.items():
        n = max(8, int(math.ceil(pf)) + 4)
        figure_frames("e/units/" + abbr, "all", unit_look(abbr), [("proc", n)], 32, 32, 1.0, pf,
                      "%s (%s level %d)" % (name.lower(), C.LINEAGES[lin][0].lower(), level), held=True)
        # the intro screen shows the first frame of the same animation
        figure_frames("units/" + abbr, "intro", unit_look(abbr), [("proc", 1)], 32, 32, 1.0, pf,
                      name.lower() + " on the menu", held=True)


def enemy_size(kind):
    boss = C.ENEMIES[kind][6]
    return (88, 76, 1.7) if boss else (52, 60, 1.4)


def enemy_frames():
    for kind, (abbr, name, col, body, charges, looping, boss, pf) in C.ENEMIES.items():
        w, h, u = enemy_size(kind)
        anims = [("idle", 4), ("walk", 4), ("proc", max(6, int(math.ceil(pf)) + 3))]
        if charges:
            anims += [("charge", 5), ("chargeloop", 4), ("in", 5), ("out", 5)]
        figure_frames("e/enemies/" + abbr, "all", enemy_look(kind), anims, w, h, u, pf, name.lower())
    for kind in C.INTRO_ENEMIES:
        abbr = C.ENEMIES[kind][0]
        w, h, u = enemy_size(kind)
        figure_frames("enemies/" + abbr, "intro", enemy_look(kind), [("idle", 1)], w, h, u, 5,
                      C.ENEMIES[kind][1].lower() + " on the menu")


def protectee_frames():
    for abbr in C.PROTECTEES:
        figure_frames("e/protectees/" + abbr, "all", protectee_look(abbr),
                      [("idle", 4), ("walk", 4), ("fume", 4), ("death", 6), ("dead", 1)],
                      32, 36, 1.0, 5, abbr.lower())


# ------------------------------------------------------- strikers, fx ----

def paint_striker(look, i, n, trail=False):
    def paint(w, h):
        c = Canvas(w, h)
        cx, cy = w / 2, h / 2
        t = i / max(1, n)
        wob = math.sin(2 * math.pi * t)
        nod = math.cos(2 * math.pi * t)     # with wob, a phase no two frames share
        if trail:
            r = (w / 2 - 1) * (1 - i / (n + 1))
            c.circle(cx, cy, r, rgb(0xFFF2A8, 200 - 50 * i), ow=0)
            return c.done()
        if look == "arrow":
            c.stroke([(cx - 9, cy), (cx + 7, cy)], 0x8B5A2B, 1.2)
            c.poly([(cx + 10, cy), (cx + 5, cy - 3), (cx + 5, cy + 3)], 0xDDE6EE, ow=0.8)
            c.poly([(cx - 9, cy), (cx - 12, cy - 3), (cx - 7, cy)], 0xE04A4A, ow=0.6)
        elif look in ("dagger", "bone"):
            col = 0xDDE6EE if look == "dagger" else 0xE8E2D0
            c.poly([(cx - 6, cy - 2), (cx + 8, cy), (cx - 6, cy + 2)], col, ow=0.8)
            c.stroke([(cx - 9, cy), (cx - 6, cy)], 0x8B5A2B, 1.6)
        elif look == "axe":
            c.stroke([(cx - 7, cy + 5), (cx + 5, cy - 5)], 0x8B5A2B, 1.3)
            c.poly([(cx + 2, cy - 8), (cx + 9, cy - 6), (cx + 6, cy + 1)], 0xCFD8E0, ow=0.8)
        elif look == "bullet":
            # a brass slug with a streak that flickers behind it
            tail = 3 + 5 * t
            c.line([(cx - 3 - tail, cy), (cx - 2, cy)], (255, 240, 190, 170), 1.6)
            c.poly([(cx - 3, cy - 2.5), (cx + 2, cy - 2.5), (cx + 5, cy), (cx + 2, cy + 2.5), (cx - 3, cy + 2.5)],
                   0xE8C060, ow=1.0)
        elif look in ("rock", "blob"):
            col = {"rock": 0x8A8A92, "blob": 0x9DBB86}[look]
            if look == "blob":      # a wobbling gob of spit
                c.ellipse(cx, cy, 5 + wob, 5 - wob, col, ow=1.0)
                c.circle(cx + 2 * nod, cy + 2 * wob, 1.4, light(col, 0.6), ow=0)
            else:
                c.circle(cx, cy, 5, col, ow=1.0)
        elif look == "star":
            c.poly(star_points(cx, cy, 7, 3, 4, 45 * i), 0xB8C2CC, ow=0.8)
        elif look == "flask":
            c.circle(cx, cy + 1, 5, 0x7CFF6B, ow=1.0)
            c.rect(cx - 1.5, cy - 7, cx + 1.5, cy - 3, 0xE0F0FF, ow=0.6)
        elif look == "note":
            c.circle(cx - 2, cy + 4, 3, 0xFFE8A0, ow=1.0)
            c.stroke([(cx + 1, cy + 4), (cx + 1, cy - 7), (cx + 6, cy - 4)], 0xFFE8A0, 1.0)
        elif look == "moose":
            c.ellipse(cx, cy + 2, 9, 5, 0x8B5A2B)
            hy = cy - 2 + 1.2 * nod
            c.circle(cx + 8, hy, 4, 0x8B5A2B)
            c.stroke([(cx + 8, hy - 3), (cx + 5, hy - 8 - wob)], 0xE8D8B0, 1.2)
            c.stroke([(cx + 9, hy - 3), (cx + 12, hy - 8 + wob)], 0xE8D8B0, 1.2)
            for k, lx in enumerate((cx - 6, cx + 4)):
                c.stroke([(lx, cy + 5), (lx + (2 if (i + k) % 2 else -2), cy + 10)], 0x5A3A22, 1.2)
        elif look == "net":
            r = 4 + 6 * (i + 1) / n
            c.circle(cx, cy, r, (0, 0, 0, 0), ow=1.2, outline=0xB8A070)
            c.line([(cx - r, cy), (cx + r, cy)], 0xB8A070, 0.8)
            c.line([(cx, cy - r), (cx, cy + r)], 0xB8A070, 0.8)
        elif look == "feather":
            c.poly([(cx - 8, cy + 2), (cx + 8, cy - 2), (cx - 4, cy - 3)], 0x5A5F66, ow=0.8)
        elif look == "bat":
            f = 3 * wob
            by = cy + nod
            c.poly([(cx, by), (cx - 9, by - 4 - f), (cx - 5, by + 2), (cx, by + 2), (cx + 5, by + 2),
                    (cx + 9, by - 4 - f)], 0x3A0A12, ow=0.8)
        elif look == "card":
            c.rect(cx - 4, cy - 6, cx + 4, cy + 6, 0xFFFFFF, ow=0.8)
            c.circle(cx, cy, 2, 0xD03030, ow=0)
        elif look == "whistle":
            c.circle(cx, cy, 4 + wob, (0, 0, 0, 0), ow=1.2, outline=0x4FC3F7)
            c.circle(cx + nod, cy + wob, 2, 0x4FC3F7, ow=0.6)
        elif look == "book":
            c.rect(cx - 6, cy - 4, cx + 6, cy + 4, 0x8A3A3A, ow=0.8, radius=1)
            c.line([(cx, cy - 4), (cx, cy + 4)], 0xFFF4D6, 0.8)
        else:
            col = {"bolt": 0x7FD0FF, "holy": 0xFFF2A8, "skull": 0x9CFF6A, "fireball": 0xFF7A2A,
                   "plague": 0x9CFF6A, "orb": 0xC080FF}.get(look, 0xFFFFFF)
            r = 5.5 + 1.2 * wob
            c.circle(cx, cy, r + 2, rgb(col, 90), ow=0)
            c.circle(cx, cy, r, col, ow=1.0)
            c.circle(cx + r * 0.45 * nod, cy + r * 0.45 * wob, r * 0.4, light(col, 0.7), ow=0)
            if look == "skull":
                c.circle(cx - 1.5, cy, 1, INK, ow=0)
                c.circle(cx + 1.5, cy, 1, INK, ow=0)
        img = c.done()
        if n > 1 and look in STRIKER_SPIN:
            # tumbling or swaying through the flight, one step a frame
            spin, sway = STRIKER_SPIN[look]
            img = transform(img, angle=spin * i / n + sway * wob, dy=int(round(2 * nod)) if sway else 0)
        return img
    return paint


# Strikers whose look alone does not move: (degrees turned over the whole
# flight, degrees of sway either way)
STRIKER_SPIN = {"note": (0, 18), "feather": (0, 25), "card": (360, 0), "book": (360, 0), "flask": (360, 0),
                "bullet": (0, 0), "blob": (0, 0)}


def paint_groundstrike(stage, i, second):
    accent = C.STAGES[stage][2]
    def paint(w, h):
        c = Canvas(w, h)
        cx, gy = w / 2, h - 6
        t = (i + 1) / 5
        if second:
            for k in range(5):
                a = math.radians(200 + k * 35)
                r = 6 + 18 * t
                c.poly([(cx + math.cos(a) * r, gy + math.sin(a) * r * 0.8), (cx + math.cos(a) * (r + 6),
                        gy + math.sin(a) * (r + 6) * 0.8 - 4), (cx + math.cos(a) * (r + 2), gy - 1)],
                       light(accent, 0.2), ow=1.0)
        else:
            c.ellipse(cx, gy, 6 + 20 * t, 3 + 5 * t, rgb(dark(accent, 0.2), int(220 - 120 * t)), ow=1.2)
            c.line([(cx - 12 * t, gy), (cx + 12 * t, gy - 2)], INK, 1.0)
        return c.done()
    return paint


def paint_effect(abbr, i, n, tint=None):
    def paint(w, h):
        c = Canvas(w, h)
        cx, cy = w / 2, h / 2
        t = (i + 1) / n
        a = 1 - t * 0.85
        if abbr in ("DUST", "WHITEDUST"):
            col = 0xD8C8A8 if abbr == "DUST" else 0xFFFFFF
            for k in range(6):
                ang = math.radians(k * 60 + 15)
                r = 4 + 20 * t
                c.circle(cx + math.cos(ang) * r, cy + math.sin(ang) * r * 0.8, 7 * (1 - t) + 2,
                         rgb(col, int(230 * a)), ow=0.8, outline=rgb(dark(col, 0.4), int(200 * a)))
        elif abbr in ("SPARKLE", "LINEAGE"):
            col = tint or 0xFFFFFF      # white: the game tints them
            for k in range(5):
                ang = math.radians(k * 72 + 40 * t)
                r = 6 + 18 * t
                s = 5 * math.sin(math.pi * min(1, t + k * 0.1)) + 1
                c.poly(star_points(cx + math.cos(ang) * r, cy + math.sin(ang) * r, s, s * 0.35, 4),
                       rgb(col, int(255 * a)), ow=0.6, outline=rgb(INK, int(200 * a)))
        elif abbr == "CURE":
            for k in range(4):
                y = cy + 14 - 30 * ((t + k * 0.25) % 1)
                x = cx - 12 + k * 8
                s = 3.5
                col = rgb(0x6CE06C, int(255 * a))
                c.rect(x - s, y - 1.2, x + s, y + 1.2, col, ow=0.5, outline=rgb(INK, int(200 * a)))
                c.rect(x - 1.2, y - s, x + 1.2, y + s, col, ow=0.5, outline=rgb(INK, int(200 * a)))
            c.ellipse(cx, cy + 14, 16 * (1 - t) + 4, 4, rgb(0x6CE06C, int(120 * a)), ow=0)
        elif abbr == "HAIL":
            for k in range(6):
                x = cx - 18 + k * 7
                y = cy - 24 + ((k * 11 + 48 * t) % 48)
                c.poly([(x, y - 4), (x + 2, y), (x, y + 4), (x - 2, y)], rgb(0xDFF6FF, int(255 * a)), ow=0.6)
        elif abbr == "ANTI":
            r = 4 + 24 * t
            c.circle(cx, cy, r, rgb(0xB06BFF, int(160 * a)), ow=1.5, outline=rgb(0x2A1E3A, int(255 * a)))
            c.circle(cx, cy, r * 0.5, rgb(0x00FF6F, int(200 * a)), ow=0)
        elif abbr == "CHEMICALS_RED":
            for k in range(7):
                ang = math.radians(k * 51)
                r = 3 + 22 * t
                c.circle(cx + math.cos(ang) * r, cy + math.sin(ang) * r, 4 * (1 - t) + 1.5,
                         rgb(0xE0302A, int(255 * a)), ow=0.6)
        elif abbr == "DEFLECT_BUBBLE":
            r = 12 + 12 * t
            c.circle(cx, cy, r, rgb(0x7FD0FF, int(90 * a)), ow=1.6, outline=rgb(0xDFF6FF, int(255 * a)))
            c.ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.25, r * 0.15, rgb(0xFFFFFF, int(220 * a)), ow=0)
        elif abbr == "LINEACT":
            c.rect(2, 2, w - 2, h - 2, rgb(0xFFE45C, 110), ow=2.0, outline=0xFFE45C, radius=6)
        return c.done()
    return paint


# --------------------------------------------------------- board bits ----

# Each lineage's tile is a pattern of its own that repeats seamlessly every
# 13 texels: stripes rising or falling, bands across or down, a checker,
# dots, crosses or waves. MACABRE's very dark colour is lifted so that it
# shows on the dark ground.
LINEAGE_TILE_LIFT = {"MACABRE": 0x6A6A92}
LINEAGE_PATTERNS = {
    "RANGED": ("stripes rising to the right", lambda x, y: (x + y) % 13 < 7),
    "ROGUE": ("stripes falling to the right", lambda x, y: (x - y) % 13 < 7),
    "MACABRE": ("bands across", lambda x, y: y % 13 < 6),
    "LAWMEN": ("bands down", lambda x, y: x % 13 < 6),
    "WARMONGER": ("a checker", lambda x, y: (x // 13 + y // 13) % 2 == 0),
    "WISE": ("dots", lambda x, y: (x % 13 - 6) ** 2 + (y % 13 - 6) ** 2 <= 16),
    "MAGICAL": ("crosses", lambda x, y: (abs(x % 13 - 6) <= 1 and abs(y % 13 - 6) <= 5) or
                (abs(y % 13 - 6) <= 1 and abs(x % 13 - 6) <= 5)),
    "MUSICAL": ("waves", lambda x, y: (y + round(3 * math.sin(2 * math.pi * x / 13))) % 13 < 5),
}


def paint_lineage_tile(lineage, col):
    inside = LINEAGE_PATTERNS[lineage][1]
    def paint(w, h):
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        px = img.load()
        for y in range(h):
            for x in range(w):
                if inside(x, y):
                    px[x, y] = rgb(col)
        return img
    return paint


def _stage_marks(c, stage, w, h, ground, accent):
    """The texture of a stage's ground: grass tufts, cracked ice sheets, rock
    with lava seams, sand ripples, riveted plates or temple bricks."""
    deep = dark(ground, 0.55)
    pale = light(ground, 0.6)
    if stage == 1:                       # tufts of grass, a few flowers
        for y in range(0, h + 8, 8):
            for x in range(0, w + 8, 8):
                jx = (x * 7 + y * 13) % 5 - 2
                bx, by = x + jx + (4 if (y // 8) % 2 else 0), y + 6
                c.line([(bx - 3, by), (bx - 2, by - 5), (bx, by)], dark(ground, 0.65), 2.0)
                c.line([(bx, by), (bx + 2, by - 6), (bx + 3, by)], dark(ground, 0.65), 2.0)
        for i in range(w * h // 300):
            c.circle((i * 71 + 29) % w, (i * 97 + 41) % h, 2.2, 0xFFF4D6, ow=0)
    elif stage == 2:                     # ice sheets split by cracks, glints
        for y in range(0, h + 20, 20):
            for x in range(0, w + 20, 20):
                j = (x * 5 + y * 3) % 7 - 3
                c.line([(x, y + j), (x + 20, y + 20 - j)], deep, 2.2)
                c.line([(x + 20, y + j), (x + 10, y + 10)], deep, 2.2)
        for i in range(w * h // 400):
            c.poly(star_points((i * 43 + 17) % w, (i * 59 + 3) % h, 3, 1, 4), 0xFFFFFF, ow=0)
    elif stage == 3:                     # dark rock with glowing lava seams
        for i in range(w * h // 90):
            c.ellipse((i * 41 + 7) % w, (i * 73 + 31) % h, 4, 3, deep, ow=0)
        for y in range(0, h + 16, 16):
            pts = [(x, y + 5 * math.sin(x * 0.11 + y)) for x in range(-4, w + 5, 4)]
            c.line(pts, dark(accent, 0.2), 3.6)
            c.line(pts, 0xFFB040, 2.0)
    elif stage == 4:                     # sand ripples and pebbles
        for y in range(0, h + 9, 9):
            pts = [(x, y + 2.5 * math.sin(x * 0.25 + y)) for x in range(-3, w + 4, 3)]
            c.line(pts, dark(ground, 0.45), 2.6)
        for i in range(w * h // 600):
            c.circle((i * 53 + 19) % w, (i * 79 + 5) % h, 1.8, deep, ow=0)
    elif stage == 5:                     # riveted metal plates
        size = 24 if w > 24 else 12
        for y in range(0, h + 1, size):
            c.line([(0, y), (w, y)], deep, 3.2)
        for x in range(0, w + 1, size):
            c.line([(x, 0), (x, h)], deep, 3.2)
        for y in range(0, h, size):        # every other plate darker
            for x in range(0, w, size):
                if (x // size + y // size) % 2:
                    c.rect(x, y, x + size, y + size, dark(ground, 0.45), ow=0)
        for y in range(0, h, size):
            for x in range(0, w, size):
                for dx, dy in ((4, 4), (size - 4, 4), (4, size - 4), (size - 4, size - 4)):
                    c.circle(x + dx, y + dy, 1.5, pale, ow=0)
    elif stage == 6:                     # temple bricks in courses
        bh = 12 if h > 24 else 8
        for row, y in enumerate(range(0, h + 1, bh)):
            off = bh if row % 2 else 0
            for x in range(-off, w + 1, 2 * bh):
                c.rect(x + 2, y + 2, x + 2 * bh - 2, y + bh - 2, light(ground, 0.12), ow=0)
            c.line([(0, y), (w, y)], deep, 3.0)
            for x in range(-off, w + 1, 2 * bh):
                c.line([(x, y), (x, y + bh)], deep, 3.0)


# Where the 6 x 6 board lies on a map, in map pixels (the map is drawn at
# twice its size, the board's tiles are 26 map pixels wide).
MAP_BOARD = (18, 87, 174, 243)


# The plate's lightness (CIE L*) per stage: far enough apart that two stages
# still look different where the plate lies, whatever colours a player sees.
PLATE_LIGHTNESS = {1: 86, 2: 86, 3: 14, 4: 52, 5: 50, 6: 16}


def _luminance(c):
    """The relative luminance of a colour, 0 to 1."""
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb(c)[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def _lightness(c):
    y = _luminance(c)
    return 116 * (y ** (1 / 3) if y > 0.008856 else 7.787 * y + 16 / 116) - 16


def _plate_colour(ground, target):
    """The ground's colour taken towards white or black until its lightness is
    the target's."""
    lo, hi = 0.0, 1.0
    towards = (255, 255, 255, 255) if _lightness(ground) < target else (0, 0, 0, 255)
    for _ in range(30):
        t = (lo + hi) / 2
        if (_lightness(mix(ground, towards, t)) < target) == (towards[0] == 255):
            lo = t
        else:
            hi = t
    return mix(ground, towards, (lo + hi) / 2)[:3] + (255,)


def paint_map(stage):
    """The stage's ground all over, with a calm plate under the board: the
    ground's own colour over its texture, so that the tiles, the specks and
    the cursor read clearly, framed by a dark rim."""
    name, ground, accent = C.STAGES[stage]
    def paint(w, h):
        c = Canvas(w, h, bg=ground)
        _stage_marks(c, stage, w, h, ground, accent)
        c.rect(0, 0, w, 8, dark(accent, 0.1), ow=0)
        x0, y0, x1, y1 = MAP_BOARD
        c.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, dark(ground, 0.55), ow=0, radius=4)
        c.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, light(ground, 0.18), ow=0, radius=2)
        img = c.done()
        plate = Canvas(w, h)
        plate.rect(x0, y0, x1, y1, _plate_colour(ground, PLATE_LIGHTNESS[stage]), ow=0)
        img.alpha_composite(plate.done())
        return img
    return paint


def paint_ground_tile(stage):
    name, ground, accent = C.STAGES[stage]
    def paint(w, h):
        c = Canvas(w, h, bg=ground)
        _stage_marks(c, stage, w, h, ground, accent)
        return c.done()
    return paint


# Hit-point bars. The frame is 98 units wide and centred on its entity, so
# all its ink stands in the middle HP_SPAN columns: neighbours' bars keep
# apart and a bar over an edge column stays on the stage. Up to 16 hit
# points a bar is one dot each, with a clear column between dots (two rows
# above 8); 20, 32 and 64 are segmented bars that fill by the hit point.
HP_SPAN = 48
HP_DOTS_MAX = 16
HP_SEGMENTS = {20: 5, 32: 4, 64: 8}
HP_RIM = (28, 20, 36, 255)
HP_FIELD = (52, 40, 62, 255)
HP_LOST = (124, 68, 80, 255)
HP_LIVE = (108, 224, 108, 255)
HP_LOW = (240, 90, 74, 255)


def _hp_plate(img, x0, y0, x1, y1):
    """A plate from (x0, y0) to (x1, y1), ends included: a rim one texel
    wide with clipped corners round a dark field."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            corner = x in (x0, x1) and y in (y0, y1)
            if corner:
                continue
            edge = x in (x0, x1) or y in (y0, y1)
            img.putpixel((x, y), HP_RIM if edge else HP_FIELD)


def hp_layout(orig):
    """Rows of dots (or segments) of a bar: per row, its count; the width
    and height of one dot or segment; texels per hit point of a segment."""
    if orig <= HP_DOTS_MAX:
        rows = 1 if orig <= 8 else 2
        per = -(-orig // rows)
        w = min(5, (HP_SPAN - 4 - (per - 1)) // per)
        return [orig // rows + (orig % rows > r) for r in range(rows)], w, 4 if rows == 1 else 3
    segs = HP_SEGMENTS[orig]
    w = (HP_SPAN - 4 - (segs - 1)) // segs
    return [segs], w, 4


def paint_hp(orig, curr):
    def paint(w, h):
        img = Image.new("RGBA", (w, h))
        rows, dw, dh = hp_layout(orig)
        per = max(rows)
        inner_w = per * dw + (per - 1)
        inner_h = len(rows) * dh + (len(rows) - 1)
        pw, ph = inner_w + 4, inner_h + 4
        x0 = (w - pw) // 2
        y0 = (h - ph) // 2
        if x0 < (w - HP_SPAN) // 2 or x0 + pw > (w + HP_SPAN) // 2:
            raise ValueError("hit-point bar of %d wider than %d" % (orig, HP_SPAN))
        _hp_plate(img, x0, y0, x0 + pw - 1, y0 + ph - 1)
        live = HP_LOW if curr <= orig * 0.3 else HP_LIVE
        if orig <= HP_DOTS_MAX:
            k = 0
            for r, n in enumerate(rows):
                rx = x0 + 2 + (inner_w - (n * dw + n - 1)) // 2
                for i in range(n):
                    col = live if k < curr else HP_LOST
                    k += 1
                    for y in range(dh):
                        for x in range(dw):
                            img.putpixel((rx + i * (dw + 1) + x, y0 + 2 + r * (dh + 1) + y), col)
            return img
        # a segmented bar fills by the hit point, a texel partly where one
        # hit point ends inside it
        segs = rows[0]
        per_seg = orig / segs
        for sgi in range(segs):
            left = max(0.0, min(per_seg, curr - sgi * per_seg)) / per_seg * dw
            for x in range(dw):
                share = max(0.0, min(1.0, left - x))
                col = mix(HP_LOST, live, share)
                for y in range(dh):
                    img.putpixel((x0 + 2 + sgi * (dw + 1) + x, y0 + 2 + y), col)
        return img
    return paint


# Turn-meter bubbles. A bubble fills as a clock hand sweeps from its top,
# a twentieth of the turn a step, in blue over a dark well: one step short
# of full leaves a dark notch at the top. A full bubble (its still frame
# and every frame of its glow) is a gold disc with a shine, lighter than
# any blue step, so it stands apart from every bubble still filling.
BUBBLE_STEPS = 20
BUBBLE_WELL = 0x1A2238
BUBBLE_FILL = 0x2F86D0
BUBBLE_FULL = 0xFFC83A
BUBBLE_FULL_LIGHT = 0xFFE58A


def _bubble_full(c, w, h, r, col):
    c.circle(w / 2, h / 2, r, col, ow=1.2)
    c.ellipse(w * 0.38, h * 0.33, 3.2, 2.2, (255, 255, 255, 220), ow=0)


def paint_bubble(fill):
    def paint(w, h):
        c = Canvas(w, h)
        r = w / 2 - 1.5
        if fill >= BUBBLE_STEPS:
            _bubble_full(c, w, h, r, BUBBLE_FULL)
            return c.done()
        c.circle(w / 2, h / 2, r, BUBBLE_WELL, ow=1.2)
        if fill > 0:
            ri = r - 1.0
            box = [((w / 2 - ri) * SS), ((h / 2 - ri) * SS), ((w / 2 + ri) * SS), ((h / 2 + ri) * SS)]
            c.d.pieslice(box, -90, -90 + 360 * fill / BUBBLE_STEPS, fill=rgb(BUBBLE_FILL))
        return c.done()
    return paint


def paint_bubble_anim(i, n):
    def paint(w, h):
        c = Canvas(w, h)
        t = 0.5 + 0.5 * math.sin(2 * math.pi * i / n)
        _bubble_full(c, w, h, w / 2 - 1.5 - 1.0 * t, mix(BUBBLE_FULL, BUBBLE_FULL_LIGHT, t))
        return c.done()
    return paint


# Mini status icons: 9 x 9 pixel pictures, each its own outline and glyph.
# k ink, c the status colour, l its light shade, d its dark shade, w white,
# y yellow, r red, . clear.
STATUS_ICONS = {
    "BLINDED": ("303030", [".kkkkkkk.", "kwwwwwwrk", "kwkkkkrwk", "kwkwkrkwk", "kwkkrkkwk",
                           "kwwrwwwwk", "krkkkkkkk", "rk.......", "........."]),
    "CELERITY": ("4FC3F7", ["...kkkk..", "..kllck..", ".kllck...", "kllckkkk.", "kcccccck.",
                            ".kkkkcck.", "...kcck..", "..kcck...", "..kkk...."]),
    "DEFLECT": ("7FD0FF", ["kkkkkkkkk", "kllllllck", "klwwwwlck", "klwkkwlck", "kllwwllck",
                           ".kllllck.", ".kccccck.", "..kccck..", "...kkk..."]),
    "EXPOSED": ("FF9A2A", ["....k....", "..kkckk..", ".kcc.cck.", ".kc...ck.", "kc..r..ck",
                           ".kc...ck.", ".kcc.cck.", "..kkckk..", "....k...."]),
    "FROZEN": ("A8E6FF", ["....k....", ".k.kwk.k.", "..kwlwk..", ".kwklkwk.", "kwlkwklwk",
                          ".kwklkwk.", "..kwlwk..", ".k.kwk.k.", "....k...."]),
    "FURY": ("E0302A", ["....k....", "...kck...", "..kcck.k.", ".kccyckck", ".kcyycck.",
                        "kcyyyyck.", "kcywwyck.", ".kcyycck.", "..kkkkk.."]),
    "HOT": ("6CE06C", ["...kkk...", "...kwk...", "...kwk...", "kkkkwkkkk", "kwwwwwwwk",
                       "kkkkwkkkk", "...kwk...", "...kwk...", "...kkk..."]),
    "NIGHTMARE": ("8388B9", ["..kkkk...", ".kllk....", "kllk.....", "kllk.....", "kllk...y.",
                             "kllck....", ".kllcckk.", "..kkkkk..", "........."]),
    "PETRIFIED": ("8A8A92", [".........", "..kkkkk..", ".kllllck.", "kllkllcck", "klllkccck",
                             "kllkcccck", "kcccccddk", ".kkkkkkk.", "........."]),
    "PLAGUED": ("9CFF6A", ["..kkkkk..", ".kwwwwwk.", "kwkkwkkwk", "kwkkwkkwk", "kwwwkwwwk",
                           ".kwwwwwk.", "..kwkwk..", "..kkkkk..", "........."]),
    "POISONED": ("9A4FD0", ["....k....", "...kck...", "...kck...", "..kclck..", ".kcllcck.",
                            ".kclccck.", ".kccccck.", "..kccck..", "...kkk..."]),
    "PROTECT": ("F5C542", ["kkkkkkkkk", "kcccwccck", "kcccwccck", "kcwwwwwck", "kcccwccck",
                           "kcccwccck", "kccccccck", ".kkkkkkk.", "........."]),
    "TAR": ("2A2A30", [".........", "...kkk...", "..kwcck..", ".kwcccck.", ".kccccck.",
                       "kccccccck", "kccckccck", ".kkk.kcck", ".....kkk."]),
    "TRANSFIXED": ("FF6BD6", [".kkkkkkk.", "kwwwwwwwk", "kwkkkkkwk", "kwkwwwkwk", "kwkwkwkwk",
                              "kwkwkkkwk", "kwkwwwwwk", "kwkkkkkkk", ".k......."]),
    "VULNERABLE": ("FF5A5A", [".kk...kk.", "kcck.kcck", "kclckcck.", "kclkccck.", ".kkcckck.",
                              ".kcckcck.", "..kckck..", "...kck...", "....k...."]),
    "INVISIBLE": ("DDE6EE", ["..k.k.k..", ".........", "k.......k", "...w.w...", "k.......k",
                             ".........", "k.......k", ".........", "..k.k.k.."]),
    "UNCLOAKED": ("FFF2A8", ["y...y...y", ".y.....y.", "..kkkkk..", ".kwwwwwk.", "kwwkkkwwk",
                             "kwwkwkwwk", ".kwwkwwk.", "..kkkkk..", "........."]),
    "STUNNED": ("FFE45C", ["k.......k", "kck...kck", ".kck.kck.", "..kcyck..", "...kyk...",
                           "..kcyck..", ".kck.kck.", "kck...kck", "k.......k"]),
}


def paint_status_icon(abbr):
    col, rows = STATUS_ICONS[abbr]
    base = rgb(int(col, 16))
    inks = {"k": INK, "c": base, "l": light(base, 0.45), "d": dark(base, 0.35),
            "w": (255, 255, 255, 255), "y": (255, 228, 92, 255), "r": (224, 48, 42, 255)}
    def paint(w, h):
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        px = img.load()
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch in inks:
                    px[x, y] = inks[ch]
        return img
    return paint


def paint_cursor(alt):
    def paint(w, h):
        c = Canvas(w, h)
        col = 0xFF6A6A if alt else 0xFFFFFF
        L = 12
        for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            x0 = w / 2 - sx * (w / 2 - 3)
            y0 = h / 2 - sy * (h / 2 - 3)
            c.stroke([(x0 + sx * L, y0), (x0, y0), (x0, y0 + sy * L)], col, 2.2)
        return c.done()
    return paint


def paint_moves_left(total, left):
    def paint(w, h):
        c = Canvas(w, h)
        if total == 1:
            c.circle(w / 2, h / 2, 3, 0xFFE45C if left else 0x4A4A5A, ow=0.8)
            return c.done()
        for k in range(total):
            a = math.radians(-90 + 360 * k / total)
            x = w / 2 + math.cos(a) * 3
            y = h / 2 + math.sin(a) * 3 if total > 2 else h / 2
            if total == 2:
                x = w / 2 + (k - 0.5) * 5
            c.circle(x, y, 1.8, 0xFFE45C if k < left else 0x4A4A5A, ow=0.6)
        return c.done()
    return paint


def face_icon(size, kind):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 2, 0xFFE45C, ow=1.2)
    return c.done()


def paint_icon_button(col, icon):
    def paint(w, h, pressed):
        return ui.button(w, h, "", col, pressed, icon=icon)
    return paint


def undo_icon(size, pressed=False):
    c = Canvas(size, size)
    s = size
    pts = [(s * 0.7 + math.cos(math.radians(a)) * s * 0.25, s * 0.55 + math.sin(math.radians(a)) * s * 0.25)
           for a in range(-200, 91, 20)]
    c.stroke(pts, 0xFFFFFF, 2.2)
    c.poly([(s * 0.2, s * 0.45), (s * 0.5, s * 0.28), (s * 0.46, s * 0.62)], 0xFFFFFF, ow=1.0)
    return c.done()


def chest_icon(size, pressed=False, opened=False):
    c = Canvas(size, size)
    s = size
    c.rect(s * 0.15, s * 0.42, s * 0.85, s * 0.85, 0x9C6B3C, radius=2)
    if opened:
        c.poly([(s * 0.15, s * 0.42), (s * 0.85, s * 0.42), (s * 0.95, s * 0.15), (s * 0.25, s * 0.15)], 0xB8804A)
        c.circle(s * 0.5, s * 0.42, s * 0.12, 0xFFE45C, ow=0.8)
    else:
        c.rect(s * 0.15, s * 0.25, s * 0.85, s * 0.45, 0xB8804A, radius=2)
        c.rect(s * 0.44, s * 0.38, s * 0.56, s * 0.55, ui.GOLD, ow=0.8)
    return c.done()


def menu_icon(size, pressed=False):
    c = Canvas(size, size)
    for k in range(3):
        y = size * (0.3 + 0.2 * k)
        c.stroke([(size * 0.25, y), (size * 0.75, y)], 0xFFFFFF, 2.0)
    return c.done()


def restart_icon(size, pressed=False):
    c = Canvas(size, size)
    s = size
    pts = [(s / 2 + math.cos(math.radians(a)) * s * 0.28, s / 2 + math.sin(math.radians(a)) * s * 0.28)
           for a in range(-60, 241, 20)]
    c.stroke(pts, 0xFFFFFF, 2.2)
    c.poly([(s * 0.7, s * 0.12), (s * 0.78, s * 0.42), (s * 0.5, s * 0.3)], 0xFFFFFF, ow=1.0)
    return c.done()


def target_icon(size, pressed=False):
    c = Canvas(size, size)
    for r, col in ((0.38, 0xE0302A), (0.26, 0xFFFFFF), (0.14, 0xE0302A)):
        c.circle(size / 2, size / 2, size * r, col, ow=0.8)
    return c.done()


def list_icon(size, pressed=False):
    c = Canvas(size, size)
    for k in range(3):
        c.rect(size * 0.22, size * (0.25 + 0.2 * k), size * 0.78, size * (0.33 + 0.2 * k), 0xFFFFFF, ow=0.6)
    return c.done()


def note_icon(size, pressed=False):
    c = Canvas(size, size)
    c.circle(size * 0.4, size * 0.68, size * 0.12, 0xFFFFFF, ow=0.8)
    c.stroke([(size * 0.5, size * 0.68), (size * 0.5, size * 0.25), (size * 0.7, size * 0.35)], 0xFFFFFF, 1.6)
    return c.done()


# ------------------------------------------------------ the catalogue ----

def add_button(atlas, name, w, h, caption, col=0x4CAF50, icon=None, blank_up=False, what=None, room=None):
    pre = "ui/btns/" if atlas == "all" else "btns/"
    for state, pressed in (("off", False), ("on", True)):
        if blank_up:
            paint = (lambda W, H, p=pressed: ui.highlight(W, H, 0xFFFFFF, 70) if p else ui.blank(W, H))
        else:
            paint = (lambda W, H, p=pressed: ui.button(W, H, caption, col, p, icon=icon, room=room))
        add(pre + name + "_" + state, atlas, w, h,
            (what or "button %s" % (caption or name).replace("\n", " ").lower()) +
            (" (pressed)" if pressed else ""), paint, trim=False)


def top_scores_plate(W, H, col):
    """The endless level's top-scores plate: its title and the ranks beside
    the two columns of scores the game writes at x 29 and 139 from y 26, in
    "KroTS1" to "KroTS4" at size 8, two lines each (1 and 2 on the first
    row, 3 and 4 below): each rank stands on the row where the digits of its
    line end."""
    img = ui.panel(W, H, col, radius=4)
    title = ui.words("TOP SCORES", "tiny", 0xFFE45C)
    place(img, title, (W - title.width) // 2, 11)
    face = fonts.baked("KroTS1")
    scale, digit, rim = 8 / face.face.size, face.plain["0"], face.face.outline
    foot = digit.yoff - face.raised() + digit.img.height - rim   # the digits' last row, below the line's top
    for rank, x in enumerate((29, 139, 29, 139)):
        stand = int(round(26 + (rank // 2 * face.pitch() + foot) * scale)) - 1
        pic = ui.words("%d." % (rank + 1), "tiny", 0xC8C8C8)
        ui.on_line(img, pic, x - 4 - pic.width, stand + 1 - pic.height, stand + 1, stand)
    return img


def add_text(name, atlas, w, h, text, font="LineActIn", colour=0xFFFFFF, fixed=True, bg=None,
             align="center"):
    def paint(W, H):
        img = ui.panel(W, H, bg) if bg is not None else ui.blank(W, H)
        place(img, ui.text_frame(W, H, text, font, colour, align), 0, 0)
        return img
    add(name, atlas, w, h, "words: " + text.replace("\n", " / "), paint, fixed=fixed, trim=bg is None)


def board_frames():
    for abbr, (lin, col) in C.SPECKS.items():
        add("e/specks/" + abbr, "all", 48, 48, "level-1 speck of %s, its own shape"
            % C.LINEAGES[lin][0].lower(), paint_speck(C.LINEAGES[lin][0], col), fixed=False)
    for i in range(15):
        add("e/specks/mega/" + pad2(i + 1), "all", 48, 48, "mega speck, spinning rainbow star %d/15" % (i + 1),
            paint_mega(i, 15), fixed=False)
    for i in range(8):
        add("e/specks/anti/%d" % (i + 1), "all", 48, 48, "anti speck, swirling void %d/8" % (i + 1),
            paint_anti(i, 8), fixed=False)
    for i in range(8):
        add("e/actiontile/" + pad2(i + 1), "all", 48, 48, "action tile, pulsing cross of arrows %d/8" % (i + 1),
            paint_actiontile(i, 8), fixed=False)
    for abbr, col in C.BUFFS.items():
        for i in range(8):
            add("e/buffs/%s/%s" % (abbr, pad2(i + 1)), "all", 48, 48, "buff tile %s %d/8" % (abbr, i + 1),
                paint_buff(abbr, col, i, 8), fixed=False)
    for abbr, (stage, shape) in C.OBSTACLES.items():
        add("e/obstacles/" + abbr, "all", 64, 56, "obstacle: %s of stage %d" % (shape, stage),
            paint_obstacle(shape, stage))
    # coloured grid
    add("e/lineagetiles/0", "all", 26, 26, "resting tile, solid black", lambda W, H: ui.solid(W, H, 0x000000), trim=False)
    add("e/lineagetiles/1", "all", 26, 26, "resting tile, solid white", lambda W, H: ui.solid(W, H, 0xFFFFFF), trim=False)
    for lin, (abbr, col, stripe) in C.LINEAGES.items():
        shown = LINEAGE_TILE_LIFT.get(abbr, stripe)
        add("e/lineagetiles/" + abbr, "all", 26, 26, "%s, 0x%06X" % (LINEAGE_PATTERNS[abbr][0], shown),
            paint_lineage_tile(abbr, shown), trim=False)
    for (stage, abbr), col in C.LINEAGE_TILES_SPECIFIC.items():
        add("e/lineagetiles/specific/%d/%s" % (stage, abbr), "all", 26, 26,
            "%s, 0x%06X" % (LINEAGE_PATTERNS[abbr][0], col), paint_lineage_tile(abbr, col), trim=False)
    for s in range(1, 7):
        add("e/maps/%d" % s, "all", 192, 296, "opaque map of stage %d (%s)" % (s, C.STAGES[s][0].lower()),
            paint_map(s), trim=False)
        add("e/tiles/%d" % s, "all", 24, 24, "ground tile of stage %d, untrimmed" % s, paint_ground_tile(s), trim=False)


def striker_frames():
    for abbr, (n, trails, look) in C.STRIKERS.items():
        for i in range(n):
            add("e/strikers/%s/anim/%s" % (abbr, pad2(i + 1)), "all", 28, 28,
                "striker %s (%s) %d/%d" % (abbr, look, i + 1, n), paint_striker(look, i, n), fixed=False)
        if trails:
            for i in range(C.TRAIL_FRAMES):
                add("e/strikers/%s/trails/%d" % (abbr, i + 1), "all", 10, 10,
                    "trail spark %d" % (i + 1), paint_striker(look, i, C.TRAIL_FRAMES, True), fixed=False)
    for k, abbr in enumerate(C.GROUND_STRIKES):
        for s in range(1, 7):
            for i in range(5):
                add("e/strikers/%s/%d/%d" % (abbr, s, i), "all", 64, 40,
                    "ground strike part %d on stage %d, %d/5" % (k + 1, s, i + 1),
                    paint_groundstrike(s, i, k == 1), fixed=False)
    add("e/strikers/trail_blank", "all", 2, 2, "empty trail piece", lambda W, H: ui.blank(W, H), trim=False)


def effect_frames():
    for abbr, (n, w, h, padded) in C.EFFECTS.items():
        for i in range(n):
            num = pad2(i + 1) if padded else str(i + 1)
            add("e/effects/%s/%s" % (abbr, num), "all", w, h, "effect %s %d/%d" % (abbr, i + 1, n),
                paint_effect(abbr, i, n))
    for lin, (abbr, col, stripe) in C.LINEAGES.items():
        for i in range(C.LINEAGE_SPARKLE_FRAMES):
            add("e/effects/LineageSparkles/%s/%s" % (abbr, pad2(i + 1)), "all", 64, 56,
                "white sparkles (tinted by the game) for %s %d/14" % (abbr.lower(), i + 1),
                paint_effect("LINEAGE", i, C.LINEAGE_SPARKLE_FRAMES))


# An enemy's turn badge: its number in our pixel face, digits 7 texels tall
# in strokes one texel wide, never resampled, on a pill with a dark rim.
TURN_BADGE = 0x2A3558
TURN_BADGE_CHARGING = 0x7A2AA8


def paint_turn_badge(n, col, txt):
    def paint(w, h):
        img = Image.new("RGBA", (w, h))
        for y in range(h):
            for x in range(w):
                inset = max(0, 2 - min(y, h - 1 - y))
                if x < inset or x > w - 1 - inset:
                    continue
                edge = y in (0, h - 1) or x in (inset, w - 1 - inset)
                img.putpixel((x, y), INK if edge else rgb(col))
        digits = ui.words(str(n), "tiny", txt)
        place(img, digits, (w - digits.width) // 2, (h - digits.height) // 2)
        return img
    return paint


def indicator_frames():
    add("ui/hitareas/unit", "all", 44, 44, "touch area, solid", lambda W, H: ui.solid(W, H, 0xFFFFFF), trim=False)
    add("ui/hitareas/enemy", "all", 56, 80, "touch area, solid", lambda W, H: ui.solid(W, H, 0xFFFFFF), trim=False)
    add("ui/hitareas/boss", "all", 112, 80, "touch area, solid", lambda W, H: ui.solid(W, H, 0xFFFFFF), trim=False)
    add("ui/misc/boss", "all", 27, 9, "tag BOSS", lambda W, H: ui.number_badge(W, H, "BOSS", 0xC0302A, "04b11"), trim=False)
    for n in range(0, 100):
        add("ui/nums/tc/%d" % n, "all", 18, 10, "turn badge %d" % n,
            paint_turn_badge(n, TURN_BADGE, 0xFFFFFF), trim=False)
    for n in range(0, 21):
        add("ui/nums/tc_c/%d" % n, "all", 18, 10, "charging turn badge %d" % n,
            paint_turn_badge(n, TURN_BADGE_CHARGING, 0xFFE45C), trim=False)
    for o in C.HP_BARS:
        for c in range(o + 1):
            add("ui/hps/%d/%d" % (o, c), "all", 98, 16, "hit-point bar, %d of %d dots" % (c, o), paint_hp(o, c))
    for abbr in C.MINI_STATUSES:
        add("ui/ministfx/" + abbr, "all", 9, 9, "mini status icon " + abbr.lower(), paint_status_icon(abbr), trim=False)
    for abbr, word in C.STATUS_WORDS.items():
        add("ui/statuses/" + abbr, "all", 82, 32, "status word " + (word or "(none)"),
            (lambda word=word: lambda W, H: ui.text_frame(W, H, word, "LineActIn",
                                                           0xFF5A5A if word in ("CRITICAL", "MISS") else 0xFFF2A8))())
    add("ui/statuses/blank", "all", 82, 32, "blank status", lambda W, H: ui.blank(W, H), trim=False)
    add("ui/indicator_mvsleft/0", "all", 10, 10, "moves left 0 of 1", paint_moves_left(1, 0), trim=False)
    add("ui/indicator_mvsleft/1", "all", 10, 10, "moves left 1 of 1", paint_moves_left(1, 1), trim=False)
    for t in (2, 3, 4):
        for l in range(t + 1):
            add("ui/indicator_mvsleft/%d_%d" % (t, l), "all", 10, 10, "moves left %d of %d" % (l, t),
                paint_moves_left(t, l), trim=False)
    for i in range(6):
        add("ui/indicator_confirm/" + pad2(i + 1), "all", 64, 64, "confirm ring %d/6" % (i + 1),
            (lambda i=i: lambda W, H: ui.ring(W, H, i / 5))(), trim=False)
    add("ui/exp/linegrid/line", "all", 78, 13, "uniform 0xF7F7F7 at alpha 0x47",
        lambda W, H: Image.new("RGBA", (W, H), (0xF7, 0xF7, 0xF7, 0x47)), trim=False)
    add("ui/misc/coverwh", "all", 24, 36, "solid opaque white", lambda W, H: ui.solid(W, H, 0xFFFFFF), trim=False)
    add("ui/misc/cover", "all", 24, 36, "solid opaque black", lambda W, H: ui.solid(W, H, 0x000000), trim=False)
    add("ui/misc/cursor", "all", 60, 60, "tile cursor corners", paint_cursor(False), trim=False)
    add("ui/misc/cursor_alt", "all", 60, 60, "tile cursor corners, red (anti speck)", paint_cursor(True), trim=False)
    add("ui/misc/ap_conf", "all", 60, 60, "anti speck confirm ring",
        lambda W, H: ui.ring(W, H, 0.2, 0xB06BFF), trim=False)
    add("ui/misc/mergeovr", "all", 38, 15, "arrow mark at the right end",
        lambda W, H: (lambda img: (place(img, ui.arrow_icon(9, 1, 0xFFE45C), W - 9, 3), img)[1])(ui.blank(W, H)),
        trim=False)
    add("ui/misc/popnal", "all", 50, 25, "pop-up: NO ACTS LEFT",
        lambda W, H: ui.centre(ui.panel(W, H, 0x8A2A2A), ui.lines_pic(["NO ACTS", "LEFT"], "04b11", 0xFFFFFF, W - 4, H - 4)),
        trim=False)
    add("ui/misc/blank", "all", 1, 1, "transparent texel", lambda W, H: ui.blank(W, H), trim=False)
    # The flying gains keep their frame's size and are trimmed to their ink:
    # the game draws a trimmed frame where the whole one would stand.
    for n in range(1, 41):
        add("ui/nums/pluses/%d" % n, "all", 92, 16, "flying +%d" % n,
            (lambda n=n: lambda W, H: ui.text_frame(W, H, "+%d" % n, "LineActIn", 0xFFE45C))())
    for n in (10, 100, 500, 2000, 10000, 25000):
        add("ui/nums/empluses/%d" % n, "all", 92, 16, "flying +%d points" % n,
            (lambda n=n: lambda W, H: ui.text_frame(W, H, "+{:,}".format(n), "LineActIn", 0x9CFF6A))())
    for n in (1, 2, 3):
        add("ui/nums/exppluses/%d" % n, "all", 96, 16, "flying +%d line act" % n,
            (lambda n=n: lambda W, H: ui.text_frame(W, H, "+%d ACT" % n, "LineActIn", 0xC080FF))())
    for sub, cap in (("awards", False), ("awardswt", True)):
        names = list(C.STOCK_AWARDS) + (["none"] if not cap else [])
        for a in names:
            add("ui/stock/%s/%s" % (sub, a), "all", 112, 74,
                "stock award %s%s" % (a, " with caption" if cap else ""), paint_award(a, cap))


STOCK_NAMES = {"0": "MEGA SPECK", "1": "ANTI SPECK", "2": "OBSTACLE", "3": "EXTRA TURN",
               "3_exp": "EXTRA ACT", "none": "NOTHING"}


def stock_label(item, colour, max_w, max_h):
    """The item's name as the stock menu and the awards row write it: every
    item's at one size, the largest at which the longest fits the box (each
    shrunk to fit on its own, the short OBSTACLE came out larger than its
    neighbours)."""
    label = STOCK_NAMES.get(item[:1] if item.startswith("2") else item, "")
    names = [n for k, n in STOCK_NAMES.items() if k != "none"]
    scale = min(1.0, min(min(max_w / ui.words(n, "LineActIn").width, max_h / ui.words(n, "LineActIn").height)
                         for n in names))
    natural = ui.words(label, "LineActIn")
    return ui.words(label, "LineActIn", colour, natural.width * scale, natural.height * scale)


def item_icon(item, size):
    c = Canvas(size, size)
    if item == "0":
        return paint_mega(0, 15)(size, size)
    if item == "1":
        return paint_anti(0, 8)(size, size)
    if item.startswith("2_"):
        stage = int(item[2:])
        abbr = [a for a, (s, shape) in C.OBSTACLES.items() if s == stage][0]
        return paint_obstacle(C.OBSTACLES[abbr][1], stage)(size, size)
    if item.startswith("3"):
        c.circle(size / 2, size / 2, size * 0.36, 0x4FC3F7 if item == "3" else 0xC080FF, ow=1.4)
        c.ellipse(size * 0.42, size * 0.36, size * 0.1, size * 0.06, (255, 255, 255, 200), ow=0)
        return c.done()
    c.stroke([(size * 0.3, size * 0.5), (size * 0.7, size * 0.5)], 0xB8C2CC, 2.0)
    return c.done()


def paint_award(item, caption):
    def paint(W, H):
        img = ui.blank(W, H)
        if caption:
            place(img, item_icon(item, 48), (W - 48) / 2, 2)
            pic = stock_label(item, 0xFFFFFF, W - 4, 20)
            place(img, pic, (W - pic.width) / 2, H - pic.height - 2)
        else:
            place(img, item_icon(item, 40), (W - 40) / 2, (H - 40) / 2)
        return img
    return paint


UNIT_ACTS = {
    "WZD": "CASTS A BOLT AT ONE ENEMY", "RNG": "SHOOTS AN ARROW", "THF": "THROWS A DAGGER",
    "PRS": "HEALS A VIP", "BAR": "HURLS AN AXE", "NCR": "CASTS A CURSE",
    "CON": "SLOWS AN ENEMY DOWN", "CHO": "SINGS A HOLY NOTE", "SOR": "THROWS A FIREBALL",
    "HWM": "FIRES A PISTOL", "NIN": "THROWS A STAR", "SCH": "CASTS FROM HIS BOOK",
    "VIK": "THROWS A HEAVY AXE", "VMP": "SENDS A BAT", "SHR": "FIRES AT TWO ENEMIES",
    "MIN": "PLAYS TO SEVERAL ENEMIES", "WRL": "TURNS THE NEXT SPECK TO STONE",
    "MSK": "FIRES A MUSKET", "ASN": "STABS AN ENEMY'S THROAT", "ALC": "THROWS A FLASK",
    "WAR": "STRIKES THE GROUND", "WDR": "HEXES AN ENEMY", "MNT": "SENDS A MOOSE CHARGING",
    "CMP": "COMPOSES A WAVE OF NOTES", "MGI": "TURNS AN ENEMY INTO A CHICKEN",
    "SNP": "TAKES ONE DEADLY SHOT", "BNT": "NETS SEVERAL ENEMIES", "SCI": "TRANSMUTES SPECKS",
    "PLD": "SHIELDS AND SMITES", "PLG": "SPREADS THE PLAGUE", "FBI": "FIRES A VOLLEY",
    "RCK": "ROCKS THE WHOLE BOARD",
}


INFO_BAND = 0x10141F


def info_frames():
    # the entity's name stands on the band in its kind's colour with a rim
    # (the overlay's): a flat band, no highlight behind the letters
    add("ui/infoovr/bg_top", "all", 384, 22, "information box title band, flat and nearly black",
        lambda W, H: (lambda c: (c.rect(0.5, 0.5, W - 0.5, H - 0.5, INFO_BAND, ow=1.0, radius=3), c.done())[1])(
            Canvas(W, H)), trim=False)
    add("ui/infoovr/bg_btm", "all", 384, 62, "information box body",
        lambda W, H: ui.panel(W, H, 0x2E3A5C, radius=3), trim=False)
    add("ui/infoovr/actbg", "all", 384, 28, "action box band",
        lambda W, H: ui.panel(W, H, 0x3A2E5C, radius=3), trim=False)
    add("ui/infoovr/pgs/blank", "all", 40, 8, "empty page indicator", lambda W, H: ui.blank(W, H), trim=False)
    for total in range(6):
        for view in range(total + 1):
            add("ui/infoovr/pgs/%d_%d" % (view, total), "all", 40, 8, "page dots %d of %d" % (view, total),
                (lambda v=view, t=total: lambda W, H: page_dots(W, H, v, t))(), trim=False)
    for t in ("actions", "lineages", "statuses"):
        add_text("ui/infoovr/headers/en/%s/0" % t, "all", 60, 10, t.upper()[:-1] if t != "statuses" else "STATUS",
                 "04b11", 0xFFE45C, fixed=False)
    keys = {a: (n, UNIT_ACTS[a]) for a, (n, *_r) in C.UNITS.items()}
    for abbr in C.enemy_info_abbrs():
        kind = [k for k, v in C.ENEMIES.items() if v[0] == abbr][0]
        keys[abbr] = (C.ENEMIES[kind][1], enemy_act_text(kind))
    for key, (name, text) in keys.items():
        add_text("ui/infoovr/headers/en/unitacts/" + key, "all", 128, 16, ui.fit_words(name, "LineActIn", 128, 16),
                 "LineActIn", 0xFFFFFF)
        add_text("ui/infoovr/actions/en/" + key, "all", 294, 40, text, "11px3", 0xFFFFFF, fixed=False, align="left")
    add_text("ui/infoovr/headers/en/unitacts/FROG", "all", 128, 16, "POROGGO", "LineActIn", 0xFFFFFF)
    for lin, (abbr, col, stripe) in C.LINEAGES.items():
        add("ui/infoovr/lineages/" + abbr, "all", 200, 40, "lineage emblem and name " + abbr.lower(),
            (lambda abbr=abbr, col=col: lambda W, H: lineage_plate(W, H, abbr, col))(), fixed=False, trim=False)
    for s in C.INFO_STATUSES:
        text = {"NONE": "NO STATUS EFFECTS", "FROG_BLUE": "GUARDED BY A HIGH POROGGO"}.get(
            s, (C.STATUS_WORDS.get(s) or s) + ": " + STATUS_TEXT.get(s, "A LASTING EFFECT"))
        add_text("ui/infoovr/statuses/en/" + s, "all", 240, 40, text, "11px3", 0xFFFFFF, fixed=False, align="left")
    for n in range(1, 36):
        # wide enough for "35 TURNS" in our pixel face
        add_text("ui/nums/turnsleft/%d" % n, "all", 48, 16, "%d TURNS" % n if n > 1 else "1 TURN",
                 "04b11", 0xFFE45C, fixed=False)
    add_text("ui/infoovr/msgs/en/noacts", "all", 220, 30, "NO ACTIONS LEFT!", "LineActIn", 0xFF8A8A, fixed=False,
             bg=0x2A1A2A)
    add_text("ui/infoovr/msgs/en/nobarrages", "all", 220, 30, "NO BARRAGES LEFT!", "LineActIn", 0xFF8A8A,
             fixed=False, bg=0x2A1A2A)


STATUS_TEXT = {
    "BLINDED": "MISSES MORE OFTEN", "CELERITY": "MOVES FASTER", "DEFLECT": "BOUNCES STRIKES BACK",
    "DOPPELGANGER": "A COPY THAT FOOLS ENEMIES", "EXPOSED": "TAKES MORE DAMAGE", "FROZEN": "CANNOT MOVE",
    "FURY": "HITS HARDER", "HOT": "HEALS EVERY TURN", "INVISIBLE": "CANNOT BE TARGETED",
    "NIGHTMARE": "LOSES ITS TURNS", "PETRIFIED": "TURNED TO STONE", "PLAGUED": "SPREADS SICKNESS",
    "POISONED": "LOSES HEALTH EVERY TURN", "PROTECT": "TAKES LESS DAMAGE", "TAR": "STUCK IN TAR",
    "TRANSFIXED": "MAY FREEZE INSTEAD OF STEPPING", "VULNERABLE": "BREAKS ON THE NEXT HIT",
}


def enemy_act_text(kind):
    abbr, name, col, body, charges, looping, boss, pf = C.ENEMIES[kind]
    if boss:
        return "A MIGHTY BOSS THAT STRIKES THE VIPS"
    if charges:
        return "CHARGES UP, THEN CASTS ON ITS ALLIES"
    return {"eye": "STARES DOWN A VIP", "raven": "SWOOPS AT A VIP", "chicken": "CLUCKS HARMLESSLY",
            "frog": "SPITS AT THE SPECKS"}.get(body, "ATTACKS A VIP WHEN ITS TURNS RUN OUT")


def page_dots(W, H, view, total):
    c = Canvas(W, H)
    for k in range(total + 1):
        c.circle(W - 4 - (total - k) * 6, H / 2, 2.2, 0xFFE45C if k == view else 0x5A6A8A, ow=0.6)
    return c.done()


def contrast(a, b):
    """The contrast of two colours, 1 to 21 (their relative luminances')."""
    la, lb = _luminance(a), _luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readable(col, against, least=4.5):
    """The colour, or the first step of it towards white that stands
    `least` : 1 from `against` (the rim round a letter)."""
    t = 0.0
    while contrast(light(col, t), against) < least and t < 1.0:
        t += 0.05
    return light(col, t)


def lineage_plate(W, H, abbr, col):
    img = ui.blank(W, H)
    place(img, paint_speck(abbr, C.SPECKS["SK_" + abbr][1])(36, 36), 2, 2)
    # the name in its lineage's colour, lightened where that is too dark
    # beside the letters' rim (the macabre slate stood 2.8 : 1 from it)
    pic = ui.words(abbr, "LineActIn", readable(col, fonts.OUTLINE), W - 44, H)
    place(img, pic, 44, (H - pic.height) / 2)
    return img


def hud_frames():
    for s in range(1, 7):
        name, ground, accent = C.STAGES[s]
        add("ui/menupals/%d" % s, "all", 192, 48, "pallet strip of stage %d" % s,
            (lambda a=accent: lambda W, H: ui.panel(W, H, dark(a, 0.35), radius=2))(), trim=False)
        add("ui/actions/bgs/%d" % s, "all", 160, 44, "turn-meter plate of stage %d" % s,
            (lambda a=accent: lambda W, H: ui.panel(W, H, dark(a, 0.55), radius=6))(), fixed=False, trim=False)
        add("ui/exp/menupals/%d" % s, "all", 192, 76, "shadow pallet plate of stage %d" % s,
            (lambda a=accent: lambda W, H: ui.panel(W, H, mix(dark(a, 0.5), 0x3A1A5A, 0.5), radius=4))(), trim=False)
        add_button("all", "undo/%d" % s, 46, 46, "", mix(accent, 0x4A5C8A, 0.5), icon=undo_icon)
    for s in range(1, 5):
        add("ui/endless/palbgs/%d" % s, "all", 160, 44, "endless meter plate of stage %d" % s,
            (lambda a=C.STAGES[s][2]: lambda W, H: ui.panel(W, H, mix(dark(a, 0.5), 0x1A3A2A, 0.4), radius=6))(),
            fixed=False, trim=False)
        add("ui/endless/infobgs/%d" % s, "all", 198, 52, "endless top-scores plate of stage %d: TOP SCORES, "
            "ranks 1 to 4" % s, (lambda a=C.STAGES[s][2]: lambda W, H: top_scores_plate(W, H, dark(a, 0.5)))(),
            trim=False)
        add("ui/actions/ambgs/%d" % s, "all", 48, 50, "assault lineage plate of stage %d" % s,
            (lambda a=C.STAGES[s][2]: lambda W, H: ui.panel(W, H, dark(a, 0.5), radius=5))(), trim=False)
    for n in range(21):
        add("ui/actions/bubbles/%02d" % n, "all", 24, 24, "turn bubble filled %d/20" % n, paint_bubble(n), trim=False)
    for i in range(15):
        add("ui/actions/bubbleanim/%02d" % i, "all", 24, 24, "full bubble glowing %d/15" % (i + 1),
            paint_bubble_anim(i, 15), trim=False)
    add("ui/exp/menupals/ovr_acts", "all", 30, 28, "line-act counter plate",
        lambda W, H: ui.panel(W, H, 0x3A1A5A, radius=4), trim=False)
    add_button("all", "stock", 46, 46, "", 0x9C6B3C, icon=chest_icon)
    add("ui/misc/stock_open", "all", 46, 46, "stock button, chest open",
        lambda W, H: ui.button(W, H, "", 0x9C6B3C, False, icon=lambda s, p: chest_icon(s, p, True)), trim=False)
    add_button("all", "menu", 46, 46, "", 0x4A5C8A, icon=menu_icon)
    add_button("all", "restart", 46, 46, "", 0x4A5C8A, icon=restart_icon)
    add_button("all", "exp_activate", 86, 38, "ACTIVATE", 0x7A3AA8)
    add_button("all", "exp_targsfront", 86, 38, "", 0x7A3AA8, icon=target_icon)
    add_button("all", "exp_reset", 86, 38, "", 0x7A3AA8, icon=undo_icon)
    add_button("all", "pmenu_resume", 184, 46, "RESUME", 0x4CAF50)
    add_button("all", "pmenu_targets", 147, 42, "TARGETS", 0x4A7FC0)
    add_button("all", "pmenu_restart", 46, 46, "", 0xC07A2A, icon=restart_icon)
    add_button("all", "pmenu_lvsel", 46, 46, "", 0x4A7FC0, icon=list_icon)
    add_button("all", "scareagain", 133, 46, "SCARE", 0xC07A2A)
    add_button("all", "action", 120, 40, "ACTION!", 0xD8342C)
    # The game draws the count of uses left (a "kroturns" picture, 20 wide,
    # its digit 15) over the button: at x 8 on the right-handed face, at
    # the width less 28 (one more in shadow levels) on the left-handed one.
    # The caption is centred in the room the count leaves.
    for nm, cap in (("move", "MOVE"), ("scare", "SCARE"), ("expmove", "MOVE"), ("expscare", "SCARE")):
        for side, room in (("l", (3, 96 - 28)), ("r", (8 + 20, 93))):
            add_button("all", "%s_%s" % (nm, side), 96, 40, cap, 0x4A7FC0 if "exp" not in nm else 0x7A3AA8,
                       room=room)
    for n in range(7):
        add_text("ui/nums/kroturns/%d" % n, "all", 20, 20, str(n), "LineActIn", 0xFFE45C)
    add_button("all", "mininext", 48, 42, "", 0x4A7FC0, icon=lambda s, p: ui.arrow_icon(s, 1))
    add_button("all", "minilast", 48, 42, "", 0x4A7FC0, icon=lambda s, p: ui.arrow_icon(s, -1))
    add_button("all", "nextlv", 46, 46, "", 0x4CAF50, icon=lambda s, p: ui.arrow_icon(s, 1))
    add_button("all", "viewending", 46, 46, "", 0xC9A227, icon=lambda s, p: ui.arrow_icon(s, 1))
    add_button("all", "targetsmini", 110, 36, "TARGETS", 0x4A7FC0)
    for i in range(1, 7):
        for n in range(i, 7):
            add_text("ui/nums/wvind/%d_%d" % (i, n), "all", 30, 16, "%d/%d" % (i, n), "LineActIn", 0xFFFFFF, fixed=False)
    add("ui/wvind/node_off", "all", 10, 10, "entry peg, empty",
        lambda W, H: (lambda c: (c.circle(W / 2, H / 2, 3.5, 0x3A4A6A), c.done())[1])(Canvas(W, H)), fixed=False)
    add("ui/wvind/node_on", "all", 10, 10, "entry peg, occupied",
        lambda W, H: (lambda c: (c.circle(W / 2, H / 2, 3.5, 0xFF5A4A), c.done())[1])(Canvas(W, H)), fixed=False)
    add_text("ui/wvind/wv", "all", 34, 16, "WAVE", "LineActIn", 0xBAEF6E, fixed=False)
    add_text("ui/textpops/wvdef", "all", 200, 40, "WAVE DEFEATED!", "LineActIn", 0xFFE45C, fixed=False)
    add_text("ui/textpops/perfectclear", "all", 200, 40, "PERFECT CLEAR!", "LineActIn", 0xC080FF, fixed=False)
    add_text("ui/textpops/begin", "all", 84, 34, "BEGIN!", "LineActIn", 0xFFE45C)
    add_text("ui/textpops/victory", "all", 148, 33, "VICTORY!", "LineActIn", 0xFFE45C)
    add_text("ui/textpops/defeated", "all", 148, 33, "DEFEATED", "LineActIn", 0xFF5A5A)
    add_text("ui/textpops/welldone", "all", 148, 33, "WELL DONE!", "LineActIn", 0x9CFF6A)
    add("ui/textpops/congrats", "all", 239, 134, "CONGRATULATIONS with a trophy", paint_congrats, trim=False)


def paint_congrats(W, H):
    img = ui.blank(W, H)
    c = Canvas(W, H)
    c.poly([(W / 2 - 24, 14), (W / 2 + 24, 14), (W / 2 + 16, 56), (W / 2 - 16, 56)], ui.GOLD, ow=1.6)
    c.rect(W / 2 - 6, 56, W / 2 + 6, 70, ui.GOLD)
    c.rect(W / 2 - 18, 70, W / 2 + 18, 78, dark(ui.GOLD, 0.3))
    place(img, c.done(), 0, 0)
    pic = ui.lines_pic(["CONGRATULATIONS!", "THE REALM IS SAFE"], "LineActIn", 0xFFE45C, W - 4, 50)
    place(img, pic, (W - pic.width) / 2, 82)
    return img


# The win screen lays its three stars over the plate (drawn at scale 2) on a
# slant, centred at these texels of the plate, 10 texels from centre to tip.
STAR_CENTRES = ((99, 23.5), (109, 39.5), (119, 55.5))


def paint_star_plate(col, ratings):
    """The plate of the win screen's stars: beside where each star lands,
    what it rates, with a dotted leader up to it."""
    def paint(W, H):
        img = ui.panel(W, H, col, radius=6)
        c = Canvas(W, H)
        for (cx, cy), text in zip(STAR_CENTRES, ratings):
            pic = ui.words(text, "tiny", ui.CREAM)
            right = cx - 10 - 3
            if 6 + pic.width > right:
                raise ValueError("%r does not fit before its star" % text)
            place(img, pic, 6, int(cy - pic.height / 2 + 0.5))
            for x in range(6 + pic.width + 3, right - 1, 3):
                c.rect(x, cy + 2, x + 1, cy + 3, light(col, 0.35), ow=0)
        place(img, c.done(), 0, 0)
        return img
    return paint


def panels_frames():
    add("ui/misc/bg_menunode", "all", 160, 39, "message band", lambda W, H: ui.panel(W, H, 0x2E3A5C, radius=3), trim=False)
    msgs = common_msg_frames("ui/", "all")
    add_text("ui/misc/pmenu_nfo_restart", "all", 58, 28, "RESTART", "04b11")
    add_text("ui/misc/pmenu_nfo_lvsel", "all", 64, 28, "LEVELS", "04b11")
    # Endless and assault show these two side by side: "MAIN MENU" has no
    # room for the large face, so both take the pixel face with its rim.
    add_text("ui/misc/pmenu_nfo_restartsm", "all", 58, 28, "RESTART", "tinyrim")
    add_text("ui/misc/pmenu_nfo_mainmenu", "all", 64, 28, "MAIN MENU", "tinyrim")
    add_text("ui/misc/pmenu_conf_restart", "all", 162, 14, "RESTART THE LEVEL?", "04b11", 0xFFE45C)
    add_text("ui/misc/pmenu_conf_lvsel", "all", 194, 14, "GO TO THE LEVEL SELECT?", "04b11", 0xFFE45C)
    add_text("ui/misc/pmenu_conf_mainmenu", "all", 194, 14, "GO TO THE MAIN MENU?", "04b11", 0xFFE45C)
    add_text("ui/misc/emscrn_title_1", "all", 46, 14, "SCORE", "04b11", 0xFFE45C)
    add_text("ui/misc/nfo_nextlv", "all", 64, 28, "NEXT LEVEL", "04b11")
    # beside "NEXT / TUTORIAL" (the end panel of tutorials 1 and 2), which has
    # room only for the pixel face with its rim: both take it
    add_text("ui/misc/nfo_tutsel", "all", 64, 28, "TUTORIALS", "tinyrim")
    add_text("ui/misc/nfo_nexttut", "all", 64, 28, "NEXT\nTUTORIAL", "04b11")
    add_text("ui/misc/nfo_begingame", "all", 64, 28, "BEGIN\nTHE GAME", "04b11")
    add_text("ui/misc/nfo_viewending", "all", 64, 28, "VIEW THE\nENDING", "04b11")
    add("ui/misc/wscrn_star", "all", 40, 40, "full star", lambda W, H: ui.star(W, H), fixed=False)
    add("ui/misc/wscrn_halfstar", "all", 40, 40, "half star", lambda W, H: ui.star(W, H, half=True), fixed=False)
    add("ui/misc/wscrn_bg", "all", 160, 90, "star row plate, what each star rates",
        paint_star_plate(0x2E3A5C, ("VIPS' HEALTH", "TURNS TAKEN", "HIGHEST TIER UNIT")), fixed=False, trim=False)
    add("ui/misc/wscrn_bg_exp", "all", 160, 90, "star row plate, shadow level, what each star rates",
        paint_star_plate(0x3A1A5A, ("VIPS' HEALTH", "PERFECT CLEARS", "TURNS TAKEN")), fixed=False, trim=False)
    add_text("ui/misc/wscrn_awardstitle", "all", 90, 12, "AWARDS", "04b11", 0xFFE45C, fixed=False)
    # targets panels
    for pre, col in (("ui/newtargs/", 0x4A7FC0), ("ui/exp/targs/", 0x7A3AA8)):
        add_text(pre + "title", "all", 117, 23, "* TARGETS *", "LineActIn", 0xFFE45C)
        add(pre + "bg_node", "all", 2, 130, "band behind a row",
            (lambda col=col: lambda W, H: ui.solid(W, H, rgb(dark(col, 0.5))))(), trim=False)
        add(pre + "indicator", "all", 105, 73, "red column glow with an arrow at its foot", paint_indicator, trim=False)
        add_text(pre + "now", "all", 28, 12, "NOW:", "04b11", 0xFFFFFF)
        add(pre + "stars", "all", 228, 28, "stars empty, half, full", paint_star_strip, trim=False)
        add_text(pre + "header_vipshealth", "all", 150, 19, "VIPS' HEALTH", "LineActIn", 0xFFFFFF)
        add_text(pre + "header_turnstaken", "all", 139, 30, "TURNS TAKEN", "LineActIn", 0xFFFFFF)
    add_text("ui/newtargs/header_tier", "all", 162, 24, "HIGHEST TIER UNIT", "LineActIn", 0xFFFFFF)
    add_text("ui/exp/targs/header_moves", "all", 139, 30, "PERFECT CLEARS", "LineActIn", 0xFFFFFF, fixed=False)
    # stock menu
    add("ui/stock/bg", "all", 158, 180, "stock menu plate", lambda W, H: ui.panel(W, H, 0x5A3A22, radius=6), trim=False)
    add("ui/stock/confbg", "all", 128, 96, "stock confirm plate", lambda W, H: ui.panel(W, H, 0x5A3A22, radius=6), trim=False)
    add_text("ui/stock/conft_1", "all", 84, 17, "USE THIS ITEM?", "04b11", 0xFFE45C)
    add_text("ui/stock/conft_2", "all", 84, 17, "TAKE A TURN?", "04b11", 0xFFE45C)
    add("ui/stock/highlight", "all", 142, 28, "row highlight", lambda W, H: ui.highlight(W, H, 0xFFE45C, 80), trim=False)
    for item in ("0", "1", "2_1", "2_2", "2_3", "2_4", "2_5", "2_6", "3", "3_exp"):
        add("ui/stock/t_" + item, "all", 152, 48, "stock item picture " + item, paint_stock_item(item), trim=False)
    for n in range(11):
        add_text("ui/nums/stocklimits/%d" % n, "all", 132, 14, "%d USES LEFT" % n if n != 1 else "1 USE LEFT",
                 "04b11", 0xFFE45C)
    add_button("all", "tutnext", 46, 46, "", 0x4CAF50, icon=lambda s, p: ui.arrow_icon(s, 1))
    # level intro card
    add("ui/lvintro/bg_infonode", "all", 320, 96, "plate of the intro card",
        lambda W, H: ui.panel(W, H, 0x1E2640, radius=4), trim=False)
    add_text("ui/lvintro/hd_1", "all", 72, 14, "ENEMIES", "LineActIn", 0xFF8A8A, fixed=False)
    add_text("ui/lvintro/hd_2", "all", 68, 14, "VIPS", "LineActIn", 0xFFE45C, fixed=False)
    add_text("ui/lvintro/hd_3", "all", 56, 14, "SPECKS", "LineActIn", 0x9CFF6A, fixed=False)
    add_text("ui/lvintro/hd_4", "all", 120, 84, "PUZZLE\nLEVEL", "LineActIn", 0xFFE45C)
    add_text("ui/lvintro/hd_5", "all", 37, 17, "GOAL", "04b11", 0xFFE45C)
    add("ui/lvintro/nfo_1", "all", 160, 101, "puzzle goal: EMPTY THE BOARD, a picture of two specks and a mega "
        "speck merging into a warder and the board left empty, and the words " + " / ".join(PUZZLE_GOAL[1:]),
        paint_puzzle_goal)
    for w in range(1, 5):
        add_text("ui/lvintro/wvs_%d" % w, "all", 40, 12, "WAVE %d" % w, "04b11", 0xFFFFFF, fixed=False)
    add_text("ui/lvintro/wvs_more", "all", 40, 12, "+MORE", "04b11", 0xFFE45C, fixed=False)
    add("ui/lvintro/castersplus", "all", 10, 10, "plus sign",
        lambda W, H: ui.text_frame(W, H, "+", "LineActIn", 0xFFE45C), trim=False)
    for i in range(8):
        add("ui/lvintro/tap/%d" % (i + 1), "all", 93, 9, "TAP TO CONTINUE, blinking %d/8" % (i + 1),
            (lambda i=i: lambda W, H: fade(ui.text_frame(W, H, "TAP TO CONTINUE", "04b11", 0xFFFFFF),
                                           0.35 + 0.65 * abs(math.cos(math.pi * i / 8))))(), trim=False)
    return msgs


# The puzzle card's goal: a puzzle board holds no enemy; it is won when the
# mega specks it gives have merged every speck away.
PUZZLE_GOAL = ("EMPTY THE BOARD", "A MEGA SPECK MERGES WITH", "THE SPECKS ALIKE BESIDE IT.", "MERGE UNTIL NONE IS LEFT")
PUZZLE_PICTURE = "s:WARMONGER s:WARMONGER + mega -> u:BAR -> board"
# The card draws the frame twice as large at (0, 190) and its header GOAL
# over it at (142, 185), 17 high: the frame's first rows stay clear. The
# picture stands on a plate of its own, so that the board behind the card
# does not show through it.
PUZZLE_HEADER_ROWS = 8


def paint_puzzle_goal(W, H):
    """The goal in key-coloured words, the picture under it, drawn from the
    game's own frames as the tutorials draw theirs, and the words that say
    how, every line on its baseline."""
    import tut
    head = ui.words(PUZZLE_GOAL[0], "04b11", 0xFFE45C)
    lines = [ui.words(t, "tiny", 0xFFFFFF) for t in PUZZLE_GOAL[1:]]
    tops, stands, text_h = ui.set_on_line(lines, gap=3)
    room = H - PUZZLE_HEADER_ROWS - head.height - text_h - 6
    pic = tut.picture_row(PUZZLE_PICTURE, "tiny", W - 16, room - 8)
    plate = ui.panel(pic.width + 12, pic.height + 8, 0x1E2640, radius=4, alpha=230)
    img = ui.blank(W, H)
    y = PUZZLE_HEADER_ROWS
    ui.on_line(img, head, (W - head.width) // 2, y, y + head.height, y + ui.stand_of(head))
    y += head.height + 2 + (room - plate.height) // 2
    place(img, plate, (W - plate.width) // 2, y)
    place(img, pic, (W - pic.width) // 2, y + 4)
    y = H - text_h - 1
    for line, top, stand in zip(lines, tops, stands):
        ui.on_line(img, line, (W - line.width) // 2, y + top, y + top + line.height, y + stand)
    return img


def common_msg_frames(pre, atlas):
    """Frames that the pop-ups shared by menu and game take from either atlas."""
    add(pre + "misc/bg_sfxopts", atlas, 228, 140, "sound options plate: SOUND EFFECTS / MUSIC", paint_sfxopts, trim=False)
    add(pre + "misc/tick", atlas, 22, 18, "tick mark", lambda W, H: ui.tick(W, H, 0xFF5A5A), trim=False)
    add_button(atlas, "sfxopt", 181, 40, "", blank_up=True, what="invisible strip over an option")
    add_text(pre + "misc/exitmsg_1", atlas, 148, 7, "QUIT THE TUTORIAL?", "tiny", 0xFFFFFF)
    add_text(pre + "misc/exitmsg_3", atlas, 148, 7, "LEAVE VALEWARDEN FOR NOW?", "tiny", 0xFFFFFF)
    # In the pixel face, two lines of 7 in the frame's 17 rows (the pop-up
    # draws it twice as large): worded to fit its 127 columns.
    add_text(pre + "misc/exitmsg_2", atlas, 127, 17, "YOU CAN SKIP TUTORIALS\nON THE TUTORIAL SCREEN", "tiny",
             0xFFE45C)
    add_button(atlas, "midiyes", 46, 46, "", 0x4CAF50, icon=ui.tick_icon)
    add_button(atlas, "midino", 46, 46, "", 0xD8342C, icon=ui.cross_icon)
    if atlas != "all":
        add("misc/cover", atlas, 24, 36, "solid opaque black", lambda W, H: ui.solid(W, H, 0x000000), trim=False)
        add("misc/coverwh", atlas, 24, 36, "solid opaque white", lambda W, H: ui.solid(W, H, 0xFFFFFF), trim=False)
        add("misc/bg_menunode", atlas, 160, 39, "message band", lambda W, H: ui.panel(W, H, 0x2E3A5C, radius=3),
            trim=False)


def paint_ranks(W, H):
    """The ranks 1 to 5 beside the top-scores lines. The game places this
    picture at y 113 and the lines at y 116, in "11px16intro" at size 18:
    each line as high as the frame list's line height and its digits
    standing where the list sets them, all at 18/16 of the list's size. So
    rank k stands on the picture's row where the digits of line k end, each
    rank as tall as the face draws it."""
    face = fonts.baked("11px16")
    scale, lines_y, picture_y = 18 / face.face.size, 116, 113
    digit = face.plain["0"]
    foot = digit.yoff + digit.img.height - face.raised()   # below the line's top
    img = ui.blank(W, H)
    for k in range(1, 6):
        edge = lines_y + ((k - 1) * face.pitch() + foot) * scale - picture_y
        stand = int(round(edge)) - 1
        pic = ui.words(str(k), "11px16", 0xFFE45C)
        ui.on_line(img, pic, (W - pic.width) // 2, stand + 1 - pic.height, stand + 1, stand)
    return img


def paint_sfxopts(W, H):
    img = ui.panel(W, H, 0x2E3A5C, radius=6)
    c = Canvas(W, H)
    for y in (26, 82):
        c.rect(26, y, 58, y + 32, 0xFFF4D6, radius=3)
    place(img, c.done(), 0, 0)
    # Both labels at one size: the longer one sets it for both.
    labels = ((42, "MUTE SOUND FX"), (98, "MUTE MUSIC"))
    room = W - 6 - 66
    widest = max(ui.words(t, "LineActIn").width for _, t in labels)
    for y, t in labels:
        pic = ui.words(t, "LineActIn", 0xFFFFFF)
        if widest > room:
            pic = ui.words(t, "LineActIn", 0xFFFFFF, pic.width * room // widest, 22)
        place(img, pic, 66, y - pic.height / 2)
    return img


def paint_indicator(W, H):
    c = Canvas(W, H)
    c.rect(W / 2 - 20, 2, W / 2 + 20, H - 14, (255, 70, 60, 70), ow=0, radius=6)
    c.poly([(W / 2 - 8, H - 14), (W / 2 + 8, H - 14), (W / 2, H - 3)], 0xFF5A4A, ow=1.0)
    return c.done()


def paint_star_strip(W, H):
    img = ui.blank(W, H)
    for k, (half, empty) in enumerate(((False, True), (True, False), (False, False))):
        place(img, ui.star(28, 28, half=half, empty=empty), 38 + k * 64, 0)
    return img


def paint_stock_item(item):
    def paint(W, H):
        img = ui.panel(W, H, 0x7A5232, radius=5)
        place(img, item_icon(item, 40), 4, 4)
        pic = stock_label(item, 0xFFF4D6, W - 52, H - 8)
        place(img, pic, 48, (H - pic.height) / 2)
        return img
    return paint


def font_frames():
    import fonts
    for page, (font, colours, lifted) in fonts.PAGES.items():
        atlas = "intro" if page.startswith("fonts/") else "all"
        baked = fonts.baked(font)
        add(page, atlas, baked.width, baked.height, "glyph page of the font " + page.split("/")[-1],
            (lambda b=baked, cl=colours, up=lifted: lambda W, H: b.page(cl, up))(), trim=False)


# --------------------------------------------------------- the menu ----

SKY = 0x8FD3F0


# The main menu's sky. The menu draws it four times larger and raises it
# from the stage's top to 580 units above it while the landscape rises
# (SKY_RISE), so it is tall enough to reach the stage's foot from there and
# the foot of a taller phone screen (SKY_REACH): deep blue high up, paling
# down to the horizon behind the far mountains, with clouds all the way,
# so that the rise shows the sky moving.
SKY_SCALE = 4
SKY_RISE = 580
SKY_REACH = 540
SKY_ROWS = -(-(SKY_RISE + SKY_REACH) // SKY_SCALE)
SKY_HORIZON = 200
SKY_CLOUDS = ((14, 20, 6), (22, 18, 8), (31, 21, 5), (60, 40, 5), (67, 38, 7), (74, 41, 4),
              (8, 66, 4), (14, 64, 6), (20, 67, 4), (47, 92, 5), (54, 90, 7), (62, 93, 4),
              (70, 122, 4), (76, 120, 6), (6, 146, 5), (13, 144, 7), (21, 147, 4),
              (40, 170, 3), (45, 168, 5), (51, 170, 3), (66, 188, 3), (71, 187, 4))


def paint_sky(W, H):
    img = Image.new("RGBA", (W, H))
    for y in range(H):
        img.paste(mix(0x3F82D2, 0xCDEFFF, min(1.0, y / SKY_HORIZON)), (0, y, W, y + 1))
    c = Canvas(W, H)
    for x, y, r in SKY_CLOUDS:
        c.circle(x, y, r, (255, 255, 255, 230), ow=0)
    img.alpha_composite(c.done())
    return img


# The menu's ground: its earth from this row of the grass strip down.
SOIL_ROW, SOIL = 46, 0x4A3422


def paint_strip(kind):
    def paint(W, H):
        c = Canvas(W, H)
        if kind == "trees":            # repeats every 24 texels
            for k in range(-1, W // 24 + 2):
                x = k * 24 + 12
                c.rect(x - 2, H - 14, x + 2, H, 0x6B4A2B, ow=0.8)
                c.poly([(x - 11, H - 12), (x, H - 48), (x + 11, H - 12)], 0x2F7A3A, ow=1.0)
                c.poly([(x - 8, H - 28), (x, H - 54), (x + 8, H - 28)], 0x3F9A48, ow=1.0)
        elif kind == "fg":             # repeats every 12 texels
            c.rect(-1, 10, W + 1, H + 1, 0x5BAA3A, ow=0)
            c.rect(-1, 8, W + 1, 12, 0x7FCB4A, ow=0)
            # The earth under the grass, from the row the settings screen's
            # version line stands above (the strip at y 360, twice as
            # large): white small print reads on it.
            c.rect(-1, SOIL_ROW, W + 1, H + 1, SOIL, ow=0)
            c.rect(-1, SOIL_ROW - 1, W + 1, SOIL_ROW + 1, 0x3F7A2A, ow=0)
            for k in range(-1, W // 12 + 2):
                x = k * 12 + 3
                c.poly([(x, 10), (x + 3, 3), (x + 6, 10)], 0x7FCB4A, ow=0)
                c.circle(x + 8, 22 + (k % 2) * 0, 1.5, 0x4A8A2E, ow=0)
                c.circle(x + 2, SOIL_ROW + 7, 1.2, 0x3A2818, ow=0)
        elif kind == "front":
            pts = [(0, H)]
            for k in range(0, W + 1, 30):
                pts.append((k, H - 40 - 30 * abs(math.sin(k * 0.021)) - 20 * abs(math.sin(k * 0.057))))
            pts.append((W, H))
            c.poly(pts, 0x6A8A5A, ow=1.2)
        elif kind == "mid":
            pts = [(0, H)]
            for k in range(0, W + 1, 24):
                pts.append((k, H - 18 - 26 * abs(math.sin(k * 0.03 + 1))))
            pts.append((W, H))
            c.poly(pts, 0x8AA0B8, ow=1.2)
            for k in range(0, W, 72):
                c.poly([(k + 20, H - 38), (k + 30, H - 44), (k + 40, H - 36)], 0xFFFFFF, ow=0)
        return c.done()
    return paint


def paint_logo(W, H, text, col):
    img = ui.blank(W, H)
    pic = ui.words(text, "LineActIn", col, W - 2, H - 2)
    place(img, pic, (W - pic.width) / 2, (H - pic.height) / 2)
    return img


def paint_boxnum(n, puzzle=False, boss=False, shadow=False):
    def paint(W, H):
        col = 0x7A3AA8 if shadow else (0xC9A227 if puzzle else (0xA8322D if boss else 0x4A7FC0))
        img = ui.panel(W, H, col, radius=6)
        if puzzle:
            c = Canvas(W, H)
            for k, (x, y, r) in enumerate(((14, 16, 9), (26, 24, 11), (18, 32, 7))):
                c.circle(x, y, r, list(C.LINEAGES.values())[k * 2][1], ow=0.8)
            place(img, c.done(), 0, 0)
            pic = ui.words(str(n), "LineActIn", 0xFFFFFF, W - 4, 16)
            place(img, pic, W - pic.width - 3, H - pic.height - 3)
        elif boss:
            c = Canvas(W, H)
            c.circle(W / 2, H / 2, 14, 0xE0503A)
            for sx in (-1, 1):
                c.poly([(W / 2 + sx * 8, H / 2 - 10), (W / 2 + sx * 14, H / 2 - 22), (W / 2 + sx * 12, H / 2 - 6)],
                       0xEDE3C8, ow=0.8)
                c.circle(W / 2 + sx * 5, H / 2 - 2, 2.5, 0xFFE45C, ow=0.6)
            c.line([(W / 2 - 6, H / 2 + 7), (W / 2 + 6, H / 2 + 7)], INK, 1.2)
            place(img, c.done(), 0, 0)
        else:
            ui.centre(img, ui.words(str(n), "LineActIn", 0xFFFFFF, W - 6, H - 10))
        return img
    return paint


def firm_rim(img):
    """A picture of words whose rim lets the ground through in places (a
    shrunk face's): every texel of it made opaque over the rim's colour."""
    import fonts
    solid = img.getchannel("A").point(lambda v: 255 if v >= FRINGE else 0)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.paste(Image.new("RGBA", img.size, fonts.OUTLINE), (0, 0), solid)
    out.alpha_composite(img)
    out.putalpha(solid)
    return out


# The face of the credits' lines: a pixel face with a dark rim.
CREDITS_FACE = "11px16rim"


def intro_frames():
    add("intro/bg", "intro", 80, SKY_ROWS, "sky with clouds, drawn 4 times larger and tinted", paint_sky, fixed=False, trim=False)
    add("intro/bg_trees", "intro", 208, 60, "row of pines repeating every 24 texels", paint_strip("trees"), fixed=False,
        trim=False)
    add("intro/fgtile", "intro", 196, 70, "grass strip repeating every 12 texels", paint_strip("fg"), fixed=False,
        trim=False)
    add("intro/bg_m_front", "intro", 440, 110, "near hills", paint_strip("front"), fixed=False, trim=False)
    add("intro/bg_m_mid", "intro", 360, 60, "far mountains", paint_strip("mid"), fixed=False, trim=False)
    add("intro/bg_m_mid_under", "intro", 1, 1, "single texel, colour of the far mountains",
        lambda W, H: ui.solid(W, H, 0x8AA0B8), trim=False)
    add("intro/logo_1", "intro", 140, 40, "title VALEWARDEN", lambda W, H: paint_logo(W, H, "VALEWARDEN", 0xFFE45C),
        fixed=False)
    # drawn at twice its size: two lines of the pixel face, crisp
    add("intro/logo_2", "intro", 70, 20, "subtitle SPECKS & WARDERS",
        lambda W, H: ui.text_frame(W, H, "SPECKS &\nWARDERS", "LineActIn", 0xFFFFFF), fixed=False)
    for i in range(9):
        add("intro/csalert/" + pad2(i + 1), "intro", 20, 20, "new-movie alert bouncing %d/9" % (i + 1),
            (lambda i=i: lambda W, H: transform(ui.number_badge(16, 16, "!", 0xD8342C, "LineActIn").resize((W, W))
                                                if False else alert_pic(W, H, i)))(), fixed=False)
    caps = [("introachievements", 46, 46, "", 0xC9A227, lambda s, p: ui.star(s, s)),
            ("introplay", 155, 64, "PLAY", 0x4CAF50, None),
            ("endless", 110, 44, "ENDLESS", 0x4A7FC0, None),
            ("assault", 110, 44, "ASSAULT", 0xC07A2A, None),
            ("introsettings", 46, 46, "", 0x4A5C8A, menu_icon),
            ("introcredits", 46, 46, "", 0x4A5C8A, note_icon),
            ("intromovie", 46, 46, "", 0x7A3AA8, lambda s, p: ui.arrow_icon(s, 1)),
            ("kofilogo", 46, 46, "", 0xD8342C, lambda s, p: heart_icon(s)),
            ("exp", 150, 44, "SHADOW VALE", 0x7A3AA8, None),
            ("introbkleft", 97, 38, "", 0x4A5C8A, lambda s, p: ui.arrow_icon(s, -1)),
            ("introbkright", 97, 38, "", 0x4A5C8A, lambda s, p: ui.arrow_icon(s, 1)),
            ("colorblind", 160, 40, "COLOURS", 0x4A7FC0, None),
            ("tree", 46, 46, "", 0x3F9A48, lambda s, p: ui.arrow_icon(s, 1)),
            ("tut", 110, 40, "TUTORIALS", 0x4A7FC0, None),
            ("global", 138, 56, "GLOBAL", 0x4A7FC0, None),
            ("donate", 155, 64, "SUPPORT", 0xD8342C, None),
            ("skip", 156, 38, "SKIP TUTORIALS", 0xC07A2A, None),
            ("reset", 96, 40, "RESET", 0xC07A2A, None),
            ("save", 96, 40, "SAVE", 0x4CAF50, None)]
    for name, w, h, cap, col, icon in caps:
        add_button("intro", name, w, h, cap, col, icon=icon)
    add_button("intro", "lvsel", 64, 64, "", blank_up=True, what="invisible level slot")
    add_button("intro", "explvsel", 60, 60, "", blank_up=True, what="invisible level node")
    add_button("intro", "tutsel", 92, 21, "", blank_up=True, what="invisible tutorial row")
    for n, w in ((5, 39), (10, 37), (15, 36), (20, 38)):
        for state, pressed in (("off", False), ("on", True)):
            add("btns/explvsel_%d_%s" % (n, state), "intro", w, 48, "monster statue with %d on the plinth%s"
                % (n, " (pressed)" if pressed else ""), paint_statue(n, pressed), trim=False)
    for lin, (abbr, col, stripe) in C.LINEAGES.items():
        for state, pressed in (("off", False), ("on", True)):
            add("btns/SK_%s_%s" % (abbr, state), "intro", 48, 48, "colour-blind choice: speck of %s%s"
                % (abbr.lower(), " (pressed)" if pressed else ""),
                (lambda abbr=abbr, p=pressed: lambda W, H: sk_button(W, H, abbr, p))(), trim=False)
    for t in range(1, 5):
        for fg in ("fg", "bg"):
            for state in ("off", "on"):
                add("mstateBtns/lvsel_%d_%s_%s" % (t, fg, state), "intro", 30, 26, "page tab %d %s %s" % (t, fg, state),
                    (lambda t=t, fg=fg, st=state: lambda W, H: ui.button(W, H, str(t),
                     0x4A7FC0 if fg == "fg" else 0x2E3A5C, st == "on", font="04b11"))(), trim=False)
    for fg, label in (("fg", "CLASSIC"), ("bg", "SHADOW")):
        for state in ("off", "on"):
            add("mstateBtns/explvselmode_%s_%s" % (fg, state), "intro", 114, 58,
                "mode panel, %s line marked %s" % (label.lower(), state),
                (lambda fg=fg, st=state: lambda W, H: mode_panel(W, H, fg == "fg", st == "on"))(), trim=False)
    add("misc/trophy1", "intro", 32, 32, "golden trophy", lambda W, H: trophy(W, H, ui.GOLD), fixed=False)
    add("misc/trophy2", "intro", 32, 32, "purple trophy", lambda W, H: trophy(W, H, 0xC080FF), fixed=False)
    add_text("misc/signinfail", "intro", 219, 38, "SIGN-IN FAILED", "LineActIn", 0xFF8A8A, bg=0x2A1A2A)
    add_text("intro/settitle", "intro", 80, 16, "SETTINGS", "LineActIn", 0xFFE45C, fixed=False)
    add("intro/settings_bg", "intro", 100, 30, "frame behind the colours button",
        lambda W, H: ui.panel(W, H, 0x2E3A5C, radius=4), fixed=False, trim=False)
    add("intro/colorblind_bg", "intro", 130, 110, "colour-blind pop-up panel: SPECK COLOURS",
        lambda W, H: titled_panel(W, H, "SPECK COLOURS"), fixed=False, trim=False)
    # The title is shrunk into its frame, which leaves its rim see-through
    # in places (inside the C, the R and the D): made opaque, it keeps the
    # sky from the letters.
    add("intro/cred/title", "intro", 128, 16, "words: CREDITS",
        lambda W, H: firm_rim(ui.text_frame(W, H, "CREDITS", "LineActIn", 0xFFE45C)), fixed=False)
    add("intro/cred/avs", "intro", 140, 24, "strip of avatars", paint_avatars, fixed=False)
    whos = ["VALEWARDEN", "DESIGN AND CODE:\nTHE VALEWARDEN TEAM", "ART: MADE IN-HOUSE", "FONTS:\nDEBIAN FREE FONTS",
            "THANK YOU FOR PLAYING!"]
    # The credits page sets its lines at x 22, 66, 102 and 148 (the last
    # line on a page of its own at 65): each frame is 200 wide, or as wide
    # as its longest line, and ends at least 4 units inside the stage's
    # right edge, so no line runs off it. The lines stand over the menu's
    # sky and mountains, which move behind them: white letters on the pale
    # sky could not be read, so they have a dark rim, one texel clear
    # between neighbouring letters' rims.
    lefts = [22, 66, 102, 148, 65]
    for k, t in enumerate(whos):
        longest = max(ui.words(line, CREDITS_FACE).width for line in t.split("\n"))
        add_text("intro/cred/who_%d" % (k + 1), "intro", min(max(200, longest), 316 - lefts[k]), 40, t, CREDITS_FACE,
                 0xFFFFFF, fixed=False)
    add_text("intro/cred/st", "intro", 160, 100, "SPECIAL THANKS\nTO EVERY PLAYER\nAND SUPPORTER", CREDITS_FACE,
             0xFFFFFF, fixed=False)
    add("intro/bg_lvsel", "intro", 164, 201, "level select board", lambda W, H: ui.panel(W, H, 0x2E3A5C, radius=6),
        trim=False)
    add("intro/bg_tut", "intro", 140, 166, "tutorial select board: TUTORIALS",
        lambda W, H: titled_panel(W, H, "TUTORIALS"), trim=False)
    # The three titles at one size: the largest at which each fits its frame
    # (the first is 126 wide, the others 103).
    titles = ((1, "1. THE BASICS", 126), (2, "2. VIPS & FOES", 103), (3, "3. WAVES", 103))
    scale = min(1.0, min(w / ui.words(t, "LineActIn").width for _, t, w in titles))
    for k, t, w in titles:
        for state, colour in (("on", 0xFFFFFF), ("off", 0x6A7A9A)):
            if (k, state) != (1, "off"):
                add("intro/tutitem_%d_%s" % (k, state), "intro", w, 17, "words: " + t,
                    (lambda t=t, colour=colour: lambda W, H: ui.centre(ui.blank(W, H), ui.words(
                        t, "LineActIn", colour, ui.words(t, "LineActIn").width * scale, H)))())
    add("intro/tuttick", "intro", 24, 20, "tick", lambda W, H: ui.tick(W, H), trim=False)
    add("intro/pop_tutskip", "intro", 132, 131, "pop-up: SKIP THE TUTORIALS? YOU CAN PLAY THEM LATER",
        lambda W, H: titled_panel(W, H, "SKIP THE\nTUTORIALS?", "YOU CAN PLAY\nTHEM LATER"), trim=False)
    for mode, w in (("endless", 76), ("assault", 76), ("supporters", 117)):
        add_text("intro/othermodes/t_" + mode, "intro", w, 11, mode.upper(), "04b11", 0xFFE45C)
    add("intro/othermodes/tsbg", "intro", 120, 110, "top scores box: TOP SCORES, with a column divider",
        lambda W, H: titled_panel(W, H, "TOP SCORES", divider=True), trim=False)
    add("intro/othermodes/tsbg_donors", "intro", 120, 110, "supporters box: THANK YOU",
        lambda W, H: titled_panel(W, H, "THANK YOU"), trim=False)
    add("intro/othermodes/tsnums", "intro", 15, 113, "rank numbers 1 to 5 beside the top-scores lines",
        paint_ranks)
    add("nums/lvselbox/0", "intro", 42, 48, "padlock box", lambda W, H: ui.padlock(W, H), trim=False)
    for n in range(1, 37):
        add("nums/lvselbox/%d" % n, "intro", 42, 48, "level box %d" % n,
            paint_boxnum(n, puzzle=n % 4 == 0 and n < 36, boss=n == 36), trim=False)
    add("nums/explvselbox/0", "intro", 42, 48, "padlock box", lambda W, H: ui.padlock(W, H), trim=False)
    for n in [k for k in range(1, 20) if k % 5]:
        add("nums/explvselbox/%d" % n, "intro", 42, 48, "shadow-vale level box %d" % n,
            paint_boxnum(n, shadow=True), trim=False)
    for n in (6, 11, 16):
        add("nums/explvselbox/%d_pz" % n, "intro", 42, 48, "puzzle splash box %d" % n,
            paint_boxnum(n, puzzle=True), trim=False)
    for pre in ("nums/lvselstars/", "nums/explvselstars/"):
        add(pre + "0", "intro", 62, 24, "blank star row", lambda W, H: ui.blank(W, H), trim=False)
        for v in range(1, 8):
            add(pre + str(v), "intro", 62, 24, "star row with %d half stars" % (v - 1),
                (lambda v=v: lambda W, H: ui.star_row(W, H, v - 1, plate=v == 7))(), trim=False)
    add("expansion/lvsel/pole", "intro", 32, 156, "stone pole of the shadow vale", paint_pole, trim=False)
    common_msg_frames("", "intro")


def persistent_frames():
    add("misc/coverbl", "persistent", 24, 36, "solid opaque dark blue", lambda W, H: ui.solid(W, H, 0x141A2E), trim=False)
    add("lvload/bar_over", "persistent", 72, 6, "load bar fill", lambda W, H: ui.solid(W, H, 0xFFE45C), trim=False)
    add("lvload/bar_under", "persistent", 74, 8, "load bar frame",
        lambda W, H: (lambda img: (img.paste((0, 0, 0, 0), (1, 1, W - 1, H - 1)), img)[1])(ui.solid(W, H, 0xFFF4D6)),
        trim=False)
    for n in list(range(0, 37)) + [66, 77, 78, 96, 97, 98, 99, 100, 101]:
        label = {0: "MENU", 100: "MENU", 101: "MENU", 66: "?", 99: "?", 77: "END", 78: "ASLT",
                 96: "T3", 97: "T2", 98: "T1"}.get(n, str(n))
        add("nums/load/%d" % n, "persistent", 24 if n == 78 else 26, 20, "level-load number " + label,
            (lambda label=label: lambda W, H: ui.text_frame(W, H, label, "LineActIn", 0xFFFFFF))(), trim=False)


def alert_pic(W, H, i):
    img = ui.blank(W, H)
    dy = -3 * abs(math.sin(math.pi * i / 9))
    place(img, ui.number_badge(14, 14, "!", 0xD8342C, "LineActIn"), 3, 5 + dy)
    return img


def heart_icon(size):
    c = Canvas(size, size)
    c.poly(shape_points("heart", size / 2, size / 2, size * 0.35), 0xFF6B8A, ow=1.2)
    return c.done()


def sk_button(W, H, abbr, pressed):
    img = ui.highlight(W, H, 0xFFFFFF, 90) if pressed else ui.blank(W, H)
    place(img, paint_speck(abbr, 0xFFFFFF)(44, 44), 2, 2)
    return img


def mode_panel(W, H, classic, pressed):
    img = ui.panel(W, H, 0x3A2E5C if not pressed else 0x2A1E4C, radius=6)
    for k, (t, on) in enumerate((("CLASSIC", classic), ("SHADOW", not classic))):
        # Eight units clear of the panel's edge on both sides.
        pic = ui.words(("> " if on else "  ") + t, "LineActIn", 0xFFE45C if on else 0x8A8AAA, W - 16, 22)
        place(img, pic, 8, 6 + k * 26)
    return img


def trophy(W, H, col):
    c = Canvas(W, H)
    c.poly([(W * 0.2, 3), (W * 0.8, 3), (W * 0.65, H * 0.55), (W * 0.35, H * 0.55)], col, ow=1.2)
    c.rect(W * 0.44, H * 0.55, W * 0.56, H * 0.75, col)
    c.rect(W * 0.28, H * 0.75, W * 0.72, H - 2, dark(col, 0.3))
    return c.done()


def titled_panel(W, H, title, sub=None, divider=False):
    img = ui.panel(W, H, 0x2E3A5C, radius=6)
    pic = ui.lines_pic(title.split("\n"), "LineActIn", 0xFFE45C, W - 10, 34)
    place(img, pic, (W - pic.width) / 2, 6)
    if sub:
        pic2 = ui.lines_pic(sub.split("\n"), "04b11", 0xFFFFFF, W - 10, 30)
        place(img, pic2, (W - pic2.width) / 2, 12 + pic.height)
    if divider:
        c = Canvas(W, H)
        c.line([(W * 0.3, 28), (W * 0.3, H - 6)], light(0x2E3A5C, 0.3), 1.0)
        place(img, c.done(), 0, 0)
    return img


def paint_avatars(W, H):
    img = ui.blank(W, H)
    for k, abbr in enumerate(("WZD", "RNG", "THF", "PRS", "BAR", "NCR")):
        pic = draw_figure(24, 24, unit_look(abbr), Pose(), 0.75)
        place(img, pic, k * 23, 0)
    return img


def paint_statue(n, pressed):
    def paint(W, H):
        c = Canvas(W, H)
        col = 0x8A8A92 if not pressed else 0x6A6A72
        c.rect(2, H - 14, W - 2, H - 1, dark(col, 0.2), radius=2)
        c.circle(W / 2, H - 26, W * 0.3, col)
        for sx in (-1, 1):
            c.poly([(W / 2 + sx * 5, H - 34), (W / 2 + sx * 11, H - 46), (W / 2 + sx * 10, H - 30)], col, ow=0.8)
            c.circle(W / 2 + sx * 4, H - 27, 2, 0xFFE45C if not pressed else 0xFF5A4A, ow=0.5)
        img = c.done()
        pic = ui.words(str(n), "04b11", 0xFFFFFF, W - 6, 10)
        place(img, pic, (W - pic.width) / 2, H - 12)
        return img
    return paint


def paint_pole(W, H):
    c = Canvas(W, H)
    c.rect(6, 4, W - 6, H - 2, 0x6A6A7A, radius=3)
    for y in range(14, H - 8, 24):
        c.line([(8, y), (W - 8, y + 3)], dark(0x6A6A7A, 0.3), 1.0)
    c.rect(2, 0, W - 2, 8, 0x8A8A9A, radius=2)
    return c.done()


def tut_frames():
    import tut
    tut.frames(add)


def frames():
    global _specs
    _specs = []
    board_frames()
    unit_frames()
    enemy_frames()
    protectee_frames()
    striker_frames()
    effect_frames()
    indicator_frames()
    info_frames()
    hud_frames()
    panels_frames()
    font_frames()
    intro_frames()
    persistent_frames()
    cutscenes.cs_frames(add)
    tut_frames()
    names = {}
    for s in _specs:
        key = (s.atlas, s.name)
        if key in names:
            raise ValueError("frame listed twice: %s in %s" % (s.name, s.atlas))
        names[key] = s
    return list(_specs)
