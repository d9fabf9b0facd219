#!/usr/bin/python3
"""The real game as a Wayland client of Weston, as on the phone, whose
display server is a Wayland compositor.

    wayland.py --binary GAME [--hold LIBRARY] [--out FOLDER]

Weston runs with its X11 back end inside Xvfb and the pixman renderer, so
that its output is an X window whose picture (xwd) is what the compositor
drew; its protocol log (the "proto" scope) says what the game asked for and
sent. (Weston's headless back end has no seat, and SDL 2.26 crashes in its
start-up without one.) The game runs with SDL_VIDEODRIVER=wayland:

- "window": on a 640 x 800 desktop the window comes at 480 x 720 on the
  compositor's output, and its frame at --virtual-clock --frames 600 is the
  one SDL's offscreen driver draws, pixel for pixel;
- "phone" and "landscape": with SAILFISH_PACKAGE set the window is full
  screen (540 x 960 at output scale 2, so 1080 x 1920 pixels, on a resumed
  level; 960 x 540 on a fresh home) and the stage is letterboxed as the
  screen set-up computes it, in the stage's colour; SIGTERM then ends the
  game with exit code 0, the last frame on the output is the game's own
  (--screenshot), and the save file is whole (the resumed level kept).

The last frame stays on the output while it is checked: the game is
preloaded with hold_last_frame.c, which stops it when it reads its frame for
--screenshot (after that frame went to the window, before the window
closes). The compositor's mouse pointer is parked in the output's
bottom-right corner, where its picture is left out of every comparison.

Exit code 0 when every check passed, 1 when one failed, 77 when Xvfb,
Weston, xwd or xdotool is missing.
"""
import argparse
import json
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

