"""The game's content tables as far as the art needs them.

Every pattern-named frame (specks, obstacles, buffs, lineage units, enemies,
protectees, strikers, effects, statuses) is enumerated from the tables in this
module, so checking the art against the game's content means checking this
file. Colours are the kinds' own colours; the frame counts are the art's.
"""

# Lineage id -> (abbreviation, colour, tile stripe colour of the coloured grid)
LINEAGES = {
    1: ("MAGICAL", 0x5480F6, 0x2B85FF),
    2: ("RANGED", 0x7BD24D, 0x63FF4A),
    3: ("ROGUE", 0x5F8776, 0x436749),
    4: ("WARMONGER", 0xFEC13E, 0xFFAD0E),
    5: ("MACABRE", 0x4E5672, 0x232332),
    6: ("WISE", 0xD4E4DE, 0xE7F1FF),
    7: ("LAWMEN", 0x5FD9FC, 0x4ECDF4),
    8: ("MUSICAL", 0xFF8DD4, 0xFF8DD4),
}

# Stage-specific stripe colours: (stage, lineage abbreviation) -> colour
LINEAGE_TILES_SPECIFIC = {
    (1, "ROGUE"): 0x476D4E,
    (2, "RANGED"): 0x51FF3B,
    (2, "ROGUE"): 0x2A7934,
}

# Level-1 specks: abbreviation -> (lineage id, colour)
SPECKS = {
    "SK_WISE": (6, 0xA5C2DD),
    "SK_WARMONGER": (4, 0xFEAE33),
    "SK_RANGED": (2, 0x46C169),
    "SK_MAGICAL": (1, 0x3C71F5),
    "SK_ROGUE": (3, 0x8B8B8B),
    "SK_MACABRE": (5, 0x4E5672),
    "SK_LAWMEN": (7, 0x5FD9FC),
    "SK_MUSICAL": (8, 0xFF8DD4),
}

# Lineage units: abbreviation -> (display name, lineage id, level, colour,
# frame of the "proc" animation at which the action takes effect)
UNITS = {
    "WZD": ("WIZARD", 1, 2, 0x448CD2, 5),
    "RNG": ("RANGER", 2, 2, 0x61B648, 6.5),
    "THF": ("THIEF", 3, 2, 0x69AD7C, 4.5),
    "PRS": ("PRIEST", 6, 2, 0xFCF6EE, 5),
    "BAR": ("BARBARIAN", 4, 2, 0xFFDB5F, 7),
    "NCR": ("NECROMANCER", 5, 2, 0x905CB8, 4),
    "CON": ("CONSTABLE", 7, 2, 0x666566, 5),
    "CHO": ("CHORISTER", 8, 2, 0xF9F3EB, 6),
    "SOR": ("SORCERER", 1, 3, 0x6881B0, 4.5),
    "HWM": ("HIGHWAYMAN", 2, 3, 0x8A7669, 4),
    "NIN": ("NINJA", 3, 3, 0x5F4F6F, 5.5),
    "SCH": ("SCHOLAR", 6, 3, 0xA3A1DC, 13),
    "VIK": ("VIKING", 4, 3, 0xFCF126, 4.8),
    "VMP": ("VAMPIRE", 5, 3, 0xD4241B, 4),
    "SHR": ("SHERIFF", 7, 3, 0xAE7643, 3),
    "MIN": ("MINSTREL", 8, 3, 0xAE149A, 10),
    "WRL": ("WARLOCK", 1, 4, 0x76608C, 9),
    "MSK": ("MUSKETEER", 2, 4, 0x56C675, 6),
    "ASN": ("ASSASSIN", 3, 4, 0xC3C8CA, 4.5),
    "ALC": ("ALCHEMIST", 6, 4, 0x68CCF4, 4),
    "WAR": ("WARLORD", 4, 4, 0xD68949, 8.6),
    "WDR": ("WITCHDOCTOR", 5, 4, 0x5D74C8, 4),
    "MNT": ("MOUNTIE", 7, 4, 0xD60000, 3),
    "CMP": ("COMPOSER", 8, 4, 0x9A9999, 8),
    "MGI": ("MAGICIAN", 1, 5, 0x8D898F, 6),
    "SNP": ("SNIPER", 2, 5, 0x697349, 9.5),
    "BNT": ("BOUNTY HUNTER", 3, 5, 0xBBD4D5, 14),
    "SCI": ("SCIENTIST", 6, 5, 0xB1FFFF, 8.5),
    "PLD": ("PALADIN", 4, 5, 0x93D1F1, 4.5),
    "PLG": ("PLAGUE BEARER", 5, 5, 0x48444A, 4),
    "FBI": ("SPECIAL AGENT", 7, 5, 0x878189, 5),
    "RCK": ("ROCKER", 8, 5, 0xF895CE, 5),
}

