"""What the tool makes, and what each sound belongs to.

SHIPPED mirrors the game's list of shipped sound names (the game's manifest
test checks the two against each other and against assets/sfx/). The
speck and striker facts come from the art tool's content tables, which read
the same game tables.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "artgen"))
import content as C  # noqa: E402

COMMON = ["anti_conf", "anti_destr", "beginlv", "beginlv_out", "blank", "btn_1_down", "btn_1_up", "btn_2_up",
          "btn_exp", "btn_lvsel", "caster_in", "caster_out", "created_anti", "deflection", "denied",
          "enemykilled_boss", "enemykilled_male", "entitytouch_down", "entitytouch_up", "gravein", "hailstorm",
          "intro_btnbash", "intro_logobash", "lineactget", "lineactinit", "lineactproc", "lvintroscrn_out",
          "lvloadscrn", "lvloadscrn_out", "merge_linlock", "merged_1", "merged_2", "merged_3", "merged_4",
          "merged_5", "move", "perfectclear", "placed", "pluslineact", "poison", "protdeath_female",
          "protdeath_male", "protfume_female", "protfume_male", "scare", "shuffle", "star_1", "star_2", "star_3",
          "startup", "stockitem_awarded", "stockitem_issued", "storage_placed", "toobst", "toobst_spell",
          "turnalert_1", "turnalert_2", "turnalert_3", "turnalert_4", "turnalert_5", "victoryin", "wvdef_in"]
STATUSES = ["BLINDED", "CELERITY", "CHARGING", "CRITICAL", "DEFLECT", "FROZEN", "FURY", "HOT", "INVISIBLE", "MISS",
            "NIGHTMARE", "NO_EFFECT", "PETRIFIED", "PLAGUED", "PLUSHP", "POISONED", "PROTECT", "STUNNED", "TAR",
            "TURNCOUNT_MINUS", "TURNCOUNT_PLUS_1", "TURNCOUNT_PLUS_2", "TURNCOUNT_PLUS_3", "TURNCOUNT_PLUS_4",
            "TURNCOUNT_PLUS_5", "TURNCOUNT_PLUS_6", "UNCLOAKED", "VULNERABLE"]
UNITS = ["ALC", "ASN", "BNT", "CHO", "CMP", "CON", "FBI", "HWM", "MAG", "MIN", "MNT", "MSK", "NCR", "NIN", "PLD",
         "PLG", "PRS", "RCK", "RNG", "SCH", "SCI", "SNP", "SOR", "THF", "VMP", "WAR", "WDR", "WRL", "WZD"]
ENEMIES = ["BANDIT", "BANDITHEALER", "BOSS_DEMON", "BOSS_LICH", "CHICKEN", "EVILWIZARD", "EYE", "FROG_BLUE",
           "FROG_GREEN", "GOBLIN", "GOBLINMAGE", "IMP", "MEDUSA", "ORC", "RAVEN", "REAPER", "SHADE_NCR",
           "SHADE_RNG", "SHADE_THF", "SHADE_WZD", "SKELETON", "ZOMBIE"]
STRIKERS_BOTH = ["ALC", "ASN", "BAR", "BNT", "CURE", "E_BOSS_DEMON", "E_BOSS_DRAGON", "E_BOSS_HYDRA", "E_BOSS_LICH",
                 "E_BOULDER", "E_DAGGER", "E_EYESPELL", "E_FROG_BLUE", "E_FROG_GREEN", "E_GOBMAGESPELL",
                 "E_IMPSPELL", "E_MEDUSASPELL", "E_SHADE_RNG", "E_SHADE_THF", "E_SKELEBONE", "E_ZOMBIEBLOB", "HWM",
                 "MGI", "MIN", "MNT", "MSK", "NCR", "NIN", "PLD", "PLG", "PRS", "RNG", "SCH", "SCI", "SHR", "SNP",
                 "SOR", "THF", "VIK", "WRL", "WZD"]
STRIKERS_CREATED_ONLY = ["E_EVILWZDSPELL", "E_SHADE_NCR", "E_SHADE_WZD", "FBI", "GROUNDSTRIKE", "GROUNDSTRIKE_PT2"]
STRIKERS_HIT_ONLY = ["CHO", "CMP", "CON", "E_RAVENSPELL", "E_REAPERSPELL", "E_STONE", "RCK", "VMP", "WDR"]


def shipped():
    out = ["common_" + n for n in COMMON]
    out += ["statuses_" + n for n in STATUSES]
    out += ["units_%s_pre_action" % n for n in UNITS]
    out += ["enemies_%s_pre_action" % n for n in ENEMIES]
    out += ["strikers_%s_created" % n for n in STRIKERS_BOTH]
    out += ["strikers_%s_hit" % n for n in STRIKERS_BOTH]
    out += ["strikers_%s_created" % n for n in STRIKERS_CREATED_ONLY]
    out += ["strikers_%s_hit" % n for n in STRIKERS_HIT_ONLY]
    out.append("stockitem_awarded")
    return out


def group_of(name):
    return name.split("_", 1)[0]


# abbreviation -> (display name, lineage id, level, colour, proc frame)
UNIT_INFO = dict(C.UNITS)

ENEMY_STRIKER_OWNERS = {
    "E_BOSS_DEMON": "the demon boss's fire", "E_BOSS_DRAGON": "the dragon's fire breath",
    "E_BOSS_HYDRA": "the hydra's venom orb", "E_BOSS_LICH": "the lich's death skull",
    "E_BOULDER": "a boulder thrown by an orc", "E_STONE": "a thrown stone", "E_DAGGER": "a bandit's thrown dagger",
    "E_EYESPELL": "the floating eye's ray", "E_FROG_BLUE": "the high poroggo's slime",
    "E_FROG_GREEN": "the poroggo's slime", "E_GOBMAGESPELL": "the goblin mage's orb",
    "E_IMPSPELL": "the imp's fireball", "E_MEDUSASPELL": "medusa's petrifying orb",
    "E_SHADE_RNG": "the corrupted ranger's orb", "E_SHADE_THF": "the corrupted thief's orb",
    "E_SHADE_NCR": "the corrupted necromancer's skull", "E_SHADE_WZD": "the corrupted wizard's orb",
    "E_SKELEBONE": "a skeleton's thrown bone", "E_ZOMBIEBLOB": "a zombie's blob",
    "E_EVILWZDSPELL": "the evil wizard's fireball", "E_RAVENSPELL": "the undead raven's feathers",
    "E_REAPERSPELL": "the reaper's skull", "CURE": "a healing charm", "GROUNDSTRIKE": "the warlord's ground strike",
    "GROUNDSTRIKE_PT2": "the ground strike's second quake",
}

LAUNCH_WORDS = {
    "bolt": "crackling electric zap", "arrow": "bowstring twang and arrow whistle", "dagger": "fast blade swish",
    "holy": "two bright bells on a breeze", "axe": "heavy spinning whoosh", "skull": "moaning dark whoosh",
    "fireball": "fire roaring into flight", "bullet": "gunshot", "book": "pages flung open",
    "orb": "rising humming orb", "star": "whizzing throwing star", "flask": "glass clink and a toss",
    "plague": "swarm buzzing off", "card": "card flicked with a snap", "net": "net cast with a wide whoosh",
    "bat": "bat wings fluttering off", "whistle": "trilled whistle blast", "note": "two plucked notes",
    "moose": "wobbling moose-call horn", "rock": "grunt and heavy throw", "bone": "bone knock and toss",
    "blob": "wet rising squelch", "feather": "flutter of feathers", "ground": "deep rumble and thud in the earth",
}
IMPACT_WORDS = {
    "bolt": "electric crackle and thump", "arrow": "arrow thunking in", "dagger": "stab with a metal ring",
    "holy": "bright bells and sparkles", "axe": "heavy chop", "skull": "dull crunch and rattle",
    "fireball": "fiery explosion", "bullet": "hit and ricochet", "book": "book slapping down",
    "orb": "falling magic burst", "star": "metal star striking", "flask": "glass breaking and bubbling",
    "plague": "wet splat and flies", "card": "card snap with sparkles", "net": "net landing and tangling",
    "bat": "squeak and bite", "whistle": "falling whistle and bump", "note": "two bell notes falling",
    "moose": "trampling thud", "rock": "rock crashing down", "bone": "bone knock and clatter",
    "blob": "falling wet splat", "feather": "feathers slicing in",
}

_PITCHES = [1.0, 0.8, 1.25, 0.9, 1.12, 0.7, 1.4, 0.85, 1.18, 0.75, 1.33]


def striker_look(abbr):
    """(look, who throws it, pitch factor, size) of a striker."""
    if abbr.startswith("GROUNDSTRIKE"):
        look = "ground"
    else:
        look = C.STRIKERS[abbr][2]
    same = [a for a in sorted(C.STRIKERS) if C.STRIKERS[a][2] == look] + list(C.GROUND_STRIKES)
    pitch = _PITCHES[same.index(abbr) % len(_PITCHES)] if abbr in same else 1.0
    if abbr == "GROUNDSTRIKE_PT2":
        pitch = 0.8
    big = 1.6 if abbr.startswith("E_BOSS") or abbr.startswith("GROUNDSTRIKE") else (1.3 if abbr == "E_BOULDER" else 1.0)
    if abbr in UNIT_INFO:
        who = "thrown by the %s" % UNIT_INFO[abbr][0].lower()
    else:
        who = ENEMY_STRIKER_OWNERS.get(abbr, "")
    return look, who, pitch, big
