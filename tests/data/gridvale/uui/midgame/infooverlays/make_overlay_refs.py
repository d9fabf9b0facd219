#!/usr/bin/python3
"""Draws the reference pictures of the information overlays' rendering test
on a 320 x 480 stage: a speck with two statuses on its first page
(speck_page0.png) and on its last page (speck_last.png), and an enemy
(enemy.png), and the wizard's action box in actioning mode with the
confirm marker over the enemy it marked (actioning.png). Nothing but the
overlay is on the stage.

The pictures are composed with the widget kit's reference drawing (the
atlas sampling, quads and glyph layout of ../../make_widget_refs.py, read
from that file up to its scene) from the embedded atlas "all" and the font
"11px16", at the positions the overlay gives its parts. The entities' names,
colours and keys below are the ones the test checks on its entities; the
scenes are those of
tests/gridvale/uui/midgame/infooverlays/InfoOverlayRenderTest.cpp.

Run from this folder: /usr/bin/python3 make_overlay_refs.py
"""
import copy
import math
import os

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
WIDGETS = os.path.join(HERE, "..", "..", "make_widget_refs.py")
with open(WIDGETS) as f:
    source = f.read()
ns = {"__file__": WIDGETS}
exec(source[:source.index("# --- The scene")], ns)

W, H = 320, 480
BACKGROUND = 0x283048
ALL = ns["Atlas"]("all")
TITLE = ns["Font"]("92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", ALL, "ui/fonts/11px16")
# The name's letters stand 3 units further apart than the font sets them:
# the overlay's letter spacing, in the font's own units (16 to the size's 18).
TITLE = copy.copy(TITLE)
TITLE.chars = {c: dict(g, xadvance=g["xadvance"] + 3 * 16 / 18) for c, g in TITLE.chars.items()}

SPECK = dict(name="WIZARD", colour=0x448CD2, abbr="WZD", lineage="MAGICAL")
ENEMY = dict(name="BANDIT", colour=0x1F70DB, key="BANDIT")
TOP, BTM = 0, 418  # the boxes at home


def fresh():
    ns["W"], ns["H"] = W, H
    canvas = np.zeros((H, W, 3))
    canvas[:, :] = [((BACKGROUND >> s) & 0xFF) / 255.0 for s in (16, 8, 0)]
    ns["canvas"] = canvas


def img(name, x, y):
    ns["image"](ALL, name, x, y)


def centred(name, cx, cy):
    f = ALL.frames[name]
    img(name, cx - f["fw"] / 2, cy - f["fh"] / 2)


def rim_colour(colour):
    """White under a dark name, black under a light one: whichever stands
    further from the name's colour (as the overlay picks its rim)."""
    def luminance(c):
        lin = [(v / 255.0) / 12.92 if v / 255.0 <= 0.04045 else ((v / 255.0 + 0.055) / 1.055) ** 2.4
               for v in ((c >> 16) & 255, (c >> 8) & 255, c & 255)]
        return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    lum = luminance(colour)
    return 0xFFFFFF if 1.05 / (lum + 0.05) > (lum + 0.05) / 0.05 else 0x000000


def name_x(title):
    """The name field's x: 32, moved by up to half a unit so that its
    centred letters start on a whole unit (as the overlay places it; every
    glyph of the font advances alike)."""
    scale = 18 / TITLE.size
    chars = [TITLE.chars[ord(c)] for c in title]
    right = (len(chars) - 1) * chars[0]["xadvance"] + chars[-1]["xoffset"] + chars[-1]["width"]
    start = (256 / scale - right) / 2 * scale
    return 32 + math.floor(start + 0.5) - start


def boxes(title, colour):
    img("ui/infoovr/bg_top", -32, TOP)
    x = name_x(title)
    # the name's rim: a copy one unit to each side and corner, under the name
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, -1), (-1, 1), (1, 1)):
        ns["text"](TITLE, x + dx, TOP + 5 + dy, 256, 24, title, 18, rim_colour(colour), "center", "center")
    ns["text"](TITLE, x, TOP + 5, 256, 24, title, 18, colour, "center", "center")
    img("ui/infoovr/bg_btm", -32, BTM)


def save(name):
    out = np.clip(np.floor(ns["canvas"] * 255.0 + 0.5), 0, 255).astype(np.uint8)
    Image.fromarray(out, "RGB").save(os.path.join(HERE, name))


def speck(page):
    """Pages: 0 action, 1 lineage, 2 POISONED (3 turns), 3 BLINDED (1 turn);
    the bodies' row at -320 * page, the header row at the page that starts
    the header in view (3 shares the header of 2)."""
    fresh()
    centred("ui/btns/action_off", 160, 45)
    boxes(SPECK["name"], SPECK["colour"])
    body = -320 * page
    head = -320 * (2 if page == 3 else page)
    img("ui/infoovr/actions/en/" + SPECK["abbr"], body + 13, BTM + 9)
    plate = "ui/infoovr/lineages/" + SPECK["lineage"]
    img(plate, body + 320 + 160 - ALL.frames[plate]["fw"] / 2, BTM + 9)
    img("ui/infoovr/statuses/en/POISONED", body + 640 + 13, BTM + 9)
    img("ui/nums/turnsleft/3", body + 640 + 261, BTM + 9)
    img("ui/infoovr/statuses/en/BLINDED", body + 960 + 13, BTM + 9)
    img("ui/nums/turnsleft/1", body + 960 + 261, BTM + 9)
    img("ui/infoovr/headers/en/actions/0", head + 2, BTM - 4)
    centred("ui/infoovr/headers/en/unitacts/" + SPECK["abbr"], head + 160, BTM + 3)
    img("ui/infoovr/headers/en/lineages/0", head + 320 + 2, BTM - 4)
    img("ui/infoovr/headers/en/statuses/0", head + 640 + 2, BTM - 4)
    img("ui/infoovr/pgs/%d_3" % page, 252, BTM - 4)
    save("speck_page0.png" if page == 0 else "speck_last.png")


def enemy():
    fresh()
    boxes(ENEMY["name"], ENEMY["colour"])
    img("ui/infoovr/actions/en/" + ENEMY["key"], 13, BTM + 9)
    img("ui/infoovr/statuses/en/NONE", 320 + 13, BTM + 9)
    img("ui/infoovr/headers/en/actions/0", 2, BTM - 4)
    centred("ui/infoovr/headers/en/unitacts/" + ENEMY["key"], 160, BTM + 3)
    img("ui/infoovr/headers/en/statuses/0", 320 + 2, BTM - 4)
    img("ui/infoovr/pgs/0_1", 252, BTM - 4)
    save("enemy.png")


def actioning():
    """The boxes and buttons are away; the confirm marker (64 x 64 frames,
    third frame of its loop) has its top-left corner 32 up and left of the
    marked enemy's centre; the action box rests at y 452 with its plate
    "infoovr/actbg" at x -32 and the action's title at (96, -5) in it."""
    fresh()
    ex, ey = ACTIONING_TARGET
    img("ui/indicator_confirm/03", ex - 32, ey - 32)
    img("ui/infoovr/actbg", -32, 452)
    img("ui/infoovr/headers/en/unitacts/" + SPECK["abbr"], 96, 452 - 5)
    save("actioning.png")


# The marked enemy's centre, as the test checks it.
ACTIONING_TARGET = (218, 36)

speck(0)
speck(3)
enemy()
actioning()
