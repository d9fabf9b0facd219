#!/usr/bin/python3
"""Draws the reference pictures of the HUD's rendering test on a 320 x 480
stage, from the embedded atlas frames and the "LineActIn" glyph metrics,
with the widget kit's reference painter (make_widget_refs.py, one folder
up): bilinear sampling from the atlas page, premultiplied alpha.

The positions below are the HUD's layout as the game defines it, written
out here on their own (not read from the game's code):

- hud_reference.png: the undo button (disabled, so at half alpha) at its
  home (20, 86), the menu button at (33, 451) and the stock button at
  (287, 451), each centred on its skin; the wave indicator at (287, 8)
  with the count of wave 2 of 4 at (3, 7) and the pegs at x 4, 10, 16, 22,
  y 19, those of entry columns 0 and 2 lit.
- targets_reference.png: the targets panel fully shown for a level with
  health target 0.8, 20 turns and merge value 4, after 12 turns with a
  best speck of merge value 3 and no protectee: the white cover at 0.94,
  the title centred on (160, 27), rows at y 120 (health), 258 (turns) and
  400 (tier), each with its band (centred on (160, 0), 384 wide), marker
  at (8 | 108 | 208, -15), header at (31 or 24, -60), "now" at (248, -69),
  stars at (46, -12), current value at (196, -54) in 0xFFFD5C and the
  ranges at (194 | 94 | -4, 20), each a 128 x 32 centred field.

The scenes are built the same way in
tests/gridvale/uui/midgame/HudRenderTest.cpp; change both together.

Run from this folder: /usr/bin/python3 make_hud_refs.py
"""
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import make_widget_refs as ref  # noqa: E402

W, H = 320, 480
BACKGROUND = 0x283048


def fresh():
    ref.W, ref.H = W, H
    ref.canvas = np.zeros((H, W, 3))
    ref.canvas[:, :] = [((BACKGROUND >> s) & 0xFF) / 255.0 for s in (16, 8, 0)]


def save(name):
    out = np.clip(np.floor(ref.canvas * 255.0 + 0.5), 0, 255).astype(np.uint8)
    Image.fromarray(out, "RGB").save(os.path.join(HERE, name))


def centred(atlas, name, cx, cy, sx=1.0, sy=1.0, alpha=1.0):
    """A centred in-house image, optionally scaled."""
    f = atlas.frames[name]
    left, top = cx - f["fw"] * sx / 2, cy - f["fh"] * sy / 2
    x0, y0 = left - f["fx"] * sx, top - f["fy"] * sy  # Sparrow offsets are negative
    # The framebuffer's rows run bottom-up, so a pixel centre exactly on a
    # horizontal edge belongs to the quad above it: nudge the edges down.
    y0 += 1e-6
    ref.quad(atlas, (f["x"], f["y"], f["w"], f["h"]), x0, y0, x0 + f["w"] * sx, y0 + f["h"] * sy, 0xFFFFFF, alpha)


ALL = ref.Atlas("all")
LINEACTIN = ref.Font("99_gridvale.consts.KvIMPORTS_fntxml_LineActIn.xml", ALL, "ui/fonts/LineActIn")

# --- HUD buttons and the wave indicator ---------------------------------------
fresh()
ref.button(ALL, "ui/btns/undo/1_off", 20, 86, alpha=ref.byte(0.5))
ref.button(ALL, "ui/btns/menu_off", 33, 451)
ref.button(ALL, "ui/btns/stock_off", 287, 451)
WX, WY = 287, 8
ref.image(ALL, "ui/nums/wvind/2_4", WX + 3, WY + 7)
for column, x in enumerate((4, 10, 16, 22)):
    ref.image(ALL, "ui/wvind/node_on" if column in (0, 2) else "ui/wvind/node_off", WX + x, WY + 19)
save("hud_reference.png")

# --- The targets panel ------------------------------------------------------
fresh()
f = ALL.frames["ui/misc/coverwh"]
ref.quad(ALL, (f["x"], f["y"], f["w"], f["h"]), -32, -44, -32 + f["w"] * 16, -44 + f["h"] * 16, 0xFFFFFF, 0.94)
centred(ALL, "ui/newtargs/title", 160, 27)
band = ALL.frames["ui/newtargs/bg_node"]
ROWS = [  # y, header, header x, marker x, current text, full, half, none
    (120, "ui/newtargs/header_vipshealth", 31, 8, "0%", "80%+", "50-79%", "1-49%"),
    (258, "ui/newtargs/header_turnstaken", 24, 208, "12", "_20", "21-32", "33+"),
    (400, "ui/newtargs/header_tier", 24, 108, "[2}", "[3{+", "[2}", "[1\\"),
]
for y, header, hx, mx, current, full, half, none in ROWS:
    centred(ALL, "ui/newtargs/bg_node", 160, y, sx=384 / band["fw"])
    ref.image(ALL, "ui/newtargs/indicator", mx, y - 15)
    ref.image(ALL, header, hx, y - 60)
    ref.image(ALL, "ui/newtargs/now", 248, y - 69)
    ref.image(ALL, "ui/newtargs/stars", 46, y - 12)
    ref.text(LINEACTIN, 196, y - 54, 128, 32, current, 18, 0xFFFD5C, "center", "center")
    for x, t in ((194, full), (94, half), (-4, none)):
        ref.text(LINEACTIN, x, y + 20, 128, 32, t, 18, 0xFFFFFF, "center", "center")
save("targets_reference.png")
