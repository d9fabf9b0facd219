"""The look of every character: body colours, headgear, held item, face."""

from content import UNITS, ENEMIES, LINEAGES, PROTECTEES
from chars import SKIN, SKIN_GREEN, BONE

# Lineage units: abbreviation -> look (the body colour is the kind's colour).
# Each unit has headgear and a held item of its own; they all wear a badge of
# their lineage's speck shape.
_UNIT = {
    "WZD": dict(hat="wizard", weapon="staff", wcol=0x7FD0FF),
    "SOR": dict(hat="flame", weapon="fireball", cape=0x2A3F7A),
    "WRL": dict(hat="horned_hood", hatcol=0x3A2A4A, weapon="tome", wcol=0x6A3A8A, mouth="frown", robe=True),
    "MGI": dict(hat="rabbit_tophat", weapon="magicwand", hatcol=0x2B2B3A, cape=0x8A1F2F, offhand="cards"),
    "RNG": dict(hat="hood", weapon="bow", hatcol=0x3F7F2E, offhand="quiver"),
    "HWM": dict(hat="tricorn", hat2="mask", weapon="gun", hatcol=0x3B2A22, mouth="frown"),
    "MSK": dict(hat="plumed", weapon="musket", hatcol=0x2F5FA8, cape=0x2F5FA8),
    "SNP": dict(hat="beret", weapon="rifle", hatcol=0x4B5B2B, eyes="glow", eye_col=0xFF4040),
    "THF": dict(hat="bandana", weapon="dagger", hatcol=0x3D5B46, offhand="sack"),
    "NIN": dict(hat="headband", weapon="dualdagger", hatcol=0x2B2433, skin=0x5F4F6F),
    "ASN": dict(hat="pointed_hood", weapon="dualdagger", hatcol=0x9AA0A6, mouth="none", offhand="dagger"),
    "BNT": dict(hat="wide_brim", weapon="net", hatcol=0x6B4A2B, cape=0x7A6A5A),
    "PRS": dict(hat="halo", weapon="book", wcol=0xE8C547, robe=True),
    "SCH": dict(hat="mortarboard", weapon="tome", wcol=0x8A3A3A, hatcol=0x2B2B4A),
    "ALC": dict(hat="goggles", weapon="bigflask", wcol=0x7CFF6B, hatcol=0x7A4A2A),
    "SCI": dict(hat="wildhair", hat2="sunglasses", weapon="tube", wcol=0xFF5AD0),
    "BAR": dict(hat="mane", weapon="greataxe", skin=0xE8B088),
    "VIK": dict(hat="viking", weapon="axe", hatcol=0xB8C2CC, offhand="roundshield", offcol=0xA8322D, beard=0xE8A040),
    "WAR": dict(hat="crest", weapon="greatsword", hatcol=0xC9A227, cape=0xA8322D),
    "PLD": dict(hat="greathelm", weapon="hammer", hatcol=0xDDE6EE, offhand="shield", offcol=0x3F7FD0, cape=0xF0F0F0),
    "NCR": dict(hat="hood", weapon="skullstaff", wcol=0x9CFF6A, skin=0xC8D0C0, robe=True),
    "VMP": dict(hat="collar", hat2="widow", weapon=None, skin=0xE8E0E8, mouth="fangs", cape=0x3A0A12),
    "WDR": dict(hat="tribal", weapon="skullstaff", wcol=0xFF9A2A, offhand="torch"),
    "PLG": dict(hat="plague", weapon="lantern", hatcol=0x2A2A30, robe=True),
    "CON": dict(hat="bobby", weapon="truncheon", hatcol=0x23305A, offhand="lantern", belly=True),
    "SHR": dict(hat="stetson", weapon="gun", hatcol=0x8A5A2B, badgecol=0xFFE45C, offhand="gun"),
    "MNT": dict(hat="campaign", weapon="lance", wcol=0xFFFFFF, hatcol=0x6B4A2B, legs=0x23305A, beard=0x6B4A2B),
    "FBI": dict(hat="slick", weapon="smg", skin=SKIN, offhand="briefcase", cape=0x2B2B30),
    "CHO": dict(hat="ruff", weapon="hymn", robe=True, mouth="open"),
    "MIN": dict(hat="feather_cap", weapon="lute", hatcol=0x7A2A8A),
    "CMP": dict(hat="wig", weapon="baton", cape=0x2B2B3A),
    "RCK": dict(hat="mohawk", hat2="sunglasses", weapon="guitar", hatcol=0x2B2B30, wcol=0xE03030),
}


