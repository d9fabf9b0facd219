#!/usr/bin/python3
"""Draws the reference picture of the widget kit's rendering test: buttons
of each kind at rest and pressed, a disabled one, the move button's count
and a field of each text class, on a 512 x 256 stage.

The picture is composed here, independently of the game's renderer, from
the embedded atlases' frame lists and pictures and the bitmap fonts' glyph
metrics: each frame or glyph is a quad whose pixels are sampled from the
atlas (bilinear, clamped at the page's edge) and laid over the stage with
premultiplied alpha, as a GPU draws them. The scene below is the one the
test builds (tests/gridvale/uui/WidgetsRenderTest.cpp); change both
together.

Run from this folder: /usr/bin/python3 make_widget_refs.py
"""
import math
import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
W, H = 512, 256
BACKGROUND = 0x283048


# --- Atlases and fonts -------------------------------------------------------

class Atlas:
    def __init__(self, name):
        base = os.path.join(ASSETS, "atlases", "gridvale.consts.Kv_SPRSH_%s_%s" % (name.upper(), name))
        rgba = np.asarray(Image.open(base + ".png").convert("RGBA"), dtype=np.uint32)
        a = rgba[:, :, 3:4]
        premultiplied = (rgba[:, :, :3] * a + 127) // 255  # as the game premultiplies
        self.pixels = np.concatenate([premultiplied, a], axis=2).astype(np.float64) / 255.0
        self.frames = {}
        for st in ET.parse(base + ".xml").getroot().iter("SubTexture"):
            g = lambda k, d=0: float(st.get(k, d))
            assert st.get("rotated") != "true"
            self.frames[st.get("name")] = dict(x=g("x"), y=g("y"), w=g("width"), h=g("height"),
                                               fx=g("frameX"), fy=g("frameY"),
                                               fw=g("frameWidth", g("width")), fh=g("frameHeight", g("height")))


class Font:
    def __init__(self, file_name, atlas, page):
        root = ET.parse(os.path.join(ASSETS, "fonts", file_name)).getroot()
        self.size = abs(float(root.find("info").get("size")))
        self.line_height = float(root.find("common").get("lineHeight"))
        self.atlas = atlas
        self.page = atlas.frames[page]
        assert self.page["fx"] == 0 and self.page["fy"] == 0, "glyph pages are never trimmed"
        self.chars = {}
        for c in root.find("chars").iter("char"):
            self.chars[int(c.get("id"))] = {k: float(c.get(k)) for k in
                                            ("x", "y", "width", "height", "xoffset", "yoffset", "xadvance")}
        self.kernings = {}
        kern = root.find("kernings")
        if kern is not None:
            for k in kern.iter("kerning"):
                self.kernings[(int(k.get("first")), int(k.get("second")))] = float(k.get("amount"))


# --- Drawing ---------------------------------------------------------------

canvas = np.zeros((H, W, 3))
canvas[:, :] = [((BACKGROUND >> s) & 0xFF) / 255.0 for s in (16, 8, 0)]


def fresh(w, h, background):
    """A new stage of w x h in one flat colour (0xRRGGBB)."""
    global W, H, canvas
    W, H = w, h
    canvas = np.zeros((h, w, 3))
    canvas[:, :] = [((background >> s) & 0xFF) / 255.0 for s in (16, 8, 0)]


def save(path):
    out = np.clip(np.floor(canvas * 255.0 + 0.5), 0, 255).astype(np.uint8)
    Image.fromarray(out, "RGB").save(path)


def byte(v):
    return math.floor(min(max(v, 0.0), 1.0) * 255.0 + 0.5) / 255.0


def sample(pixels, u, v):
    """Bilinear sampling at texel coordinates, clamped to the page."""
    ph, pw = pixels.shape[:2]
    tu, tv = u - 0.5, v - 0.5
    u0, v0 = np.floor(tu), np.floor(tv)
    fu, fv = (tu - u0)[..., None], (tv - v0)[..., None]
    u0 = u0.astype(int)
    v0 = v0.astype(int)
    cu = lambda i: np.clip(i, 0, pw - 1)
    cv = lambda i: np.clip(i, 0, ph - 1)
    p00 = pixels[cv(v0), cu(u0)]
    p10 = pixels[cv(v0), cu(u0 + 1)]
    p01 = pixels[cv(v0 + 1), cu(u0)]
    p11 = pixels[cv(v0 + 1), cu(u0 + 1)]
    return (p00 * (1 - fu) + p10 * fu) * (1 - fv) + (p01 * (1 - fu) + p11 * fu) * fv


