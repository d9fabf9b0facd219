#!/usr/bin/python3
"""The game's resident memory as the player meets it: the real game started
from exec (the Release build, a home of its own, the saves on), in a window
(an X server of its own, Xvfb, and the software GL driver) and headless
(SDL's offscreen driver), its resident set read from /proc every 10 ms
(VmRSS, with its anonymous and file-backed parts, and VmHWM, the peak).
Figures in MiB.

Scenes:
  menu     a fresh home left on the main menu for --seconds.
  level    (in a window) a fresh home walked from the menu through the
           level select and level 1's load screen and intro card into the
           level (the steps of tests/e2e/xwalk.py, checked on screenshots),
           then left in the level for --seconds. The load is timed from the
           tap on the level's slot to the level's first frame.
  resumed  the unfinished level of tests/data/e2e/level-home: the start
           loads the level, which then stands for --seconds.
  frames   (headless) a fresh home on the virtual clock with every frame
           drawn and swapped (GRIDVALE_DRAW_EVERY_FRAME=1), --frames frames:
           whether the resident set grows from frame to frame.
  bare     the bare SDL + GL ES 2 program (bench/exec/BareQuad.cpp, one
           textured quad a frame at 120 frames a second) for --bare-frames
           frames: what the window system and the GL driver hold, and
           whether that grows.

Each run prints its peak (VmHWM), its steady resident set (the median of the
last half of its samples; for `level`, the samples in the level after the
load) and, for `level`, the highest during the load; for `frames` and
`bare`, the resident set at a tenth, half and nine tenths of the run and
its change from the first to the last of those per 1,000 frames. With --rounds K each
figure is min/median/max over K runs. The load average is printed before
and after.

Usage: tools/bench-memory.py [--game BINARY] [--bare BINARY] [--where LIST]
                             [--scenes LIST] [--rounds K] [--seconds S]
                             [--frames N] [--bare-frames N] [--shots DIR]
  --game     the game (default build/release/harbour-com.quillmar.gridvale)
  --bare     the bare program (default build/release/bench/gridvale_bare_quad)
  --where    offscreen, window or both, comma-separated (default both)
  --scenes   comma-separated (default menu,level,resumed,frames,bare)
  --rounds   runs of each scene (default 3)
  --seconds  how long menu, level and resumed stand (default 20)
  --frames   frames of the scene frames (default 20000)
  --bare-frames  frames of the scene bare (default 3000)
  --shots    keeps the walk's screenshots there (default: none kept)
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import types

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
LEVEL_HOME = os.path.join(ROOT, "tests", "data", "e2e", "level-home")
FIELDS = ("VmRSS", "RssAnon", "RssFile", "VmHWM")


class Sampler(threading.Thread):
    """Reads the process's /proc/PID/status every 10 ms until it ends or
    `stop` is called: (seconds since the start, {field: MiB})."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.samples, self.done = pid, [], threading.Event()
        self.started = time.monotonic()

    def run(self):
        path = "/proc/%d/status" % self.pid
        while not self.done.is_set():
            try:
                with open(path) as f:
                    text = f.read()
            except OSError:
                return
            values = {}
            for line in text.splitlines():
                name, _, rest = line.partition(":")
                if name in FIELDS:
                    values[name] = int(rest.split()[0]) / 1024.0
            if len(values) == len(FIELDS):
                self.samples.append((time.monotonic() - self.started, values))
            if text.find("State:\tZ") >= 0:
                return
            time.sleep(0.01)

    def stop(self):
        self.done.set()
        self.join()

    def peak(self):
        return max((v["VmHWM"] for _, v in self.samples), default=0.0)

    def rss(self, since=None, until=None):
        return [v["VmRSS"] for t, v in self.samples
                if (since is None or t >= since) and (until is None or t <= until)]


def env_for(home, where, display=None):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("XDG_") and k not in ("SDL_VIDEODRIVER", "SAILFISH_PACKAGE", "WAYLAND_DISPLAY",
                                                     "DISPLAY", "LD_PRELOAD", "GRIDVALE_DRAW_EVERY_FRAME")}
    env.update(HOME=home, SDL_AUDIODRIVER="dummy")
    if where == "offscreen":
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        env["SDL_VIDEODRIVER"] = "x11"
        env["DISPLAY"] = display
    return env


