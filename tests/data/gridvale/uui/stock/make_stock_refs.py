#!/usr/bin/python3
"""Draws the reference pictures of the stock menu's rendering test on a
320 x 480 stage: the item page on a normal level (stock_items.png), the
same in puzzle mode (stock_items_puzzle.png) and the confirm page of the
stage obstacle on stage 1 (stock_confirm_obstacle.png).

The pictures are composed with the widget kit's reference drawing (the
atlas sampling, quads and glyph layout of ../make_widget_refs.py, read from
that file up to its scene), from the embedded atlas "all" and the font
"04b11Nums", at the positions the menu gives its parts. The scenes are the
ones tests/gridvale/uui/stock/UIStockMenuRenderTest.cpp builds; change both
together.

Run from this folder: /usr/bin/python3 make_stock_refs.py
"""
import os

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "make_widget_refs.py")) as f:
    source = f.read()
ns = {"__file__": os.path.join(HERE, "..", "make_widget_refs.py")}
exec(source[:source.index("# --- The scene")], ns)

W, H = 320, 480
BACKGROUND = 0x283048
ALL = ns["Atlas"]("all")
NUMS = ns["Font"]("91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", ALL, "ui/fonts/04b11Nums")
byte = ns["byte"]


def fresh():
    ns["W"], ns["H"] = W, H
    canvas = np.zeros((H, W, 3))
    canvas[:, :] = [((BACKGROUND >> s) & 0xFF) / 255.0 for s in (16, 8, 0)]
    ns["canvas"] = canvas


def scaled(name, x, y, sx, sy, alpha=1.0):
    """An image at (x, y) (its frame's top-left corner) scaled by sx, sy."""
    f = ALL.frames[name]
    dx, dy = x - f["fx"] * sx, y - f["fy"] * sy
    ns["quad"](ALL, (f["x"], f["y"], f["w"], f["h"]), dx, dy, dx + f["w"] * sx, dy + f["h"] * sy, 0xFFFFFF, alpha)


def centred(name, cx, cy, alpha=1.0):
    f = ALL.frames[name]
    ns["image"](ALL, name, cx - f["fw"] / 2, cy - f["fh"] / 2, alpha)


def number(value, cx, cy, alpha=1.0):
    """A count: a 64 x 24 field centred on (cx, cy), size 24, centred both ways."""
    quad = ns["quad"]
    ns["quad"] = lambda atlas, src, x0, y0, x1, y1, color=0xFFFFFF, a=1.0: quad(atlas, src, x0, y0, x1, y1, color, alpha)
    ns["text"](NUMS, cx - 32, cy - 12, 64, 24, str(value), 24, 0xFFFFFF, "center", "center")
    ns["quad"] = quad


def frame_of_menu():
    """The dimming cover at 0.75 and the top bar with its resume button."""
    scaled("ui/misc/cover", -32, -44, 16, 16, byte(0.75))
    scaled("ui/misc/bg_menunode", 0, 6, 320 / ALL.frames["ui/misc/bg_menunode"]["fw"],
           78 / ALL.frames["ui/misc/bg_menunode"]["fh"])
    centred("ui/btns/pmenu_resume_off", 160, 6 + 39)


def save(name):
    out = np.clip(np.floor(ns["canvas"] * 255.0 + 0.5), 0, 255).astype(np.uint8)
    Image.fromarray(out, "RGB").save(os.path.join(HERE, name))


def item_page(puzzle):
    fresh()
    frame_of_menu()
    y0 = 90  # the panel's home
    scaled("ui/stock/bg", 2, y0 + 8, 2, 2)
    v = byte(0.5) if puzzle else 1.0
    for i, f in enumerate(("ui/stock/t_0", "ui/stock/t_1", "ui/stock/t_2_1", "ui/stock/t_3")):
        ns["image"](ALL, f, 84, y0 + 46 + 72 * i, v)
    for i in range(4):
        centred("ui/btns/tutnext_off", 269, y0 + 70 + 72 * i, v)
    for i in range(4):
        number(2, 49, y0 + 72 + 72 * i, v)
    if not puzzle:
        centred("ui/nums/stocklimits/4", 160, y0 + 344)
    save("stock_items_puzzle.png" if puzzle else "stock_items.png")


def confirm_obstacle():
    fresh()
    frame_of_menu()
    y0 = 120  # the confirm page's home; the item panel has slid off to the left
    scaled("ui/stock/confbg", 32, y0, 2, 2)
    centred("ui/btns/midiyes_off", 202, y0 + 190)
    centred("ui/btns/midino_off", 118, y0 + 190)
    scaled("ui/stock/conft_1", 76, y0 + 38, 2, 2)
    centred("e/obstacles/ObsStg1_ROCK", 160, y0 + 120)
    centred("ui/btns/mininext_off", 220, y0 + 120)
    save("stock_confirm_obstacle.png")


item_page(False)
item_page(True)
confirm_obstacle()
