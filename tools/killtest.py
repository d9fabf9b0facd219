#!/usr/bin/python3
"""Kills the real game with SIGKILL while it saves, again and again, and
starts it after every kill, the way a phone kills a game in the background.

    tools/killtest.py [--binary GAME] [--kills N] [--seed S] [--out FOLDER]

The game plays the resumed level of tests/data/e2e/level-home under Xvfb:
taps on random tiles of the board (xdotool) place specks, and some of them
merge, so the profile's counters and the unfinished-level record change at
almost every tap. The save file is read between taps; at a random moment
the game gets SIGKILL. Then, every time:

- the save file parses and holds a record of fields;
- it is the last file the game had written before the kill or a newer one,
  never an older one, and the counters of the placements and merges
  ("num_cre_..." and "num_merges") have not gone down;
- no temporary file outlives the next start;
- the next start reaches its window and goes on running (no boot loop):
  when the file holds an unfinished level, the start that resumes it
  finishes the resume (its marker is false again) or drops the record.

When a level ends (the board is full or the level is won), the home is made
again from the fixture. Exit code 0 when every kill passed, 1 at the first
that did not (with its reason), 77 when Xvfb or xdotool is missing. The
default of 200 kills takes about ten minutes; the test suite runs 10.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from xwalk import start_xvfb  # noqa: E402
LEVEL_HOME = os.path.join(ROOT, "tests", "data", "e2e", "level-home")
STORE_DIR = os.path.join(".local", "share", "harbour-com.quillmar.gridvale")
STORE = "gvy1.0.0.json"
MARKER = "unfings_resuming"
SKIP = 77
TOOLS = ("/usr/bin/Xvfb", "/usr/bin/xdotool")


class DisplayUnreachable(Exception):
    pass


class KillFailed(Exception):
    pass


def read_store(path):
    """(record, inode) of the save file, or (None, None) when there is none.
    Raises KillFailed when it does not parse."""
    try:
        st = os.stat(path)
        with open(path, "rb") as f:
            text = f.read()
    except FileNotFoundError:
        return None, None
    try:
        record = json.loads(text.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise KillFailed("the save file does not parse (%s): %r" % (e, text[:120]))
    if not isinstance(record, dict):
        raise KillFailed("the save file holds no record: %r" % text[:120])
    return record, st.st_ino


def progress(record):
    """The placements and merges counted in the profile."""
    if record is None:
        return 0
    total = 0
    for key, value in record.items():
        if (key.startswith("num_cre_") or key == "num_merges") and isinstance(value, (int, float)):
            total += int(value)
    return total


def temporaries(folder):
    if not os.path.isdir(folder):
        return []
    return [n for n in os.listdir(folder) if n.startswith(STORE + ".tmp")]


class Run:
    def __init__(self, args, display, home, log):
        self.args, self.display, self.home, self.log = args, display, home, log
        self.folder = os.path.join(home, STORE_DIR)
        self.path = os.path.join(self.folder, STORE)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("XDG_") and k not in ("SDL_VIDEODRIVER", "SAILFISH_PACKAGE", "WAYLAND_DISPLAY")}
        env.update(HOME=home, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        self.env = env
        self.game = None
        self.window = None
        self.display_retries = 0

    def said(self, text):
        """Whether the game's log ends with a line holding `text`."""
        self.log.flush()
        try:
            with open(self.log.name, "rb") as f:
                f.seek(0, os.SEEK_END)
                f.seek(max(0, f.tell() - 4096))
                return text.encode() in f.read()
        except OSError:
            return False

    def xdo(self, *words, timeout=30):
        r = subprocess.run(["/usr/bin/xdotool", *words], env=self.env, capture_output=True, text=True,
                           timeout=timeout)
        if r.returncode != 0:
            raise KillFailed("xdotool %s: %s" % (" ".join(words), r.stderr.strip()))
        return r.stdout

    def start(self):
        # Under a heavy load a start now and then cannot reach Xvfb and ends
        # at once, saying so; it is started again (at most three times), and
        # the starts are counted.
        for attempt in range(3):
            try:
                return self.start_once()
            except DisplayUnreachable:
                self.display_retries += 1
                if attempt == 2:
                    raise KillFailed("the game could not reach the display three times in a row")
                time.sleep(1)

    def start_once(self):
        self.game = subprocess.Popen([os.path.abspath(self.args.binary)], cwd=self.home, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        # A sanitizer build on a busy two-core machine can take a minute and
        # more to show its window.
        deadline = time.time() + 180
        while True:
            if self.game.poll() is not None:
                if self.game.returncode == 1 and self.said("Cannot reach the display"):
                    raise DisplayUnreachable()
                raise KillFailed("the game ended with %s before its window showed" % self.game.returncode)
            r = subprocess.run(["/usr/bin/xdotool", "search", "--name", "^Valewarden$"], env=self.env,
                               capture_output=True, text=True, timeout=30)
            if r.returncode == 0 and r.stdout.split():
                self.window = r.stdout.split()[0]
                break
            if time.time() > deadline:
                try:
                    with open("/proc/%d/wchan" % self.game.pid) as f:
                        waiting = f.read().strip()
                except OSError:
                    waiting = "?"
                # Where the game stands, for the report (when gdb is there).
                if os.path.exists("/usr/bin/gdb"):
                    trace = subprocess.run(["/usr/bin/gdb", "-p", str(self.game.pid), "-batch", "-ex",
                                            "thread apply 1 bt 16"], capture_output=True, text=True, timeout=60)
                    self.log.write("the game's main thread with no window:\n" + trace.stdout)
                # And what the X server shows.
                if os.path.exists("/usr/bin/xwininfo"):
                    tree = subprocess.run(["/usr/bin/xwininfo", "-root", "-tree"], env=self.env,
                                          capture_output=True, text=True, timeout=60)
                    self.log.write("the windows of %s:\n%s%s" % (self.display, tree.stdout, tree.stderr))
                self.log.flush()
                raise KillFailed("no window within 180 s (the game waits in %s)" % waiting)
            time.sleep(0.05)
        geometry = self.xdo("getwindowgeometry", self.window)
        self.scale = int(geometry.split("Geometry: ")[1].split("x")[0]) / 320.0

    def tap_tile(self, x, y):
        """Taps a tile twice: the first tap brings the speck in hand there, the
        second (begun and ended on the speck's tile) places it."""
        wx = int(round((4 + 52 * x + 26) * self.scale))
        wy = int(round((106 + 52 * y + 26) * self.scale))
        self.xdo("mousemove", "--window", self.window, str(wx), str(wy), "click", "1")
        time.sleep(0.05)
        self.xdo("click", "--window", self.window, "1")

    def alive(self):
        return self.game.poll() is None

    def kill(self):
        self.game.send_signal(signal.SIGKILL)
        self.game.wait()


def one_kill(run, rng, number):
    """Starts the game, plays until a random moment and kills it; returns the
    last save file seen before the kill."""
    run.start()
    seen, seen_inode = read_store(run.path)
    # Half the kills land in the start (the resume, its marker), half in a
    # few seconds of play once the resumed level has begun (the file was
    # written again and its marker is false).
    if rng.random() < 0.5:
        until = time.time() + rng.uniform(0.0, 1.5)
    else:
        deadline = time.time() + 60
        while time.time() < deadline:
            record, inode = read_store(run.path)
            if record is not None and inode != seen_inode and record.get(MARKER) is False:
                break
            if not run.alive():
                raise KillFailed("kill %d: the game ended (%s) while it resumed" % (number, run.game.returncode))
            time.sleep(0.02)
        until = time.time() + rng.uniform(0.5, 5.0)
    run.at_start = progress(seen)
    inodes = set()
    if seen_inode is not None:
        inodes.add(seen_inode)
    while time.time() < until:
        if not run.alive():
            raise KillFailed("kill %d: the game ended (%s) while it played" % (number, run.game.returncode))
        run.tap_tile(rng.randrange(6), rng.randrange(6))
        time.sleep(rng.uniform(0.0, 0.25))
        record, inode = read_store(run.path)
        if inode is not None and inode != seen_inode:
            if progress(record) < progress(seen):
                raise KillFailed("kill %d: a save while the game ran counted %d placements and merges after %d"
                                 % (number, progress(record), progress(seen)))
            seen, seen_inode = record, inode
            inodes.add(inode)
    run.kill()
    return seen, seen_inode, inodes


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "harbour-com.quillmar.gridvale"))
    p.add_argument("--kills", type=int, default=200)
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--out", default=None, help="folder for the game's output (default: a temporary folder)")
    args = p.parse_args()
    missing = [t for t in TOOLS if not os.path.exists(t)]
    if missing:
        print("skipped: %s not installed (tools/setup.sh installs them)" % ", ".join(missing))
        return SKIP
    if not os.access(args.binary, os.X_OK):
        print("no game binary at %s" % args.binary)
        return 1
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    out = args.out or tempfile.mkdtemp(prefix="gridvale-kill-")
    os.makedirs(out, exist_ok=True)
    log = open(os.path.join(out, "game.log"), "w")
    home = tempfile.mkdtemp(prefix="gridvale-home-")
    xvfb = run = None
    started = time.time()
    counts = {"resumed": 0, "fresh": 0, "advanced": 0, "mid_write": 0}
    try:
        xvfb, display = start_xvfb(log)
        if display is None:
            raise KillFailed("Xvfb did not start")
        run = Run(args, display, home, log)
        for number in range(1, args.kills + 1):
            record, _ = read_store(run.path)
            if record is None or not record.get("unfings"):
                # The level ended (or was dropped): the next rounds play it again.
                shutil.rmtree(home, ignore_errors=True)
                shutil.copytree(LEVEL_HOME, home, dirs_exist_ok=True)
                counts["fresh"] += 1
            else:
                counts["resumed"] += 1
            seen, seen_inode, inodes = one_kill(run, rng, number)
            if temporaries(run.folder):
                counts["mid_write"] += 1
            after, inode = read_store(run.path)
            if seen is not None and after is None:
                raise KillFailed("kill %d: the save file is gone" % number)
            if inode in inodes and inode != seen_inode:
                raise KillFailed("kill %d: the save file went back to an older one" % number)
            if progress(after) < progress(seen):
                raise KillFailed("kill %d: %d placements and merges after the kill, %d before"
                                 % (number, progress(after), progress(seen)))
            # Rounds whose play saved placements or merges before the kill.
            if progress(after) > run.at_start:
                counts["advanced"] += 1
            # The next start: its window, no temporary file left, and a
            # resume that ends.
            run.start()
            begun = time.time()
            deadline = begun + 30
            while True:
                if not run.alive():
                    raise KillFailed("kill %d: the next start ended with %s (a boot loop?)"
                                     % (number, run.game.returncode))
                if temporaries(run.folder):
                    if time.time() > deadline:
                        raise KillFailed("kill %d: temporary files outlived the next start: %s"
                                         % (number, temporaries(run.folder)))
                else:
                    record, _ = read_store(run.path)
                    if time.time() > begun + 1.5 and record is not None and record.get(MARKER) is not True:
                        break
                if time.time() > deadline:
                    raise KillFailed("kill %d: the next start did not finish resuming within 30 s" % number)
                time.sleep(0.05)
            run.kill()
            if number % 10 == 0:
                print("%6.1f s: %d kills, %s" % (time.time() - started, number, counts), flush=True)
        counts["display_retries"] = run.display_retries
        print("passed: %d kills (seed %d) in %.0f s: %s" % (args.kills, seed, time.time() - started, counts))
        return 0
    except (KillFailed, subprocess.TimeoutExpired) as e:
        print("FAILED (seed %d): %s" % (seed, e))
        print("the game's output: %s" % os.path.join(out, "game.log"))
        return 1
    finally:
        # A game left running by a failed round goes with the test.
        if run is not None and run.game is not None and run.alive():
            run.kill()
        if xvfb is not None:
            xvfb.terminate()
            try:
                xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                xvfb.kill()
        log.close()
        shutil.rmtree(home, ignore_errors=True)
        if not args.out:
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
