#!/usr/bin/python3
"""Composes the reference pictures of the board displays' rendering test.

It reads the committed atlas "all" (page and Sparrow frame list) and lays
the frames out by the board's own geometry, on its own: nearest-neighbour
scaling, the tile alphas and tints of a stage-2 level, the line-action
strips cut at the board's edge, the tile cursor, the white cover at 0.7 and
the level's ground tiled below the board.
The cursor hides while the cover is up. Blending is the renderer's:
colour times alpha over what lies below. Writes
tests/data/gridvale/display/board_reference_{board,cover,ground}.png.

Run with /usr/bin/python3 after the atlas changes.
"""

import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ATLAS = os.path.join(ROOT, "assets", "atlases", "gridvale.consts.Kv_SPRSH_ALL_all")
OUT = os.path.join(ROOT, "tests", "data", "gridvale", "display")

W, H = 480, 720
BACKGROUND = (0x28, 0x30, 0x48)
ROOT_X, ROOT_Y = 48, 100  # the game root on the stage; the board container at its origin
TILE, LEFT, TOP = 52, 4, 106

# The scene, shared with the test (tests/gridvale/display/BoardRenderTest.cpp).
STAGE = 2
RESTING = {2: (0.05, 0.05)}  # stage -> (even, odd) alphas
LINEAGE_TILES = [  # column, row, frame, alpha, tint
    (1, 1, "e/lineagetiles/specific/2/ROGUE", 0.24, 0xFFFFFF),
    (3, 2, "e/lineagetiles/WISE", 0.27, 0x3366CC),
    (4, 4, "e/lineagetiles/MAGICAL", 0.22, 0xFFFFFF),
]
CURSOR_TILE = (3, 2)
CAST = (1, 4)  # right and up, 5 tiles each
GROUND_TILE = "e/tiles/3"
GROUND_Y = -400  # the board container's y while the level comes in


def load_atlas():
    page = np.asarray(Image.open(ATLAS + ".png").convert("RGBA"), dtype=np.float64) / 255.0
    frames = {}
    for st in ET.parse(ATLAS + ".xml").getroot():
        a = st.attrib
        x, y, w, h = (int(a[k]) for k in ("x", "y", "width", "height"))
        fx, fy = -int(a.get("frameX", 0)), -int(a.get("frameY", 0))
        fw, fh = int(a.get("frameWidth", w)), int(a.get("frameHeight", h))
        full = np.zeros((fh, fw, 4))
        full[fy:fy + h, fx:fx + w] = page[y:y + h, x:x + w]
        frames[a["name"]] = full
    return frames


class Canvas:
    def __init__(self):
        self.rgb = np.zeros((H, W, 3))
        self.rgb[:, :] = np.array(BACKGROUND) / 255.0

    def draw(self, texels, x, y, alpha=1.0, tint=0xFFFFFF, opaque=False, clip=None):
        """Texels (h x w x RGBA, straight alpha) with their top-left at stage (x, y)."""
        h, w = texels.shape[:2]
        x0, y0 = int(round(x)), int(round(y))
        l, t, r, b = max(0, x0), max(0, y0), min(W, x0 + w), min(H, y0 + h)
        if clip:
            l, t, r, b = max(l, clip[0]), max(t, clip[1]), min(r, clip[2]), min(b, clip[3])
        if r <= l or b <= t:
            return
        src = texels[t - y0:b - y0, l - x0:r - x0]
        colour = src[:, :, :3] * (np.array([(tint >> 16) & 255, (tint >> 8) & 255, tint & 255]) / 255.0)
        if opaque:
            self.rgb[t:b, l:r] = colour
            return
        a = (src[:, :, 3] * alpha)[:, :, None]
        self.rgb[t:b, l:r] = colour * a + self.rgb[t:b, l:r] * (1 - a)

    def save(self, name):
        os.makedirs(OUT, exist_ok=True)
        pixels = np.clip(np.floor(self.rgb * 255 + 0.5), 0, 255).astype(np.uint8)
        Image.fromarray(pixels, "RGB").save(os.path.join(OUT, name), optimize=True)


def scaled(texels, sx, sy=None):
    sy = sx if sy is None else sy
    return np.repeat(np.repeat(texels, sy, axis=0), sx, axis=1)


def board(canvas, f, cursor=True):
    bx, by = ROOT_X, ROOT_Y
    canvas.draw(scaled(f["e/maps/%d" % STAGE], 2), bx - 32, by - 68, opaque=True)
    looks = {(c, r): (name, a, tint) for c, r, name, a, tint in LINEAGE_TILES}
    even, odd = RESTING[STAGE]
    for row in range(6):
        for col in range(6):
            if (col, row) in looks:
                name, a, tint = looks[(col, row)]
            else:
                name, a, tint = ("e/lineagetiles/0", even, 0xFFFFFF) if (col + row) % 2 == 0 else \
                    ("e/lineagetiles/1", odd, 0xFFFFFF)
            canvas.draw(scaled(f[name], 2), bx + LEFT + TILE * col, by + TOP + TILE * row, alpha=a, tint=tint)
    # The strips: one uniform texel over the tiles they cover, inside the board.
    line = f["ui/exp/linegrid/line"]
    texel = line[6:7, 39:40]
    mask = (bx + LEFT, by + TOP, bx + LEFT + 6 * TILE, by + TOP + 6 * TILE)
    cx, cy = CAST
    right = (cx + 1, cy, 5, 1)
    up = (cx, cy - 5, 1, 5)
    for col, row, cols, rows in (right, up):
        block = np.tile(texel, (rows * TILE, cols * TILE, 1))
        canvas.draw(block, bx + LEFT + TILE * col, by + TOP + TILE * row, clip=mask)
    if cursor:  # the cursor hides while the cover is up
        col, row = CURSOR_TILE
        canvas.draw(f["ui/misc/cursor"], bx + TILE * col, by + 102 + TILE * row)


def main():
    f = load_atlas()
    c = Canvas()
    board(c, f)
    c.save("board_reference_board.png")

    c = Canvas()
    board(c, f, cursor=False)
    c.draw(scaled(f["ui/misc/coverwh"], 16), ROOT_X - 32, ROOT_Y - 44, alpha=0.7)
    c.save("board_reference_cover.png")

    c = Canvas()
    tile = f[GROUND_TILE]
    ground = np.tile(tile, (13, 16, 1))[:300, :384]
    c.draw(ground, ROOT_X - 32, ROOT_Y + GROUND_Y + 480, opaque=True)
    c.save("board_reference_ground.png")


if __name__ == "__main__":
    main()
