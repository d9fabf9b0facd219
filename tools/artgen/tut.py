"""The frames of the atlas "tut": the tutorial's text pictures, its three
animations, the tap-to-continue strip, the word TAP, the hole shapes the
cover stamps and fades with, and one blank frame.

A text is a short line of our own; words between asterisks are the key
words, drawn in the second colour (the manifest keeps the asterisks). A picture ("pic:<tokens>") is a row of
the game's own things, each painted by the code that paints its frames
(see item_pic: specks, warders, enemies, VIPs, obstacles, the megaspeck,
the anti speck, the turn meter's bubbles, barrage tiles, the loot chest and
more), with
drawn arrows between them; words stand in a picture only where the page's
text gives them (a gain such as "+1", the wave's count). A picture with its
text ("both:<tokens>|<text>") is a small picture at the left, its text
beside it.
"""

from PIL import Image, ImageDraw

import content as C
import fonts
import ui
from draw import Canvas, clear_fringe, place

KEY = 0xFFE45C
HALF = (152, 27)
FULL = (304, 54)

# tutorial -> {id: text}; full-size ids are listed apart.
TEXTS = {
    1: {
        0: "pic:VALEWARDEN", 1: "A *match-3* game with *combat*", 2: "Each level starts by *issuing* a speck",
        3: "This time: a *yellow speck*", 4: "Place specks on any *free tile*", 5: "Tap the *lit area* to place it",
        6: "Each placement is a *turn*; a new speck follows", 7: "This time: a *blue speck*",
        8: "Match *3 or more* of a colour: a *warder*", 9: "pic:s:MAGICAL s:MAGICAL s:MAGICAL -> u:WZD",
        10: "Tap the *lit area* to match the speck", 11: "Matches go *across*, *down* or *L-shaped*",
        12: "pic:pat:s:MAGICAL:across    pat:s:MAGICAL:down    pat:s:MAGICAL:L", 13: "Match the *blue speck*: another *wizard*",
        14: "Match the *yellow speck*: a *barbarian*", 15: "Sometimes a *warder* is issued", 16: "Tap the *lit area* to place the warder",
        17: "*3 warders* match too", 18: "...making a *stronger* warder", 19: "3 specks: *wizard*; 3 wizards: *sorcerer*",
        20: "pic:3*s:MAGICAL -> 3*u:WZD -> u:SOR", 21: "Place the *wizard*: make a *sorcerer*",
        22: "both:3*u:SOR -> u:WRL|3 *sorcerers* make a *warlock*", 23: "Upgraded warders are *stronger*",
        24: "both:mega|Another speck: the *megaspeck*", 25: "A *megaspeck* matches 2+ specks of *any* kind",
        26: "2 yellow: *barbarian*; 2 wizards: *sorcerer*",
        30: "pic:s:WARMONGER s:WARMONGER + mega -> u:BAR   u:WZD u:WZD + mega -> u:SOR",
        31: "Drag the *megaspeck* to a *lit area*", 32: "Megaspecks help: use them *wisely*",
        33: "Keep a speck in the *hold* for later", 34: "Place the *megaspeck* in the *hold*",
        35: "A held speck stays until *swapped*", 36: "Tap the *hold* to *swap* specks any time",
        39: "both:+1 ap|Placing and matching earn *turn atoms*", 40: "*20 atoms* bank a *turn* below",
        41: "Place: *+1*. Merge into a warder: *+3*", 42: "Place the speck: watch the *+1*",
        43: "Warders spend *banked turns* to act", 44: "More about that *later*",
        45: "Bank *5 full turns* to finish", 46: "pic:ap ap ap ap ap -> tick",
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
        32: "An attack needs *1 banked turn*", 33: "Tap the *lit warder* to attack",
        34: "A tap shows the warder's *action*", 35: "The viking deals *1 damage*",
        36: "Tap the *action button* above", 37: "Tap the *target*: the orc", 38: "both:e:ORC@conf|Tap *again* to confirm",
        39: "Warders act *any time* on *banked turns*", 40: "The viking has *1 action* left",
        41: "No actions left: an *obstacle*", 42: "pic:u:VIK@acts:2/2 -> u:VIK@acts:2/1 -> o:ObsStg4_ROCK",
        43: "Tap the *viking* again", 44: "Tap the *action button* again", 45: "Pick the *orc* again",
        46: "The viking is now a *rock*", 47: "Obstacles *match* like specks",
        48: "Match *3 obstacles*: a *boon*", 49: "pic:o:ObsStg4_ROCK o:ObsStg4_ROCK o:ObsStg4_ROCK -> sparkle",
        50: "The boon: next specks *one colour*", 51: "pic:3*o:ObsStg4_ROCK -> sparkle -> s:MAGICAL s:MAGICAL s:MAGICAL",
        52: "Obstacles can be *issued* too", 53: "Place the *rock* to match it",
        54: "*9 turns* of *blue* specks", 55: "Place the next *9 specks* anywhere",
        56: "Matching obstacles *matters* later", 57: "Now bank some *turns*",
        58: "Attack with your *warders*", 59: "Defeat the *orc* and the *bandit*",
        96: "pic:u:VIK strike:VIK -> e:ORC@hp:4/3 -1", 97: "The orc's count went *2 -> 1*",
        98: "pic:p:PRINCESS@moves", 99: "Tap *anywhere* to continue",
    },
    3: {
        0: "Last part: the *advanced* features", 1: "The last speck kind: the *anti speck*", 2: "pic:void",
        3: "An anti speck goes *over a speck*, not a free tile", 4: "Activated, it *erases* that speck",
        5: "pic:o:ObsStg4_CACTUS@void -> o:ObsStg4_CACTUS@void@conf -> puff -> gone", 6: "Put the *anti speck* on the *obstacle*, tap again",
        7: "Anti speck and *cactus* are gone", 8: "Need a *megaspeck*, *anti speck* or *obstacle*?",
        9: "Issue them from the *loot chest*", 10: "Tap the *loot chest* below",
        11: "What you can issue and *how many*", 12: "*3 megaspecks* to issue",
        13: "Loot: *levels*, *enemies*, *endless*, *assault*", 14: "Tap to issue a *megaspeck*",
        15: "Tap to *confirm* the swap", 16: "The yellow speck is now a *megaspeck*",
        17: "Place it to *heal the VIP*", 18: "Enemies come in *waves*", 19: "A beaten wave may bring *another*",
        20: "pic:wave:1/2 e:ORC -> wave:2/2 e:BANDIT", 21: "Current wave and *total waves*", 22: "Beat *all waves* to win",
        23: "Most enemies attack the *VIP*", 24: "*Casters* help their allies", 25: "pic:e:BANDITPROPHET e:BANDITHEALER e:GOBLINMAGE",
        26: "Casters *fight differently*", 27: "They start *hidden*, untargetable",
        28: "Later they *teleport in* to help", 29: "pic:e:BANDITPROPHET@in:1 -> e:BANDITPROPHET@in:3 -> e:BANDITPROPHET",
        30: "Next turn a *bandit prophet* appears above", 31: "Place a speck: the *prophet* appears",
        32: "Place *5 specks* until its count is *0*", 33: "The prophet *healed* the orc",
        34: "Each caster has its *own action*", 35: "Tap them to *learn* their action",
        36: "It also gave the orc a *good status*", 37: "Tap the *orc* for its statuses",
        38: "Tap below to *move* the window", 39: "The orc has *protect*", 40: "It lasts *20 turns*",
        41: "Anyone can get *good* and *bad* statuses", 42: "Some warders inflict *bad statuses*",
        43: "Tap the *warlord*", 44: "Its *action* and *status* are below", 45: "Tap the *action button*",
        46: "Tap the *lit orc*", 47: "The orc is *blinded*", 48: "Some enemies *hurt* and *hex*",
        49: "Place a speck: the *medusa* acts", 50: "The medusa *hit* and *hexed* the VIP",
        51: "Tap the *VIP* for its statuses", 52: "The VIP is *frozen* for *15 turns*",
        53: "A stuck VIP is hit *more* and *harder*", 76: "Loot uses per level are *limited*",
        77: "No spot for the *megaspeck*? It has *another use*", 78: "Matching nothing, a megaspeck *heals* VIPs around",
        79: "pic:sparkle mega sparkle", 80: "An *anti speck* was issued", 81: "Anti specks remove *trouble*: use them *wisely*",
        82: "Loot here is *free*", 83: "The prophet appears with count *5*",
        84: "pic:u:WAR@st:CELERITY  p:PRINCESS@st:FROZEN  e:ORC@st:PROTECT", 85: "Casters *vanish* again after some turns",
        86: "The prophet is *hidden* again", 87: "It *returns* after some turns", 88: "Tap *again* to confirm",
        89: "*Frozen* can be *dangerous*", 90: "You know *VALEWARDEN* now!", 91: "Loot here is *free* to use",
        99: "Beat *all waves* to finish",
    },
    4: {
        0: "*Endless mode*: like play, with twists", 1: "*No enemies*; warders don't *act*",
        2: "Aim: the *highest score*", 3: "Placing and matching give *points*", 4: "Stronger specks: *more points*",
        5: "A *trapped VIP* may lose health", 6: "pic:p:PRINCESS@box -> p:PRINCESS@hp:6/5 -1",
        7: "Ends when the VIP *dies* or the board *fills*", 8: "Tap *anywhere* to begin",
        9: "Every *20,000 points*: a *loot item*", 10: "pic:chest +1 mega",
        11: "Starts with *one colour*; more join", 12: "pic:s:RANGED -> s:WARMONGER -> s:MAGICAL",
    },
    5: {
        0: "*Assault mode*: like levels, with twists", 1: "*No wave limit*: they attack till you fall",
        2: "Aim: the *highest wave*", 3: "Starts with *one colour*; more join",
        4: "Turn atoms come *faster*", 5: "pic:ap +3 +1 +9", 6: "No casters, but *trapped VIPs* get hurt",
        7: "Ends when the VIP *dies* or the board *fills*", 8: "Tap *anywhere* to begin",
        10: "pic:s:RANGED -> s:WARMONGER -> s:MAGICAL", 11: "pic:p:PRINCESS@box -> p:PRINCESS@hp:6/5 -1",
        12: "A *loot item* every *8 waves*", 13: "pic:chest +1 mega",
    },
    6: {
        0: "Shadow stages attack *differently*", 1: "No single warder on *banked turns*...",
        2: "...warders attack *together*: a *barrage*", 3: "pic:band|u:WZD u:BAR u:RNG",
        4: "Activate the *barrage tiles*", 5: "*3 barrage tiles*, placed like specks", 6: "pic:tile tile tile",
        7: "Match them: a *barrage beam*", 8: "Warders in the beam *act at once*",
        9: "Barrages per level are *limited*", 10: "Match *obstacles* for more tiles",
        11: "pic:3*o:ObsStg4_ROCK -> +1 tile", 12: "*Moving* or *scaring* costs tiles, more each use",
        13: "pic:btn:expmove_r:1   btn:expscare_r:2", 14: "Try *different* beams",
        15: "pic:pat:tile:across -> beam:across   pat:tile:L -> beam:L", 16: "Used-up warders become *obstacles*",
        17: "pic:beam:across  o:ObsStg4_ROCK o:ObsStg4_ROCK o:ObsStg4_ROCK -> +1 tile", 18: "*Restart* to see this again", 19: "*Good luck!*",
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
    inside = False  # within a key phrase of several words ("*5 full turns*")
    for raw in text.split(" "):
        opens, closes = raw.startswith("*"), raw.rstrip(".,:;!?").endswith("*")
        key = inside or opens or closes
        inside = (inside or opens) and not closes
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


def paint_tap(W, H):
    """TAP on a dark plate: laid over a caption in white capitals (the stock
    menu's item rows), bare letters ran into it ("MTAP SPECK")."""
    img = ui.panel(W, H, 0x1C1628, radius=5, alpha=215)
    return ui.centre(img, ui.lines_pic(["TAP"], "LineActIn", 0xFFFFFF, W - 2, H - 2))


# ------------------------------------------------------------ pictures ----
#
# A picture is drawn from the game's own frames: the things a token names
# are painted by the same code that paints their frames in the atlas "all",
# at the picture's size. Words stay only where the page's text gives them
# (a gain or a loss, the wave's count).

# The tutorials and the modes' explanations play on the desert stage.
STAGE = 4
GAP = 3


def ink(img):
    """The picture cropped to its ink."""
    box = img.getbbox()
    return img.crop(box) if box else img


def fit(img, size):
    """A frame's picture cropped to its ink and brought to `size` texels
    high."""
    img = ink(img)
    s = size / img.height
    if abs(s - 1.0) < 1e-6:
        return img
    return clear_fringe(img.resize((max(1, round(img.width * s)), max(1, round(img.height * s))), Image.LANCZOS))


def figure(look, fw, fh, u, size, pose=None):
    """A character as its frames draw it (frame fw x fh at unit u), scaled
    so that its ink stands `size` texels tall (on a canvas with room for
    its headgear and held items)."""
    from chars import Pose, draw_figure
    pose = pose or Pose()

    def drawn(k):
        return ink(draw_figure(round(fw * k * 1.6) + 4, round(fh * k * 1.5) + 4, look, pose, u * k))
    k = size / fh
    pic = drawn(k)
    for _ in range(3):
        if size - 1 <= pic.height <= size:
            break
        k *= size / max(1, pic.height)
        pic = drawn(k)
    while pic.height > size:
        k *= 0.96
        pic = drawn(k)
    return pic


def enemy_kind(abbr):
    """The kind id of the enemy with that abbreviation."""
    return next(k for k, e in C.ENEMIES.items() if e[0] == abbr)


def arrow_pic(size, direction="right"):
    """An arrow in the key colour with an ink rim, pointing right (or up,
    down, left)."""
    length = max(8, min(18, round(size * 0.42)))
    high = max(7, round(length * 0.72))
    c = Canvas(length + 2, high + 2)
    mid = (high + 2) / 2
    head = high * 0.55
    c.stroke([(1.8, mid), (length - head + 1, mid)], KEY, max(1.4, high * 0.22))
    c.poly([(length - head, 1.2), (length + 0.8, mid), (length - head, high + 0.8)], KEY, ow=1.0)
    img = ink(c.done())
    turn = {"right": None, "left": Image.FLIP_LEFT_RIGHT, "up": Image.ROTATE_90, "down": Image.ROTATE_270}
    return img.transpose(turn[direction]) if turn[direction] is not None else img


def plus_pic(size):
    """A plus sign in white with an ink rim."""
    arm = max(3, min(8, round(size * 0.16)))
    c = Canvas(2 * arm + 3, 2 * arm + 3)
    m = arm + 1.5
    c.strokes([[(m - arm, m), (m + arm, m)], [(m, m - arm), (m, m + arm)]], 0xFFFFFF, 1.6)
    return ink(c.done())


def token_words(token, font):
    """A word of a picture: gains and losses in the key colour."""
    gain = token[:1] in "+-" and token[1:].isdigit()
    return ui.words(token, font, KEY if gain else 0xFFFFFF)


def button_pic(name, count):
    """A move or scare button of the level's plate with its count of uses
    over it, as the game lays the count on the right-handed face."""
    caption = "MOVE" if name.endswith("move_r") else "SCARE"
    col = 0x7A3AA8 if name.startswith("exp") else 0x4A7FC0
    img = ui.button(96, 40, caption, col, False, room=(8 + 20, 93))
    place(img, ui.text_frame(20, 20, str(count), "LineActIn", KEY), 8, 10)
    img.info.pop("words", None)
    return img


def wave_pic(text, font):
    """The wave indicator's word over its count ("1/2")."""
    word = ui.words("WAVE", font, 0xBAEF6E)
    count = ui.words(text, font, 0xFFFFFF)
    tops, _, h = ui.set_on_line([word, count])
    w = max(word.width, count.width)
    img = ui.blank(w, h)
    for pic, top in zip((word, count), tops):
        x = (w - pic.width) // 2
        ui.on_line(img, pic, x, top, top + pic.height, top + ui.stand_of(pic))
    return img


def beam_pic(shape, size):
    """A barrage beam as the shadow stages cast it: a lit band along a row
    of the board (and down a column for an L)."""
    cell = max(6, size // 3)
    cols, rows = (5, 1) if shape == "across" else (5, 3)
    w, h = cols * cell, rows * cell
    c = Canvas(w + 2, h + 2)
    for y in range(rows):
        for x in range(cols):
            c.rect(1 + x * cell, 1 + y * cell, 1 + (x + 1) * cell - 1, 1 + (y + 1) * cell - 1,
                   (255, 255, 255, 40), ow=0.8, outline=(255, 255, 255, 110))
    band = max(2.5, cell * 0.32)
    row_y = 1 + (rows - 1) * cell + cell / 2
    c.rect(1, row_y - band / 2, w + 1, row_y + band / 2, KEY, ow=1.0)
    if shape == "L":
        col_x = 1 + cell / 2
        c.rect(col_x - band / 2, 1, col_x + band / 2, h + 1, KEY, ow=1.0)
    return ink(c.done())


# Three things that match on three tiles by three: across, down, or round
# a corner (an L).
PATTERNS = {"across": [(0, 1), (1, 1), (2, 1)], "down": [(1, 0), (1, 1), (1, 2)], "L": [(0, 1), (0, 2), (1, 2)]}


def pattern_pic(thing, shape, size, font):
    """Three things in one of the PATTERNS on faint tiles of the board."""
    cell = max(6, size // 3)
    c = Canvas(3 * cell + 2, 3 * cell + 2)
    for y in range(3):
        for x in range(3):
            c.rect(1 + x * cell, 1 + y * cell, (x + 1) * cell, (y + 1) * cell, (255, 255, 255, 40), ow=0.8,
                   outline=(255, 255, 255, 110))
    img = c.done()
    one = item_pic(thing, cell - 2, font)
    for x, y in PATTERNS[shape]:
        place(img, one, 1 + x * cell + (cell - one.width) // 2, 1 + y * cell + (cell - one.height) // 2)
    return img


def empty_board_pic(size):
    """A corner of the board emptied: three tiles by three of the stage's
    ground, as the board draws them, with the tick over them."""
    import frames
    cell = max(6, size // 3)
    tile = frames.paint_ground_tile(STAGE)(cell, cell)
    img = ui.blank(3 * cell + 2, 3 * cell + 2)
    c = Canvas(img.width, img.height)
    for y in range(3):
        for x in range(3):
            place(img, tile, 1 + x * cell, 1 + y * cell)
            c.rect(1 + x * cell, 1 + y * cell, (x + 1) * cell, (y + 1) * cell, (0, 0, 0, 0), ow=0.8,
                   outline=(255, 255, 255, 110))
    img.alpha_composite(c.done())
    mark = fit(ui.tick(24, 20), round(cell * 1.6))
    place(img, mark, (img.width - mark.width) // 2, (img.height - mark.height) // 2)
    return img


def with_mark(base, mark):
    """A figure with what the game shows by it: its actions left ("acts:2/1"),
    its hit points ("hp:4/3"), a status ("st:FROZEN"), a void over it, the
    confirm ring round it."""
    import frames
    kind, _, arg = mark.partition(":")
    if kind == "acts":
        total, left = (int(v) for v in arg.split("/"))
        dots = ink(frames.paint_moves_left(total, left)(10, 10))
        img = ui.blank(base.width + dots.width, base.height)
        place(img, base, 0, 0)
        place(img, dots, base.width, base.height - dots.height)
        return img
    if kind == "hp":
        orig, curr = (int(v) for v in arg.split("/"))
        bar = ink(frames.paint_hp(orig, curr)(98, 16))
        w = max(base.width, bar.width)
        img = ui.blank(w, base.height + bar.height + 1)
        place(img, base, (w - base.width) // 2, 0)
        place(img, bar, (w - bar.width) // 2, base.height + 1)
        return img
    if kind == "st":
        icon = frames.paint_status_icon(arg)(9, 9)
        if base.height >= 36:
            icon = icon.resize((18, 18), Image.NEAREST)
        img = ui.blank(base.width + icon.width // 2, base.height + icon.height // 3)
        place(img, base, 0, icon.height // 3)
        place(img, icon, img.width - icon.width, 0)
        return img
    if kind == "void":
        void = fit(frames.paint_anti(0, 8)(48, 48), max(6, round(base.height * 0.7)))
        img = ui.blank(max(base.width, void.width), base.height)
        place(img, base, (img.width - base.width) // 2, 0)
        place(img, void, (img.width - void.width) // 2, img.height - void.height)
        return img
    if kind == "conf":
        side = round(max(base.width, base.height) * 1.25) + 2
        img = ui.blank(side, side)
        place(img, base, (side - base.width) // 2, (side - base.height) // 2)
        img.alpha_composite(ui.ring(side, side, 0.0))
        return img
    if kind == "moves":
        arrows = {d: arrow_pic(MOVES_ARROW, d) for d in ("left", "right", "up", "down")}
        a = arrows["right"]
        w = base.width + 2 * (a.width + 2)
        h = base.height + 2 * (arrows["up"].height + 1)
        img = ui.blank(w, h)
        place(img, base, (w - base.width) // 2, (h - base.height) // 2)
        place(img, arrows["left"], 0, (h - a.height) // 2)
        place(img, arrows["right"], w - a.width, (h - a.height) // 2)
        place(img, arrows["up"], (w - arrows["up"].width) // 2, 0)
        place(img, arrows["down"], (w - arrows["down"].width) // 2, h - arrows["down"].height)
        return img
    if kind == "box":
        # boxed in: the VIP on the middle of three tiles by three, a speck
        # on the tile at every side, each speck at the outer edge of its
        # tile so that the figure stands clear of all four
        cell = max(6, round(base.height / BOX_FIGURE))
        lins = ("RANGED", "WARMONGER", "MAGICAL", "RANGED")
        sp = [item_pic("s:" + lin, round(cell * BOX_SPECK), None) for lin in lins]
        side = 3 * cell
        img = ui.blank(side, side)
        left, right, top, bottom = sp
        place(img, left, 0, (side - left.height) // 2)
        place(img, right, side - right.width, (side - right.height) // 2)
        place(img, top, (side - top.width) // 2, 0)
        place(img, bottom, (side - bottom.width) // 2, side - bottom.height)
        place(img, base, (side - base.width) // 2, (side - base.height) // 2)
        return img
    raise ValueError("no mark %r" % mark)


# The arrows round a VIP that may step any way: each as one at this size.
MOVES_ARROW = 20
# A boxed-in VIP: the figure's height and the specks' round it, in tiles of
# the three by three.
BOX_FIGURE, BOX_SPECK = 1.15, 0.72
# How much of its picture's height a mark takes from the figure it marks.
MARK_ROOM = {"hp": lambda size: 10, "moves": lambda size: 2 * (arrow_pic(MOVES_ARROW, "up").height + 1),
             "box": lambda size: size - round(size / 3 * BOX_FIGURE), "conf": lambda size: size // 5 + 2,
             "st": lambda size: 3 if size < 36 else 6}


def item_pic(token, size, font):
    """One thing of a picture, at most `size` texels high: a speck
    ("s:<lineage>"), a warder ("u:<abbr>"), an enemy ("e:<abbr>"), a VIP
    ("p:<abbr>"), an obstacle ("o:<abbr>"), the megaspeck, the anti speck
    ("void"), a turn bubble ("ap", full, or "ap:<turn atoms of 20>"), the
    tick, the sparkles, the anti speck's puff, an emptied tile ("gone"), a
    corner of the board emptied ("board"), a warder's strike
    ("strike:<abbr>"), a barrage tile ("tile"), the loot chest, a button
    with its count ("btn:<name>:<count>"), the wave indicator
    ("wave:<i>/<n>"), three alike ("3*<token>"), a pattern of three on the
    board ("pat:<token>:across|down|L"), a beam ("beam:across|L"), an arrow
    ("->"), a plus; anything else is words. A figure may carry marks
    ("@acts:2/1", "@hp:4/3", "@st:FROZEN", "@void", "@conf", "@moves",
    "@box", "@in:<frame of its teleport>")."""
    import frames
    from chars import poses
    from looks import enemy_look, protectee_look, unit_look
    if token.startswith("3*"):
        one = item_pic(token[2:], size, font)
        step = max(2, round(one.width * 0.5))
        img = ui.blank(one.width + 2 * step, one.height)
        for k in range(3):
            place(img, one, k * step, 0)
        return img
    if token.startswith("pat:"):
        thing, shape = token[4:].rsplit(":", 1)
        return pattern_pic(thing, shape, size, font)
    if token.startswith("beam:"):
        return beam_pic(token[5:], size)
    thing, *marks = token.split("@")
    pose = None
    for m in marks:
        if m.startswith("in:"):
            pose = poses("in", 5)[int(m[3:]) - 1]
    marks = [m for m in marks if not m.startswith("in:")]
    room = sum(MARK_ROOM[m.split(":")[0]](size) for m in marks if m.split(":")[0] in MARK_ROOM)
    own = max(6, size - room)
    if thing.startswith("s:"):
        lin = thing[2:]
        pic = fit(frames.paint_speck(lin, C.SPECKS["SK_" + lin][1])(round(own * 1.2), round(own * 1.2)), own)
    elif thing == "mega":
        pic = fit(frames.paint_mega(0, 15)(round(own * 1.1), round(own * 1.1)), own)
    elif thing == "void":
        pic = fit(frames.paint_anti(0, 8)(round(own * 1.3), round(own * 1.3)), own)
    elif thing.startswith("u:"):
        pic = figure(unit_look(thing[2:]), 32, 32, 1.0, own, pose)
    elif thing.startswith("e:"):
        kind = enemy_kind(thing[2:])
        w, h, u = frames.enemy_size(kind)
        pic = figure(enemy_look(kind), w, h, u, own, pose)
    elif thing.startswith("p:"):
        pic = figure(protectee_look(thing[2:]), 32, 36, 1.0, own, pose)
    elif thing.startswith("o:"):
        stage, shape = C.OBSTACLES[thing[2:]]
        # an obstacle as large as a figure beside it, not as its frame
        pic = fit(frames.paint_obstacle(shape, stage)(64, 56), max(6, round(own * 0.8)))
    elif thing == "ap" or thing.startswith("ap:"):
        fill = int(thing[3:]) if thing.startswith("ap:") else frames.BUBBLE_STEPS
        pic = ink(frames.paint_bubble(fill)(min(own, 30), min(own, 30)))
    elif thing == "tick":
        pic = fit(ui.tick(24, 20), min(own, 20))
    elif thing == "sparkle":
        pic = fit(frames.paint_effect("SPARKLE", 1, 14)(64, 56), own)
    elif thing == "puff":
        pic = fit(frames.paint_effect("ANTI", 3, 9)(64, 64), max(6, round(own * 0.8)))
    elif thing == "gone":
        pic = fit(frames.paint_ground_tile(STAGE)(24, 24), min(own, 24))
    elif thing == "board":
        pic = empty_board_pic(own)
    elif thing.startswith("strike:"):
        abbr = thing[7:]
        n, _, look = C.STRIKERS[abbr]
        pic = fit(frames.paint_striker(look, 0, n)(28, 28), max(6, round(own * 0.55)))
    elif thing == "tile":
        pic = fit(frames.paint_actiontile(0, 8)(48, 48), own)
    elif thing == "chest":
        pic = fit(ui.button(46, 46, "", 0x9C6B3C, False, icon=frames.chest_icon), own)
    elif thing.startswith("btn:"):
        name, count = thing[4:].split(":")
        pic = fit(button_pic(name, int(count)), own)
    elif thing.startswith("wave:"):
        return wave_pic(thing[5:], font)
    elif thing == "->":
        return arrow_pic(size)
    elif thing == "+":
        return plus_pic(size)
    else:
        return token_words(thing, font)
    for m in marks:
        pic = with_mark(pic, m)
    return pic


MARK_WORDS = {"acts": lambda a: "with %s of %s actions left" % tuple(reversed(a.split("/"))),
              "hp": lambda a: "with %s of %s hit points" % tuple(reversed(a.split("/"))),
              "st": lambda a: "with the status " + a.lower(), "void": lambda a: "under an anti speck",
              "conf": lambda a: "in the confirm ring", "moves": lambda a: "with arrows to every side",
              "box": lambda a: "boxed in by specks", "in": lambda a: "teleporting in, %s/5" % a}


def described(token):
    """What a token of a picture shows, in words (for the manifest)."""
    if not token:
        return None
    if token.startswith("3*"):
        return "three of " + described(token[2:])
    if token.startswith("pat:"):
        thing, shape = token[4:].rsplit(":", 1)
        return "%s in a pattern %s" % (described(thing), shape)
    if token.startswith("beam:"):
        return "a beam " + token[5:]
    thing, *marks = token.split("@")
    if thing.startswith("s:"):
        what = thing[2:].lower() + " speck"
    elif thing.startswith("u:"):
        what = C.UNITS[thing[2:]][0].lower()
    elif thing.startswith("e:"):
        what = C.ENEMIES[enemy_kind(thing[2:])][1].lower()
    elif thing.startswith("p:"):
        what = thing[2:].lower()
    elif thing.startswith("o:"):
        stage, shape = C.OBSTACLES[thing[2:]]
        what = "%s of stage %d" % (shape, stage)
    elif thing.startswith("ap"):
        what = "turn bubble, %s of 20 turn atoms" % thing[3:] if ":" in thing else "full turn bubble"
    elif thing.startswith("strike:"):
        what = C.UNITS[thing[7:]][0].lower() + "'s strike"
    elif thing.startswith("btn:"):
        name, count = thing[4:].split(":")
        what = "%s button, %s use%s" % (name.split("_")[0].replace("exp", "shadow "), count,
                                        "" if count == "1" else "s")
    elif thing.startswith("wave:"):
        what = "wave indicator " + thing[5:]
    else:
        what = {"mega": "mega speck", "void": "anti speck", "tick": "tick", "sparkle": "sparkles", "puff": "anti speck's puff",
                "gone": "empty tile", "board": "empty board with a tick", "tile": "barrage tile", "chest": "loot chest", "->": "arrow",
                "+": "plus"}.get(thing, '"%s"' % thing)
    return " ".join([what] + [MARK_WORDS[m.split(":")[0]](m.partition(":")[2]) for m in marks])


def one_line(pic):
    """The row a picture's words stand on, when they stand on one line."""
    stands = {w[4] for w in pic.info.get("words", ())}
    return stands.pop() if len(stands) == 1 else None


def lay_row(pics, gap=GAP):
    """Pictures side by side, `gap` apart, centred on one middle row; the
    words among them on one baseline (a picture with two lines of words
    keeps its own)."""
    w = sum(p.width for p in pics) + gap * (len(pics) - 1)
    said = [p for p in pics if one_line(p) is not None]
    above = max((one_line(p) for p in said), default=0)
    below = max((p.height - one_line(p) for p in said), default=0)
    h = max([p.height for p in pics] + [above + below])
    stand = (h - above - below) // 2 + above
    row = ui.blank(w, h)
    x = 0
    for p in pics:
        if one_line(p) is None:
            place(row, p, x, (h - p.height) // 2)
        else:
            ui.on_line(row, p, x, 0, h, stand)
        x += p.width + gap
    return row


def picture_row(tokens, font, W, H):
    """The row of a picture's things (a double space a wider gap), its
    things drawn as large as the frame lets the whole row stand in it."""
    size = H - 2
    while True:
        pics = []
        for t in tokens.split(" "):
            pics.append(ui.blank(6, 1) if not t else item_pic(t, size, font))
        row = lay_row(pics)
        if (row.width <= W - 2 and row.height <= H - 2) or size <= 8:
            break
        size -= 1
    if row.width > W or row.height > H:
        raise ValueError("the picture %r does not fit %d x %d" % (tokens, W, H))
    return row


def paint_picture(tokens, font):
    """A picture: its row centred in the frame (on a band, for a row
    written "band|...")."""
    def paint(W, H):
        band = tokens.startswith("band|")
        row = picture_row(tokens[5:] if band else tokens, font, W - (8 if band else 0), H - (6 if band else 0))
        img = ui.blank(W, H)
        if band:
            plate = ui.panel(min(W, row.width + 16), min(H, row.height + 6), 0x7A3AA8, radius=4)
            place(img, plate, (W - plate.width) // 2, (H - plate.height) // 2)
        place(img, row, (W - row.width) // 2, (H - row.height) // 2)
        return img
    return paint


def paint_both(tokens, text, font):
    """A small picture at the left, its words beside it."""
    def paint(W, H):
        row = lay_row([item_pic(t, H - 3, font) for t in tokens.split(" ")])
        img = ui.blank(W, H)
        place(img, row, 2, (H - row.height) // 2)
        lay_text(img, text, font, row.width + 6, W)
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
                add(name, "tut", w, h, "picture and words: %s; %s" % (
                    ", ".join(map(described, pic.split(" "))), words),
                    paint_both(pic, words, font))
            elif text.startswith("pic:"):
                band, tokens = text[4:].startswith("band|"), text[4:].replace("band|", "")
                add(name, "tut", w, h, "picture: " + ("on a banner: " if band else "") +
                    ", ".join(d for d in map(described, tokens.split(" ")) if d),
                    paint_picture(text[4:], font))
            else:
                add(name, "tut", w, h, "words: " + text, paint_text(text, font))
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
