"""Bakes the game's bitmap fonts from free fonts packaged in Debian.

Each font becomes a glyph page (an atlas frame) and a frame list in the
published BMFont XML format whose glyph rectangles are relative to that page.
Glyphs are white so that text colours tint them; some faces carry a dark
outline or a stage colour baked in.
"""

from PIL import Image, ImageDraw, ImageFont

import pixelfont

FONT_DIR = "/usr/share/fonts/truetype/"
MISAKI = FONT_DIR + "misaki/misaki_gothic_2nd.ttf"      # 8 px pixel face
DOTGOTHIC = FONT_DIR + "dotgothic16/DotGothic16-Regular.ttf"  # 16 px pixel face
DEJAVU_BOLD = FONT_DIR + "dejavu/DejaVuSans-Bold.ttf"
DEJAVU_COND_BOLD = FONT_DIR + "dejavu/DejaVuSansCondensed-Bold.ttf"

CHARS = [chr(c) for c in range(32, 127)]

OUTLINE = (28, 22, 40, 255)

# Glyphs of a pixel face drawn anew, at its own size, where the face's own
# reads as another character once enlarged: the 8 px face's S, three pixels
# wide, ends in one pixel at the middle of its top and of its foot, which
# read as the stem of a dollar sign through it. Ours ends towards its sides.
# The 16 px face's full stop, drawn unsmoothed, stands two rows above the
# digits' foot: in "WAVE 1.00" it looked a raised dot between the digits. Ours
# is drawn two rows lower, on the line.
# A comma of either face is a head where the full stop stands and a tail
# below the line: the 8 px face's own, two pixels from corner to corner on
# the line, read as a square full stop once enlarged ("22.630" for 22,630 in
# the end screen's score), and the 16 px face's stood with its head above
# the full stop.
GLYPH_MENDS = {
    (MISAKI, "S"): [".##", "#..", "#..", ".#.", "..#", "..#", "##."],
    (MISAKI, ","): [".#", ".#", "#."],
    (DOTGOTHIC, "."): ["..", "..", "##", "##"],
    (DOTGOTHIC, ","): ["..", "..", "##", "##", ".#", "#."],
}


class FontSpec:
    """How one glyph page is made.

    pixel: a pixel face rendered without smoothing at `base` px and enlarged
    `mult` times; otherwise an outline face rendered smooth at `size` px.
    """

    def __init__(self, name, file, size, ttf, pixel=False, base=None, mult=1,
                 outline=0, fill=(255, 255, 255, 255), fill2=None, signs=None, lift=0, packed=None, pitch=None,
                 px=None):
        self.name = name          # font name in the XML
        self.file = file          # number-prefixed XML file stem
        self.size = size          # nominal size the text fields ask for
        self.ttf = ttf
        self.pixel = pixel
        self.base = base or size
        self.mult = mult
        self.outline = outline
        self.fill = fill
        self.fill2 = fill2        # colour of the lower half (a gradient)
        # characters the glyph page draws as signs: char -> ("word", text)
        # or ("dots", count); words painted with the face keep the plain
        # characters
        self.signs = signs or {}
        # rows every glyph rectangle reaches above its ink: a page drawn
        # "lifted" sets its glyphs that much higher on their line than a
        # page of the same frame list drawn in place
        self.lift = lift
        # (clear, space): letters set by their ink, rim included, `clear`
        # texels apart, and a space `space` texels wide, in place of the
        # face's advances (a face whose letters fill their advance would
        # run their rims together)
        self.packed = packed
        # the line height the frame list gives, where the face's own is
        # taller than its lines may stand apart; the glyphs then stand half
        # the difference higher on their line, so that a line centred in
        # its box stays where it stood
        self.pitch = pitch
        # an outline face drawn at `px` pixels where the frame list names
        # `size`: its glyphs come out px / size as large as the size asks
        self.px = px