# Buff tiles (animated under "e/buffs/<abbr>/"): abbreviation -> colour
BUFFS = {
    "BF_RNDLINEAGELOCK": 0x699E34,
    "BF_5THTIER": 0xA6FFFF,
    "BF_LINEACT": 0x528A8B,
    "BF_LINEHEAL": 0x8A527A,
}

# Obstacles: abbreviation -> (stage, shape)
OBSTACLES = {
    "ObsStg1_ROCK": (1, "rock"),
    "ObsStg1_TREE": (1, "tree"),
    "ObsStg2_ROCK": (2, "rock"),
    "ObsStg2_ICE": (2, "ice"),
    "ObsStg3_ROCK": (3, "rock"),
    "ObsStg3_LAVA": (3, "lava"),
    "ObsStg4_CACTUS": (4, "cactus"),
    "ObsStg4_ROCK": (4, "rock"),
    "ObsStg5_BARREL": (5, "barrel"),
    "ObsStg5_ROCK": (5, "rock"),
    "ObsStg6_SHRUB": (6, "shrub"),
    "ObsStg6_ROCK": (6, "rock"),
}

# Line tiles: abbreviation -> colour (they are drawn as the action tile)
LINE_TILES = {"LN_ACT": 0x528A8A, "LN_HEAL": 0x8A527F}

# Stages 1-6: name, ground colour, accent colour
STAGES = {
    1: ("GRASSLAND", 0x6DBE45, 0x3F8A2E),
    2: ("ICELAND", 0xBFE6F2, 0x6FA8C8),
    3: ("VOLCANO", 0x8A4B3C, 0xE2572B),
    4: ("DESERT", 0xE8C77A, 0xB8893E),
    5: ("INDUSTRIAL", 0x8E939A, 0x5A5F66),
    6: ("TEMPLE", 0x9FB08A, 0x6E7D5B),
}

