#!/usr/bin/python3
"""Draws the reference pictures of the transition screens' rendering test on
a 320 x 480 stage, from the embedded atlas frames and glyph metrics, with the
widget kit's reference painter (make_widget_refs.py, one folder up): bilinear
sampling from the atlas page, premultiplied alpha.

The positions, times and eases below are the screens' layout as the game
defines it, written out here on their own (not read from the game's code).
The scenes are built the same way in
tests/gridvale/uui/transitional/TransitionScreensRenderTest.cpp; change both
together.

Run from this folder: /usr/bin/python3 make_transition_refs.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import make_widget_refs as ref  # noqa: E402

W, H = 320, 480
BACKGROUND = 0x283048
COVER_X, COVER_Y = -32, -44  # a 24 x 36 cover frame at scale 16 overlaps the stage


def fresh():
    ref.fresh(W, H, BACKGROUND)


def save(name):
    ref.save(os.path.join(HERE, name))


placed = ref.placed
centred = ref.centred


def cover(atlas, name, alpha=1.0):
    placed(atlas, name, COVER_X, COVER_Y, 16, 16, alpha)


def ease_in(t):
    return t * t * t


def ease_out(t):
    t -= 1
    return t * t * t + 1


ALL = ref.Atlas("all")
INTRO = ref.Atlas("intro")
PERSISTENT = ref.Atlas("persistent")
CS = ref.Atlas("cs")


# --- loadscreen.png -----------------------------------------------------------
# The load screen of level 212 (shown as 12) resting at its home, 2000 ms
# after it was made: it dropped in by 500 ms, began listening at 800 ms, when
# the fraction 0.5 came; the fill then creeps linearly from its start width
# (72 x 3 x 0.0005) toward 216 x 0.5 rounded, plus 0.1, over 2000 ms, and is
# 1200 ms into that. The screen's coordinates are the stage's.
fresh()
cover(PERSISTENT, "misc/coverbl")  # opaque, so its blend mode "none" changes nothing
placed(PERSISTENT, "nums/load/12", 147, 246)
start, target = 72 * 3 * 0.0005, math.floor(216 * 0.5 + 0.5) + 0.1
width = start + (target - start) * 1200 / 2000
placed(PERSISTENT, "lvload/bar_over", 52, 211, width / 72, 3)
placed(PERSISTENT, "lvload/bar_under", 49, 208, 3, 3)
save("loadscreen.png")


# --- cutscene-intro.png -------------------------------------------------------
# The intro scene 1000 ms after it was asked for, in the menu's atlas: shown
# at 30 ms, faded in by 230 ms, when panel 1 (one frame) began its 500 ms
# slide to y 112 and the prompt came in, fading in over 1000 ms ("easeIn")
# and stepping its eight frames at 6 a second. The cover is the menu atlas's
# white cover at 0.8.
fresh()
cover(INTRO, "misc/coverwh", alpha=0.8)
placed(CS, "intro/01/01", 16, 112, 2, 2)
since = (1000 - 230) / 1000.0
centred(CS, "anims/ttc/%d" % (int(since * 6) % 8), 160, 380, alpha=ref.byte(ease_in(since)))
save("cutscene-intro.png")


def band_bg(top, alpha=1.0):
    """A band's background: the menu node frame stretched to 320 x 78."""
    f = ALL.frames["ui/misc/bg_menunode"]
    placed(ALL, "ui/misc/bg_menunode", 0, top, 320 / f["fw"], 78 / f["fh"], alpha)


# --- win-ordinary.png ---------------------------------------------------------
# Level 13 won with the ratings 2, 1, 2 and the awards [0, 3], 6600 ms after
# the win: every step has settled. The white cover at 0.5; the title
# "victory" at scale 2 centred on (160, 60); the star row at y 104 (its
# background at scale 2, the stars centred on (198, 47) full, (218, 79) half
# and (238, 111) full, the targets button centred on (160, 154)); the awards
# row at y 297 (the band at 0.8, its title at (70, 8) at scale 2, two awards
# centred on (128, 48) and (192, 48)); the options at y 388 (the band at 0.8,
# the captions at (89, 26) and (228, 26), the buttons centred on (57, 40)
# and (197, 40)).
fresh()
cover(ALL, "ui/misc/coverwh", alpha=0.5)
centred(ALL, "ui/textpops/victory", 160, 60, 2, 2)
Y = 104
placed(ALL, "ui/misc/wscrn_bg", 0, Y, 2, 2)
for name, x, y in (("wscrn_star", 198, 47), ("wscrn_halfstar", 218, 79), ("wscrn_star", 238, 111)):
    centred(ALL, "ui/misc/" + name, x, Y + y)