# The assault mode's wave number sets "kro65" at size 8 in a box 12 high,
# and the endless mode's top scores "KroTS1" to "KroTS4" at size 8, two
# lines in a box 28 high: drawn at 12 px their capitals came out 6 units
# high (9 of 12 at 8/12), at 15 px they are 7.3, the lines as far apart as
# their boxes allow.
FONTS = [
    FontSpec("kro65", "100_gridvale.consts.KvIMPORTS_fntxml_kro65", 12,
             DEJAVU_BOLD, outline=2, px=15, pitch=18),
    FontSpec("04b11", "90_gridvale.consts.KvIMPORTS_fntxml_04b11", 16,
             MISAKI, pixel=True, base=8, mult=2, outline=1),
    FontSpec("04b11Nums", "91_gridvale.consts.KvIMPORTS_fntxml_04b11Nums", 24,
             MISAKI, pixel=True, base=8, mult=3, outline=1),
    # a smooth condensed face with a rim: the pixel face at 13 px ran its
    # digits together
    FontSpec("13px", "94_gridvale.consts.KvIMPORTS_fntxml_13px", 13,
             DEJAVU_COND_BOLD, outline=1),
    # The information overlays' title field centres the entity's name in a
    # box that reaches 7 units below their title band: on the "all" page
    # the glyphs stand 5 rows higher on their line, which brings the name
    # into the band; the intro page, with the same frame list, keeps them in
    # place for the menu's top-score lists. Those set five lines at size 18
    # in a box 124 high beside the 113 rows of their rank numbers: the
    # face's own 24 rows a line (27 units) put the fifth line below both,
    # 20 (22.5 units) keep all five inside.
    FontSpec("11px16", "92_gridvale.consts.KvIMPORTS_fntxml_11px16", 16,
             DOTGOTHIC, pixel=True, base=16, lift=5, pitch=20),
    FontSpec("KroTS1", "95_gridvale.consts.KvIMPORTS_fntxml_KroTS1", 12,
             DEJAVU_COND_BOLD, outline=1, px=15, pitch=17),
    FontSpec("KroTS2", "96_gridvale.consts.KvIMPORTS_fntxml_KroTS2", 12,
             DEJAVU_COND_BOLD, outline=1, px=15, pitch=17),
    FontSpec("KroTS3", "97_gridvale.consts.KvIMPORTS_fntxml_KroTS3", 12,
             DEJAVU_COND_BOLD, outline=1, px=15, pitch=17),
    FontSpec("KroTS4", "98_gridvale.consts.KvIMPORTS_fntxml_KroTS4", 12,
             DEJAVU_COND_BOLD, outline=1, px=15, pitch=17),
    # the targets panels' ranges: "-" reads "to", "_" "upto", "[" "TIER",
    # and the backslash, "}", "{" and "]" one to four green dots
    FontSpec("LineActIn", "99_gridvale.consts.KvIMPORTS_fntxml_LineActIn", 18,
             DEJAVU_COND_BOLD, outline=2,
             signs={"-": ("word", "to"), "_": ("word", "upto"), "[": ("word", "TIER"),
                    "\\": ("dots", 1), "}": ("dots", 2), "{": ("dots", 3), "]": ("dots", 4)}),
    FontSpec("11px3", "93_gridvale.consts.KvIMPORTS_fntxml_11px3", 16,
             MISAKI, pixel=True, base=8, mult=2),
]

# Faces used only to paint words into pictures (no glyph page of their own):
# "tiny" is our own pixel face (pixelfont.py), capitals 7 texels high, for
# small print; "tinyrim" the same with a dark rim, where a larger face with
# a rim would have to be shrunk.
PAINT_ONLY = [
    FontSpec("tiny", None, 9, None, pixel=True),
    FontSpec("tinyrim", None, 9, None, pixel=True, outline=1),
    # the 16 px pixel face of "11px16" with a dark rim, its letters a
    # texel apart: for words over a moving, light ground
    FontSpec("11px16rim", None, 16, DOTGOTHIC, pixel=True, base=16, outline=1, packed=(1, 5)),
]

# Glyph pages: frame name -> (font name whose layout it uses, colours,
# glyphs lifted). "04b11Score" and "11px16intro" reuse the metrics of
# another font.
PAGES = {
    "ui/fonts/kro65": ("kro65", None, False),
    "ui/fonts/04b11": ("04b11", None, False),
    "ui/fonts/04b11Nums": ("04b11Nums", None, False),
    "ui/fonts/04b11Score": ("04b11Nums", ((255, 236, 120, 255), (255, 160, 40, 255)), False),
    "ui/fonts/13px": ("13px", None, False),
    "ui/fonts/11px16": ("11px16", None, True),
    "ui/fonts/KroTS1": ("KroTS1", None, False),
    "ui/fonts/KroTS2": ("KroTS2", None, False),
    "ui/fonts/KroTS3": ("KroTS3", None, False),
    "ui/fonts/KroTS4": ("KroTS4", None, False),
    "ui/fonts/LineActIn": ("LineActIn", None, False),
    "ui/fonts/11px3": ("11px3", None, False),
    "fonts/11px16intro": ("11px16", None, False),
}