# Enemy kinds: id -> (abbreviation, display name, colour, body, charges,
# looping motion, boss, proc frame)
ENEMIES = {
    1: ("BANDIT", "BANDIT", 0x1F70DB, "bandit", False, False, False, 9.5),
    2: ("GOBLIN", "GOBLIN", 0x4DDB52, "goblin", False, False, False, 6.2),
    3: ("ORC", "ORC", 0x55A071, "orc", False, False, False, 13),
    4: ("BANDITHEALER", "BANDIT HEALER", 0xC74231, "robed", True, False, False, 4),
    5: ("GOBLINMAGE", "GOBLIN MAGE", 0xE0BB7A, "goblinmage", True, False, False, 4),
    6: ("EVILWIZARD", "EVIL WIZARD", 0xBC4067, "wizard", True, False, False, 6),
    7: ("IMP", "IMP", 0xFC7073, "imp", False, True, False, 5),
    8: ("EYE", "FLOATING EYE", 0xF3586A, "eye", False, True, False, 4),
    9: ("RAVEN", "UNDEAD RAVEN", 0x90979E, "raven", False, True, False, 7),
    10: ("MEDUSA", "MEDUSA", 0xB17A99, "medusa", False, False, False, 5.5),
    11: ("REAPER", "REAPER", 0x6978A7, "reaper", False, False, False, 6.5),
    12: ("SKELETON", "SKELETON", 0xDBD8D3, "skeleton", False, False, False, 9.5),
    13: ("ZOMBIE", "ZOMBIE", 0xA5C59D, "zombie", False, False, False, 6),
    14: ("BANDITORACLE", "BANDIT ORACLE", 0xBD3D3D, "robed", True, False, False, 4),
    15: ("BANDITPROPHET", "BANDIT PROPHET", 0x3DB8BD, "robed", True, False, False, 4),
    16: ("CHICKEN", "CHICKEN", 0xFF9D11, "chicken", False, True, False, 6),
    17: ("FROG_GREEN", "POROGGO", 0x5DB228, "frog", False, False, False, 9),
    18: ("FROG_BLUE", "HIGH POROGGO", 0x339AD8, "frog", False, False, False, 8),
    19: ("SHADE_THF", "CORRUPTED THIEF", 0x476F52, "shade", True, False, False, 4),
    20: ("SHADE_WZD", "CORRUPTED WIZARD", 0x46658C, "shade", True, False, False, 4),
    21: ("SHADE_RNG", "CORRUPTED RANGER", 0x017D50, "shade", True, False, False, 4),
    22: ("SHADE_NCR", "CORRUPTED NECROMANCER", 0x6C3795, "shade", True, False, False, 4),
    23: ("GOBLIN_BLUE", "GOBLIN INSTIGATOR", 0x6EC1D5, "goblin", False, False, False, 6.2),
    24: ("ORC_BLUE", "FROZEN ORC", 0x45C2C9, "orc", False, False, False, 13),
    25: ("ORC_GREY", "STONE ORC", 0x8D827B, "orc", False, False, False, 13),
    26: ("ZOMBIE_BLUE", "MUTATED ZOMBIE", 0x9DAEC5, "zombie", False, False, False, 6),
    27: ("REAPER_BLACK", "GRIM REAPER", 0x6D7978, "reaper", False, False, False, 6.5),
    28: ("IMP_BLUE", "GARGOYLE", 0x7DB6EF, "imp", False, True, False, 5),
    29: ("ZOMBIE_PURPLE", "ASHEN ZOMBIE", 0xBEA4B7, "zombie", False, False, False, 6),
    30: ("BANDIT_YELLOW", "PANICKED BANDIT", 0xB0AE6B, "bandit", False, False, False, 9.5),
    31: ("ORC_GREEN", "SLOTHFUL ORC", 0x69A34C, "orc", False, False, False, 13),
    32: ("MEDUSA_BLUE", "MEDUSA MYSTIC", 0xB875D9, "medusa", False, False, False, 5.5),
    50: ("BOSS_DEMON", "DEMON BOSS", 0xFC7B4E, "demon", False, False, True, 8),
    51: ("BOSS_DRAGON", "DRAGON BOSS", 0xE1DA00, "dragon", False, True, True, 5),
    52: ("BOSS_HYDRA", "HYDRA BOSS", 0x3CC1D9, "hydra", False, False, True, 8),
    53: ("BOSS_LICH", "LICH BOSS", 0x8573F3, "lich", False, False, True, 7),
    54: ("BOSS_DEMON_EXP", "DEMON BOSS", 0xFC7B4B, "demon", False, False, True, 8),
}

# Kinds that share another kind's information page (info-overlay abbreviation)
ENEMY_ALT_ABBR = {23: 2, 24: 3, 25: 3, 31: 3, 26: 13, 29: 13, 27: 11, 28: 7,
                  30: 1, 32: 10, 54: 50}

# Enemies and specks shown on the menu's intro screen (atlas "intro")
INTRO_ENEMIES = (1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 17, 18, 22, 21, 19, 20)

# Protectees: abbreviation -> colour of their clothes
PROTECTEES = {
    "PRINCESS": 0xE86FB0,
    "PRINCE": 0x4F7FE0,
    "QUEEN": 0x9B4FD0,
    "KING": 0xD8342C,
    "BARON": 0x3FA06A,
}

