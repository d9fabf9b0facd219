#!/usr/bin/python3
"""Kills the real game with SIGKILL while it saves, again and again, and
starts it after every kill, the way a phone kills a game in the background.

    tools/killtest.py [--binary GAME] [--kills N] [--seed S] [--cycle] [--out FOLDER]
    tools/killtest.py --fault in-place|late [--kills N]

The game plays the resumed level of tests/data/e2e/level-home under Xvfb.
Each round ends in one SIGKILL, at a moment of one of three kinds:

- in the start: at a random moment between the exec and the first save of
  the start (the store opening, the window, the save of the resume marker);
- in the resume: while the level is rebuilt (the resume marker that start
  saved is on the disk), and now and then in the rebuild of the start right
  after one killed in its rebuild, so that the level is dropped;
- in play: taps on tiles of the board (xdotool), most of them empty, place
  specks, and some merge, so the level's record and the profile's counters
  change at most taps, and the save file is read between taps; the kill comes
  between two taps, a moment after a tap, or as soon as a temporary file
  shows that a save is being written.

Every kill is followed by a start that is watched to its end (and then
killed where it idles, when the next kill is aimed at a start), except the
second of two starts killed in their rebuild on purpose (the start after
that one must drop the level). After every kill:

- the save file parses and holds a record of fields whose unfinished level
  parses too;
- it is the last file read before the kill or one never read, never an
  older one (a file is known by its inode, its change time, its size and
  its bytes: a rewritten file may get the inode of an older one); the
  profile's counters of placements and merges ("num_cre_..." and
  "num_merges") and the level's turn count ("ttt") have not gone down;
- the next start writes the file, and when it does, no temporary file that
  the kill left is there any more;
- the next start reaches its window and does what the file asks of it, and
  nothing else: it resumes the level (its resume marker is false again, the
  level and its turn count as the kill left them, the count of failed
  rebuilds back at 0), or, when the file shows a rebuild killed once
  already (marker true, "unfings_resume_fails" 1), it drops the level; a
  start that rebuilds after one killed rebuild saves that count as 1. It
  goes on running, and no temporary file is left behind.

Over the run, the taps of play must be seen saved: a run in which fewer
than one tap in ten led to a save seen on the disk fails (a store that
saves only when the program ends, or seconds late, passes every check
above).

When a level ends (the board is full, the level is won or dropped), the
home is made again from the fixture. With --cycle, the kinds of kill come
in a fixed order (start, play, resume, the second rebuild killed),
each repeated until it lands where it was aimed (at most three times): the
short form the test suite runs. --fault preloads tools/killtest_fault.c
into the game, a store that breaks a promise on purpose, and turns the
outcome round: exit 0 when a check of the saved file caught it (a start
that fails for another reason fails the run as ever).

Exit code 0 when every kill passed, 1 at the first that did not (with its
reason), 77 when Xvfb, xdotool or (for --fault) a C compiler is missing.
A round takes one or two starts of about half a second each, plus up to
three seconds of play: 200 kills take six to eight minutes with a Release
build; the short form about 20 s with a sanitizer build.
"""
import argparse
import hashlib
import json
import os
import random
import shutil
import signal
import statistics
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
FAILS = "unfings_resume_fails"
SKIP = 77
TOOLS = ("/usr/bin/Xvfb", "/usr/bin/xdotool")
# The kinds of kill; "chained" is a kill in the rebuild of a start that
# follows a start killed in its rebuild.
KINDS = ("start", "resume", "chained", "play")
CYCLE = ("start", "play", "resume", "chained")
# At least one tap in this many must be seen saved over the run (when it
# tapped three times as many); the play of the short form taps so often.
TAPS_A_SAVE = 10
CYCLE_TAPS = 3 * TAPS_A_SAVE


class DisplayUnreachable(Exception):
    pass


class KillFailed(Exception):
    pass


class SaveCheckFailed(KillFailed):
    """A check of what the game saved failed (not of the game's start or of
    the tools)."""


