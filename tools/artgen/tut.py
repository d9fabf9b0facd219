"""The frames of the atlas "tut": the tutorial's text pictures, its three
animations, the tap-to-continue strip, the word TAP, the hole shapes the
cover stamps and fades with, and one blank frame.

A text is a short line of our own; words between asterisks are the key
words, drawn in the second colour. A picture is a row of tokens: a speck
("s:<lineage>"), an arrow ("->"), or words. A picture with its text
("both:<tokens>|<text>") is a small picture at the left, its text beside
it; its tokens may also be a unit ("u:<abbr>"), the mega speck ("mega"),
a full action point ("ap") or an enemy in the confirm ring ("conf:<kind>").
"""

from PIL import Image, ImageDraw

import content as C
import fonts
import ui
from draw import place

KEY = 0xFFE45C
HALF = (152, 27)
FULL = (304, 54)

# tutorial -> {id: text}; full-size ids are listed apart.
TEXTS = {
    1: {
        0: "pic:VALEWARDEN", 1: "A *match-3* game with *combat*", 2: "Each level starts by *issuing* a unit",
        3: "This time: a *yellow speck*", 4: "Place units on any *free tile*", 5: "Tap the *lit area* to place it",
        6: "Each placement is a *turn*; a new unit follows", 7: "This time: a *blue speck*",
        8: "Match *3 or more* of a colour: a *warder*", 9: "pic:s:MAGICAL s:MAGICAL s:MAGICAL -> WIZARD",
        10: "Tap the *lit area* to match the speck", 11: "Matches go *across*, *down* or *L-shaped*",
        12: "pic:s:MAGICAL s:MAGICAL s:MAGICAL  ACROSS  DOWN  L-SHAPE", 13: "Match the *blue speck*: another *wizard*",
        14: "Match the *yellow speck*: a *barbarian*", 15: "Sometimes a *warder* is issued", 16: "Tap the *lit area* to place the warder",
        17: "*3 warders* match too", 18: "...making a *stronger* warder", 19: "3 specks: *wizard*; 3 wizards: *sorcerer*",
        20: "pic:s:MAGICAL x3 -> WIZARD x3 -> SORCERER", 21: "Place the *wizard*: make a *sorcerer*",
        22: "both:u:SOR x3 -> u:WRL|3 *sorcerers* make a *warlock*", 23: "Upgraded warders are *stronger*",
        24: "both:mega|Another unit: the *megaspeck*", 25: "A *megaspeck* matches 2+ units of *any* kind",
        26: "2 yellow: *barbarian*; 2 wizards: *sorcerer*",
        30: "pic:s:WARMONGER s:WARMONGER + MEGA -> BARBARIAN   2 WIZARDS + MEGA -> SORCERER",
        31: "Drag the *megaspeck* to a *lit area*", 32: "Megaspecks help: use them *wisely*",
        33: "Keep a unit in the *hold* for later", 34: "Place the *megaspeck* in the *hold*",
        35: "A held unit stays until *swapped*", 36: "Tap the *hold* to *swap* units any time",
        39: "both:+1 ap|Placing and matching give *action points*", 40: "Points are *stored* below",
        41: "Place: *+1*. Merge into a warder: *+3*", 42: "Place the speck: watch the *+1*",
        43: "Warders spend *action points* to act", 44: "More about that *later*",
        45: "Collect *5 full points* to finish", 46: "pic:o o o o o -> OK",
    },
    2: {
        0: "Now: *VIPs*, *obstacles*, *enemies*, *attacks*", 1: "Every level has a *VIP*",
        2: "*Protect the VIP*, defeat the *enemies*", 3: "A VIP has fixed *health*", 4: "The princess has *6 health* dots",
        5: "Each turn the VIP may *move* a tile", 6: "Place the *green speck*: the VIP moves",
        7: "Enemies appear on the *high ground*", 8: "*1 to 4* enemies at once", 9: "Each enemy has fixed *health*",
        10: "The orc has *4 health* dots", 11: "Enemies show a *turn count*", 12: "The orc's count is *2*",
        13: "Each placement *lowers* the count", 14: "Place the *green speck*: the count drops",
        15: "At *zero* an enemy *attacks* the VIP", 16: "Each enemy attacks *its own way*",
        17: "Some *help allies* or *hamper* you", 18: "Tap an *enemy* to see its action",
        19: "Tap the *orc* for its details", 20: "The orc hits the VIP for *2 damage*",
        21: "Place the *yellow speck*", 22: "The count hits *zero*: the orc attacks",
        23: "Then its count *resets*", 24: "A hit VIP *loses health*", 25: "Damage and effects depend on the *enemy*",
        26: "Lost if the VIP *dies* or the board *fills*", 27: "Warders must *attack* enemies",
        28: "Warders have a fixed number of *actions*", 29: "Shown by the *dots* by each warder",
        30: "*1*, *2* or *3* dots: actions left", 31: "Barbarian: *once*. Viking: *twice*",
        32: "An attack needs *1 full point*", 33: "Tap the *lit warder* to attack",
        34: "A tap shows the warder's *action*", 35: "The viking deals *1 damage*",
        36: "Tap the *action button* above", 37: "Tap the *target*: the orc", 38: "both:conf:3|Tap *again* to confirm",
        39: "Warders act *any time* with points", 40: "The viking has *1 action* left",
        41: "No actions left: an *obstacle*", 42: "pic:VIKING -> ACT -> ACT -> ROCK",
        43: "Tap the *viking* again", 44: "Tap the *action button* again", 45: "Pick the *orc* again",
        46: "The viking is now a *rock*", 47: "Obstacles *match* like units",
        48: "Match *3 obstacles*: a *boon*", 49: "pic:ROCK ROCK ROCK -> * * *",
        50: "The boon: next units *one colour*", 51: "pic:ROCK x3 -> * * * -> s:MAGICAL s:MAGICAL s:MAGICAL",
        52: "Obstacles can be *issued* too", 53: "Place the *rock* to match it",
        54: "*9 turns* of *blue* units", 55: "Place the next *9 units* anywhere",
        56: "Matching obstacles *matters* later", 57: "Now collect *action points*",
        58: "Attack with your *warders*", 59: "Defeat the *orc* and the *bandit*",
        96: "pic:VIKING -> AXE -> ORC -1", 97: "The orc's count went *2 -> 1*",
        98: "pic:<  VIP  >", 99: "Tap *anywhere* to continue",
    },
    3: {
        0: "Last part: the *advanced* features", 1: "The last unit type: the *void*", 2: "pic:VOID",
        3: "A void goes *over a unit*, not a free tile", 4: "Activated, it *erases* that unit",
        5: "pic:UNIT + VOID -> OK -> PUFF -> GONE", 6: "Put the *void* on the *obstacle*, tap again",
        7: "Void and *cactus* are gone", 8: "Need a *mega*, *void* or *obstacle*?",
        9: "Issue them from the *loot chest*", 10: "Tap the *loot chest* below",
        11: "What you can issue and *how many*", 12: "*3 megaspecks* to issue",
        13: "Loot: *levels*, *enemies*, *endless*, *assault*", 14: "Tap to issue a *megaspeck*",
        15: "Tap to *confirm* the swap", 16: "The yellow speck is now a *megaspeck*",
        17: "Place it to *heal the VIP*", 18: "Enemies come in *waves*", 19: "A beaten wave may bring *another*",
        20: "pic:WAVE 1 -> WAVE 2", 21: "Current wave and *total waves*", 22: "Beat *all waves* to win",
        23: "Most enemies attack the *VIP*", 24: "*Casters* help their allies", 25: "pic:CASTER CASTER CASTER",
        26: "Casters *fight differently*", 27: "They start *hidden*, untargetable",
        28: "Later they *teleport in* to help", 29: "pic:CASTER -> HIDDEN -> SEEN",
        30: "Next turn a *bandit prophet* appears above", 31: "Place a speck: the *prophet* appears",
        32: "Place *5 units* until its count is *0*", 33: "The prophet *healed* the orc",
        34: "Each caster has its *own action*", 35: "Tap them to *learn* their action",
        36: "It also gave the orc a *good status*", 37: "Tap the *orc* for its statuses",
        38: "Tap below to *move* the window", 39: "The orc has *protect*", 40: "It lasts *20 turns*",
        41: "Anyone can get *good* and *bad* statuses", 42: "Some warders inflict *bad statuses*",
        43: "Tap the *warlord*", 44: "Its *action* and *status* are below", 45: "Tap the *action button*",
        46: "Tap the *lit orc*", 47: "The orc is *blinded*", 48: "Some enemies *hurt* and *hex*",
        49: "Place a unit: the *medusa* acts", 50: "The medusa *hit* and *hexed* the VIP",
        51: "Tap the *VIP* for its statuses", 52: "The VIP is *frozen* for *15 turns*",
        53: "A stuck VIP is hit *more* and *harder*", 76: "Loot uses per level are *limited*",
        77: "No spot for the *mega*? It has *another use*", 78: "Matching nothing, a mega *heals* VIPs around",
        79: "pic:MEGA * * *", 80: "A *void* was issued", 81: "Voids remove *trouble*: use them *wisely*",
        82: "Loot here is *free*", 83: "The prophet appears with count *5*",
        84: "pic:WARDER+  VIP+  ENEMY+", 85: "Casters *vanish* again after some turns",
        86: "The prophet is *hidden* again", 87: "It *returns* after some turns", 88: "Tap *again* to confirm",
        89: "*Frozen* can be *dangerous*", 90: "You know *VALEWARDEN* now!", 91: "Loot here is *free* to use",
        99: "Beat *all waves* to finish",
    },
    4: {
        0: "*Endless mode*: like play, with twists", 1: "*No enemies*; units don't *act*",
        2: "Aim: the *highest score*", 3: "Placing and matching give *points*", 4: "Stronger units: *more points*",
        5: "A *trapped VIP* may lose health", 6: "pic:UNIT  VIP  UNIT -> -1",
        7: "Ends when the VIP *dies* or the board *fills*", 8: "Tap *anywhere* to begin",
        9: "Every *20,000 points*: a *loot item*", 10: "pic:LOOT +1 MEGA",
        11: "Starts with *one colour*; more join", 12: "pic:s:RANGED -> s:WARMONGER -> s:MAGICAL",
    },
    5: {
        0: "*Assault mode*: like levels, with twists", 1: "*No wave limit*: they attack till you fall",
        2: "Aim: the *highest wave*", 3: "Starts with *one colour*; more join",
        4: "Action points come *faster*", 5: "pic:+3 +1 +9", 6: "No casters, but *trapped VIPs* get hurt",
        7: "Ends when the VIP *dies* or the board *fills*", 8: "Tap *anywhere* to begin",
        10: "pic:s:RANGED -> s:WARMONGER -> s:MAGICAL", 11: "pic:UNIT  VIP  UNIT -> -1",
        12: "A *loot item* every *8 waves*", 13: "pic:LOOT +1 MEGA",
    },
    6: {
        0: "Shadow stages attack *differently*", 1: "No single warder with *action points*...",
        2: "...warders attack *together*: a *barrage*", 3: "pic:WARDER WARDER WARDER",
        4: "Activate the *barrage tiles*", 5: "*3 barrage tiles*, placed like units", 6: "pic:TILE TILE TILE",
        7: "Match them: a *barrage beam*", 8: "Warders in the beam *act at once*",
        9: "Barrages per level are *limited*", 10: "Match *obstacles* for more tiles",
        11: "pic:ROCK x3 -> +1 TILE", 12: "*Moving* or *scaring* costs tiles, more each use",
        13: "pic:MOVE 1   SCARE 2", 14: "Try *different* beams",
        15: "pic:TILE TILE TILE -> BEAM   L-SHAPE -> BEAMS", 16: "Used-up warders become *obstacles*",
        17: "pic:BEAM  ROCK ROCK ROCK -> +1 TILE", 18: "*Restart* to see this again", 19: "*Good luck!*",
        20: "One barrage, whole wave: *perfect clear*", 21: "Expiring warders: always *one obstacle*",
        22: "Use up *all actions*, match the *obstacles*", 23: "Shadow stages are much *harder*",
    },
}
FULL_IDS = {1: {0, 12, 30}, 2: {49, 51, 96, 98}, 3: {2, 5, 20, 79, 84}, 4: {6, 10}, 5: {11, 13}, 6: {13, 15, 17}}