def quad(atlas, src, x0, y0, x1, y1, color=0xFFFFFF, alpha=1.0):
    """Lays the atlas region src = (x, y, w, h) over the stage rectangle
    [x0, x1) x [y0, y1); a pixel is covered when its centre lies inside."""
    if x1 <= x0 or y1 <= y0:
        return
    px0, px1 = max(math.ceil(x0 - 0.5), 0), min(math.ceil(x1 - 0.5), W)
    py0, py1 = max(math.ceil(y0 - 0.5), 0), min(math.ceil(y1 - 0.5), H)
    if px1 <= px0 or py1 <= py0:
        return
    cx = np.arange(px0, px1) + 0.5
    cy = np.arange(py0, py1) + 0.5
    sx, sy, sw, sh = src
    u = sx + (cx - x0) / (x1 - x0) * sw
    v = sy + (cy - y0) / (y1 - y0) * sh
    uu, vv = np.meshgrid(u, v)
    texel = sample(atlas.pixels, uu, vv)
    vertex = np.array([byte(((color >> s) & 0xFF) / 255.0 * alpha) for s in (16, 8, 0)] + [byte(alpha)])
    src_px = texel * vertex
    region = canvas[py0:py1, px0:px1]
    canvas[py0:py1, px0:px1] = src_px[..., :3] + region * (1 - src_px[..., 3:4])


def image(atlas, name, x, y, alpha=1.0, color=0xFFFFFF):
    """An image whose frame's top-left corner is at (x, y); a trimmed frame
    draws its pixels where they sit within the frame."""
    f = atlas.frames[name]
    dx, dy = x - f["fx"], y - f["fy"]
    quad(atlas, (f["x"], f["y"], f["w"], f["h"]), dx, dy, dx + f["w"], dy + f["h"], color, alpha)
    return f


def placed(atlas, name, left, top, sx=1.0, sy=1.0, alpha=1.0, color=0xFFFFFF):
    """An image whose frame's top-left corner is at (left, top), optionally
    scaled about that corner and tinted."""
    f = atlas.frames[name]
    x0, y0 = left - f["fx"] * sx, top - f["fy"] * sy  # Sparrow offsets are negative
    # The framebuffer's rows run bottom-up, so a pixel centre exactly on a
    # horizontal edge belongs to the quad above it: nudge the edges down.
    y0 += 1e-6
    quad(atlas, (f["x"], f["y"], f["w"], f["h"]), x0, y0, x0 + f["w"] * sx, y0 + f["h"] * sy, color, alpha)


def centred(atlas, name, cx, cy, sx=1.0, sy=1.0, alpha=1.0):
    """A centred in-house image, optionally scaled."""
    f = atlas.frames[name]
    placed(atlas, name, cx - f["fw"] * sx / 2, cy - f["fh"] * sy / 2, sx, sy, alpha)


def text(font, box_x, box_y, box_w, box_h, string, size, color, h_align, v_align):
    """A text field's glyphs: the font's layout at size / font size, lines
    aligned in the box (no line may need wrapping)."""
    scale = size / font.size
    cw, ch = box_w / scale, box_h / scale
    lines = [[]]
    cursor, previous = 0.0, -1
    for c in map(ord, string):
        if c == 10:
            lines.append([])
            cursor, previous = 0.0, -1
            continue
        g = font.chars.get(c)
        if g is None:
            continue
        cursor += font.kernings.get((previous, c), 0.0)
        lines[-1].append((g, cursor + g["xoffset"], g["yoffset"]))
        cursor += g["xadvance"]
        previous = c
    height = len(lines) * font.line_height
    top = {"top": 0.0, "center": (ch - height) / 2, "bottom": ch - height}[v_align]
    for i, line in enumerate(lines):
        right = max([x + g["width"] for g, x, _ in line if g["width"] > 0] or [0.0])
        assert right <= cw + 1e-9, "the text must fit its box: %r" % string
        left = {"left": 0.0, "center": (cw - right) / 2, "right": cw - right}[h_align]
        for g, x, y in line:
            if g["width"] <= 0 or g["height"] <= 0:
                continue
            gx = box_x + (x + left) * scale
            gy = box_y + (y + top + i * font.line_height) * scale
            src = (font.page["x"] + g["x"], font.page["y"] + g["y"], g["width"], g["height"])
            quad(font.atlas, src, gx, gy, gx + g["width"] * scale, gy + g["height"] * scale, color)


