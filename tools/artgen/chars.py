"""Characters: specks' lineage units, enemies and protectees, with their poses.

A figure is described by a look (colours, headgear, held items, face, badge)
and drawn in a pose (bob, lean, leg phase, arm swing, glow, squash, fall).
The animations are sequences of poses; every frame of one is a picture of its
own, moving through the whole length.
"""

import math

from draw import Canvas, INK, rgb, light, dark, mix, star_points, transform, fade
from props import BEHIND, badge, hat, weapon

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


def poses(anim, n, proc_frame=5.0, held=False):
    """The poses of one animation of n frames. With `held`, the wind-up and
    the recovery of "proc" move in two held steps each (frames that share
    one picture), as the lineage units do to save atlas room; otherwise every
    frame moves on."""
    out = []
    for i in range(n):
        t = i / max(1, n)
        if anim == "idle":
            out.append(Pose(bob=math.sin(t * 2 * math.pi) * 0.8,
                            flap=math.sin(t * 2 * math.pi)))
        elif anim == "walk":
            out.append(Pose(bob=-abs(math.sin(t * 2 * math.pi)) * 1.5,
                            step=math.sin(t * 2 * math.pi),
                            flap=math.sin(t * 4 * math.pi)))
        elif anim == "proc":
            # wind-up until the action frame, strike on it, recover after;
            # every frame moves on from the one before
            k = i + 1
            hit = max(2.0, proc_frame)
            if k < hit:
                u = math.ceil(2 * k / hit) / 2 if held else k / hit
                out.append(Pose(lean=-2.0 * u, arm=-55 * u, squash=0.08 * u, bob=-0.6 * math.sin(math.pi * u),
                                face="angry", flap=u))
            elif k < hit + 2:
                out.append(Pose(lean=3.0, arm=80 - 10 * (k - hit), squash=-0.06, face="angry",
                                flash=1.0 - (k - hit) / 2, flap=-1))
            else:
                u = (k - hit - 1) / max(1.0, n - hit - 1)
                if held:
                    u = 0.5 if k < n else 1.0
                out.append(Pose(lean=3.0 * (1 - u), arm=70 * (1 - u), bob=0.5 * math.sin(math.pi * u),
                                flap=-(1 - u)))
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
        elif eyes == "monocle" and sx > 0:
            c.circle(x, ey, er * 1.3, (255, 255, 255, 255), ow=0.5)
            c.circle(x + r * 0.06, ey, er * 0.8, eye_col, ow=0)
            c.circle(x, ey, er * 2.0, (0, 0, 0, 0), ow=0.7, outline=0xF5C542)
            c.line([(x + er * 1.8, ey + er), (x + er * 1.4, ey + r * 0.9)], 0xF5C542, 0.5)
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
        c.ellipse(gx, gy - (lh + bh) * 0.8, (bw + 3 * u) * (0.8 + 0.4 * pose.glow),
                  (bh + hr + 3 * u) * (0.7 + 0.3 * pose.glow), gcol, ow=0)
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
    if look.get("wings"):
        wings(c, cx, top + 2.0 * u, rgb(look["wings"]), pose, u * look.get("wingspan", 1.0))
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
    if look.get("belly"):
        c.ellipse(cx + bw * 0.35, hip - bh * 0.3, bw * 0.95, bh * 0.42, light(body, 0.15), ow=1.0)
    if look.get("badge"):
        badge(c, look["badge"], cx + bw * 0.35, top + bh * 0.42, 2.3 * u, look.get("badgecol", 0xFFFFFF))
    # back arm, with an item held in the other hand
    sh_y = top + 2.0 * u
    back_hand = (cx - bw * 1.3, sh_y + 4.5 * u)
    c.stroke([(cx - bw * 0.9, sh_y), back_hand], dark(body, 0.15), 2.0 * u)
    if look.get("offhand"):
        weapon(c, look["offhand"], back_hand[0], back_hand[1], 100 - pose.arm * 0.3, 6.5 * u,
               rgb(look.get("offcol", look.get("wcol", 0x7FD0FF))))
    # head
    hx = cx + lean * 0.6
    hy = top - hr * 0.85
    hats = [h for h in (look.get("hat"), look.get("hat2")) if h]
    for h in hats:
        if h in BEHIND:
            hat(c, h, hx, hy, hr, look)
    c.circle(hx, hy, hr, skin)
    c.ellipse(hx - hr * 0.35, hy - hr * 0.45, hr * 0.3, hr * 0.18, light(skin, 0.45), ow=0)
    if look.get("beard"):
        c.poly([(hx - hr * 0.8, hy + hr * 0.3), (hx + hr * 0.8, hy + hr * 0.3), (hx + hr * 0.3, hy + hr * 1.9),
                (hx - hr * 0.3, hy + hr * 1.9)], look["beard"], ow=0.7)
    face(c, hx, hy + hr * 0.1, hr, pose, look.get("eyes", "dot"), look.get("mouth", "smile"),
         look.get("eye_col", INK))
    for h in hats:
        if h not in BEHIND:
            hat(c, h, hx, hy, hr, look)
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
        pts = star_points(handx + 3 * u, handy - 2 * u, 3.5 * u * pose.flash + 1, 1.5 * u * pose.flash + 0.5, 4)
        c.poly(pts, (255, 250, 200, int(255 * min(1, pose.flash + 0.3))), ow=0.6)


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
    if look.get("weapon"):
        weapon(c, look["weapon"], gx + 9 * u, cy + 2 * u, -80 + pose.arm * 0.3, 6.5 * u, rgb(look.get("wcol", 0xFFE45C)))
    if look.get("hat"):
        hat(c, look["hat"], gx, cy - 4 * u, 4.5 * u, look)
    mouth_w = 5 * u if pose.face != "angry" else 6 * u
    c.line([(gx - mouth_w, cy), (gx, cy + 1.5 * u), (gx + mouth_w, cy)], INK, 0.8)
    if pose.flash:
        c.poly(star_points(gx + 12 * u, cy, 5 * u * pose.flash + 1, 2 * u, 4), (255, 250, 200, 255), ow=0.6)


