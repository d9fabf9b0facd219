"""The frames of the atlas "cs": the story cut scenes and their prompt.

"intro" tells how trouble comes to the vale and its specks rise to guard
the royals; "outro" shows the last boss beaten and the vale at peace. Every
panel frame is 144 x 128 and named "<scene>/<NN>/<FF>", so that name order is
play order. A panel's motion follows its playing options: an action that
ends on a still frame, a cycle whose last frame leads back to its first, an
action that ends in a two-frame idle, or a sliced panel (an opaque
background "00" and only the moving figures on the other frames).
"""

import math

from PIL import Image

import ui
from chars import Pose, draw_figure
from draw import Canvas, fade, mix, place, rgb
from looks import enemy_look, protectee_look, unit_look

W, H = 144, 128

# (panel, frames, motion): "once", "loop", "last2" or "sliced"
SCENES = {
    "intro": [(1, 1, "once"), (2, 2, "once"), (3, 2, "loop"), (4, 3, "once"), (5, 27, "once"),
              (6, 8, "loop"), (7, 15, "once"), (8, 2, "loop"), (9, 2, "loop"), (10, 17, "once"),
              (11, 17, "once"), (12, 2, "loop"), (13, 2, "loop"), (14, 7, "last2"), (15, 13, "last2"),
              (16, 17, "sliced")],
    "outro": [(1, 13, "sliced"), (2, 33, "last2"), (3, 2, "loop")],
}

SPECKS = ("WZD", "RNG", "THF", "BAR", "NCR", "PRS", "CON", "CHO")


def phase(motion, i, n):
    """(t, idle): t runs 0..1 over the action (a cycle for loops); idle is
    the alternating beat of a last-two-frames panel's closing idle."""
    if motion == "loop":
        return i / n, 0
    if motion == "last2":
        k = n - 2
        if i < k:
            return i / max(1, k - 1), 0
        return 1.0, i - k + 1
    return (i / (n - 1) if n > 1 else 1.0), 0


def sky(top, bottom, ground, hills=None, sun=None):
    img = Image.new("RGBA", (W, H))
    for y in range(H):
        img.paste(mix(top, bottom, y / H), (0, y, W, y + 1))
    c = Canvas(W, H)
    if sun:
        c.circle(sun[0], sun[1], sun[2], sun[3], ow=0)
    if hills:
        c.poly([(0, 84), (30, 66), (62, 80), (96, 62), (144, 78), (144, H), (0, H)], hills, ow=1)
    c.poly([(0, 96), (144, 92), (144, H), (0, H)], ground, ow=1)
    img.alpha_composite(c.done())
    return img


def figure(img, look, x, y, size=32, pose=None, facing=1):
    fig = draw_figure(size, size, look, pose or Pose(), size / 32.0, facing=facing)
    place(img, fig, int(round(x - size / 2)), int(round(y - size)))


def house(c, x, y, col):
    c.rect(x, y - 12, x + 16, y, col)
    c.poly([(x - 2, y - 12), (x + 8, y - 20), (x + 18, y - 12)], 0xB4463C)


def cloud(c, x, y, s, col):
    for dx, dy, r in ((0, 0, 9), (10, -4, 11), (22, 0, 9), (11, 4, 8)):
        c.circle(x + dx * s, y + dy * s, r * s, col, ow=1)


