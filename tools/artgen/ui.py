"""Painters of the interface pictures: panels, buttons, words and numbers."""

import math

from PIL import Image

import fonts
from draw import Canvas, INK, rgb, light, dark, mix, star_points, tint_text, place

GOLD = 0xF5C542
PANEL = 0x2E3A5C
PANEL_LIGHT = 0x4A5C8A
CREAM = 0xFFF4D6


# Texts shrunk below legible size because their frame leaves no room for
# our pixel face either: (text, font, scale), listed by the generator.
SHRUNK = []
# Capitals of a shrunk font smaller than this give way to the pixel face.
LEGIBLE_CAPS = 8


def caps_height(font):
    """Height of the font's capitals in texels, its rim left out."""
    b = fonts.baked(font)
    return b.plain["H"].img.height - 2 * b.face.outline


def small_faces(font):
    """The pixel faces that may stand in for a font where it would be
    shrunk, the first that fits taken: with a rim for a font with one."""
    return ("tinyrim", "tiny") if fonts.baked(font).face.outline else ("tiny",)


# A pixel face resampled by any amount keeps too little of its pixels to
# read well (strokes of uneven width, an S like a dollar sign): it is drawn
# with its letters closer together, or our small pixel face stands in for it
# where it fits; only where neither fits is it shrunk (and listed).
def illegible(font, scale):
    if scale >= 1.0 or font in ("tiny", "tinyrim"):
        return False
    return caps_height(font) * scale < LEGIBLE_CAPS or fonts.baked(font).face.pixel


def tighter(font):
    """The spacings to try before a pixel face is shrunk, closest last: its
    letters one texel closer (their rims meet), then two (they share one
    column of rim; the rims are laid under every fill), which keeps every
    pixel whole."""
    if not fonts.baked(font).face.pixel or font in ("tiny", "tinyrim") or fonts.baked(font).face.packed:
        return ()
    return (-1, -2) if fonts.baked(font).face.outline else (-1,)


def set_words(pic, stand, spans, font):
    """Notes where the words of a laid-out line stand and their face (see
    draw.place)."""
    if stand is not None:
        pic.info["words"] = [(x0, x1, 0, pic.height, stand, w, font) for x0, x1, w in spans]
    return pic


def words(text, font="LineActIn", colour=0xFFFFFF, max_w=None, max_h=None, spacing=0):
    """A text picture drawn with one of the game's fonts, shrunk to fit (or,
    where that would make its capitals too small to read, drawn with our
    pixel face; a pixel face first tries its letters closer together)."""
    pic, stand, spans = fonts.baked(font).text_line(text, spacing)
    sx = min(1.0, (max_w or pic.width) / pic.width, (max_h or pic.height) / pic.height)
    if sx < 1.0 and fonts.baked(font).face.packed:
        raise ValueError("%r in %s does not fit %s x %s" % (text, font, max_w, max_h))
    if sx < 1.0 and not spacing:
        for closer in tighter(font):
            tight = fonts.baked(font).text_line(text, closer)[0]
            if tight.width <= (max_w or tight.width) and tight.height <= (max_h or tight.height):
                return words(text, font, colour, max_w, max_h, closer)
    if illegible(font, sx):
        for small in small_faces(font):
            fit = fonts.baked(small).text_mask(text)
            if fit.width <= (max_w or fit.width) and fit.height <= (max_h or fit.height):
                return words(text, small, colour)
        SHRUNK.append((text, font, sx))
    pic = tint_text(pic, colour) if colour != 0xFFFFFF else pic
    if sx < 1.0:
        pic = pic.resize((max(1, int(pic.width * sx)), max(1, int(pic.height * sx))), Image.LANCZOS)
        return pic
    return set_words(pic, stand, spans, font)


def fit_words(text, font, max_w, max_h):
    """The text as it fits a box at the size its font takes at that height:
    leading words are shortened ("CORRUPTED" to "CORR.") rather than the
    whole line shrunk below its neighbours."""
    line_h = fonts.baked(font).text_mask("Ag").height
    scale = min(1.0, max_h / line_h)
    words_ = text.split(" ")
    def width(ws):
        return fonts.baked(font).text_mask(" ".join(ws)).width * scale
    k = 0
    while width(words_) > max_w and k < len(words_) - 1:
        if len(words_[k]) > 5:
            words_[k] = words_[k][:4] + "."
        k += 1
    return " ".join(words_)


