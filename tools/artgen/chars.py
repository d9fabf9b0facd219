"""Characters: specks' lineage units, enemies and protectees, with their poses.

A figure is described by a look (colours, hat, weapon, face) and drawn in a
pose (bob, lean, leg phase, arm swing, glow, squash, fall). The animations are
sequences of poses.
"""

import math

from draw import Canvas, INK, rgb, light, dark, mix, star_points, transform, fade

SKIN = 0xF2C29B
SKIN_GREEN = 0x8FCB5A
BONE = 0xE8E2D0


class Pose:
    def __init__(self, bob=0.0, lean=0.0, step=0.0, arm=0.0, glow=0.0,
                 squash=0.0, fall=0.0, alpha=1.0, scale=1.0, face="normal",
                 flap=0.0, flash=0.0):
        self.bob, self.lean, self.step, self.arm = bob, lean, step, arm
        self.glow, self.squash, self.fall = glow, squash, fall
        self.alpha, self.scale, self.face = alpha, scale, face
        self.flap, self.flash = flap, flash


def poses(anim, n, proc_frame=5.0):
    """The poses of one animation of n frames."""
    out = []
    for i in range(n):
        t = i / max(1, n)
        if anim == "idle":
            out.append(Pose(bob=math.sin(t * 2 * math.pi) * 0.8,
                            flap=math.sin(t * 2 * math.pi)))
        elif anim == "walk":
            out.append(Pose(bob=-abs(math.sin(t * 2 * math.pi)) * 1.5,
                            step=math.sin(t * 2 * math.pi),
                            lean=1.0, flap=math.sin(t * 4 * math.pi)))
        elif anim == "proc":
            # wind-up until the action frame, strike on it, recover after
            k = i + 1
            hit = max(2.0, proc_frame)
            if k < hit:
                # wind-up in two held steps (held frames share one picture)
                u = math.ceil(2 * k / hit) / 2
                out.append(Pose(lean=-2.0 * u, arm=-70 * u, squash=0.08 * u,
                                face="angry", flap=u))
            elif k < hit + 2:
                out.append(Pose(lean=3.0, arm=80, squash=-0.06, face="angry",
                                flash=1.0 - (k - hit) / 2, flap=-1))
            else:
                u = 0.5 if k < n else 1.0
                out.append(Pose(lean=3.0 * (1 - u), arm=80 * (1 - u), flap=0))
        elif anim == "charge":
            out.append(Pose(glow=(i + 1) / n, arm=-40 * (i + 1) / n,
                            squash=0.05 * (i + 1) / n, face="angry"))
        elif anim == "chargeloop":
            out.append(Pose(glow=0.75 + 0.25 * math.sin(t * 2 * math.pi), arm=-40,
                            squash=0.05, face="angry"))
        elif anim in ("in", "out"):
            u = (i + 1) / n if anim == "in" else 1 - i / n
            out.append(Pose(alpha=u, scale=0.3 + 0.7 * u, glow=1 - u))
        elif anim == "fume":
            out.append(Pose(bob=-abs(math.sin(t * 4 * math.pi)) * 1.0,
                            face="angry", arm=30 * math.sin(t * 4 * math.pi),
                            glow=0.0, flash=0.5 + 0.5 * math.sin(t * 2 * math.pi)))
        elif anim == "death":
            u = (i + 1) / n
            out.append(Pose(fall=u, face="hurt", alpha=1.0 - 0.3 * u))
        elif anim == "dead":
            out.append(Pose(fall=1.0, face="dead", alpha=0.7))
        else:
            out.append(Pose())
    return out


# ---------------------------------------------------------------- faces ----