# Striker image names: abbreviation -> (frames of "/anim/", leaves a trail,
# look). Several striker kinds share one abbreviation.
STRIKERS = {
    "WZD": (4, True, "bolt"), "RNG": (1, False, "arrow"),
    "THF": (1, False, "dagger"), "PRS": (4, True, "holy"),
    "BAR": (1, False, "axe"), "NCR": (4, True, "skull"),
    "SOR": (6, True, "fireball"), "HWM": (1, False, "bullet"),
    "ASN": (1, False, "dagger"), "SCH": (4, True, "book"),
    "VIK": (1, False, "axe"), "WDR": (4, True, "skull"),
    "WRL": (1, False, "orb"), "MSK": (1, False, "bullet"),
    "NIN": (1, False, "star"), "ALC": (1, False, "flask"),
    "PLG": (4, True, "plague"), "MGI": (4, True, "card"),
    "SNP": (1, False, "bullet"), "BNT": (9, False, "net"),
    "SCI": (4, True, "flask"), "PLD": (6, False, "holy"),
    "VMP": (4, True, "bat"), "CON": (4, True, "whistle"),
    "CHO": (4, True, "note"), "SHR": (1, False, "bullet"),
    "MIN": (1, False, "note"), "MNT": (4, False, "moose"),
    "CMP": (6, False, "note"), "FBI": (6, True, "bullet"),
    "RCK": (6, False, "bolt"),
    "E_DAGGER": (1, False, "dagger"), "E_BOULDER": (1, False, "rock"),
    "E_STONE": (1, False, "rock"), "CURE": (4, True, "holy"),
    "E_GOBMAGESPELL": (4, True, "orb"), "E_EVILWZDSPELL": (4, True, "fireball"),
    "E_IMPSPELL": (4, True, "fireball"), "E_EYESPELL": (4, True, "bolt"),
    "E_RAVENSPELL": (4, False, "feather"), "E_MEDUSASPELL": (4, True, "orb"),
    "E_REAPERSPELL": (4, True, "skull"), "E_SKELEBONE": (1, False, "bone"),
    "E_ZOMBIEBLOB": (1, False, "blob"), "E_BOSS_DEMON": (6, True, "fireball"),
    "E_BOSS_DRAGON": (6, True, "fireball"), "E_BOSS_HYDRA": (6, True, "orb"),
    "E_BOSS_LICH": (6, True, "skull"), "E_FROG_GREEN": (4, True, "blob"),
    "E_FROG_BLUE": (4, True, "blob"), "E_SHADE_WZD": (4, True, "orb"),
    "E_SHADE_NCR": (4, True, "skull"), "E_SHADE_RNG": (4, True, "orb"),
    "E_SHADE_THF": (4, True, "orb"),
}
# The two stages of the warlord's ground strike: frames 0-4 per stage 1-6
GROUND_STRIKES = ("GROUNDSTRIKE", "GROUNDSTRIKE_PT2")
TRAIL_FRAMES = 3

# Visual effects: abbreviation -> (frames, width, height, zero-padded names)
EFFECTS = {
    "DUST": (9, 64, 64, False),
    "SPARKLE": (14, 64, 56, True),
    "CURE": (15, 64, 56, True),
    "HAIL": (9, 64, 64, True),
    "ANTI": (9, 64, 64, True),
    "CHEMICALS_RED": (9, 64, 64, True),
    "DEFLECT_BUBBLE": (5, 56, 56, True),
    "LINEACT": (1, 52, 54, True),
    "WHITEDUST": (7, 64, 56, True),
}
LINEAGE_SPARKLE_FRAMES = 14

# Status ids in order -> abbreviation
STATUSES = ("NONE", "PROTECT", "SPEED_UP", "SPEED_DOWN", "CRITICAL", "MISS",
            "PLUSHP", "TURNCOUNT_PLUS_1", "TURNCOUNT_PLUS_2",
            "TURNCOUNT_PLUS_3", "TURNCOUNT_PLUS_4", "TURNCOUNT_MINUS",
            "CHARGING", "STUNNED", "POISONED", "PLAGUED", "PANACEA",
            "CELERITY", "NO_EFFECT", "BLINDED", "TRANSFIXED", "HOT",
            "NIGHTMARE", "INVISIBLE", "PETRIFIED", "FROZEN", "THROAT_STAB",
            "TURNCOUNT_PLUS_5", "TURNCOUNT_PLUS_6", "TAR", "DEFLECT", "FURY",
            "VULNERABLE", "EXPOSED", "UNCLOAKED", "TRANSMUTED", "DOPPELGANGER")

