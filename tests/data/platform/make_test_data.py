#!/usr/bin/python3
"""Builds the small test atlas, its bitmap font and the reference pictures
that the rendering tests compare against. The references are drawn here,
independently of the renderer, from what each scene should show.

Run from this folder: /usr/bin/python3 make_test_data.py
"""
from PIL import Image, ImageDraw

RED, GREEN, BLUE = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)
WHITE, YELLOW, CYAN = (255, 255, 255, 255), (255, 255, 0, 255), (0, 255, 255, 255)

atlas = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
d = ImageDraw.Draw(atlas)
frames = []


def box(name, x, y, w, h, color, frame=None, rotated=False):
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=color)
    frames.append((name, x, y, w, h, frame, rotated))


box("box/red", 0, 0, 16, 16, RED)
box("box/green", 16, 0, 16, 16, GREEN)
box("box/blue", 32, 0, 16, 16, BLUE)
box("trim/dot", 48, 0, 8, 8, WHITE, frame=(-4, -4, 16, 16))
box("white", 48, 8, 8, 8, WHITE)
box("anim/01", 0, 16, 8, 8, RED)
box("anim/02", 8, 16, 8, 8, GREEN)
box("anim/03", 16, 16, 8, 8, BLUE)
for i, n in enumerate(["pt/0", "pt/1", "pt/10", "pt/2", "pt/B", "pt/_", "pt/a"]):
    box(n, 56, 8 + i * 2, 2, 2, WHITE)
# An 8 x 4 strip, yellow on the left half and cyan on the right, stored a
# quarter turn clockwise as 4 x 8: its left half is the stored top half.
d.rectangle([24, 16, 27, 19], fill=YELLOW)
d.rectangle([24, 20, 27, 23], fill=CYAN)
frames.append(("rot/strip", 24, 16, 4, 8, None, True))
# The glyph page: 'A' and 'B' as solid 6 x 8 blocks.
d.rectangle([0, 32, 5, 39], fill=WHITE)
d.rectangle([8, 32, 13, 39], fill=WHITE)
frames.append(("font/page", 0, 32, 16, 8, None, False))
atlas.save("test_atlas.png")

with open("test_atlas.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<TextureAtlas imagePath="test_atlas.png">\n')
    for name, x, y, w, h, frame, rot in frames:
        extra = ""
        if frame:
            extra = ' frameX="%d" frameY="%d" frameWidth="%d" frameHeight="%d"' % frame
        if rot:
            extra += ' rotated="true"'
        f.write('  <SubTexture name="%s" x="%d" y="%d" width="%d" height="%d"%s/>\n' % (name, x, y, w, h, extra))
    f.write("</TextureAtlas>\n")

with open("test_font.xml", "w") as f:
    f.write("""<?xml version="1.0"?>
<font>
  <info face="TestFont" size="8"/>
  <common lineHeight="10" base="8" scaleW="16" scaleH="8" pages="1"/>
  <pages><page id="0" file="font/page"/></pages>
  <chars count="3">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4" page="0"/>
    <char id="65" x="0" y="0" width="6" height="8" xoffset="1" yoffset="1" xadvance="8" page="0"/>
    <char id="66" x="8" y="0" width="6" height="8" xoffset="1" yoffset="1" xadvance="8" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-1"/></kernings>
</font>
""")


def scene():
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 255))
    return img, ImageDraw.Draw(img)


def rect(dr, x, y, w, h, color):
    dr.rectangle([x, y, x + w - 1, y + h - 1], fill=color)


# An image at (10, 10).
img, dr = scene()
rect(dr, 10, 10, 16, 16, RED)
img.save("ref_image.png")

# The white frame at (4, 4), scaled 2, tinted green; beside it the trimmed
# dot at (30, 30): its 8 x 8 pixels sit 4 in from the frame's corner.
img, dr = scene()
rect(dr, 4, 4, 16, 16, GREEN)
rect(dr, 34, 34, 8, 8, WHITE)
img.save("ref_tinted.png")

# A clip at (20, 20) after one frame of time: its second frame.
img, dr = scene()
rect(dr, 20, 20, 8, 8, GREEN)
img.save("ref_clip.png")

# A 40 x 40 red quad clipped by a rectangle mask (10, 10, 20, 20), and a
# blue one at (32, 32) under a two-part mask: (32, 32, 8, 24) and
# (32, 32, 24, 8), drawn through the stencil.
img, dr = scene()
rect(dr, 10, 10, 20, 20, RED)
rect(dr, 32, 32, 8, 24, BLUE)
rect(dr, 32, 32, 24, 8, BLUE)
img.save("ref_masked.png")

# Blue ground; a 32 x 32 black veil painted into a render texture, an 8 x 8
# hole erased at (12, 12) in it, shown at (16, 16).
img, dr = scene()
rect(dr, 0, 0, 64, 64, BLUE)
rect(dr, 16, 16, 32, 32, (0, 0, 0, 255))
rect(dr, 28, 28, 8, 8, BLUE)
img.save("ref_render_texture.png")

# "AB" in a 40 x 20 field at (4, 4), left and top aligned: A at 4 + 1,
# B at 4 + 8 - 1 + 1 (kerning -1), both 1 down.
img, dr = scene()
rect(dr, 5, 5, 6, 8, WHITE)
rect(dr, 12, 5, 6, 8, WHITE)
img.save("ref_text.png")