# The hole shapes: type -> (frame size, opaque box or None for the whole
# frame, outline)
HOLES = {
    "tile": ((28, 28), None, "rect"), "enemy": ((27, 31), None, "rect"), "actbtn": ((74, 25), None, "rect"),
    "place": ((32, 32), None, "round"), "actions": ((70, 27), None, "rect"), "protectee": ((28, 28), None, "rect"),
    "protectee_hp": ((42, 11), None, "rect"), "enemy_hp": ((30, 11), None, "rect"),
    "enemy_turncount": ((9, 9), None, "rect"), "enemy_turncount2": ((13, 9), None, "rect"),
    "actinfo": ((150, 30), None, "tabtop"), "acts1": ((5, 5), None, "rect"), "acts2": ((7, 5), None, "rect"),
    "acts3": ((7, 7), None, "disc"), "acts4": ((7, 7), None, "rect"), "menubtn": ((27, 27), None, "disc"),
    "stockitem": ((146, 32), None, "round"), "shopbtn": ((96, 27), (4, 6, 88, 16), "rect"),
    "minibtn": ((27, 27), None, "rect"), "wvs": ((20, 19), None, "rect"), "status": ((156, 30), None, "tableft"),
    "statusturns": ((20, 9), None, "rect"), "activate": ((49, 15), None, "rect"),
    "targs": ((27, 15), (4, 0, 19, 15), "rect"), "eturns": ((9, 9), None, "rect"),
}


