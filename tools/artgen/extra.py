#!/usr/bin/python3
"""Generates the atlas "extra" on its own: the background-behaviour options
pop-up, loaded only while that pop-up is open. It asks the player whether
the game closes itself when sent to the background ("bgselfexit") or keeps
running.

    /usr/bin/python3 tools/artgen/extra.py

Writes assets/atlases/gridvale.consts.Kv_SPRSH_EXTRA_extra.png and .xml and
touches no other atlas. The output depends on nothing but this tool, so a
second run gives the same files.

Frames (all untrimmed, names as the pop-up reads them):
  bgopts/bg            240 x 160  the pop-up's panel
  bgopts/title         200 x 20   "IN THE BACKGROUND"
  bgopts/exit_off, _on  96 x 40   "CLOSE" button, released and pressed
  bgopts/stay_off, _on  96 x 40   "KEEP RUNNING" button, released and pressed
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import packer  # noqa: E402
import ui  # noqa: E402
from generate import ROOT, save_png, write_bytes  # noqa: E402

STEM = "gridvale.consts.Kv_SPRSH_EXTRA_extra"

FRAMES = [
    ("bgopts/bg", lambda: ui.panel(240, 160)),
    ("bgopts/title", lambda: ui.text_frame(200, 20, "IN THE BACKGROUND", colour=0xFFD43D)),
    ("bgopts/exit_off", lambda: ui.button(96, 40, "CLOSE", col=0xC0504D)),
    ("bgopts/exit_on", lambda: ui.button(96, 40, "CLOSE", col=0xC0504D, pressed=True)),
    ("bgopts/stay_off", lambda: ui.button(96, 40, "KEEP RUNNING")),
    ("bgopts/stay_on", lambda: ui.button(96, 40, "KEEP RUNNING", pressed=True)),
]


def build():
    pics = [packer.Frame(name, paint(), False) for name, paint in FRAMES]
    size = packer.pack(pics)
    return pics, packer.render_page(pics, size)


def main():
    pics, page = build()
    save_png(page, os.path.join(ROOT, "assets", "atlases", STEM + ".png"))
    xml = packer.sparrow_xml(pics, STEM + ".png")
    write_bytes(os.path.join(ROOT, "assets", "atlases", STEM + ".xml"), xml.encode("ascii"))
    print("atlas extra %d frames, %d x %d" % (len(pics), page.width, page.height))


if __name__ == "__main__":
    main()