def words(img, text, y, colour=0xFFE45C, font="04b11"):
    pic = ui.words(text, font, colour, max_w=W - 8)
    place(img, pic, (W - pic.width) // 2, y)


def beat(idle):
    return (1.5 if idle % 2 else -1.0) if idle else 0.0


# -------------------------------------------------------------- intro ----

def intro(panel, t, idle):
    if panel == 1:       # the vale at peace, at dawn
        img = sky(0xFFC38A, 0xCDEFFF, 0x5BAA3A, 0x6A8A5A, (110, 40, 12, 0xFFE45C))
        c = Canvas(W, H)
        house(c, 20, 96, 0xE8D9B0)
        house(c, 44, 94, 0xD9C89C)
        c.rect(96, 70, 124, 96, 0xB0B8C8)
        c.poly([(94, 70), (110, 54), (126, 70)], 0x6B5BA8)
        img.alpha_composite(c.done())
        words(img, "THE VALE", 6, 0xFFFFFF)
        return img
    if panel == 2:       # the royals greet the morning
        img = sky(0x9ED8FF, 0xE6F6FF, 0x5BAA3A, 0x6A8A5A, (120, 36 - 14 * t, 10, 0xFFE45C))
        figure(img, protectee_look("KING"), 52, 104, 40)
        figure(img, protectee_look("QUEEN"), 92, 104, 40, facing=-1)
        return img
    if panel == 3:       # specks play in the meadow
        img = sky(0x8FD0FF, 0xDDF3FF, 0x6CC04A, 0x58A050)
        for k, abbr in enumerate(("WZD", "RNG", "BAR", "PRS")):
            hop = 6 * abs(math.sin(math.pi * (t + k * 0.5)))
            figure(img, unit_look(abbr), 22 + k * 33, 110 - hop, 28)
        return img
    if panel == 4:       # a dark cloud gathers
        img = sky(mix(0x8FD0FF, 0x4A3A66, t), mix(0xDDF3FF, 0x8A7AA0, t), 0x4E8A3A, 0x4F6A4A)
        c = Canvas(W, H)
        cloud(c, 90 - 30 * t, 30, 0.8 + 0.8 * t, mix(0x8A8A9A, 0x3A2E4A, t))
        img.alpha_composite(c.done())
        return img
    if panel == 5:       # the horde marches in from the east
        img = sky(0x4A3A66, 0x8A7AA0, 0x4E6A3A, 0x44553F)
        for k, kind in enumerate((1, 2, 3, 5, 6)):
            x = 160 + k * 26 - 170 * t
            step = math.sin(2 * math.pi * (t * 6 + k * 0.3))
            figure(img, enemy_look(kind), x, 112, 30, Pose(step=step, bob=abs(step)), facing=-1)
        return img
    if panel == 6:       # the royals tremble
        img = sky(0x3A2E4A, 0x6A5A80, 0x44553F)
        sh = 2 * math.sin(2 * math.pi * t)
        figure(img, protectee_look("PRINCESS"), 48 + sh, 108, 36)
        figure(img, protectee_look("PRINCE"), 96 - sh, 108, 36, facing=-1)
        words(img, "!", 20 + 3 * math.cos(2 * math.pi * t), 0xFF5A5A, "LineActIn")
        return img
    if panel == 7:       # the demon lord rises
        img = sky(0x2A1830, mix(0x6A2A2A, 0xC0401A, t), 0x3A2A2A)
        s = 24 + 64 * t
        figure(img, enemy_look(50), 72, 120 - 10 * t, int(s))
        return img
    if panel == 8:       # the specks look at each other
        img = sky(0x6A5A80, 0xA09AB8, 0x4E8A3A)
        for k, abbr in enumerate(("THF", "NCR", "CON")):
            figure(img, unit_look(abbr), 34 + k * 38, 110, 32, facing=1 if (k + int(t * 2)) % 2 else -1)
        return img
    if panel == 9:       # the wizard raises the staff
        img = sky(0x5A4A7A, 0x9A8AB8, 0x4E8A3A)
        glow = 0.5 + 0.5 * math.cos(2 * math.pi * t)
        c = Canvas(W, H)
        c.circle(86, 44, 8 + 6 * glow, mix(0xFFFFFF, 0x7AB0FF, 0.4), ow=0)
        img.alpha_composite(c.done(alpha=0.7))
        figure(img, unit_look("WZD"), 72, 112, 56, Pose(arm=1.0, glow=glow))
        return img
    if panel == 10:      # the eight lineages gather
        img = sky(0x7AA8E0, 0xD0E8FF, 0x5BAA3A, 0x6A8A5A)
        for k, abbr in enumerate(SPECKS):
            arrive = min(1.0, max(0.0, t * 8 - k))
            x = 12 + k * 17
            figure(img, unit_look(abbr), x, 112 - 60 * (1 - arrive), 24)
        return img
    if panel == 11:      # two specks merge into a stronger one
        img = sky(0x5A7AC0, 0xB0D0FF, 0x4E9A3A)
        if t < 0.7:
            d = 46 * (1 - t / 0.7)
            figure(img, unit_look("BAR"), 72 - d, 110, 32)
            figure(img, unit_look("BAR"), 72 + d, 110, 32, facing=-1)
        else:
            k = (t - 0.7) / 0.3
            c = Canvas(W, H)
            c.circle(72, 90, 10 + 30 * k, (255, 255, 220, 255), ow=0)
            img.alpha_composite(c.done(alpha=1 - k))
            figure(img, unit_look("BAR"), 72, 112, int(32 + 16 * k))
        return img
    if panel == 12:      # a warden on guard at the gate
        img = sky(0x4A5A8A, 0x9AA8C8, 0x4E7A3A)
        c = Canvas(W, H)
        c.rect(10, 40, 40, 100, 0x9A9AAA)
        c.rect(104, 40, 134, 100, 0x9A9AAA)
        img.alpha_composite(c.done())
        figure(img, unit_look("CON"), 72, 112, 44, Pose(bob=math.cos(2 * math.pi * t)))
        return img
    if panel == 13:      # the royals safe behind the specks
        img = sky(0x4A5A8A, 0x9AA8C8, 0x4E7A3A, 0x44553F)
        figure(img, protectee_look("KING"), 60, 90, 28)
        figure(img, protectee_look("QUEEN"), 84, 90, 28)
        for k, abbr in enumerate(("RNG", "PRS", "CHO", "THF")):
            figure(img, unit_look(abbr), 24 + k * 32, 116 - 2 * abs(math.sin(math.pi * (t + k / 2))), 28)
        return img
    if panel == 14:      # the charge
        img = sky(0xE07A4A, 0xFFD08A, 0x5B8A3A)
        for k, abbr in enumerate(("BAR", "RNG", "WZD")):
            x = 10 + 90 * t + k * 22
            step = math.sin(2 * math.pi * (t * 3 + k * 0.3))
            figure(img, unit_look(abbr), x, 112 - beat(idle), 30, Pose(step=step, lean=0.3))
        return img
    if panel == 15:      # the clash: the horde is pushed back
        img = sky(0xC05A3A, 0xFFB070, 0x5B7A3A)
        c = Canvas(W, H)
        c.circle(72, 80, 6 + 14 * math.sin(math.pi * t), (255, 240, 200, 255), ow=0)
        img.alpha_composite(c.done(alpha=0.8))
        figure(img, unit_look("BAR"), 52, 112 - beat(idle), 34, Pose(arm=t))
        for k, kind in enumerate((2, 3)):
            figure(img, enemy_look(kind), 92 + 40 * t + k * 18, 112, 30, Pose(fall=min(1.0, t * 1.2)), facing=-1)
        return img
    raise ValueError(panel)


def intro_16(i, n):
    """The sliced last panel: the vale saved; the specks cheer over it."""
    if i == 0:
        img = sky(0x9ED8FF, 0xF0FAFF, 0x5BAA3A, 0x6A8A5A, (72, 34, 14, 0xFFE45C))
        words(img, "VALEWARDEN", 8, 0xFFE45C, "04b11")
        return img
    img = Image.new("RGBA", (W, H))
    t = (i - 1) / (n - 2)
    for k, abbr in enumerate(("WZD", "RNG", "THF", "BAR", "PRS")):
        hop = 16 * abs(math.sin(math.pi * (t * 3 + k * 0.2))) * (1 - t)
        figure(img, unit_look(abbr), 18 + k * 27, 114 - hop, 26)
    return img


# -------------------------------------------------------------- outro ----

def outro_1(i, n):
    """The sliced first panel: the lich is beaten, sparks circle it."""
    if i == 0:
        img = sky(0x2A2040, 0x5A4A70, 0x3A3A4A)
        c = Canvas(W, H)
        c.rect(48, 30, 96, 96, 0x5A5070)
        c.poly([(44, 30), (72, 10), (100, 30)], 0x40385A)
        img.alpha_composite(c.done())
        return img
    img = Image.new("RGBA", (W, H))
    t = (i - 1) / (n - 1)
    c = Canvas(W, H)
    for k in range(5):
        a = 2 * math.pi * (t + k / 5)
        c.circle(72 + 34 * math.cos(a), 72 + 14 * math.sin(a), 2.5, 0xFFE45C, ow=0)
    img.alpha_composite(c.done())
    figure(img, enemy_look(53), 72, 112, 48, Pose(fall=0.9, alpha=0.75 + 0.25 * math.cos(2 * math.pi * t)))
    return img


def outro(panel, t, idle):
    if panel == 2:       # the sun returns and the specks celebrate
        img = sky(mix(0x3A2E4A, 0x8FD0FF, t), mix(0x6A5A80, 0xE6F6FF, t), 0x5BAA3A, 0x6A8A5A,
                  (120, 70 - 40 * t, 11, 0xFFE45C))
        for k, abbr in enumerate(("CHO", "PRS", "NCR", "CON")):
            hop = 5 * abs(math.sin(math.pi * (t * 4 + k * 0.5))) if idle == 0 else beat(idle + k)
            figure(img, unit_look(abbr), 24 + k * 32, 114 - hop, 28)
        return img
    if panel == 3:       # royals and specks wave: the end
        img = sky(0x9ED8FF, 0xF0FAFF, 0x5BAA3A, 0x6A8A5A, (24, 24, 10, 0xFFE45C))
        figure(img, protectee_look("KING"), 44, 104, 34, Pose(arm=t * 2))
        figure(img, protectee_look("QUEEN"), 100, 104, 34, Pose(arm=1 - t * 2), facing=-1)
        figure(img, unit_look("WZD"), 72, 116, 26, Pose(bob=2 * t))
        words(img, "THE END", 8, 0xFFFFFF)
        return img
    raise ValueError(panel)


def paint(scene, panel, i, n, motion):
    def fn(w, h):
        if scene == "intro" and panel == 16:
            return intro_16(i, n)
        if scene == "outro" and panel == 1:
            return outro_1(i, n)
        t, idle = phase(motion, i, n)
        img = (intro if scene == "intro" else outro)(panel, t, idle)
        return img.convert("RGBA")
    return fn


def prompt(i):
    def fn(w, h):
        # our pixel face with its dark rim: white words that read on the
        # scene's light cover
        pic = ui.text_frame(w, h, "TAP TO CONTINUE", "tinyrim", 0xFFFFFF)
        return fade(pic, 0.35 + 0.65 * abs(math.cos(math.pi * i / 8)))
    return fn


def cs_frames(add):
    """Lists every frame of "cs" through `add` (the frame list's own)."""
    for scene, panels in SCENES.items():
        for panel, n, motion in panels:
            first = 0 if motion == "sliced" else 1
            for i in range(n):
                ff = i + first
                if motion == "sliced" and i == 0:
                    what, trim = "%s panel %d background" % (scene, panel), False
                elif motion == "sliced":
                    what, trim = "%s panel %d figures %d/%d" % (scene, panel, i, n - 1), True
                else:
                    what, trim = "%s panel %d frame %d/%d" % (scene, panel, ff, n), False
                add("%s/%02d/%02d" % (scene, panel, ff), "cs", W, H, what, paint(scene, panel, i, n, motion),
                    trim=trim)
    for i in range(8):
        add("anims/ttc/%d" % i, "cs", 109, 9, "TAP TO CONTINUE, blinking %d/8" % (i + 1), prompt(i), trim=False)