def key_line(text, font, max_w):
    """Words laid out in lines no wider than max_w, key words coloured; the
    lines as even as their number allows (no word left alone below)."""
    space = ui.words("a a", font).width - 2 * ui.words("a", font).width
    pics = []
    for raw in text.split(" "):
        key = raw.startswith("*") or raw.endswith("*") or raw.rstrip(".,:;!?").endswith("*")
        pics.append(ui.words(raw.replace("*", ""), font, KEY if key else 0xFFFFFF))

    def fill(limit):
        lines, line, width = [], [], 0
        for pic in pics:
            if line and width + space + pic.width > limit:
                lines.append(line)
                line, width = [], 0
            width += (space if line else 0) + pic.width
            line.append(pic)
        return lines + [line]

    count = len(fill(max_w))
    limit = max_w
    while limit > 1 and len(fill(limit - 1)) == count:
        limit -= 1
    return fill(limit), space


def lay_text(img, text, font, x0, x1):
    """The text in lines centred between columns x0 and x1 and in the
    frame's height, every word on its line's baseline (the font's own, not
    the word's ink) and the lines at the font's pitch."""
    W, H = x1 - x0, img.height
    lines, space = key_line(text, font, W - 2)
    b = fonts.baked(font)
    stand = b.base - 1 + b.face.outline
    pitch = b.line_height
    total = pitch * len(lines)
    if total > H or max(sum(p.width for p in l) + space * (len(l) - 1) for l in lines) > W:
        raise ValueError("%r does not fit %d x %d in %s" % (text, W, H, font))
    y = (H - total) // 2
    for l in lines:
        w = sum(p.width for p in l) + space * (len(l) - 1)
        x = x0 + (W - w) // 2
        for p in l:
            ui.on_line(img, p, x, y, y + pitch, y + stand)
            x += p.width + space
        y += pitch