def button(atlas, frame_name, cx, cy, alpha=1.0):
    """A button placed by its centre (pivot at half its skin's size)."""
    f = atlas.frames[frame_name]
    left, top = cx - f["fw"] / 2, cy - f["fh"] / 2
    image(atlas, frame_name, left, top, alpha)
    return left, top


# --- The scene ---------------------------------------------------------------

def main():

    ALL = Atlas("all")
    INTRO = Atlas("intro")
    FONTS = {
        "04b11Score": Font("91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", ALL, "ui/fonts/04b11Score"),
        "11px16": Font("92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", ALL, "ui/fonts/11px16"),
        "kro65": Font("100_gridvale.consts.KvIMPORTS_fntxml_kro65.xml", ALL, "ui/fonts/kro65"),
        "LineActIn": Font("99_gridvale.consts.KvIMPORTS_fntxml_LineActIn.xml", ALL, "ui/fonts/LineActIn"),
        "11px3": Font("93_gridvale.consts.KvIMPORTS_fntxml_11px3.xml", ALL, "ui/fonts/11px3"),
        "KroTS2": Font("96_gridvale.consts.KvIMPORTS_fntxml_KroTS2.xml", ALL, "ui/fonts/KroTS2"),
        "11px16intro": Font("92_gridvale.consts.KvIMPORTS_fntxml_11px16.xml", INTRO, "fonts/11px16intro"),
    }

    # Row at rest (y 40) and row pressed (y 100).
    for y, state in ((40, "off"), (100, "on")):
        button(ALL, "ui/btns/menu_" + state, 40, y)                 # rendered button
        button(ALL, "ui/btns/stock_" + state, 100, y)               # tweening button
        button(INTRO, "mstateBtns/lvsel_2_bg_" + state, 270, y)     # two-state button
    # Move buttons: the count at the far end (side "l") or at 8 (side "r"),
    # 13 down, 2 lower while pressed.
    left, top = button(ALL, "ui/btns/move_l_off", 190, 40)
    image(ALL, "ui/nums/kroturns/3", left + 96 - 28, top + 13)
    left, top = button(ALL, "ui/btns/scare_r_on", 190, 100)
    image(ALL, "ui/nums/kroturns/5", left + 8, top + 13 + 2)
    # A disabled rendered button, and an image button at its top-left corner.
    button(ALL, "ui/btns/menu_off", 330, 40, alpha=byte(0.5))
    image(ALL, "ui/hitareas/unit", 380, 18)

    # The text fields: (font, box x, y, w, h, text, size, colour, alignments).
    text(FONTS["04b11Score"], 106 - 96, 150 - 12, 192, 24, "1,234,567", 24, 0xFFFFFF, "center", "center")
    text(FONTS["11px16"], 106 - 96, 184 - 12, 192, 24, "WAVE 12.50", 18, 0xFFD43D, "center", "center")
    text(FONTS["11px16"], 220, 140, 200, 24, "MOVE 2 TILES", 18, 0xFFD43D, "left", "center")
    text(FONTS["kro65"], 220, 170, 120, 12, "WAVE 3 OF 5", 8, 0xFFFFFF, "right", "center")
    text(FONTS["LineActIn"], 380, 130, 128, 32, "3/5", 18, 0xFFFFFF, "center", "center")
    text(FONTS["11px3"], 380, 170, 40, 18, "12", 14, 0x9FE8FF, "right", "center")
    text(FONTS["11px16intro"], 10, 200, 124, 124, "15,300\n2,000\n", 18, 0xFFFFFF, "left", "top")
    text(FONTS["KroTS2"], 150, 200, 72, 28, "1,200\n300", 8, 0xFFFFFF, "left", "top")

    out = np.clip(np.floor(canvas * 255.0 + 0.5), 0, 255).astype(np.uint8)
    Image.fromarray(out, "RGB").save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "widgets_reference.png"))


if __name__ == "__main__":
    main()
