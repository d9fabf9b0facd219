#!/usr/bin/python3
"""What a waiting game costs, as the player pays it: the real game on the
main menu (a fresh home) and in a still level (the resumed level of
tests/data/e2e/level-home, nothing touched), started from exec and left
alone, drawing only the frames that change, and if asked the same with
drawing forced every frame (GRIDVALE_DRAW_EVERY_FRAME=1).

Each sample starts the game, waits until its screen has settled (--settle
seconds after exec: the boot, the menu's build-up animation, which ends 9 to
10 s after exec, or the level's load are over by then), and then measures
for --measure seconds, reading /proc itself: the CPU time of the whole
process (user + system, every thread, the driver's included) and, in a
window, that of the X server too, each over the wall time, in % of one
core. Then it ends the game with SIGTERM (it must answer with exit code 0).
The game's own report (GRIDVALE_FRAME_STATS, from the frame the settling
ends at) adds the frames it drew a second and how much of the stage's
picture a drawn frame drew anew.

In a window (--where window) every sample gets an X server of its own
(Xvfb, a 1280 x 1024 screen), so that its CPU time is the game's alone;
headless (--where offscreen) the game draws through SDL's offscreen driver.
Samples go round by round, every binary, place and mode once a round, so
the machine's load falls on all alike; with --against a second binary
(another revision) runs beside the first and each round's figures are
paired: the ratio of the two (game and X server together) round by round.
The load average is printed before and after.

Usage: tools/bench-idle.py [--game BINARY] [--against BINARY] [--rounds K]
                           [--settle S] [--measure S] [--where LIST]
                           [--scenes LIST] [--changed-only]
  --game     the game binary (default build/release/harbour-com.quillmar.gridvale)
  --against  a second game binary measured alongside (the rows say which)
  --rounds   rounds (default 5)
  --settle   seconds from exec before the measure starts (default 15)
  --measure  seconds measured (default 10)
  --where    offscreen, window or both, comma-separated (default offscreen)
  --scenes   the scenes to run, comma-separated (default menu,level)
  --changed-only  only drawing what changed (no runs with every frame drawn)

For the figures of the menu before and after a change, in one run:
  tools/bench-idle.py --game build/release/harbour-com.quillmar.gridvale \\
      --against OTHER/build/release/harbour-com.quillmar.gridvale \\
      --scenes menu --where window,offscreen --changed-only
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
FRAME_RATE = 120


def cpu_ticks(pid):
    """User + system time of a whole process (every thread), in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def start_x_server():
    """An Xvfb of its own on a free display: (process, display name)."""
    read, write = os.pipe()
    x = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                         pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            got = f.read(1)
            if not got:
                x.kill()
                x.wait()
                sys.exit("Xvfb did not start")
            number += got
    return x, ":" + number.decode().strip()


def fresh_home(scene):
    home = tempfile.mkdtemp(prefix="gv-idle-")
    if scene == "level":
        shutil.copytree(os.path.join(ROOT, "tests", "data", "e2e", "level-home", ".local"),
                        os.path.join(home, ".local"))
    return home