def _max(a, b):
    from PIL import ImageChops
    return ImageChops.lighter(a, b)


class Glyph:
    def __init__(self, ch, img, xoff, yoff, adv, colour=None):
        self.ch = ch
        self.img = img
        self.xoff = xoff
        self.yoff = yoff
        self.adv = adv
        self.colour = colour      # a fill of its own (the dots), else the font's
        self.x = 0
        self.y = 0


DOT_GREEN = (92, 214, 84, 255)


class BakedFont:
    """A laid-out font: glyph masks, their page positions and metrics."""

    def __init__(self, face):
        self.face = face
        self.glyphs = {}
        self._render()
        # painted words use the plain characters; the page carries the signs
        self.plain = dict(self.glyphs)
        self._signs()
        self._layout()

    def _render(self):
        s = self.face
        if s.ttf is None:
            self._render_drawn()
            return
        pad = s.outline
        if s.pixel:
            font = ImageFont.truetype(s.ttf, s.base)
        else:
            font = ImageFont.truetype(s.ttf, s.px or s.size)
        ascent, descent = font.getmetrics()
        m = s.mult
        self.line_height = (ascent + descent) * m + 2 * pad
        self.base = ascent * m + pad
        for ch in CHARS:
            adv = font.getlength(ch)
            w = int(adv) + 4
            h = ascent + descent + 2
            mask = Image.new("L", (w, h), 0)
            d = ImageDraw.Draw(mask)
            if s.pixel:
                d.fontmode = "1"
            d.text((1, 1), ch, font=font, fill=255)
            if s.pixel:
                mask = mask.point(lambda v: 255 if v >= 128 else 0)
                mask = _mended(mask, GLYPH_MENDS.get((s.ttf, ch)))
                mask = mask.resize((w * m, h * m), Image.NEAREST)
            box = mask.getbbox()
            advance = int(round(adv * m)) + (1 if s.outline else 0)
            if box is None:
                self.glyphs[ch] = Glyph(ch, None, 0, 0, advance)
                continue
            mask = mask.crop(box)
            if pad:
                big = Image.new("L", (mask.width + 2 * pad, mask.height + 2 * pad), 0)
                big.paste(mask, (pad, pad))
                mask = big
            xoff = box[0] - m - pad
            yoff = box[1] - m
            self.glyphs[ch] = Glyph(ch, mask, xoff, yoff, advance)

    def _render_drawn(self):
        """Glyphs of our own pixel face, each pixel `mult` texels."""
        s = self.face
        pad, m = s.outline, s.mult
        self.line_height = (pixelfont.CAP + pixelfont.DESCENT) * m + 2 * pad
        self.base = pixelfont.CAP * m + pad
        for ch in CHARS:
            rows = pixelfont.glyph(ch)
            if ch == " ":
                self.glyphs[ch] = Glyph(ch, None, 0, 0, pixelfont.SPACE * m + (1 if pad else 0))
                continue
            if rows is None:
                continue
            w, h = len(rows[0]), len(rows)
            mask = Image.new("L", (w, h), 0)
            for y, row in enumerate(rows):
                for x, c in enumerate(row):
                    if c == "#":
                        mask.putpixel((x, y), 255)
            advance = (w + pixelfont.GAP) * m + (1 if pad else 0)
            box = mask.getbbox()
            mask = mask.crop(box).resize(((box[2] - box[0]) * m, (box[3] - box[1]) * m), Image.NEAREST)
            if pad:
                big = Image.new("L", (mask.width + 2 * pad, mask.height + 2 * pad), 0)
                big.paste(mask, (pad, pad))
                mask = big
            self.glyphs[ch] = Glyph(ch, mask, box[0] * m - pad, box[1] * m, advance)

    def _signs(self):
        s = self.face
        if not s.signs:
            return
        pad = s.outline
        small = ImageFont.truetype(s.ttf, max(8, s.size * 2 // 3))
        ascent = ImageFont.truetype(s.ttf, s.size).getmetrics()[0]
        for ch, (kind, arg) in s.signs.items():
            if kind == "word":
                w = int(small.getlength(arg)) + 4
                a, d = small.getmetrics()
                mask = Image.new("L", (w, a + d + 2), 0)
                ImageDraw.Draw(mask).text((1, 1), arg, font=small, fill=255)
                mask = mask.crop(mask.getbbox())
                colour = None
            else:
                r, gap = 3, 2
                w = arg * (2 * r) + (arg - 1) * gap
                mask = Image.new("L", (w, 2 * r), 0)
                d = ImageDraw.Draw(mask)
                for i in range(arg):
                    x = i * (2 * r + gap)
                    d.ellipse((x, 0, x + 2 * r - 1, 2 * r - 1), fill=255)
                colour = DOT_GREEN
            big = Image.new("L", (mask.width + 2 * pad, mask.height + 2 * pad), 0)
            big.paste(mask, (pad, pad))
            # sit on the line's middle, a space on either side
            yoff = max(0, (ascent - mask.height) // 2 + 2)
            self.glyphs[ch] = Glyph(ch, big, 1 - pad, yoff, mask.width + 4 + (1 if pad else 0), colour)

    def _layout(self):
        """Shelf layout of the glyphs on a page as narrow as is sensible."""
        gap = 1
        lift = self.face.lift
        glyphs = [g for g in self.glyphs.values() if g.img is not None]
        area = sum((g.img.width + gap) * (g.img.height + lift + gap) for g in glyphs)
        width = 64
        while width * width < area * 1.3:
            width *= 2
        x = y = 0
        row_h = 0
        for g in glyphs:
            if x + g.img.width > width:
                x = 0
                y += row_h + gap
                row_h = 0
            g.x, g.y = x, y
            x += g.img.width + gap
            row_h = max(row_h, g.img.height + lift)
        self.width = width
        # whole multiples of 4 high, as the packer rounds its pages: the
        # "all" page is nearly full and packs these heights
        self.height = (y + row_h + 3) // 4 * 4

    def page(self, colours=None, lifted=False):
        """The glyph page picture (RGBA), optionally with other fill colours;
        lifted, every glyph at the top of its rectangle, else at its foot."""
        s = self.face
        top, bottom = colours if colours else (s.fill, s.fill2 or s.fill)
        page = Image.new("RGBA", (self.width, self.height), (0, 0, 0, 0))
        for g in self.glyphs.values():
            if g.img is None:
                continue
            page.alpha_composite(self.glyph_image(g, top, bottom), (g.x, g.y + (0 if lifted else s.lift)))
        return page

    def glyph_image(self, g, top, bottom):
        s = self.face
        w, h = g.img.size
        out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        if s.outline:
            # the glyph mask without its padding is the fill; grow it for the rim
            inner = g.img
            rim = inner
            for _ in range(s.outline):
                rim = _dilate1(rim)
            out.paste(Image.new("RGBA", (w, h), OUTLINE), (0, 0), rim)
            fill = _gradient(w, h, *((g.colour, g.colour) if g.colour else (top, bottom)), self.base - g.yoff)
            out.paste(fill, (0, 0), inner)
        else:
            out.paste(_gradient(w, h, top, bottom, self.base - g.yoff), (0, 0), g.img)
        return out

    def pitch(self):
        """The line height of the frame list."""
        return self.face.pitch or self.line_height

    def raised(self):
        """Rows the frame list sets every glyph higher than the face would."""
        return (self.line_height - self.pitch()) // 2

    def xml(self, page_name):
        s = self.face
        chars = [g for g in self.glyphs.values()]
        up = self.raised()
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<font>",
                 '  <info face="%s" size="%d" bold="0" italic="0" charset="" '
                 'unicode="1" stretchH="100" smooth="%d" aa="1" '
                 'padding="0,0,0,0" spacing="1,1"/>' % (s.name, s.size, 0 if s.pixel else 1),
                 '  <common lineHeight="%d" base="%d" scaleW="%d" scaleH="%d" '
                 'pages="1" packed="0"/>' % (self.pitch(), self.base - up, self.width, self.height),
                 "  <pages>",
                 '    <page id="0" file="%s"/>' % page_name,
                 "  </pages>",
                 '  <chars count="%d">' % len(chars)]
        for g in chars:
            w, h = (g.img.size if g.img is not None else (0, 0))
            lift = s.lift if g.img is not None else 0
            lines.append('    <char id="%d" x="%d" y="%d" width="%d" height="%d" '
                         'xoffset="%d" yoffset="%d" xadvance="%d" page="0" chnl="15"/>'
                         % (ord(g.ch), g.x, g.y, w, h + lift, g.xoff, g.yoff - lift - up, g.adv))
        lines += ["  </chars>", '  <kernings count="0"/>', "</font>"]
        return "\n".join(lines) + "\n"

    def text_mask(self, text, spacing=0):
        """Lays out one line of text: (RGBA picture in the font's colours)."""
        return self.text_line(text, spacing)[0]

    def text_line(self, text, spacing=0):
        """One line of text cropped to its ink, with the row its letters
        stand on (the lowest ink of a letter without a descender, rim
        included; None for a text without ink) and the columns of each
        word: (picture, stand, [(x0, x1, word)])."""
        packed = self.face.packed
        if packed:
            return self._packed_line(text, *packed)
        width = 0
        for ch in text:
            g = self.plain.get(ch) or self.plain["?"]
            width += g.adv + spacing
        width = max(1, width - spacing + 2 * self.face.outline + 2)
        img = Image.new("RGBA", (width, self.line_height + 2), (0, 0, 0, 0))
        # letters set closer than their rims share columns of rim: every
        # fill is laid again over every rim
        overlap = self.face.outline and spacing < -1
        fills = Image.new("RGBA", img.size, (0, 0, 0, 0))
        x = 0
        spans, start, end = [], None, None
        for ch in text:
            if ch == " " and start is not None:
                spans.append((start, end))
                start = None
            g = self.plain.get(ch) or self.plain["?"]
            if g.img is not None and x < width:
                gi = self.glyph_image(g, (255, 255, 255, 255), (255, 255, 255, 255))
                gx = max(0, x + g.xoff + self.face.outline)
                img.alpha_composite(gi, (gx, max(0, g.yoff)))
                if overlap:
                    fill = Image.new("RGBA", gi.size, (0, 0, 0, 0))
                    fill.paste(gi, (0, 0), g.img)
                    fills.alpha_composite(fill, (gx, max(0, g.yoff)))
                start = gx if start is None else start
                end = gx + gi.width
            x += g.adv + spacing
        if overlap:
            img.alpha_composite(fills)
        if start is not None:
            spans.append((start, end))
        return self._cropped(img, text, spans)

    def _cropped(self, img, text, spans):
        """A laid-out line cropped to its ink, with the row it stands on and
        its words' columns in the cropped picture."""
        box = img.getbbox()
        if not box:
            return img, None, []
        words = [w for w in text.split(" ") if w]
        spans = [(x0 - box[0], x1 - box[0], w) for (x0, x1), w in zip(spans, words)]
        return img.crop(box), self.base - 1 + self.face.outline - box[1], spans

    def _packed_line(self, text, clear, space):
        """A line of a packed face: each letter's picture (its rim
        included) `clear` texels after the one before, a space `space`
        texels wide; as text_line gives it."""
        glyphs = [self.plain.get(ch) or self.plain["?"] for ch in text]
        width = sum(g.img.width + clear if g.img is not None else space for g in glyphs) + 2
        img = Image.new("RGBA", (width, self.line_height + 2), (0, 0, 0, 0))
        x = 0
        spans, start = [], None
        for ch, g in zip(text, glyphs):
            if g.img is None:
                if start is not None:
                    spans.append((start, x - clear))
                    start = None
                x += space
                continue
            img.alpha_composite(self.glyph_image(g, (255, 255, 255, 255), (255, 255, 255, 255)), (x, max(0, g.yoff)))
            start = x if start is None else start
            x += g.img.width + clear
        if start is not None:
            spans.append((start, x - clear))
        return self._cropped(img, text, spans)


def _mended(mask, rows):
    """The glyph's mask with the glyph drawn anew from `rows` over the
    place of its own ink ("#" a pixel)."""
    if rows is None:
        return mask
    x0, y0 = mask.getbbox()[:2]
    out = Image.new("L", mask.size, 0)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "#":
                out.putpixel((x0 + x, y0 + y), 255)
    return out


def _dilate1(mask):
    from PIL import ImageFilter
    return mask.filter(ImageFilter.MaxFilter(3))


def _gradient(w, h, top, bottom, split):
    img = Image.new("RGBA", (w, h), top)
    if bottom != top:
        low = Image.new("RGBA", (w, max(0, h - split // 2)), bottom)
        img.paste(low, (0, h - low.height))
    return img


_BAKED = {}


def baked(name):
    if name not in _BAKED:
        face = next(f for f in FONTS + PAINT_ONLY if f.name == name)
        _BAKED[name] = BakedFont(face)
    return _BAKED[name]