def wings(c, x, y, col, pose, u=1.0):
    """A pair of bat wings spread from the shoulders at (x, y)."""
    f = pose.flap * 3 * u
    for sx in (-1, 1):
        c.poly([(x + sx * 2 * u, y), (x + sx * 9 * u, y - 8 * u - f), (x + sx * 14 * u, y - 5 * u - f),
                (x + sx * 12 * u, y + 1 * u), (x + sx * 9 * u, y - 1 * u), (x + sx * 7 * u, y + 4 * u),
                (x + sx * 3 * u, y + 5 * u)], col)
        c.line([(x + sx * 3 * u, y + 1 * u), (x + sx * 9 * u, y - 7 * u - f)], light(col, 0.3), 0.7)


def imp_body(c, gx, gy, look, pose, u=1.0):
    col = rgb(look["body"])
    span = look.get("wingspan", 1.0)
    for sx in (-1, 1):
        f = pose.flap * 3 * u
        wy = gy - 16 * u + pose.bob * 2
        if span > 1.0:
            # stone wings: broad, jagged, raised
            c.poly([(gx + sx * 3 * u, wy), (gx + sx * 8 * u, wy - 12 * u - f), (gx + sx * 11 * u, wy - 9 * u - f),
                    (gx + sx * 14 * u, wy - 11 * u - f), (gx + sx * 15 * u, wy - 4 * u), (gx + sx * 12 * u, wy - 3 * u),
                    (gx + sx * 11 * u, wy + 3 * u), (gx + sx * 6 * u, wy + 4 * u)], dark(col, 0.35))
        else:
            c.poly([(gx + sx * 3 * u, wy), (gx + sx * 12 * u, wy - 7 * u - f), (gx + sx * 10 * u, wy + 1 * u),
                    (gx + sx * 6 * u, wy + 4 * u)], dark(col, 0.35))
    pose2 = Pose(bob=pose.bob * 2 - 4, lean=pose.lean, step=0.3 * pose.flap, arm=pose.arm, glow=pose.glow,
                 squash=pose.squash, face=pose.face, flash=pose.flash)
    look2 = dict(look, skin=col, body=dark(col, 0.15), hat=look.get("hat") or "horns", mouth="fangs", leg=0.7)
    humanoid(c, gx, gy, look2, pose2, u * 0.85)


