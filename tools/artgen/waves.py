"""The level file assets/data/waves.xml, rendered from the level table in levels_table.py."""

import re

from levels_table import LEVELS

LV_ATTRS = ("id", "stage", "sk1", "sk2", "sk3", "vip1", "vip2", "vip3",
            "stmvs", "sttier", "stviph", "ib00", "ib01", "ib10", "ib11",
            "ib20", "ib21", "ib30", "ib31", "ib40", "ib41", "eypt", "ap")
CASTER_ATTRS = ("kind", "showup0", "showup1", "turnstocast", "turnstohide",
                "reappear0", "reappear1", "mhp")

_CASTER = re.compile(r"(\d+) \(showup (\d+)/(\d+), turnstocast (\d+), "
                     r"turnstohide (\d+), reappear (\d+)/(\d+), mhp (\d+)\)")


def parse_line(line):
    """One table line -> (lv attribute dict, casters, waves)."""
    head, _, rest = line.partition(". ")
    lv_id, _, fields = head.partition(": ")
    attrs = {"id": lv_id}
    for field in fields.split("; "):
        key, _, value = field.partition(" ")
        parts = value.split(" ")
        if key == "sk":
            attrs.update(zip(("sk1", "sk2", "sk3"), parts))
        elif key == "vip":
            attrs.update(zip(("vip1", "vip2", "vip3"), parts))
        elif key == "ib":
            for i, pair in enumerate(parts):
                lo, hi = pair.split("-")
                attrs["ib%d0" % i] = lo
                attrs["ib%d1" % i] = hi
        else:
            attrs[key] = value
    assert tuple(attrs) == LV_ATTRS or set(attrs) == set(LV_ATTRS), attrs
    casters = []
    waves = []
    rest = rest.rstrip(".")
    for section in re.split(r"\. (?=Casters|wave)|; (?=wave)", rest):
        section = section.strip().rstrip(".")
        if section.startswith("Casters: "):
            for m in _CASTER.finditer(section):
                casters.append(dict(zip(CASTER_ATTRS, m.groups())))
        elif section.startswith("wave "):
            wid, _, enemies = section[5:].partition(": ")
            wave = []
            for e in enemies.split(", "):
                kind, delay, mhp = e.split("/")
                wave.append({"kind": kind, "delay": delay, "mhp": mhp})
            waves.append((wid, wave))
        elif section != "No waves":
            raise ValueError("unreadable level section: " + section)
    return attrs, casters, waves


def levels():
    return [parse_line(l) for l in LEVELS.strip().splitlines()]


def _attrs(d, order):
    return " ".join('%s="%s"' % (k, d[k]) for k in order)


def render():
    out = ["<data>"]
    for attrs, casters, waves in levels():
        out.append('  <lv %s>' % _attrs(attrs, LV_ATTRS))
        if casters:
            out.append("    <casters>")
            for c in casters:
                out.append('      <enemy %s/>' % _attrs(c, CASTER_ATTRS))
            out.append("    </casters>")
        else:
            out.append("    <casters/>")
        for wid, wave in waves:
            out.append('    <wave id="%s">' % wid)
            for e in wave:
                out.append('      <enemy %s/>'
                           % _attrs(e, ("kind", "delay", "mhp")))
            out.append("    </wave>")
        out.append("  </lv>")
    out.append("</data>")
    return "\n".join(out) + "\n"