def paint_text(text, font):
    def paint(W, H):
        img = ui.blank(W, H)
        lay_text(img, text, font, 0, W)
        return img
    return paint


def speck_pic(lineage, size):
    import frames
    abbr = "SK_" + lineage
    _, col = C.SPECKS[abbr]
    return frames.paint_speck(lineage, col)(size, size)


def paint_tap(W, H):
    """TAP on a dark plate: laid over a caption in white capitals (the stock
    menu's item rows), bare letters ran into it ("MTAP SPECK")."""
    img = ui.panel(W, H, 0x1C1628, radius=5, alpha=215)
    return ui.centre(img, ui.lines_pic(["TAP"], "LineActIn", 0xFFFFFF, W - 2, H - 2))


def token_words(token, font):
    """A word of a picture: arrows, OK and the gains in the key colour."""
    return ui.words(token.replace("->", ">"), font, KEY if token in ("->", "OK", "+1", "-1") else 0xFFFFFF)


def paint_picture(tokens, font, speck=None):
    """A row of specks, arrows and words, fitted to the frame; a row so long
    that its words would shrink past reading is drawn again with smaller
    specks and the words in our pixel face."""
    def paint(W, H):
        pics = []
        for t in tokens.split(" "):
            if not t:
                pics.append(Image.new("RGBA", (6, 1)))
            elif t.startswith("s:"):
                pics.append(speck_pic(t[2:], speck or (H - 8 if H > 30 else H - 4)))
            else:
                pics.append(token_words(t, font))
        w = sum(p.width for p in pics) + 3 * (len(pics) - 1)
        # the words on one baseline, centred as a block; specks centred
        said = [p for p in pics if ui.stand_of(p) is not None]
        above = max((ui.stand_of(p) for p in said), default=0)
        below = max((p.height - ui.stand_of(p) for p in said), default=0)
        h = max([p.height for p in pics] + [above + below])
        stand = (h - above - below) // 2 + above
        row = Image.new("RGBA", (w, h))
        x = 0
        for p in pics:
            if ui.stand_of(p) is None:
                place(row, p, x, (h - p.height) // 2)
            else:
                ui.on_line(row, p, x, 0, h, stand)
            x += p.width + 3
        s = min(1.0, (W - 2) / w, (H - 2) / h)
        if ui.illegible(font, s) and speck is None:
            return paint_picture(tokens, ui.small_faces(font)[-1], 20)(W, H)
        if s < 1.0:
            row = row.resize((max(1, int(w * s)), max(1, int(h * s))), Image.LANCZOS)
            row.info.pop("words", None)
        img = ui.blank(W, H)
        place(img, row, (W - row.width) // 2, (H - row.height) // 2)
        return img
    return paint


def token_pic(token, font, size):
    """One token of a picture beside its text, `size` texels high."""
    import frames
    from chars import Pose, draw_figure
    from looks import enemy_look, unit_look
    if token.startswith("u:"):
        return draw_figure(size - 2, size, unit_look(token[2:]), Pose(), (size - 2) / 32)
    if token == "mega":
        return frames.paint_mega(0, 15)(size, size)
    if token == "ap":
        return frames.paint_bubble(frames.BUBBLE_STEPS)(size - 4, size - 4)
    if token.startswith("conf:"):
        pic = ui.ring(size, size, 0.0)
        fig = draw_figure(size - 8, size - 6, enemy_look(int(token[5:])), Pose(), (size - 8) / 32)
        out = ui.blank(size, size)
        place(out, fig, 4, 3)
        out.alpha_composite(pic)
        return out
    return token_words(token, font)


def paint_both(tokens, text, font):
    """A small picture at the left, its words beside it."""
    def paint(W, H):
        pics = [token_pic(t, font, H - 3) for t in tokens.split(" ")]
        w = sum(p.width for p in pics) + 3 * (len(pics) - 1)
        img = ui.blank(W, H)
        x = 2
        for p in pics:
            top = (H - p.height) // 2
            if ui.stand_of(p) is None:
                place(img, p, x, top)
            else:
                ui.on_line(img, p, x, 0, H, top + ui.stand_of(p))
            x += p.width + 3
        lay_text(img, text, font, w + 6, W)
        return img
    return paint


def paint_logo(W, H):
    import frames
    return frames.paint_logo(W, H, "VALEWARDEN", 0xFFE45C)


def paint_hole(size, box, outline):
    def paint(W, H):
        img = Image.new("RGBA", (W, H))
        d = ImageDraw.Draw(img)
        x0, y0, w, h = box if box else (0, 0, W, H)
        x1, y1 = x0 + w - 1, y0 + h - 1
        black = (0, 0, 0, 255)
        if outline == "disc":
            d.ellipse((x0, y0, x1, y1), fill=black)
        elif outline == "round":
            d.rounded_rectangle((x0, y0, x1, y1), radius=max(2, min(w, h) // 5), fill=black)
        else:
            d.rectangle((x0, y0, x1, y1), fill=black)
            if outline == "tabtop":
                d.rectangle((x0, y0, x1, y0 + 5), fill=(0, 0, 0, 0))
                d.rectangle((x0 + w // 2 - 20, y0, x0 + w // 2 + 20, y0 + 5), fill=black)
            elif outline == "tableft":
                d.rectangle((x0, y0, x1, y0 + 5), fill=(0, 0, 0, 0))
                d.rectangle((x0, y0, x0 + 40, y0 + 5), fill=black)
            ty = y0 + (6 if outline in ("tabtop", "tableft") else 0)
            for cx, cy in ((x0, ty), (x1, ty), (x0, y1), (x1, y1)):
                if outline in ("tabtop", "tableft") and cy == ty:
                    continue
                img.putpixel((cx, cy), (0, 0, 0, 0))
            for cx, cy in ((x0, y0), (x1, y0)):
                img.putpixel((cx, cy), (0, 0, 0, 0))
        return img
    return paint


def paint_ttc(i):
    def paint(W, H):
        img = ui.blank(W, H)
        word = ui.words("TAP TO CONTINUE", "tiny", 0xFFFFFF)
        place(img, word, (W - word.width) // 2, (H - word.height) // 2)
        d = ImageDraw.Draw(img)
        side = (W - word.width) // 2 - 3
        for k in range(3):
            off = (i + k * 3) % 8 * side // 9
            d.rectangle((side - off - 3, H // 2, side - off - 1, H // 2), fill=(255, 228, 92, 255))
            d.rectangle((W - side + off, H // 2, W - side + off + 2, H // 2), fill=(255, 228, 92, 255))
        return img
    return paint


def paint_anim(set_no, i, n):
    """Barrage tiles on a strip of board: placed, lined up, the beam and the
    wave it clears."""
    def paint(W, H):
        img = ui.blank(W, H)
        d = ImageDraw.Draw(img)
        for c in range(8):
            d.rectangle((8 + c * 36, 10, 8 + c * 36 + 33, 43), outline=(255, 255, 255, 90))
        tiles = min(3, i + 1) if set_no == 1 else 3
        for k in range(tiles):
            d.rectangle((12 + (2 + k) * 36, 14, 12 + (2 + k) * 36 + 25, 39), fill=(82, 138, 138, 255),
                        outline=(255, 255, 255, 255))
        beam = (i - 2) / max(1, n - 3) if set_no == 1 else i / max(1, n - 1)
        if beam > 0:
            d.rectangle((8, 24, 8 + int(288 * min(1.0, beam)), 29), fill=(255, 228, 92, 255))
        if set_no == 2:
            for k in range(4):
                lit = beam * 4 > k
                d.ellipse((20 + k * 72, 2, 32 + k * 72, 14), fill=(255, 228, 92, 255) if lit else (120, 120, 120, 255))
        if set_no == 3:
            for k in range(4):
                if beam < 0.8:
                    d.rectangle((30 + k * 70, 2, 44 + k * 70, 12), fill=(168, 50, 45, 255))
            if i == n - 1:
                banner = ui.words("PERFECT CLEAR", "tiny", KEY)
                place(img, banner, (W - banner.width) // 2, H - banner.height - 1)
        return img
    return paint


def frames(add):
    for t, texts in TEXTS.items():
        for i, text in sorted(texts.items()):
            full = i in FULL_IDS[t]
            w, h = FULL if full else HALF
            font = "LineActIn" if full else "tiny"
            name = "pt%d/%d" % (t, i)
            if text == "pic:VALEWARDEN":
                add(name, "tut", w, h, "picture: the game's title", paint_logo)
            elif text.startswith("both:"):
                pic, words = text[5:].split("|")
                add(name, "tut", w, h, "picture and words: %s; %s" % (pic, words.replace("*", "")),
                    paint_both(pic, words, font))
            elif text.startswith("pic:"):
                add(name, "tut", w, h, "picture: " + text[4:], paint_picture(text[4:], font))
            else:
                add(name, "tut", w, h, "words: " + text.replace("*", ""), paint_text(text, font))
    for s, n in ((1, 8), (2, 9), (3, 7)):
        for i in range(n):
            add("pt6/anim_%d/%02d" % (s, i + 1), "tut", 304, 54,
                "barrage animation %d, frame %d/%d" % (s, i + 1, n), paint_anim(s, i, n))
    for i in range(8):
        add("anims/ttc/%d" % i, "tut", 109, 9, "words: tap to continue, dashes step %d/8" % (i + 1), paint_ttc(i))
    add("tap", "tut", 36, 22, "words: TAP in white block letters on a dark plate", paint_tap)
    for t, (size, box, outline) in HOLES.items():
        add("u_" + t, "tut", size[0], size[1], "hole shape %s (%s), opaque on clear" % (t, outline),
            paint_hole(size, box, outline))
    add("blank", "tut", 8, 8, "nothing: an empty frame", lambda W, H: ui.blank(W, H), trim=False)