# Status pop-up words ("ui/statuses/<abbr>"): the listed ones plus SPEED_UP and
# SPEED_DOWN, which a status change can also announce.
STATUS_WORDS = {
    "BLINDED": "BLINDED", "CELERITY": "CELERITY", "CHARGING": "CHARGING",
    "CRITICAL": "CRITICAL", "DEFLECT": "DEFLECT",
    "DOPPELGANGER": "DOPPELGANGER", "EXPOSED": "EXPOSED", "FROZEN": "FROZEN",
    "FURY": "FURY", "HOT": "HEALING", "INVISIBLE": "INVISIBLE",
    "MISS": "MISS", "NIGHTMARE": "NIGHTMARE", "NONE": "", "NO_EFFECT": "NO EFFECT",
    "PANACEA": "PANACEA", "PETRIFIED": "PETRIFIED", "PLAGUED": "PLAGUED",
    "PLUSHP": "+HP", "POISONED": "POISONED", "PROTECT": "PROTECT",
    "STUNNED": "STUNNED", "TAR": "TARRED", "THROAT_STAB": "THROAT STAB",
    "TRANSFIXED": "TRANSFIXED", "TRANSMUTED": "TRANSMUTED",
    "TURNCOUNT_MINUS": "TURNS -1", "TURNCOUNT_PLUS_1": "TURNS +1",
    "TURNCOUNT_PLUS_2": "TURNS +2", "TURNCOUNT_PLUS_3": "TURNS +3",
    "TURNCOUNT_PLUS_4": "TURNS +4", "TURNCOUNT_PLUS_5": "TURNS +5",
    "TURNCOUNT_PLUS_6": "TURNS +6", "UNCLOAKED": "UNCLOAKED",
    "VANISH": "VANISH", "VULNERABLE": "VULNERABLE",
    "SPEED_UP": "SPEED UP", "SPEED_DOWN": "SPEED DOWN",
}

# Mini status icons ("ui/ministfx/<abbr>"): the ones the status row shows
MINI_STATUSES = ("BLINDED", "CELERITY", "DEFLECT", "EXPOSED", "FROZEN",
                 "FURY", "HOT", "NIGHTMARE", "PETRIFIED", "PLAGUED",
                 "POISONED", "PROTECT", "TAR", "TRANSFIXED", "VULNERABLE",
                 "INVISIBLE", "UNCLOAKED", "STUNNED")

# Status pages of the information overlay: one body for every status an
# entity can hold (the timed statuses the combatants register, with
# TRANSFIXED, and the speck's PETRIFIED), the no-status page NONE and the
# pages the content tables name (DOPPELGANGER, FROG_BLUE).
INFO_STATUSES = ("BLINDED", "CELERITY", "DEFLECT", "DOPPELGANGER", "EXPOSED",
                 "FROG_BLUE", "FROZEN", "FURY", "HOT", "INVISIBLE",
                 "NIGHTMARE", "NONE", "PETRIFIED", "PLAGUED", "POISONED",
                 "PROTECT", "TAR", "TRANSFIXED", "VULNERABLE")

# Hit-point bars: the full hit points that have a bar
HP_BARS = (2, 4, 6, 8, 10, 12, 14, 16, 20, 32, 64)

# Stock items: the award pictures' suffixes
STOCK_AWARDS = ("0", "1", "2_1", "2_2", "2_3", "2_4", "2_5", "2_6", "3", "3_exp")


def enemy_info_abbrs():
    """Abbreviations that have an action page in the information overlay."""
    return [ENEMIES[k][0] for k in sorted(ENEMIES) if k not in ENEMY_ALT_ABBR]


def charges(kind):
    return ENEMIES[kind][4]