def face(c, cx, cy, r, pose, eyes="dot", mouth="smile", eye_col=INK):
    ex = r * 0.38
    ey = cy - r * 0.05
    if pose.face == "dead":
        for sx in (-1, 1):
            x = cx + sx * ex
            c.line([(x - r * 0.15, ey - r * 0.15), (x + r * 0.15, ey + r * 0.15)], INK, 0.8)
            c.line([(x - r * 0.15, ey + r * 0.15), (x + r * 0.15, ey - r * 0.15)], INK, 0.8)
        c.line([(cx - r * 0.25, cy + r * 0.45), (cx + r * 0.25, cy + r * 0.45)], INK, 0.8)
        return
    er = max(0.9, r * 0.16)
    for sx in (-1, 1):
        x = cx + sx * ex
        if eyes == "glow":
            c.circle(x, ey, er * 1.2, eye_col, ow=0)
        else:
            c.circle(x, ey, er * 1.3, (255, 255, 255, 255), ow=0.5)
            c.circle(x + r * 0.06, ey, er * 0.8, eye_col, ow=0)
        if pose.face in ("angry", "hurt"):
            d = 1 if pose.face == "angry" else -1
            c.line([(x - sx * er * 1.6, ey - er * 1.9 - d * er * 0.6),
                    (x + sx * er * 1.2, ey - er * 1.9 + d * er * 0.6)], INK, 0.8)
    my = cy + r * 0.42
    if mouth == "none":
        return
    if pose.face == "hurt" or mouth == "open":
        c.ellipse(cx, my, r * 0.18, r * 0.14, (120, 30, 40, 255), ow=0.5)
    elif pose.face == "angry" or mouth == "frown":
        c.line([(cx - r * 0.25, my + r * 0.05), (cx, my - r * 0.05), (cx + r * 0.25, my + r * 0.05)], INK, 0.8)
    elif mouth == "fangs":
        c.line([(cx - r * 0.3, my), (cx + r * 0.3, my)], INK, 0.8)
        for sx in (-1, 1):
            c.poly([(cx + sx * r * 0.18, my), (cx + sx * r * 0.08, my), (cx + sx * r * 0.13, my + r * 0.2)],
                   (255, 255, 255, 255), ow=0.3)
    else:
        c.line([(cx - r * 0.22, my - r * 0.05), (cx, my + r * 0.08), (cx + r * 0.22, my - r * 0.05)], INK, 0.8)


# ------------------------------------------------------------- weapons ----

def weapon(c, kind, hx, hy, ang, size, col):
    """Draws a held item with its grip at (hx, hy), pointing at angle ang."""
    def pt(d, off=0.0):
        a = math.radians(ang)
        return (hx + math.cos(a) * d - math.sin(a) * off, hy + math.sin(a) * d + math.cos(a) * off)
    s = size
    if kind in ("staff", "wand"):
        L = s * (1.4 if kind == "staff" else 0.8)
        c.stroke([pt(-s * 0.3), pt(L)], 0x8B5A2B, 1.2)
        c.circle(*pt(L), s * 0.22, col)
        c.circle(*pt(L + s * 0.05, -s * 0.06), s * 0.07, light(col, 0.7), ow=0)
    elif kind in ("sword", "dagger"):
        L = s * (1.2 if kind == "sword" else 0.7)
        c.poly([pt(s * 0.15, -s * 0.1), pt(L, 0), pt(s * 0.15, s * 0.1)], 0xDDE6EE, ow=0.8)
        c.stroke([pt(s * 0.15, -s * 0.25), pt(s * 0.15, s * 0.25)], 0xC9A227, 1.0)
    elif kind == "axe":
        c.stroke([pt(-s * 0.2), pt(s)], 0x8B5A2B, 1.2)
        c.poly([pt(s * 0.6, 0), pt(s * 0.95, -s * 0.45), pt(s * 1.1, 0), pt(s * 0.95, s * 0.1)], 0xCFD8E0, ow=0.8)
    elif kind == "club":
        c.stroke([pt(-s * 0.1), pt(s * 0.5)], 0x8B5A2B, 1.4)
        c.circle(*pt(s * 0.8), s * 0.3, 0x9C6B3C)
    elif kind == "bow":
        p0, p1 = pt(s * 0.2, -s * 0.6), pt(s * 0.2, s * 0.6)
        c.stroke([p0, pt(s * 0.55), p1], 0x8B5A2B, 1.2)
        c.line([p0, p1], (240, 240, 240, 255), 0.5)
    elif kind == "gun":
        c.stroke([pt(0), pt(s * 1.0)], 0x4A4A55, 1.6)
        c.stroke([pt(-s * 0.15, s * 0.1), pt(s * 0.2, s * 0.1)], 0x8B5A2B, 1.4)
    elif kind == "scythe":
        c.stroke([pt(-s * 0.3), pt(s * 1.3)], 0x5B3A22, 1.2)
        c.poly([pt(s * 1.3), pt(s * 1.2, -s * 0.9), pt(s * 1.05, -s * 0.1)], 0xC8D0D8, ow=0.8)
    elif kind == "book":
        x, y = pt(s * 0.3)
        c.rect(x - s * 0.35, y - s * 0.25, x + s * 0.35, y + s * 0.25, col, radius=0.5)
        c.line([(x, y - s * 0.25), (x, y + s * 0.25)], INK, 0.6)
    elif kind == "flask":
        x, y = pt(s * 0.35)
        c.circle(x, y + s * 0.1, s * 0.3, col)
        c.rect(x - s * 0.1, y - s * 0.35, x + s * 0.1, y - s * 0.05, (220, 240, 250, 255), ow=0.6)
    elif kind == "lute":
        x, y = pt(s * 0.3)
        c.stroke([(x, y), pt(s * 1.1)], 0x8B5A2B, 1.0)
        c.ellipse(x, y, s * 0.38, s * 0.3, 0xC98A3C)
        c.circle(x, y, s * 0.1, INK, ow=0)
    elif kind == "whistle":
        x, y = pt(s * 0.3)
        c.rect(x - s * 0.2, y - s * 0.12, x + s * 0.25, y + s * 0.12, 0xC0C8D0, radius=0.4)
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