class Snap:
    """One reading of the save file (or of its absence)."""

    def __init__(self, record=None, ident=None):
        self.record, self.ident = record, ident
        self.level = None
        if record is not None:
            text = record.get("unfings")
            if isinstance(text, str) and text:
                try:
                    self.level = json.loads(text)
                except ValueError as e:
                    raise SaveCheckFailed("the unfinished level in the save file does not parse (%s): %r"
                                          % (e, text[:120]))
                if not isinstance(self.level, dict):
                    raise SaveCheckFailed("the unfinished level in the save file holds no record: %r" % text[:120])

    @property
    def exists(self):
        return self.record is not None

    @property
    def marker(self):
        return self.exists and self.record.get(MARKER) is True

    @property
    def fails(self):
        n = self.record.get(FAILS) if self.exists else None
        return n if isinstance(n, int) and n > 0 else 0

    @property
    def counters(self):
        """The placements and merges counted in the profile."""
        total = 0
        for key, value in (self.record or {}).items():
            if (key.startswith("num_cre_") or key == "num_merges") and isinstance(value, (int, float)):
                total += int(value)
        return total

    def empty_tiles(self):
        """The tiles of the board that no speck or protectee stands on."""
        taken = set()
        for group in ("units", "vips"):
            for e in (self.level or {}).get(group) or []:
                if isinstance(e, dict):
                    taken.add((e.get("tileX"), e.get("tileY")))
        return [(x, y) for y in range(6) for x in range(6) if (x, y) not in taken]

    @property
    def turn(self):
        t = self.level.get("ttt") if self.level else None
        return t if isinstance(t, (int, float)) else None

    def describe(self):
        if not self.exists:
            return "no file"
        return "marker %s, failed rebuilds %d, %s, counters %d" % (
            self.marker, self.fails, "turn %s of level %s" % (self.turn, self.level.get("lv")) if self.level
            else "no level", self.counters)