def shadow_and_glow(c, gx, gy, glow_y, shadow_w, look, pose, u):
    """A big body's shadow on the ground, and its glow while it charges."""
    c.ellipse(gx, gy, shadow_w, 1.6 * u, (0, 0, 0, 70), ow=0)
    if pose.glow > 0:
        c.circle(gx, glow_y, 20 * u, rgb(look.get("glow", 0xFFE45C), int(100 * pose.glow)), ow=0)


def dragon_body(c, gx, gy, look, pose, u=1.0):
    """A dragon on its hind legs: spread wings, a long tail, a horned head on
    a long neck with a snout."""
    col = rgb(look.get("skin", 0xE1DA00))
    belly = light(col, 0.45)
    wing = dark(col, 0.35)
    bob = pose.bob * u
    lean = pose.lean * u
    cy = gy - 12 * u + bob
    shadow_and_glow(c, gx, gy, cy - 4 * u, 14 * u, look, pose, u)
    f = pose.flap * 3 * u
    for sx in (-1, 1):
        c.poly([(gx + sx * 2 * u, cy - 8 * u), (gx + sx * 10 * u, cy - 22 * u - f), (gx + sx * 20 * u, cy - 18 * u - f),
                (gx + sx * 19 * u, cy - 9 * u), (gx + sx * 15 * u, cy - 11 * u), (gx + sx * 13 * u, cy - 4 * u),
                (gx + sx * 9 * u, cy - 6 * u), (gx + sx * 5 * u, cy - 1 * u)], wing)
        c.line([(gx + sx * 3 * u, cy - 8 * u), (gx + sx * 10 * u, cy - 21 * u - f)], light(wing, 0.3), 0.8)
    # tail curling behind to the left
    c.stroke([(gx - 4 * u, cy + 4 * u), (gx - 12 * u, cy + 9 * u), (gx - 18 * u, cy + 6 * u),
              (gx - 20 * u, cy + 1 * u)], col, 2.6 * u)
    c.poly([(gx - 20 * u, cy + 2 * u), (gx - 23 * u, cy - 3 * u), (gx - 17 * u, cy - 1 * u)], dark(col, 0.2), ow=0.8)
    # legs and body
    for sx in (-1, 1):
        off = pose.step * sx * 2 * u
        c.stroke([(gx + sx * 4 * u, cy + 4 * u), (gx + sx * 5 * u + off, gy - 1 * u)], dark(col, 0.15), 3.0 * u)
    c.ellipse(gx + lean * 0.3, cy, 9 * u, 10 * u * (1 - pose.squash * 0.5), col)
    c.ellipse(gx + 1.5 * u + lean * 0.3, cy + 1.5 * u, 5 * u, 7 * u, belly, ow=0)
    for k in range(3):
        y = cy - 2 * u + k * 3 * u
        c.line([(gx - 2 * u + lean * 0.3, y), (gx + 5 * u + lean * 0.3, y)], dark(belly, 0.2), 0.6)
    # neck and head with a long snout, facing right
    nx, ny = gx + 5 * u + lean, cy - 15 * u
    c.stroke([(gx + 2 * u + lean * 0.3, cy - 6 * u), (gx + 4 * u + lean * 0.7, cy - 11 * u), (nx, ny)], col, 3.2 * u)
    for sx in (-1, 1):
        c.poly([(nx - 1.5 * u + sx * 1.5 * u, ny - 2 * u), (nx - 3 * u + sx * 2 * u, ny - 8 * u),
                (nx + sx * 2 * u, ny - 2.5 * u)], 0xEDE3C8, ow=0.7)
    c.ellipse(nx, ny, 4 * u, 3.4 * u, col)
    jaw = 1.5 * u if pose.face == "angry" else 0.4 * u
    c.poly([(nx + 2 * u, ny - 2 * u), (nx + 10 * u, ny - 0.5 * u), (nx + 10 * u, ny + 1 * u), (nx + 2 * u, ny + 1 * u)], col)
    c.poly([(nx + 2 * u, ny + 1.5 * u), (nx + 9 * u, ny + 1.5 * u + jaw), (nx + 2 * u, ny + 3 * u)], dark(col, 0.15))
    c.circle(nx + 8.5 * u, ny - 0.3 * u, 0.5 * u, INK, ow=0)
    c.circle(nx + 0.5 * u, ny - 1 * u, 1.1 * u, (255, 240, 120, 255), ow=0.4)
    c.circle(nx + 0.8 * u, ny - 1 * u, 0.5 * u, INK, ow=0)
    if pose.flash:
        c.poly(star_points(nx + 13 * u, ny, 5 * u * pose.flash + 1, 2 * u, 4), (255, 200, 80, 255), ow=0.6)