# -------------------------------------------------------------- humanoid ----

def humanoid(c, gx, gy, look, pose, u=1.0):
    """A standing figure with its feet on (gx, gy); u scales it."""
    body = rgb(look.get("body", 0x5A6FB0))
    skin = rgb(look.get("skin", SKIN))
    legs = rgb(look.get("legs", dark(body, 0.4)))
    robe = look.get("robe", False)
    hr = 5.2 * u * look.get("head", 1.0)
    bw = 5.0 * u * look.get("width", 1.0)
    bh = 7.0 * u * look.get("height", 1.0)
    lh = 4.0 * u * look.get("leg", 1.0)
    sq = pose.squash
    bob = pose.bob * u
    lean = pose.lean * u
    if pose.glow > 0:
        gcol = rgb(look.get("glow", 0xFFE45C), int(110 * pose.glow))
        c.ellipse(gx, gy - (lh + bh) * 0.8, (bw + 6 * u) * (0.8 + 0.4 * pose.glow),
                  (bh + hr + 6 * u) * (0.7 + 0.3 * pose.glow), gcol, ow=0)
    # shadow
    c.ellipse(gx, gy, bw * 1.2, 1.4 * u, (0, 0, 0, 70), ow=0)
    # legs
    if not robe:
        for sx in (-1, 1):
            off = pose.step * sx * 2.0 * u
            lx = gx + sx * bw * 0.45 + off
            c.stroke([(gx + sx * bw * 0.4, gy - lh + bob), (lx, gy - 0.8 * u)], legs, 2.2 * u)
            c.ellipse(lx + 0.6 * u, gy - 0.7 * u, 1.6 * u, 1.0 * u, dark(legs, 0.5), ow=0.6)
    hip = gy - lh + bob
    top = hip - bh * (1 - sq)
    cx = gx + lean * 0.5
    # cape
    if "cape" in look:
        c.poly([(cx - bw * 0.8, top + 1.5 * u), (cx + bw * 0.8, top + 1.5 * u),
                (cx + bw * 1.3 - lean, hip + 1.5 * u), (cx - bw * 1.3 - lean, hip + 1.5 * u)],
               look["cape"])
    # torso
    if robe:
        c.poly([(cx - bw * 0.7, top), (cx + bw * 0.7, top), (gx + bw * 1.15, gy - 0.5 * u),
                (gx - bw * 1.15, gy - 0.5 * u)], body)
        c.line([(gx - bw * 1.0, gy - 1.6 * u), (gx + bw * 1.0, gy - 1.6 * u)], light(body, 0.35), 0.9 * u)
    else:
        c.rect(cx - bw, top, cx + bw, hip + 1.0 * u, body, radius=2.2 * u)
        c.rect(cx - bw, hip - 1.6 * u, cx + bw, hip - 0.4 * u, look.get("belt", dark(body, 0.5)), ow=0)
    c.line([(cx - bw * 0.5, top + 1.6 * u), (cx - bw * 0.5, top + bh * 0.45)], light(body, 0.4), 0.9 * u)
    # back arm
    sh_y = top + 2.0 * u
    c.stroke([(cx - bw * 0.9, sh_y), (cx - bw * 1.3, sh_y + 4.5 * u)], dark(body, 0.15), 2.0 * u)
    # head
    hx = cx + lean * 0.6
    hy = top - hr * 0.85
    c.circle(hx, hy, hr, skin)
    c.ellipse(hx - hr * 0.35, hy - hr * 0.45, hr * 0.3, hr * 0.18, light(skin, 0.45), ow=0)
    hat(c, look.get("hat"), hx, hy, hr, look)
    if look.get("hat") not in ("hood_full",):
        face(c, hx, hy + hr * 0.1, hr, pose, look.get("eyes", "dot"), look.get("mouth", "smile"),
             look.get("eye_col", INK))
    if look.get("hat") in ("snakes",):
        for k in range(5):
            a = math.radians(-160 + k * 35)
            x0, y0 = hx + math.cos(a) * hr * 0.8, hy + math.sin(a) * hr * 0.8
            x1 = hx + math.cos(a) * hr * 1.5 + math.sin(k + pose.bob) * 1.0
            y1 = hy + math.sin(a) * hr * 1.5
            c.stroke([(x0, y0), (x1, y1)], look.get("hair", 0x5DAA4A), 1.4 * u)
    # front arm with weapon
    ang = 20 + pose.arm
    ax, ay = cx + bw * 0.9, sh_y
    a = math.radians(ang)
    handx, handy = ax + math.cos(a) * 5.0 * u, ay + math.sin(a) * 5.0 * u
    c.stroke([(ax, ay), (handx, handy)], dark(body, 0.05), 2.0 * u)
    w = look.get("weapon")
    if w:
        weapon(c, w, handx, handy, ang - 60, 6.5 * u, rgb(look.get("wcol", 0x7FD0FF)))
    c.circle(handx, handy, 1.3 * u, skin, ow=0.6)
    if pose.flash > 0:
        pts = star_points(handx + 6 * u, handy - 3 * u, 5 * u * pose.flash + 1, 2 * u * pose.flash + 0.5, 4)
        c.poly(pts, (255, 250, 200, int(255 * min(1, pose.flash + 0.3))), ow=0.6)