def read_store(path):
    """The save file as it is now. Raises KillFailed when it does not parse."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    except FileNotFoundError:
        return Snap()
    try:
        st = os.fstat(fd)
        chunks = []
        while True:
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                break
            chunks.append(chunk)
    finally:
        os.close(fd)
    text = b"".join(chunks)
    try:
        record = json.loads(text.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise SaveCheckFailed("the save file does not parse (%s): %r" % (e, text[:120]))
    if not isinstance(record, dict):
        raise SaveCheckFailed("the save file holds no record: %r" % text[:120])
    return Snap(record, (st.st_ino, st.st_ctime_ns, st.st_mtime_ns, st.st_size, hashlib.sha1(text).digest()))


def no_progress_lost(before, after, what):
    """Raises KillFailed when `after` holds less than `before`: fewer
    placements and merges, or an earlier turn of the same level."""
    if not before.exists:
        return
    if not after.exists:
        raise SaveCheckFailed("%s: the save file is gone" % what)
    if after.counters < before.counters:
        raise SaveCheckFailed("%s: %d placements and merges, %d before" % (what, after.counters, before.counters))
    if before.level and after.level and before.level.get("lv") == after.level.get("lv") and \
            before.turn is not None and (after.turn is None or after.turn < before.turn):
        raise SaveCheckFailed("%s: the level at turn %s, at turn %s before" % (what, after.turn, before.turn))


def temporaries(folder):
    if not os.path.isdir(folder):
        return set()
    return {n for n in os.listdir(folder) if n.startswith(STORE + ".tmp")}


class Run:
    def __init__(self, args, display, home, log, preload=None):
        self.args, self.display, self.home, self.log = args, display, home, log
        self.folder = os.path.join(home, STORE_DIR)
        self.path = os.path.join(self.folder, STORE)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("XDG_") and k not in ("SDL_VIDEODRIVER", "SAILFISH_PACKAGE", "WAYLAND_DISPLAY")}
        env.update(HOME=home, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        self.env = dict(env)
        self.game_env = dict(env)
        if preload:
            # A sanitizer build wants its runtime first among the libraries.
            asan = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o] + ["verify_asan_link_order=0"]
            self.game_env.update(LD_PRELOAD=preload, KILLTEST_FAULT=args.fault, ASAN_OPTIONS=":".join(asan))
        self.game = None
        self.window = None
        self.launched = 0.0
        self.display_retries = 0
        self.starts = 0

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

    def launch(self):
        self.window = None
        self.starts += 1
        self.launched = time.time()
        self.game = subprocess.Popen([os.path.abspath(self.args.binary)], cwd=self.home, env=self.game_env,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def alive(self, what):
        """True while the game runs; raises when it ended by itself
        (DisplayUnreachable when it could not reach Xvfb)."""
        if self.game.poll() is None:
            return True
        if self.game.returncode == 1 and self.said("Cannot reach the display"):
            raise DisplayUnreachable()
        raise KillFailed("%s: the game ended with %s by itself (a boot loop?)" % (what, self.game.returncode))

    def look_for_window(self):
        """The game's window once it shows (its id and scale are kept)."""
        if self.window is None:
            r = subprocess.run(["/usr/bin/xdotool", "search", "--name", "^Valewarden$"], env=self.env,
                               capture_output=True, text=True, timeout=30)
            if r.returncode == 0 and r.stdout.split():
                self.window = r.stdout.split()[0]
                geometry = self.xdo("getwindowgeometry", self.window)
                self.scale = int(geometry.split("Geometry: ")[1].split("x")[0]) / 320.0
        return self.window is not None

    def no_window(self, bound):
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
        return KillFailed("no window within %d s (the game waits in %s)" % (bound, waiting))

    def tap_words(self, x, y):
        """The xdotool words that tap a tile twice: the first tap brings the
        speck in hand there, the second (begun and ended on the speck's
        tile) places it."""
        wx = int(round((4 + 52 * x + 26) * self.scale))
        wy = int(round((106 + 52 * y + 26) * self.scale))
        return ["mousemove", "--window", self.window, str(wx), str(wy), "click", "1", "sleep", "0.05",
                "click", "--window", self.window, "1"]

    def tap_tile(self, x, y):
        self.xdo(*self.tap_words(x, y))

    def tap_and_kill_in_the_write(self, tiles):
        """Taps tiles (one after another, at most five) until a temporary
        file shows that a save is being written, and kills the game then
        (the save is often written before xdotool has ended); True when the
        kill was sent so."""
        for x, y in tiles[:5]:
            tap = subprocess.Popen(["/usr/bin/xdotool", *self.tap_words(x, y)], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                gone = time.time() + 30
                while time.time() < gone:
                    if temporaries(self.folder):
                        self.game.send_signal(signal.SIGKILL)
                        return True
                    if tap.poll() is not None and gone > time.time() + 1.0:
                        gone = time.time() + 1.0
            finally:
                tap.wait(timeout=30)
        return False

    def kill(self):
        if self.game is not None and self.game.poll() is None:
            self.game.send_signal(signal.SIGKILL)
        if self.game is not None:
            self.game.wait()


def recent(times):
    """The median of the last few times measured."""
    return statistics.median(times[-15:])


class Test:
    def __init__(self, args, run, rng):
        self.args, self.run, self.rng = args, run, rng
        self.counts = {k: 0 for k in ("resumed", "fresh", "dropped", "advanced", "mid_write", "idle_kills",
                                          "kills_in_a_write")}
        self.aimed = {k: 0 for k in KINDS}
        self.landed = {"before its first save": 0, "in the rebuild": 0, "after the rebuild": 0, "in play": 0}
        self.taps = self.taps_saved = 0
        self.ends = {"between taps": 0, "after a tap": 0, "in a write": 0}
        # Times measured in the watched starts, for aiming the next kills.
        self.first_save, self.rebuild, self.to_window, self.to_resumed = [0.4], [0.08], [], []
        self.rounds = []

    # --- the home --------------------------------------------------------

    def fresh_home_if_needed(self):
        if not read_store(self.run.path).level:
            # The level ended (or was dropped): the next rounds play it again.
            shutil.rmtree(self.run.home, ignore_errors=True)
            shutil.copytree(LEVEL_HOME, self.run.home, dirs_exist_ok=True)
            self.counts["fresh"] += 1
            return True
        return False

    # --- starts ----------------------------------------------------------

    def retried(self, start):
        # Under a heavy load a start now and then cannot reach Xvfb and ends
        # at once, saying so; it is started again (at most three times), and
        # the starts are counted.
        for attempt in range(3):
            try:
                return start()
            except DisplayUnreachable:
                self.run.display_retries += 1
                if attempt == 2:
                    raise KillFailed("the game could not reach the display three times in a row")
                time.sleep(1)

    def watched_start(self, what):
        """Starts the game and watches the start to its end: its window, and
        the outcome the file before it asks for. Returns the file as the
        start left it."""
        return self.retried(lambda: self.watched_start_once(what))

    def watched_start_once(self, what):
        run = self.run
        before = read_store(run.path)
        stale = temporaries(run.folder)
        drop = before.level is not None and before.marker and before.fails >= 1
        # A start after a rebuild that was killed counts it before it
        # rebuilds again; a finished resume forgets the count.
        counted = before.fails + 1 if before.marker else before.fails
        run.launch()
        bound = 180
        wrote = rebuilding = done = shown = None
        last = before
        looked = 0.0
        while True:
            run.alive(what)
            now = read_store(run.path)
            if now.ident != last.ident:
                no_progress_lost(last, now, "%s, the next start" % what)
                if wrote is None:
                    wrote = time.time()
                    self.first_save.append(wrote - run.launched)
                    left = stale & temporaries(run.folder)
                    if left:
                        raise SaveCheckFailed("%s: temporary files the kill left outlived the next start's first "
                                              "save: %s" % (what, sorted(left)))
                if not drop and now.fails not in (0, counted):
                    raise SaveCheckFailed("%s: the next start saved %d failed rebuilds (%s before it)"
                                          % (what, now.fails, before.describe()))
                if now.marker and not rebuilding:
                    rebuilding = time.time()
                last = now
                if done is None and not now.marker and (drop or not now.level or now.fails == 0):
                    done = time.time()
            if shown is None and time.time() >= looked + 0.05:
                looked = time.time()
                if run.look_for_window():
                    shown = looked
            if done is not None and shown is not None and not temporaries(run.folder):
                break
            if time.time() > run.launched + bound:
                if shown is None:
                    raise run.no_window(bound)
                if done is None:
                    raise SaveCheckFailed("%s: the next start did not finish its resume within %d s (%s)"
                                          % (what, bound, now.describe()))
                raise SaveCheckFailed("%s: temporary files outlived the next start: %s"
                                      % (what, sorted(temporaries(run.folder))))
            time.sleep(0.005)
        if rebuilding:
            self.rebuild.append(done - rebuilding)
        self.to_resumed.append(done - run.launched)
        self.to_window.append(shown - run.launched)
        if drop:
            if last.level:
                raise SaveCheckFailed("%s: the start after two rebuilds killed in a row kept the level (%s)"
                                      % (what, last.describe()))
            self.counts["dropped"] += 1
        else:
            if not last.level:
                raise SaveCheckFailed("%s: the next start dropped the level (%s; before it: %s)"
                                      % (what, last.describe(), before.describe()))
            if before.level.get("lv") != last.level.get("lv") or last.turn != before.turn:
                raise SaveCheckFailed("%s: the resumed level is level %s at turn %s, the file held level %s at turn %s"
                                      % (what, last.level.get("lv"), last.turn, before.level.get("lv"), before.turn))
            self.counts["resumed"] += 1
        return last

    def killed_start(self, kind, what):
        """Starts the game and kills it in its start or in its rebuild."""
        return self.retried(lambda: self.killed_start_once(kind, what))

    def killed_start_once(self, kind, what):
        """Returns the file before the start, the last file read before the
        kill and every file read."""
        run = self.run
        seen = before = read_store(run.path)
        read = {seen.ident}
        run.launch()
        if kind == "start":
            until = run.launched + self.rng.uniform(0.0, 0.9 * recent(self.first_save))
        else:
            until = None
        while True:
            run.alive(what)
            now = read_store(run.path)
            if now.ident != seen.ident:
                seen = now
                read.add(now.ident)
                # The rebuild begins once its marker is on the disk.
                if until is None and (now.marker or not now.level):
                    until = time.time() + self.rng.uniform(0.0, 0.8 * recent(self.rebuild))
            if until is not None and time.time() >= until:
                break
            if time.time() > run.launched + 180:
                raise SaveCheckFailed("%s: the start saved no resume marker within 180 s (%s)" % (what, now.describe()))
            time.sleep(0.002)
        run.kill()
        return before, seen, read

    # --- play ------------------------------------------------------------

    def play(self, seen, read, what):
        """Taps for a random while (with --cycle, a number of taps), reading
        the file between taps; returns the last file read (and adds every
        file read to `read`). Most taps go to tiles the last file read shows
        empty, so that most of them place a speck. The kill comes between
        two taps, a moment after a tap (its save being made or written), or
        as soon as a temporary file shows that a save is being written."""
        run, rng = self.run, self.rng
        until = time.time() + rng.uniform(0.2, 3.0)
        end = rng.choice(("between taps", "after a tap", "in a write"))
        self.ends[end] += 1
        taps = 0
        while True:
            run.alive(what)
            # Mostly an empty tile; now and then any (a void speck in hand is
            # placed on a speck).
            empty = seen.empty_tiles() if rng.random() < 0.7 else []
            tile = rng.choice(empty) if empty else (rng.randrange(6), rng.randrange(6))
            taps += 1
            self.taps += 1
            last = not ((taps < CYCLE_TAPS) if self.args.cycle else (time.time() < until))
            if last and end == "in a write":
                free = seen.empty_tiles()
                tiles = [tile] + rng.sample(free, min(2, len(free))) + \
                    [(rng.randrange(6), rng.randrange(6)) for _ in range(2)]
                if run.tap_and_kill_in_the_write(tiles):
                    self.counts["kills_in_a_write"] += 1
                break
            run.tap_tile(*tile)
            if last and end == "after a tap":
                time.sleep(rng.uniform(0.0, 0.04))
                break
            time.sleep(rng.uniform(0.0, 0.25))
            now = read_store(run.path)
            if now.ident != seen.ident:
                no_progress_lost(seen, now, "%s, a save while the game ran" % what)
                self.taps_saved += 1
                read.add(now.ident)
                seen = now
                if not now.level:
                    break  # the level ended
            if last:
                break
        return seen

    # --- a round ---------------------------------------------------------

    def after_kill(self, seen, read, what):
        """The checks of the file a kill left; `seen` is the last file read
        before the kill, `read` every file read in that run."""
        run = self.run
        if temporaries(run.folder):
            self.counts["mid_write"] += 1
        after = read_store(run.path)
        if after.ident != seen.ident and after.ident in read:
            raise SaveCheckFailed("%s: the save file went back to an older one (%s; the last read: %s)"
                                  % (what, after.describe(), seen.describe()))
        no_progress_lost(seen, after, what + ", after the kill")
        return after

    def watched_level_start(self, what):
        """A watched start that leaves a level to play: when it dropped the
        level, it is killed where it idles and the home made again."""
        seen = self.watched_start(what)
        if not seen.level:
            self.idle_kill(seen, what)
            self.fresh_home_if_needed()
            seen = self.watched_start(what + ", on a fresh home")
        return seen

    def idle_kill(self, seen, what):
        self.run.kill()
        self.after_kill(seen, {seen.ident}, what + ", the watched start's own kill")
        self.counts["idle_kills"] += 1

    def round(self, number, kind):
        """One kill of the given kind; returns where it landed."""
        run = self.run
        what = "kill %d (%s)" % (number, kind)
        began = time.time()
        self.fresh_home_if_needed()
        self.aimed[kind] += 1
        if kind == "play":
            seen = self.watched_level_start(what)
            start_turn, start_counters = seen.turn, seen.counters
            read = {seen.ident}
            seen = self.play(seen, read, what)
            run.kill()
        else:
            if kind != "chained" and number > 1:
                # The last kill's next start, watched to its end, and killed
                # where it idles.
                self.idle_kill(self.watched_level_start(what + ", the start before it"), what)
            before, seen, read = self.killed_start(kind, what)
        after = self.after_kill(seen, read, what)
        if kind == "play":
            if after.counters > start_counters or (after.turn or 0) > (start_turn or 0):
                self.counts["advanced"] += 1
            landed = "in the rebuild" if after.marker else "in play"
        elif after.ident == before.ident:
            landed = "before its first save"
        elif after.marker or after.ident == seen.ident and seen.marker:
            landed = "in the rebuild"
        else:
            landed = "after the rebuild"
        self.landed[landed] += 1
        self.rounds.append(time.time() - began)
        return landed


def stats(values, unit="s", scale=1.0):
    if not values:
        return "-"
    v = sorted(x * scale for x in values)
    return "%.2f / %.2f / %.2f %s" % (v[0], statistics.median(v), v[-1], unit)


def compile_fault(out):
    cc = shutil.which("cc") or "/usr/bin/cc"
    if not os.path.exists(cc):
        return None
    so = os.path.join(out, "killtest_fault.so")
    r = subprocess.run([cc, "-shared", "-fPIC", "-O1", "-o", so, os.path.join(HERE, "killtest_fault.c"), "-ldl"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise KillFailed("the broken store does not compile: " + r.stderr)
    return so


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "harbour-com.quillmar.gridvale"))
    p.add_argument("--kills", type=int, default=200)
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--cycle", action="store_true", help="the kinds of kill in a fixed order (the short form)")
    p.add_argument("--fault", choices=("in-place", "late"), default=None,
                   help="run against a store broken on purpose; exit 0 when the test catches it")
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
    xvfb = run = test = None
    started = time.time()
    try:
        preload = None
        if args.fault:
            preload = compile_fault(out)
            if preload is None:
                print("skipped: no C compiler for the broken store")
                return SKIP
        xvfb, display = start_xvfb(log)
        if display is None:
            raise KillFailed("Xvfb did not start")
        run = Run(args, display, home, log, preload)
        test = Test(args, run, rng)
        last_landed = None
        misses = {}  # the kills of each kind of the cycle that landed elsewhere
        step = number = 0
        aimed_at = {"start": "before its first save", "resume": "in the rebuild", "chained": "in the rebuild",
                    "play": "in play"}
        while number < args.kills or (args.cycle and step < len(CYCLE)):
            number += 1
            if args.cycle:
                kind = CYCLE[step % len(CYCLE)]
            else:
                kind = rng.choices(("start", "resume", "play"), (1, 1, 2))[0]
                # Now and then the rebuild after a killed rebuild.
                if kind == "resume" and last_landed == "in the rebuild" and rng.random() < 0.5:
                    kind = "chained"
            if kind == "chained" and last_landed != "in the rebuild":
                kind = "resume"
            landed = test.round(number, kind)
            if args.cycle and landed != aimed_at[kind]:
                misses[step] = misses.get(step, 0) + 1
                if misses[step] == 3:
                    raise KillFailed("three kills aimed %s (%s) landed %s" % (aimed_at[kind], kind, landed))
                if kind == "chained":
                    step -= 1  # the chain begins again with its first rebuild
            else:
                step += 1
            last_landed = landed if kind != "chained" else None
            if number % 10 == 0 or args.cycle:
                print("%6.1f s: %d kills, %d starts; aimed %s; landed %s; %s" % (
                    time.time() - started, number, run.starts, test.aimed, test.landed, test.counts), flush=True)
        # The last kill's next start.
        test.fresh_home_if_needed()
        test.watched_start("the start after the last kill")
        run.kill()
        if test.taps >= 3 * TAPS_A_SAVE and test.taps_saved * TAPS_A_SAVE < test.taps:
            raise SaveCheckFailed("of %d taps in play, %d were seen saved: the game does not save as it is played"
                                  % (test.taps, test.taps_saved))
        elapsed = time.time() - started
        print("passed: %d kills (seed %d) in %.0f s, %d starts (%d started again, no display)"
              % (number, seed, elapsed, run.starts, run.display_retries))
        print("  kills aimed: %s" % test.aimed)
        print("  kills landed: %s; %d idle kills of a watched start" % (test.landed, test.counts["idle_kills"]))
        print("  watched starts: %d resumed the level, %d dropped it after two rebuilds killed; %d fresh homes"
              % (test.counts["resumed"], test.counts["dropped"], test.counts["fresh"]))
        print("  play: %d of %d rounds saved placements or merges; %d of %d taps seen saved; kills %s, %d of "
              "them sent while a temporary file was there; %d kills left a temporary file"
              % (test.counts["advanced"], test.aimed["play"], test.taps_saved, test.taps, test.ends,
                 test.counts["kills_in_a_write"], test.counts["mid_write"]))
        print("  times (min / median / max): a round %s; exec to the first save %s, to the resume's end %s, "
              "to the window %s; a rebuild %s" % (stats(test.rounds), stats(test.first_save[1:]),
                                                 stats(test.to_resumed), stats(test.to_window),
                                                 stats(test.rebuild[1:], "ms", 1000)))
        if args.fault:
            print("FAILED: the broken store (%s) passed the kill test" % args.fault)
            return 1
        return 0
    except (KillFailed, subprocess.TimeoutExpired) as e:
        if args.fault and isinstance(e, SaveCheckFailed):
            print("passed: the broken store (%s) was caught (seed %d): %s" % (args.fault, seed, e))
            return 0
        print("FAILED (seed %d): %s" % (seed, e))
        print("the game's output: %s" % os.path.join(out, "game.log"))
        return 1
    finally:
        # A game left running by a failed round goes with the test.
        if run is not None:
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
