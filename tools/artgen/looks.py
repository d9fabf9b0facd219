"""The look of every character: body colours, headgear, held item, face."""

from content import UNITS, ENEMIES, LINEAGES, PROTECTEES
from chars import SKIN, SKIN_GREEN, BONE

# Lineage units: abbreviation -> look (the body colour is the kind's colour)
_UNIT = {
    "WZD": dict(hat="wizard", weapon="staff", wcol=0x7FD0FF),
    "SOR": dict(hat="wizard", weapon="staff", wcol=0xFF7A3C, cape=0x2A3F7A),
    "WRL": dict(hat="hood", weapon="wand", wcol=0xB36BFF, mouth="frown"),
    "MGI": dict(hat="tophat", weapon="cards", hatcol=0x2B2B3A, cape=0x8A1F2F),
    "RNG": dict(hat="hood", weapon="bow", hatcol=0x3F7F2E),
    "HWM": dict(hat="tophat", weapon="gun", hatcol=0x3B2A22, mouth="frown"),
    "MSK": dict(hat="campaign", weapon="gun", hatcol=0x2F5FA8, cape=0x2F5FA8),
    "SNP": dict(hat="cap", weapon="gun", hatcol=0x4B5B2B, eyes="glow", eye_col=0xFF4040),
    "THF": dict(hat="bandana", weapon="dagger", hatcol=0x3D5B46),
    "NIN": dict(hat="mask", weapon="dagger", hatcol=0x2B2433, skin=0x5F4F6F),
    "ASN": dict(hat="hood", weapon="sword", hatcol=0x9AA0A6, mouth="none"),
    "BNT": dict(hat="stetson", weapon="gun", hatcol=0x6B4A2B, cape=0x7A6A5A),
    "PRS": dict(hat="halo", weapon="book", wcol=0xE8C547),
    "SCH": dict(hat="cap", weapon="book", wcol=0x8A3A3A, hatcol=0x2B2B4A),
    "ALC": dict(hat="hood", weapon="flask", wcol=0x7CFF6B, hatcol=0x3A7F9F),
    "SCI": dict(hat="sunglasses", weapon="flask", wcol=0xFF5AD0),
    "BAR": dict(hat="horns", weapon="axe", skin=0xE8B088),
    "VIK": dict(hat="helmet", weapon="axe", hatcol=0xB8C2CC),
    "WAR": dict(hat="helmet", weapon="sword", hatcol=0xC9A227, cape=0xA8322D),
    "PLD": dict(hat="helmet", weapon="shield", hatcol=0xDDE6EE, wcol=0x3F7FD0, cape=0xF0F0F0),
    "NCR": dict(hat="hood", weapon="staff", wcol=0x9CFF6A, skin=0xC8D0C0, robe=True),
    "VMP": dict(hat=None, weapon=None, skin=0xE8E0E8, mouth="fangs", cape=0x3A0A12),
    "WDR": dict(hat="spiky", weapon="staff", wcol=0xFF9A2A, hatcol=0x3A7F3A),
    "PLG": dict(hat="beak", weapon="staff", wcol=0x9CFF6A, hatcol=0x2A2A30, robe=True),
    "CON": dict(hat="cap", weapon="whistle", hatcol=0x23305A),
    "SHR": dict(hat="stetson", weapon="gun", hatcol=0x8A5A2B),
    "MNT": dict(hat="campaign", weapon=None, hatcol=0x6B4A2B, legs=0x23305A),
    "FBI": dict(hat="sunglasses", weapon="gun", skin=SKIN),
    "CHO": dict(hat=None, weapon="book", wcol=0xC94A4A, robe=True, mouth="open"),
    "MIN": dict(hat="cap", weapon="lute", hatcol=0x7A2A8A),
    "CMP": dict(hat=None, weapon="wand", wcol=0xFFFFFF, cape=0x2B2B3A),
    "RCK": dict(hat="spiky", weapon="lute", hatcol=0x2B2B30, wcol=0xE03030),
}