def hat(c, kind, hx, hy, hr, look):
    col = rgb(look.get("hatcol", 0x6B4FA0))
    if kind == "wizard":
        c.poly([(hx - hr * 1.3, hy - hr * 0.45), (hx + hr * 1.3, hy - hr * 0.45),
                (hx + hr * 0.4, hy - hr * 2.6)], col)
        c.circle(hx + hr * 0.4, hy - hr * 2.6, hr * 0.2, 0xFFE45C, ow=0.5)
    elif kind == "hood":
        c.poly([(hx - hr * 1.15, hy + hr * 0.3), (hx - hr * 1.0, hy - hr * 0.9), (hx, hy - hr * 1.35),
                (hx + hr * 1.0, hy - hr * 0.9), (hx + hr * 1.15, hy + hr * 0.3),
                (hx + hr * 0.8, hy - hr * 0.35), (hx - hr * 0.8, hy - hr * 0.35)], col)
    elif kind == "crown":
        c.poly([(hx - hr * 0.8, hy - hr * 0.6), (hx - hr * 0.8, hy - hr * 1.45), (hx - hr * 0.4, hy - hr * 1.0),
                (hx, hy - hr * 1.6), (hx + hr * 0.4, hy - hr * 1.0), (hx + hr * 0.8, hy - hr * 1.45),
                (hx + hr * 0.8, hy - hr * 0.6)], 0xF5C542)
        c.circle(hx, hy - hr * 0.95, hr * 0.14, 0xD8342C, ow=0)
    elif kind == "tiara":
        c.poly([(hx - hr * 0.6, hy - hr * 0.75), (hx, hy - hr * 1.35), (hx + hr * 0.6, hy - hr * 0.75)], 0xF5C542)
        c.circle(hx, hy - hr * 1.0, hr * 0.13, 0x4FC3F7, ow=0)
    elif kind == "helmet":
        c.ellipse(hx, hy - hr * 0.35, hr * 1.08, hr * 0.75, col)
        c.rect(hx - hr * 1.1, hy - hr * 0.35, hx + hr * 1.1, hy - hr * 0.1, dark(col, 0.2), ow=0.6)
    elif kind == "horns":
        for sx in (-1, 1):
            c.poly([(hx + sx * hr * 0.55, hy - hr * 0.7), (hx + sx * hr * 1.35, hy - hr * 1.6),
                    (hx + sx * hr * 0.9, hy - hr * 0.45)], 0xEDE3C8, ow=0.7)
    elif kind == "bandana":
        c.rect(hx - hr * 1.0, hy - hr * 0.75, hx + hr * 1.0, hy - hr * 0.3, col, ow=0.6)
        c.poly([(hx - hr * 0.9, hy - hr * 0.5), (hx - hr * 1.7, hy - hr * 0.1), (hx - hr * 1.5, hy - hr * 0.8)], col, ow=0.6)
    elif kind == "tophat":
        c.rect(hx - hr * 1.1, hy - hr * 0.9, hx + hr * 1.1, hy - hr * 0.65, col, ow=0.6)
        c.rect(hx - hr * 0.65, hy - hr * 2.0, hx + hr * 0.65, hy - hr * 0.8, col, ow=0.6)
    elif kind == "cap":
        c.ellipse(hx, hy - hr * 0.55, hr * 0.95, hr * 0.5, col)
        c.rect(hx, hy - hr * 0.6, hx + hr * 1.5, hy - hr * 0.4, dark(col, 0.2), ow=0.5)
    elif kind == "stetson":
        c.ellipse(hx, hy - hr * 0.65, hr * 1.6, hr * 0.28, col)
        c.rect(hx - hr * 0.65, hy - hr * 1.5, hx + hr * 0.65, hy - hr * 0.65, col, ow=0.6, radius=1)
    elif kind == "campaign":
        c.ellipse(hx, hy - hr * 0.65, hr * 1.5, hr * 0.25, col)
        c.poly([(hx - hr * 0.7, hy - hr * 0.7), (hx, hy - hr * 1.7), (hx + hr * 0.7, hy - hr * 0.7)], col)
    elif kind == "halo":
        c.ellipse(hx, hy - hr * 1.4, hr * 0.8, hr * 0.25, (0, 0, 0, 0), ow=1.2, outline=0xFFE45C)
    elif kind == "mask":
        c.rect(hx - hr * 1.0, hy - hr * 0.35, hx + hr * 1.0, hy + hr * 0.05, col, ow=0)
    elif kind == "spiky":
        pts = []
        for k in range(7):
            a = math.radians(200 + k * 23)
            r = hr * (1.5 if k % 2 else 1.0)
            pts.append((hx + math.cos(a) * r, hy + math.sin(a) * r))
        c.poly(pts, col)
    elif kind == "beak":
        c.poly([(hx - hr * 0.6, hy - hr * 0.95), (hx + hr * 0.6, hy - hr * 0.95), (hx + hr * 1.0, hy + hr * 0.2),
                (hx + hr * 2.0, hy + hr * 0.6), (hx + hr * 0.6, hy + hr * 0.9)], col)
    elif kind == "ears":
        for sx in (-1, 1):
            c.poly([(hx + sx * hr * 0.8, hy - hr * 0.2), (hx + sx * hr * 1.7, hy - hr * 0.8),
                    (hx + sx * hr * 0.9, hy + hr * 0.3)], look.get("skin", SKIN_GREEN), ow=0.7)
    elif kind == "sunglasses":
        c.rect(hx - hr * 0.8, hy - hr * 0.2, hx + hr * 0.8, hy + hr * 0.15, INK, ow=0)