def steady(values):
    half = values[len(values) // 2:]
    return statistics.median(half) if half else 0.0


def growth(sampler, frames):
    """The resident set at a tenth, half and nine tenths of the run (its end
    gives memory back as the program takes its window down), and its change
    between the first and the last of those per 1,000 frames (the frames
    taken as evenly spread over the run's time)."""
    if len(sampler.samples) < 10:
        return {}
    end = sampler.samples[-1][0]
    at = lambda share: min(sampler.samples, key=lambda s: abs(s[0] - share * end))[1]["VmRSS"]
    tenth, half, last = at(0.1), at(0.5), at(0.9)
    return {"rss at 1/10": tenth, "rss at 1/2": half, "rss at 9/10": last,
            "per 1000 frames": (last - tenth) / (0.8 * frames) * 1000.0}


def run_headless(command, env, cwd, timeout):
    game = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sampler = Sampler(game.pid)
    sampler.start()
    try:
        game.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        game.send_signal(signal.SIGTERM)
        game.wait(timeout=30)
    sampler.stop()
    return sampler, game.returncode


def run_standing(command, env, cwd, seconds):
    """A program left alone for `seconds`, then ended with SIGTERM."""
    game = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sampler = Sampler(game.pid)
    sampler.start()
    time.sleep(seconds)
    sampler.stop()
    game.send_signal(signal.SIGTERM)
    code = game.wait(timeout=30)
    return sampler, code


def one_run(args, scene, where, out):
    home = tempfile.mkdtemp(prefix="gridvale-memory-home-")
    try:
        if scene == "resumed":
            shutil.copytree(LEVEL_HOME, home, dirs_exist_ok=True)
        if where == "window":
            return window_run(args, scene, home, out)
        env = env_for(home, where)
        if scene == "frames":
            env["GRIDVALE_DRAW_EVERY_FRAME"] = "1"
            sampler, code = run_headless([args.game, "--virtual-clock", "--frames", str(args.frames)], env, home,
                                         timeout=3600)
            return dict(peak=sampler.peak(), **growth(sampler, args.frames)), code
        if scene == "bare":
            sampler, code = run_headless([args.bare, "--frames", str(args.bare_frames)], env, home, timeout=3600)
            return dict(peak=sampler.peak(), **growth(sampler, args.bare_frames)), code
        sampler, code = run_standing([args.game], env, home, args.seconds)
        return {"peak": sampler.peak(), "steady": steady(sampler.rss())}, code
    finally:
        shutil.rmtree(home, ignore_errors=True)


def window_run(args, scene, home, out):
    import xwalk

    if scene == "bare":
        log = open(os.path.join(out, "bare-xvfb.log"), "w")
        xvfb, display = xwalk.start_xvfb(log, "1280x1024x24")
        try:
            sampler, code = run_headless([args.bare, "--frames", str(args.bare_frames)],
                                         env_for(home, "window", display), home, timeout=3600)
        finally:
            xvfb.terminate()
            xvfb.wait(timeout=10)
            log.close()
        return dict(peak=sampler.peak(), **growth(sampler, args.bare_frames)), code
    g = xwalk.Game(types.SimpleNamespace(binary=args.game, screen="1280x1024x24"), home, out, "memory-" + scene)
    code = None
    try:
        g.start()
        sampler = Sampler(g.game.pid)
        sampler.start()
        if scene == "level":
            g.wait_for("intro", xwalk.INTRO, timeout=90)
            xwalk.to_level_select(g)
            load_from = time.monotonic() - sampler.started
            g.click(*xwalk.LEVEL_SLOT_1)
            g.wait_for("load-screen", xwalk.load_screen(1), timeout=30)
            g.wait_for("intro-card", xwalk.INTRO_CARD)
            g.click(*xwalk.CARD_TAP)
            g.wait_for("level", xwalk.hud(1, 1))
            load_to = time.monotonic() - sampler.started
            time.sleep(args.seconds)
            sampler.stop()
            figures = {"peak": sampler.peak(), "in the load": max(sampler.rss(load_from, load_to)),
                       "steady": statistics.median(sampler.rss(load_to)), "load s": load_to - load_from}
        else:
            time.sleep(args.seconds)
            sampler.stop()
            figures = {"peak": sampler.peak(), "steady": steady(sampler.rss())}
    finally:
        code = g.end()
    return figures, code


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--game", default=os.path.join(ROOT, "build", "release", "harbour-com.quillmar.gridvale"))
    p.add_argument("--bare", default=os.path.join(ROOT, "build", "release", "bench", "gridvale_bare_quad"))
    p.add_argument("--where", default="offscreen,window")
    p.add_argument("--scenes", default="menu,level,resumed,frames,bare")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--seconds", type=float, default=20)
    p.add_argument("--frames", type=int, default=20000)
    p.add_argument("--bare-frames", type=int, default=3000)
    p.add_argument("--shots")
    args = p.parse_args()
    args.game, args.bare = os.path.abspath(args.game), os.path.abspath(args.bare)
    out = os.path.abspath(args.shots) if args.shots else tempfile.mkdtemp(prefix="gridvale-memory-")
    os.makedirs(out, exist_ok=True)
    print(load(), flush=True)
    plan = [(where, scene) for where in args.where.split(",") for scene in args.scenes.split(",")
            if not (where == "offscreen" and scene == "level") and not (where == "window" and scene == "frames")]
    results = {key: [] for key in plan}
    # Round by round, so that the machine's load falls on every scene alike.
    for _ in range(args.rounds):
        for where, scene in plan:
            figures, code = one_run(args, scene, where, out)
            if code not in (0, None):
                print("%s %s: ended with %s" % (where, scene, code), flush=True)
            results[(where, scene)].append(figures)
    print("resident set, MiB (min / median / max of %d runs); %s" % (args.rounds, load()))
    for (where, scene), runs in results.items():
        names = [n for n in runs[0]] if runs else []
        parts = []
        for n in names:
            values = sorted(r[n] for r in runs if n in r)
            if len(values) == 1:
                parts.append("%s %.1f" % (n, values[0]))
            else:
                parts.append("%s %.1f / %.1f / %.1f" % (n, values[0], statistics.median(values), values[-1]))
        print("%-9s %-8s %s" % (where, scene, "; ".join(parts)))
    if not args.shots:
        shutil.rmtree(out, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