def stand_of(pic):
    """The row the words of a picture stand on, or None."""
    ws = pic.info.get("words")
    return ws[0][4] if ws else None


def on_line(img, pic, x, top, bottom, stand):
    """Places a word on a line: its letters on the line's row `stand`."""
    place(img, pic, x, stand - stand_of(pic), line=(top, bottom, stand))


def set_on_line(pics, gap=1):
    """Lines of words stacked one under another at one pitch: the rows they
    stand on evenly apart. (top of each picture, the row each line stands
    on, height)."""
    stands = [stand_of(p) if stand_of(p) is not None else p.height - 1 for p in pics]
    above = max(stands)
    below = max(p.height - s for p, s in zip(pics, stands))
    pitch = above + below + gap
    tops = [i * pitch + above - s for i, s in enumerate(stands)]
    return tops, [i * pitch + above for i in range(len(pics))], pitch * len(pics) - gap


def lines_pic(lines, font, colour, max_w, max_h, align="center", spacing=0):
    pics = [words(l, font, colour, spacing=spacing) for l in lines if l]
    if not pics:
        return Image.new("RGBA", (1, 1))
    w = max(p.width for p in pics)
    tops, stands, h = set_on_line(pics)
    s = min(1.0, max_w / w, max_h / h)
    if s < 1.0 and fonts.baked(font).face.packed:
        raise ValueError("%r in %s does not fit %d x %d" % (lines, font, max_w, max_h))
    if s < 1.0 and not spacing:
        for closer in tighter(font):
            tight = [words(l, font, colour, spacing=closer) for l in lines if l]
            if max(p.width for p in tight) <= max_w and set_on_line(tight)[2] <= max_h:
                return lines_pic(lines, font, colour, max_w, max_h, align, closer)
    if illegible(font, s):
        for face in small_faces(font):
            small = [words(l, face, colour) for l in lines if l]
            if max(p.width for p in small) <= max_w and set_on_line(small)[2] <= max_h:
                return lines_pic(lines, face, colour, max_w, max_h, align)
        SHRUNK.append((" / ".join(lines), font, s))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for p, y, line_stand in zip(pics, tops, stands):
        x = (w - p.width) // 2 if align == "center" else 0
        if stand_of(p) is None:
            place(out, p, x, y)
        else:
            on_line(out, p, x, y, y + p.height, line_stand)
    if s < 1.0:
        out = out.resize((max(1, int(w * s)), max(1, int(h * s))), Image.LANCZOS)
        out.info.pop("words", None)
    return out


def centre(img, pic, dx=0, dy=0):
    place(img, pic, (img.width - pic.width) / 2 + dx, (img.height - pic.height) / 2 + dy)
    return img


def text_frame(w, h, text, font="LineActIn", colour=0xFFFFFF, align="center"):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    lines = text.split("\n")
    pic = lines_pic(lines, font, colour, w, h, align)
    if align == "left":
        place(img, pic, 0, (h - pic.height) / 2)
        return img
    return centre(img, pic)


def panel(w, h, col=PANEL, radius=4, border=1.0, alpha=255):
    c = Canvas(w, h)
    c.rect(border / 2, border / 2, w - border / 2, h - border / 2, rgb(col, alpha), ow=border, radius=radius)
    if h > 8 and w > 8:
        c.rect(2.5, 2.5, w - 2.5, min(h / 3, 6) + 2, rgb(light(col, 0.18), alpha), ow=0, radius=max(1, radius - 2))
    return c.done()


