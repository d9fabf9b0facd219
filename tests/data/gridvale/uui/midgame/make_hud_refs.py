#!/usr/bin/python3
"""Draws the reference pictures of the HUD's rendering tests on a 320 x 480
stage, from the embedded atlas frames and the fonts' glyph metrics,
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
- pallet_normal.png, pallet_shadow.png: the turn-meter pallet's ordinary
  layout at 19 turn atoms and its shadow-level layout with the line-acts
  counter (positions with their sections below).
- pause_menu.png: the pause menu open on an ordinary level with the level
  options and sound options panels.
- confirm_tutorial.png, confirm_quit.png: the confirmation pop-up's two
  variants.
- merge_preview.png: the merge preview of a chain of two tiers.

The scenes are built the same way in the rendering tests:
tests/gridvale/uui/midgame/HudRenderTest.cpp (buttons, wave indicator,
targets panel), UIGamePalletDisplayRenderTest.cpp, UIPauseMenuRenderTest.cpp
and UIDismisserPopRenderTest.cpp beside it, and
tests/gridvale/uui/informational/MergeResultDisplayRenderTest.cpp; change
both together.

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


placed = ref.placed
centred = ref.centred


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

# --- The turn-meter pallet ----------------------------------------------------
# The pallet rests at (0, 426). Its strip "menupals/<stage>" lies at
# (-32, -6) drawn at scale 2, the meter plate at (81, 0) and the five
# bubbles at (96 + 26 i, 22) at alpha 0.8 on an ordinary level.
PX, PY = 0, 426
SFX = ref.Font("93_gridvale.consts.KvIMPORTS_fntxml_11px3.xml", ALL, "ui/fonts/11px3")


def pallet_strip(stage):
    placed(ALL, "ui/menupals/%d" % stage, PX - 32, PY - 6, 2, 2)


# pallet_normal.png: stage 1, an ordinary campaign level, 19 turn atoms:
# bubble 0 at fill 19, the others empty.
fresh()
pallet_strip(1)
ref.image(ALL, "ui/actions/bgs/1", PX + 81, PY)
for i in range(5):
    ref.image(ALL, "ui/actions/bubbles/%02d" % (19 if i == 0 else 0), PX + 96 + 26 * i, PY + 22, alpha=ref.byte(0.8))
save("pallet_normal.png")

# pallet_shadow.png: the same pallet on a shadow level of stage 3 with 3
# line acts left: no bubbles, a blank meter plate, the layout's plate
# "exp/menupals/3" at (64, 2), the activate button centred on (140, 36) and
# the counter at (186, 22): its plate at the counter's corner and the
# number in a 32 x 18 field (size 14, centred) whose pivot, (18, 9), sits
# at (15, 17).
fresh()
pallet_strip(3)
placed(ALL, "ui/exp/menupals/3", PX + 64, PY + 2)
ref.button(ALL, "ui/btns/exp_activate_off", PX + 140, PY + 36)
CX, CY = PX + 186, PY + 22
ref.image(ALL, "ui/exp/menupals/ovr_acts", CX, CY)
ref.text(SFX, CX + 15 - 18, CY + 17 - 9, 32, 18, "3", 14, 0xFFFFFF, "center", "center")
save("pallet_shadow.png")


# --- Pop-ups over the game ----------------------------------------------------
def cover(atlas, name, alpha):
    """The dark full-screen cover: a 24 x 36 tile at (-32, -44), scale 16."""
    placed(atlas, name, -32, -44, 16, 16, alpha)


def band(atlas, name, y):
    """The menu band "misc/bg_menunode" (160 x 39) stretched to 320 x 78 at (0, y)."""
    placed(atlas, name, 0, y, 2, 2)


def sound_options(atlas, prefix, y, sfx_muted, music_muted):
    """The sound options panel at (46, y): its plate and the ticks of the
    muted boxes at (31, 33) and (31, 89); its two buttons' released skins
    are blank."""
    placed(atlas, prefix + "misc/bg_sfxopts", 46, y)
    for muted, ty in ((sfx_muted, 33), (music_muted, 89)):
        if muted:
            placed(atlas, prefix + "misc/tick", 46 + 31, y + ty)


# pause_menu.png: the pause menu open on an ordinary campaign level with the
# sound effects muted: the cover at 0.75, the top bar at y 28 with Resume
# centred on (160, 39) in it, the level options panel at y 128 (its captions
# "restart" at (228, 26) and "level select" at (89, 26), its buttons
# centred on (197, 40) and (57, 40)), the bottom bar at y 228 with Targets
# centred on (160, 39), and the sound options panel at y 330.
fresh()
cover(ALL, "ui/misc/cover", 0.75)
band(ALL, "ui/misc/bg_menunode", 28)
ref.button(ALL, "ui/btns/pmenu_resume_off", 160, 28 + 39)
band(ALL, "ui/misc/bg_menunode", 228)
ref.button(ALL, "ui/btns/pmenu_targets_off", 160, 228 + 39)
band(ALL, "ui/misc/bg_menunode", 128)
placed(ALL, "ui/misc/pmenu_nfo_restart", 228, 128 + 26)
placed(ALL, "ui/misc/pmenu_nfo_lvsel", 89, 128 + 26)
ref.button(ALL, "ui/btns/pmenu_restart_off", 197, 128 + 40)
ref.button(ALL, "ui/btns/pmenu_lvsel_off", 57, 128 + 40)
sound_options(ALL, "ui/", 330, True, False)
save("pause_menu.png")


# The confirmation pop-up: the cover at 0.9, the band at y 160, the
# question at (14, 138) and the note at (28, 246), both at scale 2, "no"
# centred on (124, 200) and "yes" on (196, 200). The tutorial's variant
# shows the note, adds the sound options panel at y 300 and raises the
# other parts by 50; the quit variant, opened on the intro screen, takes
# its frames from the atlas "intro" (no "ui/" prefix) and shows no note.
def confirmation(atlas, prefix, quit, raised):
    fresh()
    cover(atlas, prefix + "misc/cover", 0.9)
    band(atlas, prefix + "misc/bg_menunode", 160 - raised)
    placed(atlas, prefix + "misc/exitmsg_" + ("3" if quit else "1"), 14, 138 - raised, 2, 2)
    if not quit:
        placed(atlas, prefix + "misc/exitmsg_2", 28, 246 - raised, 2, 2)
    ref.button(atlas, prefix + "btns/midino_off", 124, 200 - raised)
    ref.button(atlas, prefix + "btns/midiyes_off", 196, 200 - raised)
    if not quit:
        sound_options(atlas, prefix, 300, False, True)


# confirm_tutorial.png: the tutorial's variant with the music muted.
confirmation(ALL, "ui/", False, 50)
save("confirm_tutorial.png")
# confirm_quit.png: the quit variant.
INTRO = ref.Atlas("intro")
confirmation(INTRO, "", True, 0)
save("confirm_quit.png")


# --- The merge preview --------------------------------------------------------
# merge_preview.png: the strip at (32, 77) for a chain of two tiers, a group
# of magical specks that merges into a wizard next to two wizards that merge
# into a sorcerer. Step n draws its source at (32 n, 0), the arrow mark at
# (32 n, 10) and its result at (32 n + 32, 0), each at its frame's top-left
# corner, at scale 0.5 for a kind of display scale 1 (the specks) and 1
# otherwise; only a speck's source takes its lineage's colour modifier,
# here the one the test gives the magical lineage. The kinds, frames and
# scales are the ones the test checks on its specks.
MX, MY = 32, 77
TINT = 0xFFB060
STEPS = [  # source frame, source scale, tint, result frame, result scale
    ("e/specks/SK_MAGICAL", 0.5, TINT, "e/units/WZD/proc/01", 1.0),
    ("e/units/WZD/proc/01", 1.0, 0xFFFFFF, "e/units/SOR/proc/01", 1.0),
]
fresh()
for n, (source, s_scale, tint, result, r_scale) in enumerate(STEPS):
    placed(ALL, source, MX + 32 * n, MY, s_scale, s_scale, color=tint)
    placed(ALL, "ui/misc/mergeovr", MX + 32 * n, MY + 10)
    placed(ALL, result, MX + 32 * n + 32, MY, r_scale, r_scale)
save("merge_preview.png")
