#!/usr/bin/python3
"""What a waiting game costs: the real game on the main menu (a fresh home)
and in a still level (the resumed level of tests/data/e2e/level-home, nothing
touched), as the player meets them, drawing only frames that change against
the same with drawing forced every frame (GRIDVALE_DRAW_EVERY_FRAME=1).

Each run starts the game from exec and ends it after N2 frames (--frames),
at its own 120 frames a second. From frame N1 on (the screen up: start-up,
the boot and the level's load left behind) the game itself reports
(GRIDVALE_FRAME_STATS=N1) its process CPU time (user + system, every
thread) over the wall time, in % of one core, the frames it drew a second
and how much of the stage's picture a drawn frame drew anew (a frame drawn
in parts counts their share). The two modes alternate, sample after sample,
so the machine's load falls on both alike.

With --against, a second binary (another revision) runs beside the first,
sample after sample, and both are reported in the one table.

Usage: tools/bench-idle.py [--game BINARY] [--against BINARY] [--samples K]
                           [--n1 N1] [--n2 N2] [--window] [--scenes LIST]
                           [--changed-only]
  --game     the game binary (default build/release/harbour-com.quillmar.gridvale)
  --against  a second game binary measured alongside (the rows say which)
  --samples  samples per scene and mode (default 3)
  --n1/--n2  the frame the measure starts at and the frames run (default 600
             and 1800)
  --window   a real window on the current DISPLAY (xvfb-run) instead of
             SDL's offscreen driver
  --scenes   the scenes to run, comma-separated (default menu,level)
  --changed-only  only drawing what changed (no runs with every frame drawn)
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_once(game, home, n1, n2, forced, window):
    env = dict(os.environ)
    env["HOME"] = home
    env.pop("XDG_DATA_HOME", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    env["GRIDVALE_FRAME_STATS"] = str(n1)
    if not window:
        env["SDL_VIDEODRIVER"] = "offscreen"
    if forced:
        env["GRIDVALE_DRAW_EVERY_FRAME"] = "1"
    else:
        env.pop("GRIDVALE_DRAW_EVERY_FRAME", None)
    r = subprocess.run([game, "--frames", str(n2)], env=env, cwd=home, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    err = r.stderr.decode(errors="replace")
    if r.returncode != 0:
        sys.exit("the game failed (%d): %s" % (r.returncode, err[-400:]))
    m = re.search(r"cpu ([0-9.]+) % of a core, drawn ([0-9.]+) a second(?:, ([0-9.]+) % of the stage a frame)?", err)
    if not m:
        sys.exit("the game printed no frame counts")
    return float(m.group(1)), float(m.group(2)), float(m.group(3)) if m.group(3) else float("nan")


def fresh_home(scene):
    home = tempfile.mkdtemp(prefix="gv-idle-")
    if scene == "level":
        shutil.copytree(os.path.join(ROOT, "tests", "data", "e2e", "level-home", ".local"),
                        os.path.join(home, ".local"))
    return home


def sample(game, scene, forced, n1, n2, window):
    home = fresh_home(scene)
    try:
        return run_once(game, home, n1, n2, forced, window)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def spread(values, digits=1):
    f = "%%.%df" % digits
    return " / ".join(f % v for v in (min(values), statistics.median(values), max(values)))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "harbour-com.quillmar.gridvale"))
    ap.add_argument("--against")
    ap.add_argument("--samples", type=int, default=3)
    ap.add_argument("--n1", type=int, default=600)
    ap.add_argument("--n2", type=int, default=1800)
    ap.add_argument("--window", action="store_true")
    ap.add_argument("--scenes", default="menu,level")
    ap.add_argument("--changed-only", action="store_true")
    a = ap.parse_args()
    scenes = [x for x in a.scenes.split(",") if x]
    for x in scenes:
        if x not in ("menu", "level"):
            sys.exit("no scene " + x + " (menu, level)")
    modes = (False,) if a.changed_only else (False, True)
    games = [a.game] + ([a.against] if a.against else [])
    for g in games:
        if not os.access(g, os.X_OK):
            sys.exit("no game binary at " + g)
    if a.n2 <= a.n1:
        sys.exit("--n2 must be above --n1")
    print("steady state over frames %d..%d, %d samples each, %s" %
          (a.n1, a.n2, a.samples, "a window on " + os.environ.get("DISPLAY", "?") if a.window else "offscreen"))
    # The binaries told apart by their paths' last differing parts.
    names = list(games)
    if len(games) == 2:
        pa, pb = os.path.abspath(games[0]).split(os.sep), os.path.abspath(games[1]).split(os.sep)
        while len(pa) > 1 and len(pb) > 1 and pa[-1] == pb[-1]:
            pa, pb = pa[:-1], pb[:-1]
        names = [pa[-1], pb[-1]]
        for n, g in zip(names, games):
            print("%s: %s" % (n, g))
    width = max(6, max(len(n) for n in names)) if len(games) == 2 else 0
    head = ("%-*s " % (width, "game")) if width else ""
    print(head + "%-6s %-16s %-24s %-24s %-24s" % ("scene", "drawing", "CPU % of a core", "frames drawn a second",
                                                   "% of the stage a frame"))
    print((" " * (width + 1) if width else "") + "%-6s %-16s %-24s %-24s %-24s" %
          ("", "", "min / median / max", "min / median / max", "min / median / max"))
    for scene in scenes:
        got = {(g, forced): [] for g in range(len(games)) for forced in modes}
        for _ in range(a.samples):
            for g, game in enumerate(games):
                for forced in modes:
                    got[(g, forced)].append(sample(game, scene, forced, a.n1, a.n2, a.window))
        for g in range(len(games)):
            lead = ("%-*s " % (width, names[g])) if width else ""
            for forced in modes:
                cpu = [c for c, _, _ in got[(g, forced)]]
                fps = [f for _, f, _ in got[(g, forced)]]
                share = [p for _, _, p in got[(g, forced)]]
                print(lead + "%-6s %-16s %-24s %-24s %-24s" % (scene, "every frame" if forced else "what changed",
                                                               spread(cpu), spread(fps),
                                                               spread(share) if all(p == p for p in share) else "-"))
            if a.changed_only:
                continue
            ratios = [c / f if f > 0 else float("nan")
                      for (c, _, _), (f, _, _) in zip(got[(g, False)], got[(g, True)])]
            print(lead + "%-6s CPU what changed / every frame, sample by sample: %s" %
                  (scene, spread(ratios, 3) if all(r == r for r in ratios) else ratios))


if __name__ == "__main__":
    main()