# --------------------------------------------------------- other bodies ----

def eye_body(c, gx, gy, look, pose, u=1.0):
    cy = gy - 14 * u + pose.bob * 2
    col = rgb(look["body"])
    for sx in (-1, 1):
        f = pose.flap * 3 * u
        c.poly([(gx + sx * 6 * u, cy), (gx + sx * 15 * u, cy - 6 * u - f), (gx + sx * 13 * u, cy + 2 * u),
                (gx + sx * 10 * u, cy + 5 * u)], dark(col, 0.3))
    if pose.glow:
        c.circle(gx, cy, 13 * u, rgb(0xFFE45C, int(100 * pose.glow)), ow=0)
    c.circle(gx, cy, 8 * u * (1 - pose.squash), (250, 245, 240, 255))
    c.circle(gx + 1.5 * u + pose.lean * 0.5, cy, 4.2 * u, col)
    c.circle(gx + 2 * u + pose.lean * 0.6, cy, 2.0 * u, INK, ow=0)
    c.circle(gx - 2.5 * u, cy - 3 * u, 1.6 * u, (255, 255, 255, 255), ow=0)
    if pose.face == "angry":
        c.line([(gx - 7 * u, cy - 8 * u), (gx + 7 * u, cy - 5 * u)], INK, 1.2 * u)
    if pose.flash:
        c.poly(star_points(gx + 12 * u, cy, 5 * u * pose.flash + 1, 2 * u, 4), (255, 250, 200, 255), ow=0.6)
    c.ellipse(gx, gy, 6 * u, 1.2 * u, (0, 0, 0, 60), ow=0)