def unit_look(abbr):
    name, lineage, level, col, _ = UNITS[abbr]
    look = dict(body=col, skin=SKIN, hatcol=LINEAGES[lineage][1])
    look.update(_UNIT[abbr])
    # stronger units stand taller
    look.setdefault("height", 0.9 + 0.07 * level)
    look["glow"] = LINEAGES[lineage][1]
    return look


_ENEMY_BODY = {
    "bandit": dict(hat="bandana", weapon="dagger", mouth="frown"),
    "goblin": dict(hat="ears", weapon="club", skin=SKIN_GREEN, head=1.15, height=0.8, mouth="fangs"),
    "goblinmage": dict(hat="wizard", weapon="staff", skin=SKIN_GREEN, head=1.1, height=0.8, wcol=0xFF9A2A),
    "orc": dict(hat="horns", weapon="club", skin=0x6FA35A, width=1.35, height=1.1, mouth="fangs"),
    "robed": dict(hat="hood", weapon="staff", robe=True, wcol=0x9CFFEA),
    "wizard": dict(hat="wizard", weapon="staff", robe=True, wcol=0xFF3A6A, eyes="glow", eye_col=0xFF3030),
    "imp": dict(kind="imp"),
    "eye": dict(kind="eye"),
    "raven": dict(kind="raven"),
    "medusa": dict(hat="snakes", weapon=None, skin=0x9ED08A, robe=True, eyes="glow", eye_col=0xFFE45C),
    "reaper": dict(hat="hood", weapon="scythe", float=True, skin=0x20202A, eyes="glow", eye_col=0xFF4040, mouth="none"),
    "skeleton": dict(hat=None, weapon="sword", skin=BONE, legs=BONE, mouth="fangs", eyes="glow", eye_col=0x202020),
    "zombie": dict(hat=None, weapon=None, skin=0x9DBB86, mouth="open", lean_base=2),
    "chicken": dict(kind="chicken"),
    "frog": dict(kind="frog"),
    "shade": dict(hat="hood", weapon="wand", float=True, skin=0x1A1A24, eyes="glow", eye_col=0xC080FF, mouth="none"),
    "demon": dict(hat="horns", weapon="club", skin=0xE0503A, width=1.5, height=1.2, mouth="fangs",
                  eyes="glow", eye_col=0xFFE45C, cape=0x5A1010),
    "dragon": dict(hat="horns", weapon=None, skin=0xE1DA00, width=1.6, height=1.1, mouth="fangs",
                   cape=0x8A7A00, legs=0x8A7A00),
    "hydra": dict(hat="snakes", hair=0x2E9EB8, weapon=None, skin=0x3CC1D9, width=1.5, height=1.1, mouth="fangs"),
    "lich": dict(hat="crown", weapon="staff", float=True, skin=BONE, eyes="glow", eye_col=0x8AF0FF,
                 wcol=0x8573F3, mouth="fangs"),
}


def enemy_look(kind):
    abbr, name, col, body, charges, looping, boss, _ = ENEMIES[kind]
    look = dict(body=col, hatcol=col)
    look.update(_ENEMY_BODY[body])
    if body in ("bandit", "robed", "wizard"):
        look["hatcol"] = col
        look["body"] = col
    if body in ("goblin", "orc", "zombie") and kind > 20:
        look["skin"] = col   # the coloured variants change their skin
    if body == "medusa":
        look["hair"] = col
    look["glow"] = 0xFF6A6A if not charges else 0xB0E0FF
    return look


def protectee_look(abbr):
    col = PROTECTEES[abbr]
    look = dict(body=col, robe=abbr in ("PRINCESS", "QUEEN"), hatcol=col)
    look["hat"] = {"PRINCESS": "tiara", "PRINCE": "tiara", "QUEEN": "crown",
                   "KING": "crown", "BARON": "tophat"}[abbr]
    if abbr == "KING":
        look["cape"] = 0x8A1F2F
    if abbr == "QUEEN":
        look["cape"] = 0x4A2A7A
    if abbr == "BARON":
        look["hatcol"] = 0x2B2B3A
    return look
