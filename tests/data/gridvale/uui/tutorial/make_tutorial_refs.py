#!/usr/bin/python3
"""Draws the reference pictures of the tutorial's rendering test from the
embedded atlases "tut" and "all", with the widget kit's reference sampler
(make_widget_refs.py, one folder up): bilinear sampling from the atlas page,
premultiplied alpha.

- veil_mask.png: the alpha of the tutorial veil's 384 x 568 texture (stored
  as grey 255 - alpha) after one set of holes: painted opaque, then each
  hole's "u_" shape erased at its place (destination alpha times one less
  the shape's alpha), at scale 2 except the two health bars. The places are
  the game's table of hole types, written out here on their own (not read
  from the game's code), for the holes the test asks for; the texture lies
  at (-32, -44) on the stage, so a stage position (x, y) is the texture's
  (x + 32, y + 44).
- page_reference.png: one tutorial page on a 320 x 480 stage of flat colour
  0x6890B8: text panels "pt2/14" at y 100 and "pt2/15" at y 300 (the menu
  node band stretched to 320 x 78, the picture at (8, 12) at scale 2), the
  next prompt centred on (160, 420) showing its frame 6; under them (the
  presenter is announced after the cover) the veil at alpha 0.5 with the
  hole of tile (2, 2), whose fader is fully transparent at that moment.

The scenes are built the same way in
tests/gridvale/uui/tutorial/TutorialRenderTest.cpp; change both together.

Run from this folder: /usr/bin/python3 make_tutorial_refs.py
"""
import math
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import make_widget_refs as ref  # noqa: E402

TUT = ref.Atlas("tut")
ALL = ref.Atlas("all")
TW, TH = 384, 568
OX, OY = 32, 44  # the texture's overhang: stage (0, 0) is texture (32, 44)


def tile(tx, ty):
    return 4 + 52 * tx, 106 + 52 * ty


# Stage position of each hole's top-left corner, by type, for the entries of
# the test: tiles (1, 1) and (5, -1), enemies in columns 0 to 3, the speck in
# hand on (4, 2), the protectee on (2, 4), the action dots on row 3.
def hole_at(kind, tx=0, ty=0):
    cx, cy = tile(tx, ty)
    return {
        "tile": (52 * tx + 2, 52 * ty + 104),
        "enemy": (56 * tx + 24, 3),
        "actbtn": (86, 34),
        "place": (52 * tx - 2, 52 * ty + 100),
        "actions": (90, 424),
        "protectee": (52 * tx + 2, 52 * ty + 104),
        "protectee_hp": (52 * tx + 9, 52 * ty + 105),
        "enemy_hp": (56 * tx + 35, 3),
        "enemy_turncount": (56 * tx + 61, 46),
        "enemy_turncount2": (56 * tx + 57, 46),
        "actinfo": (11, 412),
        "acts1": (cx + 42, cy + 42),
        "acts2": (cx + 38, cy + 42),
        "acts3": (cx, cy),
        "acts4": (cx, cy),
        "menubtn": (260, 424),
        "stockitem": (14, 128),
        "shopbtn": (64, 406),
        "minibtn": (175, 283),
        "wvs": (280, 4),
        "status": (0, 412),
        "statusturns": (265, 422),
        "activate": (92, 446),
        "targs": (182, 446),
    }[kind]


HOLES = [("tile", 1, 1), ("tile", 5, -1), ("enemy", 0, 0), ("actbtn", 0, 0), ("place", 4, 2),
         ("actions", 0, 0), ("protectee", 2, 4), ("protectee_hp", 2, 4), ("enemy_hp", 2, 0),
         ("enemy_turncount", 1, 0), ("enemy_turncount2", 3, 0), ("actinfo", 0, 0), ("acts1", 0, 3),
         ("acts2", 1, 3), ("acts3", 2, 3), ("acts4", 3, 3), ("menubtn", 0, 0), ("stockitem", 0, 0),
         ("shopbtn", 0, 0), ("minibtn", 0, 0), ("wvs", 0, 0), ("status", 0, 0), ("statusturns", 0, 0),
         ("activate", 0, 0), ("targs", 0, 0)]


def stamp_alpha(kind, left, top, w, h):
    """The alpha a hole shape lays over a w x h target, its frame's top-left
    corner at (left, top) of that target; a pixel is covered when its centre
    lies inside the drawn quad."""
    f = TUT.frames["u_" + kind]
    s = 1.0 if kind in ("protectee_hp", "enemy_hp") else 2.0
    x0, y0 = left - f["fx"] * s, top - f["fy"] * s
    x1, y1 = x0 + f["w"] * s, y0 + f["h"] * s
    out = np.zeros((h, w))
    px0, px1 = max(math.ceil(x0 - 0.5), 0), min(math.ceil(x1 - 0.5), w)
    py0, py1 = max(math.ceil(y0 - 0.5), 0), min(math.ceil(y1 - 0.5), h)
    if px1 <= px0 or py1 <= py0:
        return out
    u = f["x"] + (np.arange(px0, px1) + 0.5 - x0) / s
    v = f["y"] + (np.arange(py0, py1) + 0.5 - y0) / s
    uu, vv = np.meshgrid(u, v)
    out[py0:py1, px0:px1] = ref.sample(TUT.pixels, uu, vv)[..., 3]
    return out


def quantise(a):
    return np.floor(np.clip(a, 0, 1) * 255.0 + 0.5) / 255.0


# --- veil_mask.png ------------------------------------------------------------
veil = np.ones((TH, TW))
for kind, tx, ty in HOLES:
    x, y = hole_at(kind, tx, ty)
    veil = quantise(veil * (1 - stamp_alpha(kind, x + OX, y + OY, TW, TH)))
grey = np.clip(np.floor((1 - veil) * 255.0 + 0.5), 0, 255).astype(np.uint8)
Image.fromarray(np.stack([grey] * 3, axis=2), "RGB").save(os.path.join(HERE, "veil_mask.png"))


# --- page_reference.png ---------------------------------------------------------
W, H = 320, 480
BACKGROUND = 0x6890B8
ref.fresh(W, H, BACKGROUND)

# The veil: black at its texture's alpha times 0.5, the texture at (-32, -44)
# holding one tile hole at (2, 2).
x, y = hole_at("tile", 2, 2)
veil = quantise(1 - stamp_alpha("tile", x, y, W, H))  # the stage's part of the texture
darkness = veil * ref.byte(0.5)
ref.canvas = ref.canvas * (1 - darkness[..., None])


def placed(atlas, name, left, top, sx=1.0, sy=1.0, alpha=1.0):
    f = atlas.frames[name]
    x0, y0 = left - f["fx"] * sx, top - f["fy"] * sy
    y0 += 1e-6  # a pixel centre on a horizontal edge belongs to the quad above
    ref.quad(atlas, (f["x"], f["y"], f["w"], f["h"]), x0, y0, x0 + f["w"] * sx, y0 + f["h"] * sy, 0xFFFFFF, alpha)


for text_id, top in ((14, 100), (15, 300)):
    band = ALL.frames["ui/misc/bg_menunode"]
    placed(ALL, "ui/misc/bg_menunode", 0, top, 320 / band["fw"], 78 / band["fh"])
    placed(TUT, "pt2/%d" % text_id, 8, top + 12, 2, 2)
f = TUT.frames["anims/ttc/6"]
placed(TUT, "anims/ttc/6", 160 - f["fw"] / 2, 420 - f["fh"] / 2)
ref.save(os.path.join(HERE, "page_reference.png"))