def solid(w, h, col):
    return Image.new("RGBA", (w, h), rgb(col))


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def button(w, h, caption, col=0x4CAF50, pressed=False, font="LineActIn", icon=None, room=None):
    """A button face with its caption or icon centred; `room` (x0, x1) is
    the span the caption is centred in where a picture the game draws over
    the button takes the rest."""
    c = Canvas(w, h)
    base = dark(col, 0.25) if pressed else col
    dy = 1 if pressed else 0
    c.rect(1, 2, w - 1, h - 1, dark(col, 0.55), ow=1.0, radius=min(6, h / 3))
    c.rect(1, 1 + dy, w - 1, h - 2 + dy, base, ow=1.0, radius=min(6, h / 3))
    if not pressed:
        c.rect(3, 3, w - 3, 3 + max(2, h * 0.22), light(base, 0.3), ow=0, radius=min(4, h / 4))
    img = c.done()
    if icon is not None:
        centre(img, icon(min(w, h) - 8, pressed), 0, dy)
    if caption:
        x0, x1 = room or (4, w - 4)
        pic = lines_pic(caption.split("\n"), font, 0xFFFFFF, x1 - x0, h - 6)
        centre(img, pic, (x0 + x1 - w) / 2, dy)
    return img


def highlight(w, h, col=0xFFFFFF, alpha=90, radius=6):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, rgb(col, alpha), ow=1.5, outline=rgb(col, min(255, alpha * 2)), radius=radius)
    return c.done()


def star(w, h, fill=GOLD, half=False, empty=False):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 1
    pts = star_points(w / 2, h / 2 + 0.5, r, r * 0.45)
    c.poly(pts, 0x5A5A6A if empty or half else fill, ow=1.0)
    img = c.done()
    if half:
        c2 = Canvas(w, h)
        c2.poly(pts, fill, ow=1.0)
        full = c2.done()
        img.paste(full.crop((0, 0, w // 2, h)), (0, 0))
    return img


def star_row(w, h, filled_halves, plate=False):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if plate:
        place(img, panel(w, h, 0x6A5A20, radius=5), 0, 0)
    s = min(h, w // 3)
    for i in range(3):
        halves = max(0, min(2, filled_halves - 2 * i))
        pic = star(s, s, half=halves == 1, empty=halves == 0)
        place(img, pic, (w - 3 * s) / 2 + i * s, (h - s) / 2)
    return img


def number_badge(w, h, text, col, font="04b11", txt=0xFFFFFF):
    img = panel(w, h, col, radius=min(4, h / 2.5))
    return centre(img, words(text, font, txt, w - 3, h - 2))


def padlock(w, h):
    img = panel(w, h, 0x3A3F55, radius=5)
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2 + 3
    c.ellipse(cx, cy - 6, 6, 7, (0, 0, 0, 0), ow=2.2, outline=0xB8C2CC)
    c.rect(cx - 8, cy - 4, cx + 8, cy + 8, GOLD, radius=2)
    c.circle(cx, cy + 1, 1.8, INK, ow=0)
    place(img, c.done(), 0, 0)
    return img


def arrow_icon(size, direction=1, col=0xFFFFFF):
    c = Canvas(size, size)
    s = size
    pts = [(s * 0.25, s * 0.2), (s * 0.75, s * 0.5), (s * 0.25, s * 0.8)]
    if direction < 0:
        pts = [(s - x, y) for x, y in pts]
    c.poly(pts, col, ow=1.0)
    return c.done()


def tick(w, h, col=0x6CE06C):
    c = Canvas(w, h)
    c.stroke([(w * 0.15, h * 0.55), (w * 0.42, h * 0.85), (w * 0.88, h * 0.15)], col, 2.2)
    return c.done()


def cross_icon(size, pressed=False):
    c = Canvas(size, size)
    c.stroke([(size * 0.25, size * 0.25), (size * 0.75, size * 0.75)], 0xFFFFFF, 2.5)
    c.stroke([(size * 0.75, size * 0.25), (size * 0.25, size * 0.75)], 0xFFFFFF, 2.5)
    return c.done()


def tick_icon(size, pressed=False):
    return tick(size, size, 0xFFFFFF)


def ring(w, h, t, col=0xFFE45C):
    """A pulsing confirm ring (t from 0 to 1 over the loop)."""
    c = Canvas(w, h)
    shrink = 3 * math.sin(t * math.pi)
    r = w / 2 - 2 - shrink
    c.circle(w / 2, h / 2, r, (0, 0, 0, 0), ow=3.5, outline=INK)
    c.circle(w / 2, h / 2, r, (0, 0, 0, 0), ow=2.0, outline=col)
    for k in range(4):
        a = math.radians(45 + 90 * k)
        c.circle(w / 2 + math.cos(a) * r, h / 2 + math.sin(a) * r, 2.5, col, ow=0.8)
    return c.done()