from frames import read_xwd
from xwalk import LEVEL_HOME, STORE, start_xvfb, stop_process

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
TOOLS = ("/usr/bin/Xvfb", "/usr/bin/weston", "/usr/bin/xwd", "/usr/bin/xdotool")
PACKAGE = "harbour-com.quillmar.gridvale"
SOCKET = "wayland-gridvale"
# Weston's desktop in a colour the game never draws; no panel, no
# animations (a window appears at once, whole).
BACKGROUND = (0x20, 0x40, 0x60)
WESTON_INI = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff%02x%02x%02x
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
""" % BACKGROUND
STAGE_COLOUR = (0xA3, 0xC5, 0xD0)
STAGE_W, STAGE_H = 320, 480
WINDOW = (480, 720)
# Xvfb's screen: room for the largest output.
SCREEN = (1080, 1920)
CURSOR_BOX = 16  # output units at the bottom-right corner left out for the pointer


class Failed(Exception):
    pass


def wait_until(what, test, timeout, step=0.1):
    """Polls `test` until it gives something true, and returns that; fails
    after `timeout` seconds."""
    deadline = time.time() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.time() > deadline:
            raise Failed("%s: not within %d s" % (what, timeout))
        time.sleep(step)


def letterbox(width, height):
    """The stage's place in a full-screen window of `width` x `height`
    units: the largest centred rectangle of the stage's shape, its position
    and size cut to whole units (as the game's screen set-up computes it)."""
    ratio = min(width / STAGE_W, height / STAGE_H)
    w, h = math.trunc(ratio * STAGE_W), math.trunc(ratio * STAGE_H)
    return math.trunc((width - w) * 0.5), math.trunc((height - h) * 0.5), w, h


def as_bytes(pixels):
    return np.clip(np.floor(pixels * 255 + 0.5), 0, 255).astype(np.uint8)


def read_png(path):
    return np.asarray(Image.open(path).convert("RGB"))


def differing(a, b, keep=None):
    """The pixels where two pictures of one size differ (`keep` limits the
    count to its true pixels)."""
    d = np.any(a != b, axis=2)
    return int((d & keep).sum() if keep is not None else d.sum())


class Weston:
    """Weston on an output of `width` x `height` units at `scale` inside
    the X server `display`, with its own runtime folder."""

    def __init__(self, display, width, height, scale, out, name):
        self.scale, self.out, self.name = scale, out, name
        self.size = (width * scale, height * scale)
        self.runtime = tempfile.mkdtemp(prefix="gridvale-wl-")
        os.chmod(self.runtime, 0o700)
        self.log_path = os.path.join(out, name + "-weston.log")
        ini = os.path.join(self.runtime, "weston.ini")
        with open(ini, "w") as f:
            f.write(WESTON_INI)
        self.x_env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=self.runtime)
        for k in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            self.x_env.pop(k, None)
        if os.path.exists(self.log_path):
            os.remove(self.log_path)  # Weston adds to a log it finds
        self.stdout = open(os.path.join(out, name + "-weston.out"), "w")
        self.process = subprocess.Popen(
            ["/usr/bin/weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % width,
             "--height=%d" % height, "--scale=%d" % scale, "--socket=" + SOCKET, "--config=" + ini,
             "--idle-time=0", "--log=" + self.log_path, "--logger-scopes=log,proto"],
            env=self.x_env, stdout=self.stdout, stderr=subprocess.STDOUT)
        self.window = None

    def start(self):
        def window_id():
            if self.process.poll() is not None:
                raise Failed("weston ended with %s (%s)" % (self.process.returncode, self.log_path))
            m = re.search(r"x11 output (\d+)x(\d+), window id (\d+)", self.log())
            return m and os.path.exists(os.path.join(self.runtime, SOCKET)) and m
        m = wait_until("weston's output and socket", window_id, 60)
        if (int(m.group(1)), int(m.group(2))) != self.size:
            raise Failed("weston's output is %sx%s, not %dx%d" % (m.group(1), m.group(2), *self.size))
        self.window = m.group(3)
        # The desktop drawn in its colour everywhere but in the corner where
        # the pointer is seen. Weston's X11 back end moves its pointer by
        # the X pointer's steps, and one that enters a window still being
        # set up can be left at the output's top-left corner: every try
        # takes the pointer across the whole output, to its last pixel.
        w, h = self.size

        def desktop():
            self.last = self.shot()
            desk = np.all(self.last == BACKGROUND, axis=2)
            keep = self.open_part()
            if desk[keep].all() and not desk[~keep].all():
                return True
            for x, y in ((0, 0), (w - 1, h - 1)):
                subprocess.run(["/usr/bin/xdotool", "mousemove", "--window", self.window, str(x), str(y)],
                               env=self.x_env, check=True, timeout=30)
            return False
        try:
            wait_until("weston's desktop", desktop, 60, step=0.2)
        except Failed:
            raise Failed("weston's desktop is not bare, with the pointer in its corner, within 60 s (%s)" %
                         save(self.out, self.name + "-FAILED", self.last))

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def open_part(self):
        """The output's pixels less the pointer's corner."""
        w, h = self.size
        keep = np.ones((h, w), dtype=bool)
        keep[h - CURSOR_BOX * self.scale:, w - CURSOR_BOX * self.scale:] = False
        return keep

    def shot(self):
        r = subprocess.run(["/usr/bin/xwd", "-silent", "-id", self.window], env=self.x_env, capture_output=True,
                           timeout=30)
        if r.returncode != 0:
            raise Failed("xwd: " + r.stderr.decode().strip())
        return as_bytes(read_xwd(r.stdout))

    def settled_shot(self):
        """The output once two pictures a tenth of a second apart agree (the
        game is stopped: the compositor has only the last frame to draw)."""
        last = [self.shot()]

        def same():
            now = self.shot()
            agreed = np.array_equal(now, last[0])
            last[0] = now
            return agreed
        wait_until("a still output", same, 20)
        return last[0]

    def game_protocol(self):
        """What the game's connection (the one that named its window
        "Valewarden") asked for: its window geometries, full-screen
        requests, buffer scales, configures and the sizes of its buffers
        larger than a pointer's."""
        log = self.log()
        m = re.search(r"client (0x[0-9a-f]+) rq xdg_toplevel@\d+\.set_title\(\"Valewarden\"\)", log)
        if not m:
            raise Failed("the game named no window Valewarden (%s)" % self.log_path)
        said = {"geometry": [], "configure": [], "buffers": [], "scale": [], "fullscreen": 0}
        for line in log.splitlines():
            if "client %s " % m.group(1) not in line:
                continue
            g = re.search(r"rq xdg_surface@\d+\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)", line)
            if g:
                said["geometry"].append(tuple(int(v) for v in g.groups()))
            c = re.search(r"ev xdg_toplevel@\d+\.configure\((\d+), (\d+),", line)
            if c:
                said["configure"].append((int(c.group(1)), int(c.group(2))))
            b = re.search(r"rq wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),", line)
            if b and int(b.group(1)) > 64:
                said["buffers"].append((int(b.group(1)), int(b.group(2))))
            s = re.search(r"rq wl_surface@\d+\.set_buffer_scale\((\d+)\)", line)
            if s:
                said["scale"].append(int(s.group(1)))
            if re.search(r"rq xdg_toplevel@\d+\.set_fullscreen\(", line):
                said["fullscreen"] += 1
        return said

    def stop(self):
        stop_process(self.process, timeout=20)
        self.stdout.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