def hydra_body(c, gx, gy, look, pose, u=1.0):
    """A hydra: a squat body on short legs with three long necks, each with a
    head of its own, swaying apart."""
    col = rgb(look.get("skin", 0x3CC1D9))
    bob = pose.bob * u
    lean = pose.lean * u
    cy = gy - 8 * u + bob
    shadow_and_glow(c, gx, gy, cy - 8 * u, 15 * u, look, pose, u)
    c.stroke([(gx - 9 * u, cy + 3 * u), (gx - 17 * u, cy + 5 * u), (gx - 20 * u, cy + 1 * u)], col, 2.4 * u)
    for sx in (-1, 1):
        off = pose.step * sx * 1.5 * u
        c.stroke([(gx + sx * 6 * u, cy + 3 * u), (gx + sx * 7 * u + off, gy - 1 * u)], dark(col, 0.15), 3.2 * u)
    c.ellipse(gx, cy, 12 * u, 7 * u * (1 - pose.squash * 0.5), col)
    c.ellipse(gx + 1 * u, cy + 2 * u, 8 * u, 3.5 * u, light(col, 0.4), ow=0)
    sway = pose.flap * 1.5 * u
    for k, (bx, hx, hy) in enumerate(((-5, -14, -24), (0, 2, -30), (5, 15, -22))):
        x0, y0 = gx + bx * u, cy - 4 * u
        x1 = gx + hx * u + lean * (0.5 + 0.3 * k) + sway * (1 if k % 2 else -1)
        y1 = cy + hy * u
        c.stroke([(x0, y0), ((x0 + x1) / 2 + (2 - k) * u, (y0 + y1) / 2), (x1, y1)], col, 2.6 * u)
        c.ellipse(x1 + 1.5 * u, y1, 3.6 * u, 2.6 * u, col)
        c.poly([(x1 + 3 * u, y1 - 1.5 * u), (x1 + 7 * u, y1), (x1 + 3 * u, y1 + 1.8 * u)], col, ow=0.8)
        c.poly([(x1 - 1 * u, y1 - 2 * u), (x1 - 3 * u, y1 - 5.5 * u), (x1 + 1 * u, y1 - 2.4 * u)],
               look.get("hair", 0x2E9EB8), ow=0.6)
        c.circle(x1 + 1.8 * u, y1 - 0.6 * u, 0.9 * u, (255, 240, 120, 255), ow=0.3)
        if pose.face == "angry":
            c.line([(x1 + 0.5 * u, y1 - 1.8 * u), (x1 + 3 * u, y1 - 1 * u)], INK, 0.6)
    if pose.flash:
        c.poly(star_points(gx + 24 * u, cy - 22 * u, 5 * u * pose.flash + 1, 2 * u, 4), (255, 250, 200, 255), ow=0.6)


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
    "dragon": dragon_body,
    "hydra": hydra_body,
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
