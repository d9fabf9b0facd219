#!/usr/bin/python3
"""Generates the game's art: atlases, fonts, splash images and the level file.

    /usr/bin/python3 tools/artgen/generate.py [--sheets-only]

Writes into assets/ (committed), the manifest tools/artgen/manifest.tsv and
the reference line-up tests/data/assets/lineup_reference.png; contact sheets
for review go to out/artgen/. The output depends on nothing but this tool and
the Debian fonts it names, so running it twice gives the same files.
"""

import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw  # noqa: E402

import fonts  # noqa: E402
import packer  # noqa: E402
import ui  # noqa: E402
import waves  # noqa: E402
import content as C  # noqa: E402
from chars import Pose, draw_figure  # noqa: E402
from draw import Canvas, mix, place  # noqa: E402
from frames import frames, paint_speck  # noqa: E402
from looks import enemy_look, protectee_look, unit_look  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ATLASES = {"persistent": "PERSISTENT", "all": "ALL", "intro": "INTRO", "cs": "CS", "tut": "TUT"}


def atlas_stem(name):
    return "gridvale.consts.Kv_SPRSH_%s_%s" % (ATLASES[name], name)


def write_bytes(path, data):
    """Writes a file only when its content changes, so that an unchanged
    asset keeps its time stamp and the build does not embed it again."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def save_png(img, path):
    out = io.BytesIO()
    img.save(out, "PNG", optimize=True)
    return write_bytes(path, out.getvalue())


def build_atlases(specs, write=True):
    """Paints and packs every atlas; writes the pages and frame lists unless
    only the contact sheets are wanted."""
    built = {}
    baselines = []
    for atlas in ATLASES:
        mine = [s for s in specs if s.atlas == atlas]
        pics = []
        for s in mine:
            img = s.paint(s.w, s.h)
            if img.size != (s.w, s.h) or img.mode != "RGBA":
                raise ValueError("%s painted %s, expected %dx%d" % (s.name, img.size, s.w, s.h))
            pics.append(packer.Frame(s.name, img, s.trim))
            for x0, x1, top, bottom, stand, word, face in img.info.get("words", ()):
                baselines.append((atlas, s.name, x0, x1, top, bottom, stand, word, face))
        size = packer.pack(pics)
        page = packer.render_page(pics, size)
        stem = atlas_stem(atlas)
        if write:
            save_png(page, os.path.join(ROOT, "assets", "atlases", stem + ".png"))
            xml = packer.sparrow_xml(pics, stem + ".png")
            write_bytes(os.path.join(ROOT, "assets", "atlases", stem + ".xml"), xml.encode("ascii"))
        built[atlas] = (pics, size)
        print("atlas %-10s %4d frames, %4d regions, %d x %d" % (
            atlas, len(pics), len({id(p.region) for p in pics}), size[0], size[1]))
    if write:
        write_baselines(baselines)
    return built


def write_baselines(rows):
    """Where the words laid out on clear ground stand in their frames: the
    atlas, the frame, the word's columns x0 to x1 and its line's rows top to
    bottom (ends excluded), and the row that the line's letters without
    descenders stand on (their lowest ink), the word and the face it is
    drawn in."""
    lines = ["# atlas\tframe\tx0\tx1\ttop\tbottom\tstand\tword\tface"]
    lines += ["%s\t%s\t%d\t%d\t%d\t%d\t%d\t%s\t%s" % r for r in sorted(rows)]
    write_bytes(os.path.join(HERE, "baselines.tsv"), ("\n".join(lines) + "\n").encode("ascii"))


def write_fonts():
    for face in fonts.FONTS:
        b = fonts.baked(face.name)
        page = "ui/fonts/" + face.name
        write_bytes(os.path.join(ROOT, "assets", "fonts", face.file + ".xml"), b.xml(page).encode("ascii"))


def write_manifest(specs):
    lines = ["# name\tatlas\twidth\theight\tshows"]
    for s in sorted(specs, key=lambda s: (s.atlas, s.name)):
        w = str(s.w) if s.fixed else ""
        h = str(s.h) if s.fixed else ""
        lines.append("\t".join((s.name, s.atlas, w, h, s.what)))
    write_bytes(os.path.join(HERE, "manifest.tsv"), ("\n".join(lines) + "\n").encode("ascii"))


def pixel_scale(img, k):
    return img.resize((img.width * k, img.height * k), Image.NEAREST)


def hard_edges(img):
    """Every texel either solid or clear, so that enlarged pixel art keeps
    crisp edges."""
    a = img.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    out = img.copy()
    out.putalpha(a)
    return out


def splash(restore):
    w, h = 720, 1280
    img = Image.new("RGBA", (w, h))
    for y in range(h):
        t = y / h
        img.paste(mix(0x4A90D8, 0xCDEFFF, min(1, t * 1.4)),
                  (0, y, w, y + 1))
    c = Canvas(w, h)
    c.poly([(0, 900), (180, 760), (360, 860), (540, 720), (720, 840), (720, h), (0, h)], 0x6A8A5A, ow=4)
    c.poly([(0, 1010), (720, 980), (720, h), (0, h)], 0x5BAA3A, ow=4)
    img.alpha_composite(c.done())
    # pixel art only, enlarged by whole numbers without smoothing
    logo = pixel_scale(ui.words("VALEWARDEN", "04b11", 0xFFE45C), 4)
    place(img, logo, (w - logo.width) // 2, 300)
    sub = pixel_scale(ui.words("SPECKS & WARDERS", "04b11", 0xFFFFFF), 2)
    place(img, sub, (w - sub.width) // 2, 300 + logo.height + 20)
    for k, abbr in enumerate(("WZD", "BAR", "RNG", "PRS", "THF")):
        fig = pixel_scale(hard_edges(draw_figure(32, 32, unit_look(abbr), Pose(), 1.0)), 4)
        place(img, fig, 40 + k * 130, 880)
    text = "RESUMING YOUR GAME..." if restore else "LOADING..."
    t = pixel_scale(ui.words(text, "04b11", 0xFFFFFF), 2)
    place(img, t, (w - t.width) // 2, 1160)
    return img.convert("RGB")


LINEUP_CELL = 64
LINEUP_COLS = 12
LINEUP_BACKGROUND = (40, 48, 72, 255)


def lineup_names(pics):
    """The frames of the line-up: one speck of each kind (level-1, mega and
    anti specks, lineage units, obstacles, buffs, line tiles), then one enemy
    of each kind, then one protectee of each kind."""
    names = sorted(f.name for f in pics)
    def first(prefix):
        return [n for n in names if n.startswith(prefix)]
    specks = first("e/specks/")
    specks += [n for n in names if n.startswith("e/units/") and n.endswith("/proc/01")]
    specks += first("e/obstacles/")
    specks += [n for n in names if n.startswith("e/buffs/") and n.endswith("/01")]
    specks += ["e/actiontile/01"]
    enemies = [n for n in names if n.startswith("e/enemies/") and n.endswith("/idle/01")]
    prots = [n for n in names if n.startswith("e/protectees/") and n.endswith("/idle/01")]
    return [specks, enemies, prots]


def lineup(pics):
    """The reference picture of the rendering test: the line-up frames drawn
    with their trim offsets, one per cell, centred at the foot of the cell.
    Also returns the layout the test draws from (name, x, y of the frame's
    untrimmed box)."""
    by_name = {f.name: f for f in pics}
    cell, cols = LINEUP_CELL, LINEUP_COLS
    layout = []
    row = 0
    for group in lineup_names(pics):
        for i, name in enumerate(group):
            f = by_name[name]
            r, c = divmod(i, cols)
            x = c * cell + (cell - f.full_w) // 2
            y = (row + r) * cell + max(0, cell - f.full_h)
            layout.append((name, x, y))
        row += (len(group) + cols - 1) // cols
    img = Image.new("RGBA", (cols * cell, row * cell), LINEUP_BACKGROUND)
    for name, x, y in layout:
        f = by_name[name]
        img.alpha_composite(f.pic, (x + f.off_x, y + f.off_y))
    return img, layout


SHEET_CELL_W, SHEET_CELL_H = 132, 120
SHEET_COLS = 15
SHEET_MAX_SIDE = 8192      # what ordinary image viewers open


def contact_sheets(pics):
    """Review pictures of an atlas's frames in name order with their names
    and sizes, split into pages of at most SHEET_MAX_SIDE a side."""
    cell_w, cell_h, cols = SHEET_CELL_W, SHEET_CELL_H, SHEET_COLS
    rows_per_page = SHEET_MAX_SIDE // cell_h
    ordered = sorted(pics, key=lambda f: f.name)
    per_page = rows_per_page * cols
    pages = []
    for start in range(0, len(ordered), per_page):
        chunk = ordered[start:start + per_page]
        rows = (len(chunk) + cols - 1) // cols
        sheet = Image.new("RGBA", (cols * cell_w, rows * cell_h), (52, 56, 70, 255))
        d = ImageDraw.Draw(sheet)
        for i, f in enumerate(chunk):
            r, c = divmod(i, cols)
            contact_cell(sheet, d, f, c * cell_w, r * cell_h)
        pages.append(sheet)
    return pages


def contact_cell(sheet, d, f, x, y):
    cell_w, cell_h = SHEET_CELL_W, SHEET_CELL_H
    full = Image.new("RGBA", (f.full_w, f.full_h), (0, 0, 0, 0))
    full.paste(f.pic, (f.off_x, f.off_y))
    s = min(1.0, (cell_w - 8) / full.width, (cell_h - 26) / full.height)
    if s < 1.0:
        full = full.resize((max(1, int(full.width * s)), max(1, int(full.height * s))), Image.NEAREST)
    elif full.width * 2 <= cell_w - 8 and full.height * 2 <= cell_h - 26:
        full = full.resize((full.width * 2, full.height * 2), Image.NEAREST)
    d.rectangle((x + 2, y + 2, x + cell_w - 3, y + cell_h - 24), fill=(70, 76, 94, 255))
    place(sheet, full, x + (cell_w - full.width) / 2, y + 4)
    label = f.name if len(f.name) <= 22 else "..." + f.name[-19:]
    d.text((x + 3, y + cell_h - 20), label, fill=(255, 255, 255, 255))
    d.text((x + 3, y + cell_h - 10), "%dx%d" % (f.full_w, f.full_h), fill=(190, 200, 220, 255))


def write_contact_sheets(out, built):
    keep = set()
    for atlas, (pics, size) in built.items():
        for k, sheet in enumerate(contact_sheets(pics)):
            name = "contact_%s_%d.png" % (atlas, k + 1)
            save_png(sheet, os.path.join(out, name))
            keep.add(name)
    # pages of an earlier, longer run (and the single-page sheets of old)
    if os.path.isdir(out):
        for name in sorted(os.listdir(out)):
            if name.startswith("contact_") and name.endswith(".png") and name not in keep:
                os.remove(os.path.join(out, name))


def main():
    sheets_only = "--sheets-only" in sys.argv
    specs = frames()
    built = build_atlases(specs, write=not sheets_only)
    if not sheets_only:
        write_fonts()
        write_manifest(specs)
        for text, font, scale in ui.SHRUNK:
            print("too small to read, and no room for the pixel face: %s [%s at %.2f]" % (text, font, scale))
        save_png(splash(False), os.path.join(ROOT, "assets", "movies", "Splashscreen.png"))
        save_png(splash(True), os.path.join(ROOT, "assets", "movies", "SplashscreenImageRestore.png"))
        write_bytes(os.path.join(ROOT, "assets", "data", "waves.xml"), waves.render().encode("ascii"))
    if not sheets_only:
        picture, layout = lineup(built["all"][0])
        save_png(picture, os.path.join(ROOT, "tests", "data", "assets", "lineup_reference.png"))
        rows = ["%s\t%d\t%d" % entry for entry in layout]
        write_bytes(os.path.join(ROOT, "tests", "data", "assets", "lineup.tsv"), ("\n".join(rows) + "\n").encode("ascii"))
    out = os.path.join(ROOT, "out", "artgen")
    write_contact_sheets(out, built)
    print("contact sheets in", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
    __import__("icon").main()  # the launcher icons, outside assets/ (icon.py)