def sample(game, scene, where, forced, settle, measure):
    """One run from exec: the figures measured once the screen settled."""
    home = fresh_home(scene)
    x = game_process = None
    env = dict(os.environ)
    env["HOME"] = home
    env.pop("XDG_DATA_HOME", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    env["GRIDVALE_FRAME_STATS"] = str(int(settle * FRAME_RATE))
    if forced:
        env["GRIDVALE_DRAW_EVERY_FRAME"] = "1"
    else:
        env.pop("GRIDVALE_DRAW_EVERY_FRAME", None)
    try:
        if where == "window":
            x, env["DISPLAY"] = start_x_server()
            env.pop("SDL_VIDEODRIVER", None)
        else:
            env["SDL_VIDEODRIVER"] = "offscreen"
        err_path = os.path.join(home, "stderr.txt")
        # A bound on the frames, should SIGTERM go unheard.
        frames = int((settle + measure + 60) * FRAME_RATE)
        with open(err_path, "wb") as err:
            began = time.monotonic()
            game_process = subprocess.Popen([game, "--frames", str(frames)], env=env, cwd=home,
                                            stdout=subprocess.DEVNULL, stderr=err)
            time.sleep(max(0.0, began + settle - time.monotonic()))
            if game_process.poll() is not None:
                sys.exit("the game ended before its screen settled (%d)" % game_process.returncode)
            t0, g0, x0 = time.monotonic(), cpu_ticks(game_process.pid), cpu_ticks(x.pid) if x else 0
            time.sleep(measure)
            t1, g1, x1 = time.monotonic(), cpu_ticks(game_process.pid), cpu_ticks(x.pid) if x else 0
            game_process.send_signal(signal.SIGTERM)
            try:
                code = game_process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                game_process.kill()
                game_process.wait()
                sys.exit("the game did not end on SIGTERM")
        text = open(err_path, errors="replace").read()
        if code != 0:
            sys.exit("the game ended with %d on SIGTERM: %s" % (code, text[-400:]))
        wall = t1 - t0
        drawn = re.search(r"drawn ([0-9.]+) a second", text)
        share = re.search(r"([0-9.]+) % of the stage a frame", text)
        return {
            "game": 100.0 * (g1 - g0) / TICKS / wall,
            "x": 100.0 * (x1 - x0) / TICKS / wall if x else 0.0,
            "drawn": float(drawn.group(1)) if drawn else float("nan"),
            "share": float(share.group(1)) if share else float("nan"),
        }
    finally:
        if game_process and game_process.poll() is None:
            game_process.kill()
            game_process.wait()
        if x:
            x.terminate()
            x.wait()
        shutil.rmtree(home, ignore_errors=True)


def spread(values, digits=1):
    values = [v for v in values if v == v]
    if not values:
        return "-"
    f = "%%.%df" % digits
    return " / ".join(f % v for v in (min(values), statistics.median(values), max(values)))


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "harbour-com.quillmar.gridvale"))
    ap.add_argument("--against")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--settle", type=float, default=15)
    ap.add_argument("--measure", type=float, default=10)
    ap.add_argument("--where", default="offscreen")
    ap.add_argument("--scenes", default="menu,level")
    ap.add_argument("--changed-only", action="store_true")
    a = ap.parse_args()
    scenes = [s for s in a.scenes.split(",") if s]
    for s in scenes:
        if s not in ("menu", "level"):
            sys.exit("no scene " + s + " (menu, level)")
    wheres = [w for w in a.where.split(",") if w]
    for w in wheres:
        if w not in ("offscreen", "window"):
            sys.exit("no place " + w + " (offscreen, window)")
    if "window" in wheres and not shutil.which("Xvfb"):
        sys.exit("a window needs Xvfb")
    if a.rounds < 1 or a.settle < 0 or a.measure <= 0:
        sys.exit("--rounds from 1, --settle from 0, --measure above 0")
    modes = (False,) if a.changed_only else (False, True)
    games = [a.game] + ([a.against] if a.against else [])
    for g in games:
        if not os.access(g, os.X_OK):
            sys.exit("no game binary at " + g)
    # The binaries told apart by their paths' last differing parts.
    names = list(games)
    if len(games) == 2:
        pa, pb = os.path.abspath(games[0]).split(os.sep), os.path.abspath(games[1]).split(os.sep)
        while len(pa) > 1 and len(pb) > 1 and pa[-1] == pb[-1]:
            pa, pb = pa[:-1], pb[:-1]
        names = [pa[-1], pb[-1]]
    for n, g in zip(names, games):
        print("%s: %s" % (n, g))
    print("%d rounds; from %g s after exec, %g s measured; %s" % (a.rounds, a.settle, a.measure, load()))
    keys = [(scene, where, g, forced) for scene in scenes for where in wheres for g in range(len(games))
            for forced in modes]
    got = {k: [] for k in keys}
    for r in range(a.rounds):
        for k in keys:
            scene, where, g, forced = k
            got[k].append(sample(games[g], scene, where, forced, a.settle, a.measure))
        print("round %d done; %s" % (r + 1, load()), flush=True)
    width = max(6, max(len(n) for n in names))
    columns = ("game CPU %", "X server CPU %", "together %", "frames drawn/s", "% of the stage a frame")
    print("%-*s %-6s %-9s %-12s " % (width, "game", "scene", "where", "drawing") +
          " ".join("%-20s" % c for c in columns))
    print("%*s (min / median / max of the rounds)" % (width + 30, ""))
    for scene in scenes:
        for where in wheres:
            for g in range(len(games)):
                for forced in modes:
                    s = got[(scene, where, g, forced)]
                    cells = (spread([v["game"] for v in s]),
                             spread([v["x"] for v in s]) if where == "window" else "-",
                             spread([v["game"] + v["x"] for v in s]),
                             spread([v["drawn"] for v in s]), spread([v["share"] for v in s]))
                    print("%-*s %-6s %-9s %-12s " % (width, names[g], scene, where,
                                                    "every frame" if forced else "what changed") +
                          " ".join("%-20s" % c for c in cells))
            for forced in modes:
                if len(games) == 2:
                    pairs = zip(got[(scene, where, 0, forced)], got[(scene, where, 1, forced)])
                    ratios = [(p["game"] + p["x"]) / (q["game"] + q["x"]) for p, q in pairs if q["game"] + q["x"] > 0]
                    print("%s / %s, %s, %s, %s, game and X server together, round by round: %s" %
                          (names[0], names[1], scene, where, "every frame" if forced else "what changed",
                           spread(ratios, 3)))
            if not a.changed_only:
                for g in range(len(games)):
                    pairs = zip(got[(scene, where, g, False)], got[(scene, where, g, True)])
                    ratios = [(p["game"] + p["x"]) / (q["game"] + q["x"]) for p, q in pairs if q["game"] + q["x"] > 0]
                    print("%s, %s, %s: what changed / every frame, round by round: %s" %
                          (names[g], scene, where, spread(ratios, 3)))
    print(load())


if __name__ == "__main__":
    main()