class Game:
    """One run of the game binary; with `weston`, on it (SDL_VIDEODRIVER=
    wayland, stopped at its last frame), else with the offscreen driver."""

    def __init__(self, args, home, name, command, weston=None, phone=False):
        self.args, self.home, self.name, self.weston = args, home, name, weston
        self.held = os.path.join(args.out, name + ".held")
        self.screenshot = os.path.join(args.out, name + "-game.png")
        for path in (self.held, self.screenshot):
            if os.path.exists(path):
                os.remove(path)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("XDG_") and k not in ("DISPLAY", "WAYLAND_DISPLAY", "SAILFISH_PACKAGE",
                                                         "SDL_VIDEODRIVER")}
        env.update(HOME=home, SDL_AUDIODRIVER="dummy")
        if phone:
            env["SAILFISH_PACKAGE"] = PACKAGE
        if weston:
            asan = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o] + ["verify_asan_link_order=0"]
            env.update(SDL_VIDEODRIVER="wayland", WAYLAND_DISPLAY=SOCKET, XDG_RUNTIME_DIR=weston.runtime,
                       LD_PRELOAD=args.hold, GRIDVALE_HOLD_FILE=self.held, ASAN_OPTIONS=":".join(asan))
        else:
            env["SDL_VIDEODRIVER"] = "offscreen"
        self.log_path = os.path.join(args.out, name + "-game.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([os.path.abspath(args.binary), *command, "--screenshot", self.screenshot],
                                        cwd=args.out, env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def alive(self):
        if self.process.poll() is not None:
            raise Failed("%s: the game ended with %s (%s)" % (self.name, self.process.returncode, self.log_path))
        return True

    def hold(self):
        """Waits until the game stopped at its last frame; the output then."""
        def stopped():
            self.alive()
            if not os.path.exists(self.held):
                return False
            with open("/proc/%d/stat" % self.process.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "T"
        wait_until(self.name + ": the game at its last frame", stopped, 180)
        return self.weston.settled_shot()

    def finish(self, timeout=120):
        """Lets a held game go on; its exit code."""
        if self.weston:
            self.process.send_signal(signal.SIGCONT)
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failed("%s: the game did not end within %d s" % (self.name, timeout))
        finally:
            self.log.close()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.log.closed:
            self.log.close()


def save(out, name, pixels):
    path = os.path.join(out, name + ".png")
    Image.fromarray(pixels, "RGB").save(path)
    return path


def fresh_home():
    return tempfile.mkdtemp(prefix="gridvale-home-")


def check_window(args, display, started):
    """The desktop window: its size on the output and its 600th frame
    against the offscreen driver's."""
    frames = ["--virtual-clock", "--frames", "600"]
    homes = [fresh_home(), fresh_home()]
    weston = Weston(display, 640, 800, 1, args.out, "window")
    games = []
    try:
        games.append(Game(args, homes[0], "window-offscreen", frames))
        weston.start()
        games.append(Game(args, homes[1], "window", frames, weston))
        output = games[1].hold()
        save(args.out, "window-output", output)
        said = weston.game_protocol()
        code = games[1].finish()
        reference_code = games[0].finish()
        if reference_code != 0:
            raise Failed("the offscreen run ended with %s" % reference_code)
        if code != 0:
            raise Failed("the Wayland run ended with %s, not 0" % code)

        # The window's place on the output: everything not the desktop.
        keep = weston.open_part()
        ys, xs = np.nonzero(np.any(output != BACKGROUND, axis=2) & keep)
        if not len(xs):
            raise Failed("the output shows no window (window-output.png)")
        x0, y0, x1, y1 = xs.min(), ys.min(), xs.max() + 1, ys.max() + 1
        print("%5.1f s window on the output at (%d, %d), %d x %d; the game asked for %s, sent buffers of %s" %
              (time.time() - started, x0, y0, x1 - x0, y1 - y0, sorted(set(said["geometry"])),
               sorted(set(said["buffers"]))))
        if (x1 - x0, y1 - y0) != WINDOW:
            raise Failed("the window is %d x %d on the output, not %d x %d" % (x1 - x0, y1 - y0, *WINDOW))
        if set(said["geometry"]) != {(0, 0, *WINDOW)} or set(said["buffers"]) != {WINDOW} or said["fullscreen"]:
            raise Failed("the game asked for %s" % said)

        reference = read_png(games[0].screenshot)
        own = read_png(games[1].screenshot)
        shown = output[y0:y1, x0:x1]
        seen = keep[y0:y1, x0:x1]
        own_off = differing(own, reference)
        shown_off = differing(shown, reference, seen)
        print("%5.1f s frame 600: %d of %d pixels differ between the offscreen frame and the Wayland game's, "
              "%d of %d between it and the compositor's output" %
              (time.time() - started, own_off, reference.shape[0] * reference.shape[1], shown_off, seen.sum()))
        if own_off or shown_off:
            raise Failed("frame 600 differs from the offscreen driver's (window-output.png, window-game.png, "
                         "window-offscreen-game.png)")
    finally:
        for g in games:
            g.kill()
        weston.stop()
        for home in homes:
            shutil.rmtree(home, ignore_errors=True)


def bands_as_computed(picture, place, scale, keep):
    """Whether the picture is letterboxed as `place` (output units) says:
    every pixel outside it in the stage's colour, and the stage's own
    outermost rows and columns not all of it. A description."""
    x, y, w, h = (v * scale for v in place)
    inside = np.zeros(picture.shape[:2], dtype=bool)
    inside[y:y + h, x:x + w] = True
    band = np.all(picture == STAGE_COLOUR, axis=2)
    off = int((~band & ~inside & keep).sum())
    edges = [band[y, x:x + w], band[y + h - 1, x:x + w], band[y:y + h, x], band[y:y + h, x + w - 1]]
    full_edges = sum(bool(e.all()) for e in edges)
    return off == 0 and full_edges == 0, "%d pixels outside the stage not in its colour, %d stage edges in it" % (
        off, full_edges)


def check_full_screen(args, display, started, name, width, height, scale, home_from):
    """The phone's full-screen window: the letterbox, SIGTERM, the save."""
    home = fresh_home()
    store = os.path.join(home, STORE)
    if home_from:
        shutil.copytree(home_from, home, dirs_exist_ok=True)
        with open(store) as f:
            before = json.load(f)
    weston = Weston(display, width, height, scale, args.out, name)
    game = None
    try:
        weston.start()
        game = Game(args, home, name, [], weston, phone=True)
        place = letterbox(width, height)
        keep = weston.open_part()
        looked = [None]

        def letterboxed():
            game.alive()
            looked[0] = weston.shot()
            return bands_as_computed(looked[0], place, scale, keep)[0]
        try:
            wait_until(name + ": the letterbox", letterboxed, 180, step=0.25)
        except Failed:
            save(args.out, name + "-FAILED", looked[0])
            raise Failed("%s: %s (%s-FAILED.png)" % (
                name, bands_as_computed(looked[0], place, scale, keep)[1], name))
        game.process.send_signal(signal.SIGTERM)
        output = game.hold()
        save(args.out, name + "-output", output)
        said = weston.game_protocol()
        code = game.finish()

        ok, how = bands_as_computed(output, place, scale, keep)
        x, y, w, h = place
        print("%5.1f s %s: %d x %d at scale %d, the stage at (%d, %d) %d x %d, bands of %d and %d %s; %s" %
              (time.time() - started, name, width, height, scale, x, y, w, h, max(x, y) * scale,
               (max(width - x - w, height - y - h)) * scale, "columns" if x else "rows", how))
        if not ok:
            raise Failed("%s: at the end, %s (%s-output.png)" % (name, how, name))
        expected = (width * scale, height * scale)
        if not said["fullscreen"] or (width, height) not in said["configure"] or \
                said["buffers"][-1:] != [expected] or (said["scale"] or [1])[-1] != scale:
            raise Failed("%s: the game asked for %s; a full screen of %d x %d at scale %d expected" %
                         (name, said, width, height, scale))
        own = read_png(game.screenshot) if os.path.exists(game.screenshot) else None
        if own is None or own.shape != output.shape:
            raise Failed("%s: the game's own picture is %s, the output %s" % (
                name, None if own is None else own.shape, output.shape))
        off = differing(own, output, keep)
        print("%5.1f s %s: the last frame, %d of %d pixels differ between the output and the game's own" %
              (time.time() - started, name, off, keep.sum()))
        if off:
            raise Failed("%s: the output is not the game's last frame (%s-output.png, %s-game.png)" %
                         (name, name, name))
        if code != 0:
            raise Failed("%s: the game ended with %s on SIGTERM, not 0" % (name, code))
        check_save(home, store, before if home_from else None, name)
        print("%5.1f s %s: ended with 0 on SIGTERM, the save whole" % (time.time() - started, name))
    finally:
        if game:
            game.kill()
        weston.stop()
        shutil.rmtree(home, ignore_errors=True)


def check_save(home, store, before, name):
    """The save file parses whole, nothing half-written beside it, and a
    resumed level is still in it."""
    folder = os.path.dirname(store)
    left = [n for n in os.listdir(folder) if n.startswith(os.path.basename(store) + ".")]
    if left:
        raise Failed("%s: files left beside the save: %s" % (name, left))
    try:
        with open(store) as f:
            after = json.load(f)
    except (OSError, ValueError) as e:
        raise Failed("%s: the save file is not whole: %s" % (name, e))
    if not isinstance(after, dict) or after.get("andr_sqr") is not True:
        raise Failed("%s: the save holds no profile with its screen setting: %r" % (name, after))
    if before is not None:
        try:
            level, was = json.loads(after.get("unfings") or "null"), json.loads(before["unfings"])
        except ValueError as e:
            raise Failed("%s: the resumed level in the save does not parse: %s" % (name, e))
        if not isinstance(level, dict) or level.get("lv") != was.get("lv") or level.get("units") != was.get("units"):
            raise Failed("%s: the resumed level was not kept: %r" % (name, str(after.get("unfings"))[:200]))


def build_hold(out):
    cc = shutil.which("cc") or "/usr/bin/cc"
    so = os.path.join(out, "hold_last_frame.so")
    subprocess.run([cc, "-shared", "-fPIC", "-O1", "-o", so, os.path.join(HERE, "hold_last_frame.c"), "-ldl"],
                   check=True)
    return so


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--binary", required=True, help="the game binary")
    p.add_argument("--hold", help="the built hold_last_frame library (default: built here with cc)")
    p.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "gridvale-wayland"),
                   help="folder for the pictures and the logs")
    args = p.parse_args()
    missing = [t for t in TOOLS if not os.path.exists(t)]
    if missing:
        print("skipped: %s not installed (tools/setup.sh installs them)" % ", ".join(missing))
        return SKIP
    os.makedirs(args.out, exist_ok=True)
    args.hold = os.path.abspath(args.hold) if args.hold else build_hold(args.out)
    started = time.time()
    log = open(os.path.join(args.out, "xvfb.log"), "w")
    xvfb, display = start_xvfb(log, "%dx%dx24" % SCREEN)
    try:
        if display is None:
            raise Failed("Xvfb did not start")
        check_window(args, display, started)
        check_full_screen(args, display, started, "phone", 540, 960, 2, LEVEL_HOME)
        check_full_screen(args, display, started, "landscape", 960, 540, 1, None)
    except (Failed, subprocess.SubprocessError) as e:
        print("FAILED: %s" % e)
        return 1
    finally:
        stop_process(xvfb)
        log.close()
    print("passed in %.1f s" % (time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