centred(ALL, "ui/btns/targetsmini_off", 160, Y + 154)
Y = 297
band_bg(Y, 0.8)
placed(ALL, "ui/misc/wscrn_awardstitle", 70, Y + 8, 2, 2)
centred(ALL, "ui/stock/awards/0", 128, Y + 48)
centred(ALL, "ui/stock/awards/3", 192, Y + 48)
Y = 388
band_bg(Y, 0.8)
placed(ALL, "ui/misc/pmenu_nfo_lvsel", 89, Y + 26)
placed(ALL, "ui/misc/nfo_nextlv", 228, Y + 26)
centred(ALL, "ui/btns/pmenu_lvsel_off", 57, Y + 40)
centred(ALL, "ui/btns/nextlv_off", 197, Y + 40)
save("win-ordinary.png")


# --- loss-endless.png ---------------------------------------------------------
# The endless mode lost with a score of 1234567, 2600 ms after the loss:
# everything has settled. The dark cover at 0.75; the title "defeated" at
# scale 2 centred on (160, 140); the level options at y 300 (the band, the
# endless captions "restartsm" at (228, 26) and "mainmenu" at (89, 26), the
# buttons centred on (197, 40) and (57, 40)); the statistics panel at y 200
# (the band, its title at (137, 12), the score centred on (160, 50) in a
# 192 x 24 field, "04b11Score" at 24, white).
fresh()
cover(ALL, "ui/misc/cover", alpha=0.75)
centred(ALL, "ui/textpops/defeated", 160, 140, 2, 2)
Y = 300
band_bg(Y)
placed(ALL, "ui/misc/pmenu_nfo_restartsm", 228, Y + 26)
placed(ALL, "ui/misc/pmenu_nfo_mainmenu", 89, Y + 26)
centred(ALL, "ui/btns/pmenu_restart_off", 197, Y + 40)
centred(ALL, "ui/btns/pmenu_lvsel_off", 57, Y + 40)
Y = 200
band_bg(Y)
placed(ALL, "ui/misc/emscrn_title_1", 137, Y + 12)
SCORE = ref.Font("91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums.xml", ALL, "ui/fonts/04b11Score")
ref.text(SCORE, 160 - 96, Y + 50 - 12, 192, 24, "1,234,567", 24, 0xFFFFFF, "center", "center")
save("loss-endless.png")


# --- introcard.png ------------------------------------------------------------
# The intro card of level 13, 3000 ms after it was asked to begin: the cover
# has faded to 0.7 (by 2000 ms), the column has slid in to y 0 (700 to 2700
# ms) and the tap prompt, begun at 2700 ms, is 300 ms into its linear 650 ms
# fade-in and on its second frame (6 a second). The begin picture is at
# alpha 0. Level 13's content, as the level table (with the level file)
# gives it; its third wave ends past slot 13, so "+MORE" stands for the
# fourth:
LEVEL_13 = dict(
    enemies=[(1, "ZOMBIE", False), (1, "GOBLIN", False),  # (wave, enemy, is a boss)
             (2, "ZOMBIE", False), (2, "ZOMBIE", False), (2, "ZOMBIE", False),
             (3, "MEDUSA", False), (3, "MEDUSA", False), (3, "GOBLIN", False), (3, "GOBLIN", False)],
    protectees=["QUEEN", "KING"],
    lineages=["MACABRE"],  # 5, 5, 5: one speck, untinted (its colour-blind tint is 0)
    casters=[],
)


def is_label(name):
    return name.startswith("ui/lvintro/wvs_")


def row_extent(items):
    """The rows' pictures of enemies, protectees, specks and casters are
    in-house images, centred on their positions, and so is the casters' "+"
    (over the last caster); the wave labels and "+MORE" are plain pictures
    placed by their top-left corner. What a row draws is the union of their
    frames: (left, top, right, bottom) in the row's own units."""
    boxes = []
    for name, x, y, s in items:
        w, h = ALL.frames[name]["fw"] * s, ALL.frames[name]["fh"] * s
        boxes.append((x, y, x + w, y + h) if is_label(name) else (x - w / 2, y - h / 2, x + w / 2, y + h / 2))
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


MARGIN = 8  # nothing of a row comes nearer the stage's sides
# The plates (y, 96 high) and their headers (top-left corners); a row's
# pictures under its header stand this far below the header's words.
PLATES = (32, 170, 308)
HEADERS = {1: ("ui/lvintro/hd_1", 124, 24), 2: ("ui/lvintro/hd_2", 126, 162), 3: ("ui/lvintro/hd_3", 132, 300)}
CLEARANCE = 2