def unit_look(abbr):
    name, lineage, level, col, _ = UNITS[abbr]
    look = dict(body=col, skin=SKIN, hatcol=LINEAGES[lineage][1])
    look.update(_UNIT[abbr])
    # stronger units stand taller
    look.setdefault("height", 0.9 + 0.07 * level)
    look["glow"] = LINEAGES[lineage][1]
    look["badge"] = LINEAGES[lineage][0]
    look.setdefault("badgecol", LINEAGES[lineage][1])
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
    "skeleton": dict(hat=None, weapon="sword", offhand="roundshield", offcol=0x8A8A92, skin=BONE, legs=BONE, mouth="fangs", eyes="glow", eye_col=0x202020),
    "zombie": dict(hat=None, weapon=None, skin=0x9DBB86, mouth="open", lean_base=2),
    "chicken": dict(kind="chicken"),
    "frog": dict(kind="frog"),
    "shade": dict(hat="hood", weapon="wand", float=True, skin=0x1A1A24, eyes="glow", eye_col=0xC080FF, mouth="none"),
    "demon": dict(hat="horns", weapon="club", skin=0xE0503A, width=1.5, height=1.2, mouth="fangs",
                  eyes="glow", eye_col=0xFFE45C, cape=0x5A1010),
    "dragon": dict(kind="dragon", skin=0xE1DA00),
    "hydra": dict(kind="hydra", skin=0x3CC1D9),
    "lich": dict(hat="crown", weapon="staff", float=True, skin=BONE, eyes="glow", eye_col=0x8AF0FF,
                 wcol=0x8573F3, mouth="fangs"),
}


# Kinds that share a body: the headgear and held item that tell each apart.
_ENEMY_KIND = {
    "BANDIT": dict(hat="bandana", weapon="dagger"),
    "BANDIT_YELLOW": dict(hat="straw_hat", weapon="sack", mouth="open", arms_up=True),
    "BANDITHEALER": dict(hat="hood", weapon="crossstaff", wcol=0xFFFFFF),
    "BANDITORACLE": dict(hat="veil", weapon="crystal"),
    "BANDITPROPHET": dict(hat="mitre", weapon="scroll", beard=0xE8E8E8),
    "GOBLIN": dict(hat="ears", weapon="club"),
    "GOBLIN_BLUE": dict(hat="ears_crest", weapon="torch"),
    "ORC": dict(hat="horns", weapon="club"),
    "ORC_BLUE": dict(hat="ice_crown", weapon="icicle"),
    "ORC_GREY": dict(hat="stone_slab", weapon="boulder", hatcol=0x9A948C),
    "ORC_GREEN": dict(hat="nightcap", weapon=None, belly=True, hatcol=0x6A8AD0, mouth="open"),
    "IMP": dict(weapon="trident"),
    "IMP_BLUE": dict(hat="ram_horns", weapon=None, wingspan=1.6, horncol=0x5A6A7A),
    "MEDUSA": dict(weapon="spear", offhand="shield", offcol=0xC9A227),
    "MEDUSA_BLUE": dict(hat2="tallcrown", weapon="crystal"),
    "REAPER": dict(hat="hood", weapon="sickle", offhand="lantern"),
    "REAPER_BLACK": dict(hat="pointed_hood", weapon="great_scythe", cape=0x1A1A20),
    "ZOMBIE": dict(hat="bandage"),
    "ZOMBIE_BLUE": dict(hat="brain", weapon="claw", wcol=0x9DAEC5),
    "ZOMBIE_PURPLE": dict(hat="torn_tophat", weapon="shovel", hatcol=0x3A3040),
    "SHADE_THF": dict(hat="bandana", weapon="dualdagger"),
    "SHADE_WZD": dict(hat="wizard", weapon="staff", wcol=0xC080FF),
    "SHADE_RNG": dict(hat="pointed_hood", weapon="bow"),
    "SHADE_NCR": dict(hat="horned_hood", weapon="skullstaff", wcol=0xC080FF),
    "FROG_GREEN": dict(hat=None),
    "FROG_BLUE": dict(hat="big_crown", weapon="sceptre"),
    "BOSS_DEMON": dict(hat="big_horns", weapon="club"),
    "BOSS_DEMON_EXP": dict(hat="horns", weapon="trident", wings=0x3A1A5A, wingspan=1.4, eye_col=0xC080FF),
    "BOSS_LICH": dict(hat="big_crown", weapon="skullstaff", offhand="tome", offcol=0x5A3A8A),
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
    look.update(_ENEMY_KIND.get(abbr, {}))
    return look


# Protectees: each has a crown or hat, a held item and a cut of its own.
_PROTECTEE = {
    "KING": dict(hat="big_crown", weapon="sceptre", cape=0x8A1F2F, beard=0xC8C0B8, belly=True),
    "QUEEN": dict(hat="tallcrown", weapon="fan", wcol=0xF4D0E8, robe=True, cape=0x4A2A7A),
    "PRINCE": dict(hat="circlet", weapon="sword"),
    "PRINCESS": dict(hat="hennin", weapon="rose", robe=True),
    "BARON": dict(hat="tophat", weapon="cane", hatcol=0x2B2B3A, belly=True, eyes="monocle"),
}


def protectee_look(abbr):
    look = dict(body=PROTECTEES[abbr], hatcol=PROTECTEES[abbr])
    look.update(_PROTECTEE[abbr])
    return look