def bird_body(c, gx, gy, look, pose, u=1.0, chicken=False):
    col = rgb(look["body"])
    cy = gy - (6 if chicken else 16) * u + pose.bob
    c.ellipse(gx, gy, 6 * u, 1.2 * u, (0, 0, 0, 60), ow=0)
    if chicken:
        for sx in (-1, 1):
            c.stroke([(gx + sx * 2 * u, cy + 4 * u), (gx + sx * 2 * u + pose.step * sx * 1.5, gy - 0.5 * u)], 0xF0A030, 1.0 * u)
    # tail
    c.poly([(gx - 6 * u, cy), (gx - 11 * u, cy - 4 * u), (gx - 10 * u, cy + 3 * u)], dark(col, 0.2))
    c.ellipse(gx, cy, 7.5 * u, 6 * u * (1 - pose.squash), col)
    c.ellipse(gx - 1 * u, cy + 2 * u, 4.5 * u, 2.8 * u, light(col, 0.3), ow=0)
    # wing
    f = pose.flap * 5 * u
    c.poly([(gx - 3 * u, cy - 1 * u), (gx + 3 * u, cy - 1 * u), (gx - 6 * u, cy - 5 * u - f)], dark(col, 0.25))
    hx, hy = gx + 6 * u + pose.lean * 0.6, cy - 5 * u
    c.circle(hx, hy, 4.2 * u, col)
    c.poly([(hx + 3 * u, hy - 1 * u), (hx + 8 * u, hy + 0.5 * u), (hx + 3 * u, hy + 2 * u)], 0xF0B030 if chicken else 0x505058)
    if chicken:
        c.circle(hx - 0.5 * u, hy - 4.5 * u, 1.5 * u, 0xE03030, ow=0.5)
    e = 0xE03030 if not chicken else INK
    c.circle(hx + 1.2 * u, hy - 0.8 * u, 1.2 * u, (255, 255, 255, 255), ow=0.4)
    c.circle(hx + 1.5 * u, hy - 0.8 * u, 0.6 * u, e, ow=0)
    if pose.face == "angry":
        c.line([(hx - 0.5 * u, hy - 3 * u), (hx + 3 * u, hy - 1.8 * u)], INK, 0.8)
    if pose.flash:
        c.poly(star_points(hx + 10 * u, hy, 5 * u * pose.flash + 1, 2 * u, 4), (255, 250, 200, 255), ow=0.6)