def ink_box(name, left, top, scale):
    """Where a frame placed with its top-left corner at (left, top) holds
    ink: its trimmed region."""
    f = ALL.frames[name]
    return (left - f["fx"] * scale, top - f["fy"] * scale, left + (f["w"] - f["fx"]) * scale,
            top + (f["h"] - f["fy"]) * scale)


def item_box(name, x, y, s, ox, oy, k):
    """The ink of a row's item drawn with the row at (ox, oy), scale k."""
    f = ALL.frames[name]
    left, top = ox + k * x, oy + k * y
    if not is_label(name):
        left, top = left - f["fw"] * k * s / 2, top - f["fh"] * k * s / 2
    return ink_box(name, left, top, k * s)


def draw_row(items, row_y, first_x=None, plate=None):
    """Draws a row at row_y: centred on what it draws, or (the casters) from
    first_x; wider than the stage less its margins, it is scaled down as a
    whole about its centre; still past a margin, it is moved in. A row under
    a plate's header is then lowered until its pictures under the header's
    words stand CLEARANCE below them, as far as the plate leaves room under
    the row, and scaled down about the middle of its foot for the rest."""
    if not items:
        return
    left, top, right, bottom = row_extent(items)
    cx, cy = (left + right) / 2, (top + bottom) / 2
    row_x = math.floor(160 - cx + 0.5) if first_x is None else first_x
    k = min(1.0, (W - 2 * MARGIN) / (right - left))
    row_x, row_y = row_x + (1 - k) * cx, row_y + (1 - k) * cy
    row_x += max(0.0, MARGIN - (row_x + k * left))
    row_x -= max(0.0, row_x + k * right - (W - MARGIN))
    if plate is not None:
        words = ink_box(HEADERS[plate][0], HEADERS[plate][1], HEADERS[plate][2], 1)
        clear = words[3] + CLEARANCE
        under = [item_box(n, x, y, s, row_x, row_y, k) for n, x, y, s in items]
        high = min([b[1] for b in under if b[2] > words[0] and b[0] < words[2]] + [clear])
        if high < clear:
            foot = row_y + k * bottom
            lower = min(math.ceil(clear - high), max(0.0, math.floor(PLATES[plate - 1] + 96 - CLEARANCE - foot)))
            row_y += lower
            high += lower
            if high < clear:
                ax, ay = row_x + k * cx, foot + lower
                q = (ay - clear) / (ay - high)
                row_x, row_y, k = ax + q * (row_x - ax), ay + q * (row_y - ay), k * q
    for name, x, y, s in items:
        (placed if is_label(name) else centred)(ALL, name, row_x + k * x, row_y + k * y, k * s, k * s)


fresh()
cover(ALL, "ui/misc/cover", alpha=0.7)
for i, y in enumerate((32, 170, 308)):
    placed(ALL, "ui/lvintro/bg_infonode", 0, y, alpha=0.8)
# The casters grow leftwards from (288, 34), the "+" over the last one.
casters = [("e/enemies/%s/idle/01" % k, -16 * i, 0, 1) for i, k in enumerate(LEVEL_13["casters"])]
if casters:
    casters.append(("ui/lvintro/castersplus", -16 * (len(casters) - 1), 10, 1))
draw_row(casters, 34, first_x=288)
# The enemy row: a slot is 20 wide; each wave's kinds, then its label, then
# two empty slots; later pictures lie beneath earlier ones.
enemies, s = [], 0
for wave in (1, 2, 3, 4):
    kinds = [(k, boss) for w, k, boss in LEVEL_13["enemies"] if w == wave]
    if wave == 4 and s > 13:
        enemies.append(("ui/lvintro/wvs_more", 20 * s, 60, 1))
        break
    if not kinds:
        continue
    for k, boss in kinds:
        enemies.append(("e/enemies/%s/idle/01" % k, 20 * s + (8 if boss else 0), 8 if boss else 0, 1 if boss else 2))
        s += 1
    enemies.append(("ui/lvintro/wvs_%d" % wave, 20 * s - 10 * len(kinds), 60, 1))
    s += 2
draw_row(list(reversed(enemies)), 48, plate=1)
protectees = [("e/protectees/%s/idle/01" % k, 52 * i, 0, 2) for i, k in enumerate(LEVEL_13["protectees"])]
draw_row(protectees, 190, plate=2)
specks = [("e/specks/SK_%s" % k, 52 * i, 0, 1) for i, k in enumerate(LEVEL_13["lineages"])]
draw_row(specks, 332, plate=3)
# The plates' headers stand over the rows.
for name, x, y in HEADERS.values():
    placed(ALL, name, x, y)
centred(ALL, "ui/lvintro/tap/2", 160, 440, alpha=ref.byte(300 / 650))
save("introcard.png")
