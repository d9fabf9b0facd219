"""Packs frames into one atlas page and writes its Sparrow XML frame list.

Frames are trimmed of transparent borders unless they must keep their full
rectangle; identical pictures share one region. Each region gets a one-texel
border copied from its own edge, so that scaled or tiled frames never sample
their neighbours.
"""

import hashlib
from xml.sax.saxutils import quoteattr

from PIL import Image

MAX_SIDE = 2048


class Region:
    def __init__(self, img):
        self.img = img
        self.x = 0
        self.y = 0


class Frame:
    def __init__(self, name, img, trim):
        self.name = name
        self.full_w, self.full_h = img.size
        box = img.getbbox() if trim else None
        if trim and box is None:
            box = (0, 0, 1, 1)          # a blank frame keeps one texel
        if box is None or box == (0, 0, img.width, img.height):
            self.off_x = self.off_y = 0
            self.trimmed = False
            self.pic = img
        else:
            self.off_x, self.off_y = box[0], box[1]
            self.trimmed = True
            self.pic = img.crop(box)
        self.region = None


def _extrude(img):
    w, h = img.size
    out = Image.new("RGBA", (w + 2, h + 2), (0, 0, 0, 0))
    out.paste(img, (1, 1))
    out.paste(img.crop((0, 0, w, 1)), (1, 0))
    out.paste(img.crop((0, h - 1, w, h)), (1, h + 1))
    out.paste(out.crop((1, 0, 2, h + 2)), (0, 0))
    out.paste(out.crop((w, 0, w + 1, h + 2)), (w + 1, 0))
    return out


class Skyline:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.segs = [[0, 0, width]]   # x, y, width

    def _fit(self, i, w, h):
        x = self.segs[i][0]
        if x + w > self.width:
            return None
        y = 0
        remaining = w
        j = i
        while remaining > 0:
            if j >= len(self.segs):
                return None
            y = max(y, self.segs[j][1])
            if y + h > self.height:
                return None
            remaining -= self.segs[j][2]
            j += 1
        return y

    def insert(self, w, h):
        best = None
        for i in range(len(self.segs)):
            y = self._fit(i, w, h)
            if y is None:
                continue
            key = (y + h, self.segs[i][0])
            if best is None or key < best[0]:
                best = (key, i, y)
        if best is None:
            return None
        _, i, y = best
        x = self.segs[i][0]
        new = [x, y + h, w]
        # cut the covered segments
        segs = self.segs[:i] + [new]
        end = x + w
        for s in self.segs[i:]:
            sx, sy, sw = s
            if sx + sw <= end:
                continue
            if sx < end:
                segs.append([end, sy, sx + sw - end])
            else:
                segs.append(s)
        # merge equal heights
        merged = []
        for s in segs:
            if merged and merged[-1][1] == s[1]:
                merged[-1][2] += s[2]
            else:
                merged.append(list(s))
        self.segs = merged
        return x, y


def pack(frames):
    """Places the frames' regions; returns the page size (w, h)."""
    regions = {}
    for f in frames:
        key = (f.pic.size, hashlib.sha1(f.pic.tobytes()).hexdigest())
        if key not in regions:
            regions[key] = Region(f.pic)
        f.region = regions[key]
    rs = list(regions.values())
    orders = [
        sorted(rs, key=lambda r: (-r.img.height, -r.img.width)),
        sorted(rs, key=lambda r: (-r.img.width * r.img.height, -r.img.height)),
        sorted(rs, key=lambda r: (-max(r.img.width, r.img.height), -r.img.height)),
        sorted(rs, key=lambda r: (-r.img.width, -r.img.height)),
    ]
    area = sum((r.img.width + 2) * (r.img.height + 2) for r in rs)
    widest = max(r.img.width + 2 for r in rs)
    chosen = None
    for width, height in _sizes(area, widest):
        best = None
        for order in orders:
            sky = Skyline(width, height)
            spots = []
            for r in order:
                pos = sky.insert(r.img.width + 2, r.img.height + 2)
                if pos is None:
                    break
                spots.append((r, pos))
            else:
                used = max(s[1] for s in sky.segs)
                if best is None or used < best[0]:
                    best = (used, spots)
        if best and (chosen is None or (max(width, best[0]), width * best[0]) <
                     (max(chosen[0], chosen[1][0]), chosen[0] * chosen[1][0])):
            chosen = (width, best)
    if chosen:
        # the squarest page, then the one of least area, among the widths that fit
        width, (used, spots) = chosen
        for r, pos in spots:
            r.x, r.y = pos[0] + 1, pos[1] + 1
        return width, _round_up(used)
    raise RuntimeError("frames do not fit on a %d x %d page" % (MAX_SIDE, MAX_SIDE))


def _round_up(v):
    return (v + 3) // 4 * 4


def _sizes(area, widest):
    w = 256
    while w < widest:
        w *= 2
    while w <= MAX_SIDE:
        if w * MAX_SIDE >= area:
            yield w, MAX_SIDE
        w *= 2


def render_page(frames, size):
    page = Image.new("RGBA", size, (0, 0, 0, 0))
    done = set()
    for f in frames:
        r = f.region
        if id(r) in done:
            continue
        done.add(id(r))
        page.paste(_extrude(r.img), (r.x - 1, r.y - 1))
    return page


def sparrow_xml(frames, image_path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<TextureAtlas imagePath=%s>" % quoteattr(image_path)]
    for f in sorted(frames, key=lambda f: f.name):
        r = f.region
        attrs = 'name=%s x="%d" y="%d" width="%d" height="%d"' % (
            quoteattr(f.name), r.x, r.y, f.pic.width, f.pic.height)
        if f.trimmed:
            attrs += ' frameX="%d" frameY="%d" frameWidth="%d" frameHeight="%d"' % (
                -f.off_x, -f.off_y, f.full_w, f.full_h)
        lines.append("  <SubTexture %s/>" % attrs)
    lines.append("</TextureAtlas>")
    return "\n".join(lines) + "\n"