def frog_body(c, gx, gy, look, pose, u=1.0):
    col = rgb(look["body"])
    cy = gy - 7 * u + pose.bob - pose.squash * 4 * u
    c.ellipse(gx, gy, 9 * u, 1.5 * u, (0, 0, 0, 60), ow=0)
    for sx in (-1, 1):
        c.ellipse(gx + sx * 7 * u, gy - 2 * u, 4 * u, 2.5 * u, dark(col, 0.15))
    c.ellipse(gx, cy, 10 * u, 7.5 * u * (1 - pose.squash), col)
    c.ellipse(gx, cy + 3 * u, 6 * u, 3.5 * u, light(col, 0.45), ow=0)
    for sx in (-1, 1):
        ex = gx + sx * 4.5 * u + pose.lean * 0.4
        c.circle(ex, cy - 6 * u, 3 * u, col)
        c.circle(ex, cy - 6 * u, 1.8 * u, (255, 255, 255, 255), ow=0.4)
        c.circle(ex + 0.5 * u, cy - 6 * u, 0.9 * u, INK, ow=0)
    if look.get("hat") == "crown":
        hat(c, "crown", gx, cy - 5 * u, 4 * u, look)
    mouth_w = 5 * u if pose.face != "angry" else 6 * u
    c.line([(gx - mouth_w, cy), (gx, cy + 1.5 * u), (gx + mouth_w, cy)], INK, 0.8)
    if pose.flash:
        c.poly(star_points(gx + 12 * u, cy, 5 * u * pose.flash + 1, 2 * u, 4), (255, 250, 200, 255), ow=0.6)


def imp_body(c, gx, gy, look, pose, u=1.0):
    col = rgb(look["body"])
    for sx in (-1, 1):
        f = pose.flap * 3 * u
        wy = gy - 16 * u + pose.bob * 2
        c.poly([(gx + sx * 3 * u, wy), (gx + sx * 12 * u, wy - 7 * u - f), (gx + sx * 10 * u, wy + 1 * u),
                (gx + sx * 6 * u, wy + 4 * u)], dark(col, 0.35))
    pose2 = Pose(bob=pose.bob * 2 - 4, lean=pose.lean, step=0.3 * pose.flap, arm=pose.arm, glow=pose.glow,
                 squash=pose.squash, face=pose.face, flash=pose.flash)
    look2 = dict(look, skin=col, body=dark(col, 0.15), hat="horns", mouth="fangs", leg=0.7)
    humanoid(c, gx, gy, look2, pose2, u * 0.85)


def robe_float(c, gx, gy, look, pose, u=1.0):
    """A floating robed figure without legs (reaper, shade, lich)."""
    pose2 = Pose(bob=pose.bob * 1.5 - 2, lean=pose.lean, arm=pose.arm, glow=pose.glow,
                 squash=pose.squash, face=pose.face, flash=pose.flash)
    humanoid(c, gx, gy, dict(look, robe=True), pose2, u)


BODIES = {
    "eye": eye_body,
    "raven": lambda c, gx, gy, look, pose, u=1.0: bird_body(c, gx, gy, look, pose, u),
    "chicken": lambda c, gx, gy, look, pose, u=1.0: bird_body(c, gx, gy, look, pose, u, True),
    "frog": frog_body,
    "imp": imp_body,
}


def draw_figure(w, h, look, pose, u=1.0, gx=None, gy=None, facing=1):
    """A finished figure picture of w x h with the feet at (gx, gy)."""
    c = Canvas(w, h)
    gx = w / 2 if gx is None else gx
    gy = h - 2 if gy is None else gy
    body = look.get("kind", "humanoid")
    if body in BODIES:
        BODIES[body](c, gx, gy, look, pose, u)
    elif look.get("float"):
        robe_float(c, gx, gy, look, pose, u)
    else:
        humanoid(c, gx, gy, look, pose, u)
    img = c.done()
    if facing < 0:
        from PIL import ImageOps
        img = ImageOps.mirror(img)
    if pose.fall:
        img = transform(img, angle=-80 * pose.fall, pivot=(gx, gy - 1), dy=-int(2 * pose.fall))
    if pose.scale != 1.0:
        img = transform(img, scale=pose.scale, pivot=(gx, gy))
    return fade(img, pose.alpha)
