#!/usr/bin/python3
"""Draws the game's launcher icon in the art tool's style.

    /usr/bin/python3 tools/artgen/icon.py

The icon is a plate of sky over the grassland, a strip of board tiles with
three specks of one kind side by side about to merge (a spark between them),
and a warden with a shield standing guard beside them. It is drawn anew at
every size (never scaled from another), so its outlines keep one weight in
design units and its edges stay sharp.

Writes packaging/icons/hicolor/<N>x<N>/apps/harbour-com.quillmar.gridvale.png
for the phone launcher's sizes (86, 108, 128 and 172) and a desktop's (256).
These pictures are installed beside the program, never embedded in it, so
they live outside assets/. The output depends on nothing but this tool and
the art tool's own modules: running it twice gives the same files.
"""

import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402

import content as C  # noqa: E402
from chars import Pose, draw_figure  # noqa: E402
from draw import INK, SPECK_SHAPES, Canvas, dark, light, mix, star_points  # noqa: E402
from frames import SKY, speck_body  # noqa: E402
from generate import write_bytes  # noqa: E402
from looks import unit_look  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
NAME = "harbour-com.quillmar.gridvale"
SIZES = (86, 108, 128, 172, 256)
OUT = os.path.join(ROOT, "packaging", "icons", "hicolor")

# The picture is laid out on a 64-unit square; every size scales the units.
UNITS = 64
GROUND = C.STAGES[1][1]          # the grassland's ground and its accent
GROUND_DARK = C.STAGES[1][2]
LINEAGE = "MAGICAL"              # three specks of the star lineage
SPECK = C.SPECKS["SK_" + LINEAGE][1]
SPECK_SHAPE = SPECK_SHAPES[LINEAGE]
WARDEN = "PLD"                   # the paladin: helm, hammer and shield


def ground(c, k):
    """The sky fading to light at the horizon, a cloud, a far hill and the
    grass the board lies on; the plate's shape is cut out of them
    afterwards."""
    sky = c.img
    for y in range(sky.height):
        sky.paste(mix(SKY, 0xE8F8FF, min(1.0, y / (sky.height * 0.55))), (0, y, sky.width, y + 1))
    size = UNITS * k
    for cx, cy, r in ((16, 15, 4.5), (22, 13, 6), (28, 15.5, 4)):
        c.circle(cx * k, cy * k, r * k, 0xFFFFFF, ow=0)
    c.rect(12 * k, 15 * k, 31 * k, 19.5 * k, 0xFFFFFF, ow=0, radius=2.2 * k)
    c.poly([(0, 34 * k), (16 * k, 27 * k), (30 * k, 31 * k), (48 * k, 25 * k), (size, 30 * k),
            (size, size), (0, size)], light(GROUND_DARK, 0.15), ow=0)
    c.poly([(0, 37 * k), (size, 35 * k), (size, size), (0, size)], GROUND, ow=0)


def plate(size, k, outline):
    """The rounded plate: filled (the shape that keeps the picture) or only
    its ink rim."""
    c = Canvas(size, size)
    m = 2 * k
    if outline:
        c.rect(m, m, size - m, size - m, (0, 0, 0, 0), ow=1.4 * k, outline=INK, radius=12 * k)
    else:
        c.rect(m, m, size - m, size - m, 0xFFFFFF, ow=0, radius=12 * k)
    return c.done()


def tiles(c, k):
    """A strip of three board tiles on the grass, each with its grid rim."""
    for i in range(3):
        x = (4 + 12.5 * i) * k
        c.rect(x, 41 * k, x + 12 * k, 53 * k, light(GROUND, 0.14), ow=0.9 * k, outline=dark(GROUND, 0.45),
               radius=2 * k)


def speck(c, k, cx, cy, r):
    c.ellipse(cx, cy + r * 1.0, r * 0.85, r * 0.22, (0, 0, 0, 70), ow=0)
    speck_body(c, SPECK_SHAPE, cx, cy, r, SPECK, 1.1 * k)


def specks(c, k):
    """Three specks of one kind on the tiles, and the spark of their merge."""
    for i in range(3):
        speck(c, k, (10 + 12.5 * i) * k, 46.5 * k, 5.0 * k)
    c.poly(star_points(22.5 * k, 32.5 * k, 5.5 * k, 2.2 * k, 4, -90), 0xFFE45C, ow=0.8 * k)
    c.circle(22.5 * k, 32.5 * k, 1.3 * k, 0xFFFFFF, ow=0)


def warden(img, k):
    """The warden, standing on the grass to the right of the tiles."""
    w = h = int(round(28 * k))
    fig = draw_figure(w, h, unit_look(WARDEN), Pose(), u=1.05 * k)
    img.alpha_composite(fig, (int(round(50 * k)) - w // 2, int(round(57 * k)) - h))


def icon(size):
    k = size / UNITS
    c = Canvas(size, size)
    ground(c, k)
    tiles(c, k)
    specks(c, k)
    img = c.done()
    warden(img, k)
    # Only the plate keeps the picture; its rim goes on top of everything.
    shape = plate(size, k, outline=False).getchannel("A")
    cut = Image.new("RGBA", img.size, (0, 0, 0, 0))
    cut.paste(img, (0, 0), shape)
    cut.alpha_composite(plate(size, k, outline=True))
    return cut


def main(out=OUT):
    for size in SIZES:
        data = io.BytesIO()
        icon(size).save(data, "PNG", optimize=True)
        path = os.path.join(out, "%dx%d" % (size, size), "apps", NAME + ".png")
        write_bytes(path, data.getvalue())
    print("icons %s in %s" % (", ".join(str(s) for s in SIZES), os.path.relpath(out, ROOT)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else OUT)
