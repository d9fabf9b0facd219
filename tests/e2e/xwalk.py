#!/usr/bin/python3
"""Walks through the real game under Xvfb with mouse clicks and keys
(xdotool), the way a player would, and checks a screenshot (xwd) of every
screen it reaches against the atlas frames that screen draws where the
game's layout puts them (frames.py).

    xwalk.py WALK [--binary GAME] [--out FOLDER]
    xwalk.py resumed-shot FILE.png

Walks: "menu" (a fresh home: the intro screen, the tutorial select and its
skip question, the level select, level 1 through its load screen and intro
card, the pause menu, back to the level select and the intro screen),
"pause", "stock", "restart" (the resumed level of tests/data/e2e/level-home),
"win" (level 1 resumed one action from its win, tests/data/e2e/win-home:
the action, the win screen, its "next level" and what follows)
and "tutorial" (a fresh home into the first tutorial). A new player's tour,
each on a fresh home and keeping a screenshot of every screen: "screens"
(settings, credits, the endless, assault and second-campaign screens, the
intro cut scene tapped through, the level select), "tutorials" (tutorial 1
played to its end and its closing panel, then tutorial 2's first pages),
"endless" and "assault" (the section, its play button, the mode's first
explanation pages), "campaign" (level 1 played to its end screen, fighting,
with the overlays met on the way, then the level that screen leads to
played without a fight to a full board), "tutorial2" and "tutorial3" (on a
profile that has played the tutorials before it: every lesson, then the
battle to the end panel), and "compare" (the menu, tutorial 1's first pages and
its closing panel at a 480 x 720 and a 1920 x 1080 window; for comparing
builds, with --screen 1920x1080x24 and, for another tree's build, --assets).
Without --binary the game starts as README.md says, through tools/play.sh.
Every run ends with SIGTERM, which the game must answer with exit code 0.

"resumed-shot" checks a screenshot taken of the resumed level without a
window (SDL_VIDEODRIVER=offscreen): its pallet, wave indicator and HUD
buttons.

Exit code 0 when the walk passed, 1 when it failed, 77 when it cannot run
here (no Xvfb, xdotool or xwd).
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

from frames import Item, describe, matches, read_xwd

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVEL_HOME = os.path.join(ROOT, "tests", "data", "e2e", "level-home")
# Level 1 at its last wave with one enemy of one hit point left, and a
# wizard with its move: one action from the win.
WIN_HOME = os.path.join(ROOT, "tests", "data", "e2e", "win-home")
STORE = os.path.join(".local", "share", "harbour-com.quillmar.gridvale", "gvy1.0.0.json")
SKIP = 77
TOOLS = ("/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwd")


class WalkFailed(Exception):
    pass


# --- What each screen draws (stage units) -----------------------------------
# Buttons are centred on their position; pictures are placed by their
# top-left corner unless marked centred.

def btn(sheet, name, x, y, alpha=1.0, tol=None):
    prefix = "ui/" if sheet == "all" else ""
    return Item(sheet, prefix + "btns/%s_off" % name, x, y, centred=True, alpha=alpha, tol=tol)


def img(sheet, frame, x, y, **kw):
    return Item(sheet, ("ui/" if sheet == "all" else "") + frame, x, y, **kw)


# Captions are strokes one texel wide: at the window's scale of 1.5 their
# edges land half on a pixel, so they get a wider limit.
TEXT = 0.2
# The intro screen once its cold-start animation is over: the play button,
# the bottom row, and the supporters button, the last to arrive.
INTRO = [btn("intro", "introplay", 160, 210), btn("intro", "introsettings", 50, 457),
         btn("intro", "introcredits", 270, 457), btn("intro", "kofilogo", 19, 21)]
TUTORIAL_SELECT = [img("intro", "intro/tutitem_1_on", 97, 198, tol=TEXT),
                   img("intro", "intro/tutitem_2_off", 109, 252, tol=TEXT),
                   btn("intro", "introbkleft", 52, 457), btn("intro", "skip", 238, 457)]
# The skip question: its pop-up at (28, 76) holds the picture at scale 2 and
# the two buttons.
SKIP_QUESTION = [img("intro", "intro/pop_tutskip", 28, 76, scale=2),
                 btn("intro", "midino", 28 + 98, 76 + 219), btn("intro", "midiyes", 28 + 168, 76 + 219)]
# World 1 of a fresh profile: level 1 open, level 2 locked.
LEVEL_SELECT = [img("intro", "nums/lvselbox/1", 62, 96), img("intro", "nums/lvselbox/0", 140, 96),
                img("intro", "nums/lvselstars/1", 51, 134), btn("intro", "introbkleft", 52, 457),
                btn("intro", "tut", 261, 457)]
LEVEL_SLOT_1 = (82, 128)


def load_screen(number):
    # 0, 100 and 101 share one picture: the way back to a menu screen.
    frames = ["nums/load/%d" % n for n in ((0, 100, 101) if number in (0, 100, 101) else (number,))]
    return [Item("persistent", frames[0], 147, 246, frames=frames),
            Item("persistent", "lvload/bar_under", 49, 208, scale=3)]


# The intro card at rest: the headers of its three plates, and the pulsing
# tap prompt centred at (160, 440).
TAP_PROMPT = ["ui/lvintro/tap/%d" % n for n in range(1, 9)]
INTRO_CARD = [img("all", "lvintro/hd_1", 124, 24, tol=TEXT), img("all", "lvintro/hd_2", 126, 162, tol=TEXT),
              img("all", "lvintro/hd_3", 132, 300, tol=TEXT),
              Item("all", TAP_PROMPT[0], 160, 440, centred=True, frames=TAP_PROMPT, tol=TEXT, name="tap prompt")]


def hud(stage, wave, undo_enabled=False):
    """The undo, menu and stock buttons and the wave indicator at (287, 8)
    with the count of the running wave (of however many the level has)."""
    counts = ["ui/nums/wvind/%d_%d" % (wave, n) for n in range(max(wave, 1), 7)]
    return [btn("all", "undo/%d" % stage, 20, 86, alpha=1.0 if undo_enabled else 0.5, tol=0.5),
            btn("all", "menu", 33, 451), btn("all", "stock", 287, 451),
            Item("all", counts[0], 287 + 3, 8 + 7, frames=counts, tol=0.09)]


def pallet(stage, atoms):
    """The turn meter at its home y 426: the stage's strip and plate, then
    five bubbles; a full one (20 atoms) is animated, the others still at
    alpha 0.8 showing their fill."""
    y = 426
    items = [img("all", "menupals/%d" % stage, -32, y - 6, scale=2), img("all", "actions/bgs/%d" % stage, 81, y)]
    anim = ["ui/actions/bubbleanim/%02d" % n for n in range(15)]
    for i in range(5):
        fill = max(0, min(20, atoms - 20 * i))
        if fill == 20:
            items.append(Item("all", anim[0], 108 + 26 * i, y + 34, centred=True, frames=anim,
                              name="bubble %d full" % i, tol=0.1))
        else:
            items.append(img("all", "actions/bubbles/%02d" % fill, 96 + 26 * i, y + 22, alpha=0.8, tol=0.35,
                             name="bubble %d at %d" % (i, fill)))
    return items


# The pause menu on a normal stage: the resume button in the top bar at
# (0, 28), the level options panel at (0, 128).
PAUSE_MENU = [btn("all", "pmenu_resume", 160, 28 + 39), btn("all", "pmenu_lvsel", 57, 128 + 40),
              btn("all", "pmenu_restart", 197, 128 + 40), img("all", "misc/pmenu_nfo_lvsel", 89, 128 + 26, tol=TEXT),
              img("all", "misc/pmenu_nfo_restart", 228, 128 + 26, tol=TEXT)]
PAUSE_LVSEL, PAUSE_RESTART = (57, 168), (197, 168)


def pause_question(restart):
    question = (img("all", "misc/pmenu_conf_restart", 80, 122, tol=TEXT) if restart else
                img("all", "misc/pmenu_conf_lvsel", 63, 122, tol=TEXT))
    return [question, btn("all", "midiyes", 120, 170), btn("all", "midino", 200, 170)]


PAUSE_YES = (120, 170)


def stock_menu(stage):
    """The item panel at its home y 90: the background at (2, 8), scale 2,
    and the four item pictures in rows at x 84."""
    y = 90
    return [img("all", "stock/bg", 2, y + 8, scale=2), img("all", "stock/t_0", 84, y + 46),
            img("all", "stock/t_1", 84, y + 118), img("all", "stock/t_2_%d" % stage, 84, y + 190),
            img("all", "stock/t_3", 84, y + 262), btn("all", "pmenu_resume", 160, 6 + 39)]


# An information overlay with both boxes home: the top box at y 0 and the
# bottom box at y 418, each picture at x -32. The top box holds the name,
# whose letters and rim cover much of its band in a long name (PRINCESS).
INFO_OVERLAY = [img("all", "infoovr/bg_top", -32, 0, tol=TEXT), img("all", "infoovr/bg_btm", -32, 418)]


def speck_centre(tile):
    """The centre of a tile of the unmoved board: tiles are 52 units a side
    from (4, 106), so tile (2, 2) is centred at (134, 236)."""
    return 4 + 52 * tile[0] + 26, 106 + 52 * tile[1] + 26
# The first step of tutorial 1: the text panel at y 100 (its band, then the
# full-size welcome picture at (8, 12) in it).
TUTORIAL_1_WELCOME = [img("all", "misc/bg_menunode", 0, 100, scale=2), img("tut", "pt1/0", 8, 112)]
TUTORIAL_ROW_1 = (160, 206)
# The board's two lowest rows (tiles are 52 units a side from (4, 106)),
# below the text panels and the prompt of the tutorial's first step.
BOARD_BELOW_PANELS = (4, 106 + 4 * 52 + 2, 4 + 6 * 52, 106 + 6 * 52)
# Where a tap meets nothing but the intro card.
CARD_TAP = (160, 40)


# --- The game under Xvfb ----------------------------------------------------

def start_xvfb(log, screen="800x900x24"):
    """Starts Xvfb with its output to `log`: (the process, its display), the
    display None when it did not start."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT)
    os.close(write_end)
    number = b""
    deadline = time.time() + 30
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return xvfb, (":" + number.decode().strip()) if number.strip() else None


class Game:
    def __init__(self, args, home, out, walk):
        self.args, self.home, self.out, self.walk = args, home, out, walk
        self.shots = 0
        self.tiles_tried = 0  # taken tiles tapped in search of a warder to act
        self.xvfb = self.game = None
        self.started = time.time()
        self.log = open(os.path.join(out, walk + "-game.log"), "w")

    def start(self):
        args, home, out = self.args, self.home, self.out
        self.xvfb, self.display = start_xvfb(self.log, getattr(args, "screen", None) or "800x900x24")
        if self.display is None:
            raise WalkFailed("Xvfb did not start")
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("XDG_") and k not in ("SDL_VIDEODRIVER", "SAILFISH_PACKAGE", "WAYLAND_DISPLAY")}
        env.update(HOME=home, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        self.env = env
        command = [os.path.abspath(args.binary)] if args.binary else [os.path.join(ROOT, "tools", "play.sh")]
        self.game = subprocess.Popen(command, cwd=out, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        found = self.xdo("search", "--sync", "--name", "^Valewarden$", timeout=120 if args.binary else 1800)
        self.window = found.split()[0]

    def xdo(self, *words, timeout=30):
        r = subprocess.run(["/usr/bin/xdotool", *words], env=self.env, capture_output=True, text=True,
                           timeout=timeout)
        if r.returncode != 0:
            raise WalkFailed("xdotool %s: %s" % (" ".join(words), r.stderr.strip()))
        return r.stdout

    def shot(self):
        if self.game.poll() is not None:
            raise WalkFailed("the game ended with %s" % self.game.returncode)
        r = subprocess.run(["/usr/bin/xwd", "-silent", "-id", self.window], env=self.env, capture_output=True,
                           timeout=30)
        if r.returncode != 0:
            raise WalkFailed("xwd: " + r.stderr.decode().strip())
        return read_xwd(r.stdout)

    def save(self, pixels, name):
        self.shots += 1
        path = os.path.join(self.out, "%s-%02d-%s.png" % (self.walk, self.shots, name))
        Image.fromarray(np.clip(np.floor(pixels * 255 + 0.5), 0, 255).astype(np.uint8), "RGB").save(path)
        return path

    def window_size(self):
        w, h = self.xdo("getwindowgeometry", self.window).split("Geometry: ")[1].split()[0].split("x")
        return int(w), int(h)

    def window_point(self, x, y):
        """A stage point in the window: the stage keeps its aspect,
        letterboxed in the middle of a window of another shape."""
        w, h = self.window_size()
        s = min(w / 320.0, h / 480.0)
        ox, oy = (w - 320 * s) / 2, (h - 480 * s) / 2
        return int(round(ox + x * s)), int(round(oy + y * s))

    def resize(self, w, h):
        """Sets the window's size, as a player dragging its corner, and waits
        until the game has drawn a frame of that size."""
        # Top-left on the screen, so that the whole window is on it.
        self.xdo("windowmove", "--sync", self.window, "0", "0")
        self.xdo("windowsize", "--sync", self.window, str(w), str(h))
        deadline = time.time() + 10
        while self.shot().shape[:2] != (h, w) and time.time() < deadline:
            time.sleep(0.1)
        if self.window_size() != (w, h):
            print("the window took %d x %d for %d x %d" % (*self.window_size(), w, h))
        time.sleep(0.8)

    def click(self, x, y):
        wx, wy = self.window_point(x, y)
        self.xdo("mousemove", "--window", self.window, str(wx), str(wy))
        self.xdo("mousedown", "1")
        time.sleep(0.08)
        self.xdo("mouseup", "1")

    def key(self, name):
        # The pointer over the window gives it the keyboard (no window
        # manager runs under Xvfb).
        self.xdo("mousemove", "--window", self.window, "2", "2")
        self.xdo("key", name)

    def wait_for(self, name, items, timeout=40, extra=None):
        """Screenshots until every item matches (and `extra` holds); keeps
        the matching one."""
        deadline = time.time() + timeout
        last = None
        while True:
            pixels = self.shot()
            ok, scores = matches(pixels, items)
            said = describe(scores)
            if ok and extra is not None:
                ok, why = extra(pixels)
                said += "; " + why
            last = (pixels, said)
            if ok:
                path = self.save(pixels, name)
                print("%5.1f s %-20s %s  (%s)" % (time.time() - self.started, name, said, os.path.basename(path)))
                return pixels
            if time.time() > deadline:
                path = self.save(pixels, name + "-FAILED")
                raise WalkFailed("%s did not show within %d s: %s (%s)" % (name, timeout, last[1], path))
            time.sleep(0.15)

    def wait_for_quietly(self, items, timeout=10):
        """Screenshots until every item matches; the pixels, kept nowhere."""
        deadline = time.time() + timeout
        while True:
            pixels = self.shot()
            ok, scores = matches(pixels, items)
            if ok:
                return pixels
            if time.time() > deadline:
                raise WalkFailed("not shown within %d s: %s" % (timeout, describe(scores)))
            time.sleep(0.15)

    def wait_gone(self, name, items, timeout=20):
        """Screenshots until none of the items matches any more."""
        deadline = time.time() + timeout
        while True:
            pixels = self.shot()
            scores = matches(pixels, items)[1]
            if all(v > 0.1 for _, v, _ in scores):
                self.save(pixels, name)
                print("%5.1f s %-20s gone: %s" % (time.time() - self.started, name, describe(scores)))
                return pixels
            if time.time() > deadline:
                path = self.save(pixels, name + "-FAILED")
                raise WalkFailed("%s stayed: %s (%s)" % (name, describe(scores), path))
            time.sleep(0.15)

    # --- Waiting for a screen whose look is not listed ----------------------

    def settle(self, name, timeout=10, quiet=0.003, keep=True):
        """Screenshots until the screen holds still (at most `quiet` of its
        pixels change between two shots a quarter second apart; a small
        looping animation such as a pulsing prompt stays under it) or the
        time is up; keeps the last one. Returns the pixels."""
        deadline = time.time() + timeout
        last = self.shot()
        while True:
            time.sleep(0.25)
            pixels = self.shot()
            moving = changed(last, pixels)
            if moving <= quiet or time.time() > deadline:
                if keep:
                    path = self.save(pixels, name)
                    print("%5.1f s %-20s %s (%s)" % (time.time() - self.started, name,
                                                    "still" if moving <= quiet else "still moving: %.3f" % moving,
                                                    os.path.basename(path)))
                return pixels
            last = pixels

    def tap_on(self, name, x, y, timeout=12, again=4.0, least=0.004, soft=False):
        """Taps the stage point until the screen answers (more than `least`
        of its pixels change), then waits for it to hold still and keeps it.
        A tap the game was not yet ready for is tried again after `again`
        seconds; a screen that never answers fails the walk."""
        before = self.settle(name + "-before", timeout=6, keep=False)
        deadline = time.time() + timeout
        while True:
            self.click(x, y)
            tried = time.time()
            while time.time() - tried < again:
                time.sleep(0.15)
                if changed(before, self.shot()) > least:
                    return self.settle(name)
            if time.time() > deadline:
                if soft:
                    return None
                path = self.save(self.shot(), name + "-FAILED")
                raise WalkFailed("a tap at (%d, %d) for %s: no change on the screen within %d s (%s)" %
                                 (x, y, name, timeout, path))

    def end(self):
        code = None
        if self.game is None:
            pass
        elif self.game.poll() is None:
            self.game.send_signal(signal.SIGTERM)
            try:
                code = self.game.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.game.kill()
                self.game.wait()
        else:
            code = self.game.returncode
        if self.xvfb is not None:
            stop_process(self.xvfb)
        self.log.close()
        return code


def stop_process(process, timeout=10):
    """Ends a helper (Xvfb, a compositor) with SIGTERM, or SIGKILL when it
    is still there after `timeout` seconds."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def changed(a, b, step=0.06):
    """The share of pixels that differ by more than `step` in some channel;
    1 when the shots differ in size."""
    if a.shape != b.shape:
        return 1.0
    return float((np.abs(a - b).max(axis=2) > step).mean())


def veiled(pixels):
    """The tutorial's veil (black at half alpha) darkens the whole board:
    nothing under it is brighter than half."""
    s = pixels.shape[1] / 320.0
    x0, y0, x1, y1 = (int(v * s) for v in BOARD_BELOW_PANELS)
    bright = float(np.percentile(pixels[y0:y1, x0:x1], 99))
    return bright <= 0.55, "the board's brightest pixels at %.2f (%s)" % (
        bright, "veiled" if bright <= 0.55 else "no veil over the board: at most 0.55 under it")


# --- The walks --------------------------------------------------------------

def fixture(home=LEVEL_HOME):
    """What the resumed level shows, as the tool that made the home wrote
    it beside the folder."""
    with open(home + ".json") as f:
        return json.load(f)


def to_level_select(g):
    """From the intro screen of a fresh home: play, the tutorial select, its
    skip question answered yes, the level select."""
    g.click(160, 210)
    g.wait_for("tutorial-select", TUTORIAL_SELECT)
    g.click(238, 457)
    g.wait_for("skip-question", SKIP_QUESTION)
    g.click(28 + 168, 76 + 219)
    g.wait_for("level-select", LEVEL_SELECT)


def enter_first_level(g):
    """From the intro through the level select and level 1's load screen
    and intro card into the level."""
    g.wait_for("intro", INTRO, timeout=90)
    to_level_select(g)
    g.click(*LEVEL_SLOT_1)
    g.wait_for("load-screen", load_screen(1), timeout=30)
    g.wait_for("intro-card", INTRO_CARD)
    g.click(*CARD_TAP)
    g.wait_for("level", hud(1, 1))


def walk_menu(g):
    enter_first_level(g)
    g.click(33, 451)
    g.wait_for("pause-menu", PAUSE_MENU)
    g.click(*PAUSE_LVSEL)
    g.wait_for("leave-question", pause_question(False))
    g.click(*PAUSE_YES)
    g.wait_for("load-screen-back", load_screen(100), timeout=30)
    g.wait_for("level-select-again", LEVEL_SELECT, timeout=60)
    g.click(52, 457)
    g.wait_for("intro-again", INTRO)


def resumed_layout(home=LEVEL_HOME):
    r = fixture(home)
    return pallet(r["stage"], r["atoms"]) + hud(r["stage"], r["wave"])


def resumed_level(g):
    return g.wait_for("resumed-level", resumed_layout(), timeout=90), fixture()["stage"]


def check_shot(path):
    pixels = np.asarray(Image.open(path).convert("RGB"), dtype=np.float64) / 255.0
    ok, scores = matches(pixels, resumed_layout())
    print(("matches: " if ok else "FAILED: ") + describe(scores))
    return 0 if ok else 1


def walk_pause(g):
    resumed_level(g)
    g.click(33, 451)
    g.wait_for("pause-menu", PAUSE_MENU)
    g.key("Escape")
    g.wait_gone("pause-menu-closed", PAUSE_MENU[:1] + PAUSE_MENU[3:])
    g.wait_for("level-again", resumed_layout())


def walk_stock(g):
    _, stage = resumed_level(g)
    g.click(287, 451)
    g.wait_for("stock-menu", stock_menu(stage))
    g.key("Escape")
    g.wait_gone("stock-menu-closed", stock_menu(stage)[1:])
    g.wait_for("level-again", resumed_layout())
    g.click(*speck_centre(fixture()["speck"]))
    g.wait_for("speck-info", INFO_OVERLAY)


def walk_restart(g):
    r = fixture()
    _, stage = resumed_level(g)
    g.click(33, 451)
    g.wait_for("pause-menu", PAUSE_MENU)
    g.click(*PAUSE_RESTART)
    g.wait_for("restart-question", pause_question(True))
    g.click(*PAUSE_YES)
    g.wait_for("load-screen", load_screen(r["level"]), timeout=30)
    g.wait_for("intro-card", INTRO_CARD)
    g.click(*CARD_TAP)
    g.wait_for("level-again", hud(stage, 1))


def walk_tutorial(g):
    g.wait_for("intro", INTRO, timeout=90)
    g.click(160, 210)
    g.wait_for("tutorial-select", TUTORIAL_SELECT)
    g.click(*TUTORIAL_ROW_1)
    g.wait_for("load-screen", load_screen(98), timeout=30)
    g.wait_for("tutorial-1-welcome", TUTORIAL_1_WELCOME, timeout=40, extra=veiled)


# --- A new player's tour ----------------------------------------------------
# These walks go where a new player goes and keep a screenshot of every
# screen; a screen counts as reached when it answers the tap that leads to
# it and then holds still. Each step of a tutorial is played as its text
# asks: "c" taps through a page once its tap prompt is there (at the stage
# y of the prompt), ("t", x, y) taps tile (x, y) of the board (row -1 is the
# storage slot above it).

TTC = ["anims/ttc/%d" % n for n in range(8)]


def tile_centre(x, y):
    return 4 + 52 * x + 26, 106 + 52 * y + 26


def prompt_at(y):
    return [Item("tut", TTC[0], 160, y, centred=True, frames=TTC, tol=0.2, name="tap prompt")]


def prompt_shown(g, y, timeout=25):
    """Waits for the tutorial's tap prompt at stage y, slid home."""
    deadline = time.time() + timeout
    while True:
        pixels = g.shot()
        ok, scores = matches(pixels, prompt_at(y))
        if ok:
            return pixels
        if time.time() > deadline:
            path = g.save(pixels, "prompt-%d-FAILED" % y)
            raise WalkFailed("no tap prompt at y %d within %d s: %s (%s)" % (y, timeout, describe(scores), path))
        time.sleep(0.15)


TUTORIAL_STEPS = {
    1: ["c300", "c230", "c100", ("t", 1, 3), "c230", "c230", ("t", 3, 3), "c230", ("t", 4, 2), ("t", 0, 1),
        "c100", ("t", 0, 0), "c230", "c230", ("t", 3, 2), "c230", "c230", "c230", ("t", 1, 1), "c130", "c300",
        ("t", 5, -1), "c300", "c200", "c300", ("t", 3, 0), "c300", "c300"],
    # To its last lesson (then the battle): the enemy's overlay, the
    # warder's, its action on the enemy twice.
    2: ["c300", "c200", "c200", "c230", "c230", ("t", 0, 3), "c330", "c330", "c330", "c230", ("t", 0, 5),
        "c230", "c230", "c330", ("e", 2), "c230", ("t", 5, 5), "c230", "c230", "c230", "c230", "c230", "c230",
        "c130", ("t", 3, 5), "c330", "a", ("e", 2), ("e", 2), "c230", "c230", "c230", ("t", 3, 5), "a", ("e", 2),
        ("e", 2), "c230", "c230", "c230", "c230", ("t", 4, 4), "c330"] + ["f"] * 9 + ["c230", "c330", "c230"],
    # To its last lesson: the stock menu and an item, the waves, the
    # prophet, statuses on an enemy, the caster, a warder's status, the
    # queen's overlay.
    3: ["c230", "c330", "c230", "c330", "c230", ("tt", 3, 5), "c230", "c230", "c330", ("p", 288, 450), "c100",
        "c200", "c330", ("p", 158, 158), ("p", 202, 310), "c330", "c330", ("t", 1, 1), "c230", "c230", "c330",
        "c230", "c230", "c230", "c330", "c230", "c230", "c330", "c330", "f", "c330", "f", "f", "f", "f", "f",
        "c230", "c330", ("e", 0), ("p", 160, 431), "c230", "c230", "c330", "f", "f", "f", "f", "f", "c330",
        "c330", "c230", ("t", 0, 0), "c330", "a", ("e", 0), ("e", 0), "c230", "c230", "c230", "f", "c100",
        "h", "c330", "c330", "c230", "c330"],
}
# What a tutorial asks to tap besides its prompts: its action button, and
# the enemies' places above the board (five, 56 units apart from x 24).
TUT_ACTION_BUTTON = (143, 57)


def play_tutorial(g, number, steps=None, first=1):
    """Each step as its text asks: "cY" taps through a page once its
    prompt is there at stage y; ("t", x, y) taps tile (x, y) (row -1 is the
    storage slot); "f" places on a free tile; ("e", k) taps enemy place k;
    "a" the action button; ("p", x, y) a stage point; ("tt", x, y) taps a
    tile twice (an anti speck asks for a second tap where it goes); "h" the
    tile the veil leaves open (a protectee that has walked)."""
    for i, step in enumerate(steps if steps is not None else TUTORIAL_STEPS[number]):
        name = "tut%d-step%02d" % (number, i + first)
        if step[0] == "c":
            y = int(step[1:])
            prompt_shown(g, y)
            g.settle(name, timeout=4)
            g.tap_on(name + "-tapped", 160, y)
            continue
        pixels = g.settle(name, timeout=6)
        if step == "f":
            free = empty_tiles(g, pixels)
            point = tile_centre(*(free[len(free) // 2] if free else (2, 2)))
        elif step == "a":
            point = TUT_ACTION_BUTTON
        elif step == "h":
            point = tile_centre(*open_tile(pixels))
        elif step[0] == "e":
            point = ENEMY_SPOTS[step[1]]
        elif step[0] == "p":
            point = step[1:]
        else:
            point = tile_centre(step[1], step[2])
        g.tap_on(name + "-tapped", *point)
        if step[0] == "tt":
            g.tap_on(name + "-tapped-again", *point)


# The panel at the end of tutorial 1 or 2, slid home at y 240: the labels
# beside its two buttons.
TUTORIAL_END_PANEL = [img("all", "misc/nfo_tutsel", 89, 240 + 26, tol=TEXT),
                      img("all", "misc/nfo_nexttut", 228, 240 + 26, tol=TEXT)]


def empty_tiles(g, pixels):
    """The board's tiles that show only the plate: little contrast over the
    middle of the tile."""
    w, h = pixels.shape[1], pixels.shape[0]
    s = min(w / 320.0, h / 480.0)
    ox, oy = (w - 320 * s) / 2, (h - 480 * s) / 2
    out = []
    for y in range(6):
        for x in range(6):
            cx, cy = tile_centre(x, y)
            box = pixels[int(oy + (cy - 16) * s):int(oy + (cy + 16) * s), int(ox + (cx - 16) * s):int(ox + (cx + 16) * s)]
            if float(box.mean(axis=2).std()) < 0.035:
                out.append((x, y))
    return out


def open_tile(pixels):
    """The board's brightest tile: the one the tutorial's veil leaves open."""
    w, h = pixels.shape[1], pixels.shape[0]
    s = min(w / 320.0, h / 480.0)
    ox, oy = (w - 320 * s) / 2, (h - 480 * s) / 2
    def light(x, y):
        cx, cy = tile_centre(x, y)
        return float(pixels[int(oy + (cy - 20) * s):int(oy + (cy + 20) * s),
                            int(ox + (cx - 20) * s):int(ox + (cx + 20) * s)].mean())
    return max(((x, y) for y in range(6) for x in range(6)), key=lambda t: light(*t))


def place_one(g, name, before, n):
    """Taps a free tile (the n-th, counting round; any tile of a full
    board, where only the speck in hand's own takes it); the settled
    screen when the tap placed the speck, else None."""
    free = empty_tiles(g, before)
    tile = free[n % len(free)] if free else (n % 6, (n // 6) % 6)
    g.click(*tile_centre(*tile))
    time.sleep(0.5)
    if changed(before, g.shot()) <= 0.004:
        return None
    pixels = g.settle(name, timeout=5, keep=False)
    if len(empty_tiles(g, pixels)) >= len(free):
        # Nothing went down: an anti speck in hand, which goes onto a speck
        # (tapped, then tapped again where it stands).
        taken = taken_tiles(g, pixels)
        if taken:
            target = tile_centre(*taken[n % len(taken)])
            g.click(*target)
            g.settle(name, timeout=3, keep=False)
            g.click(*target)
            pixels = g.settle(name, timeout=5, keep=False)
    return pixels


def free_play(g, name, until, timeout=600):
    """Places the specks in hand as they come on free tiles of the board,
    until the items show (the tutorial's last step asks for five full turn
    points)."""
    deadline = time.time() + timeout
    placed = 0
    n = 0
    while True:
        before = g.shot()
        ok, scores = matches(before, until)
        if ok:
            g.save(before, name + "-free-play-done")
            print("%5.1f s %-20s after %d placements" % (time.time() - g.started, name + " free play", placed))
            return before
        if time.time() > deadline:
            path = g.save(before, name + "-free-play-FAILED")
            raise WalkFailed("free play: the end did not come within %d s, %d placements: %s (%s)" %
                             (timeout, placed, describe(scores), path))
        pixels = place_one(g, name, before, n)
        n += 7
        if pixels is not None:
            placed += 1
            if placed % 8 == 1:
                g.save(pixels, "%s-free-play-%02d" % (name, placed))


def into_tutorial(g, number):
    g.wait_for("intro", INTRO, timeout=90)
    g.click(160, 210)
    # The first row and the buttons: the other rows show what was played.
    g.wait_for("tutorial-select", TUTORIAL_SELECT[:1] + TUTORIAL_SELECT[2:])
    g.tap_on("tutorial-%d-load" % number, 160, 206 + 54 * (number - 1))


def walk_tutorials(g):
    """Tutorial 1 to its end and the panel after it, then on to the first
    pages of tutorial 2 (through the panel's "next tutorial")."""
    into_tutorial(g, 1)
    play_tutorial(g, 1)
    free_play(g, "tut1", TUTORIAL_END_PANEL)
    g.settle("tut1-end-panel", timeout=10)
    g.tap_on("tut2-load", 197, 240 + 40, timeout=20)
    play_tutorial(g, 2, TUTORIAL_STEPS[2][:10])


def walk_later_tutorial(g, number):
    """Tutorial 2 or 3 from the tutorial select, every lesson, then its
    battle fought to the end and the panel after it."""
    into_tutorial(g, number)
    play_tutorial(g, number)
    won = play_level(g, "tut%d-battle" % number, fight=True)
    if not won:
        raise WalkFailed("tutorial %d was lost" % number)
    g.wait_for("tut%d-end-panel" % number, [TUTORIAL_WIN_TITLE] + TUTORIAL_END_PANEL[:1], timeout=30)


def walk_screens(g):
    """The menu's screens one by one: settings, credits, the intro cut
    scene, the endless and assault sections, the second campaign, the level
    select and its worlds, each left with the back key."""
    g.wait_for("intro", INTRO, timeout=90)
    g.settle("intro-still", timeout=6)
    for name, (x, y) in (("settings", (50, 457)), ("credits", (270, 457)), ("endless", (95, 282)),
                         ("assault", (225, 282)), ("second-campaign", (160, 362))):
        g.tap_on(name, x, y)
        g.key("Escape")
        g.settle(name + "-back", timeout=6)
        g.wait_for(name + "-intro", INTRO, timeout=20)
    g.tap_on("cut-scene", 301, 21)
    # Panel after panel (16), then a tap that ends the scene: the intro
    # screen is back.
    for i in range(20):
        pixels = g.tap_on("cut-scene-%02d" % (i + 1), 160, 400, timeout=10, soft=True)
        if pixels is None or matches(pixels, INTRO)[0]:
            break
    g.wait_for("after-cut-scene", INTRO, timeout=30)
    to_level_select(g)
    g.settle("level-select-still", timeout=6)


def walk_mode(g, x, name):
    """The endless or assault section, its play button, the level's load
    screen, and the pages of the mode's explanation, tapped through."""
    g.wait_for("intro", INTRO, timeout=90)
    g.tap_on(name + "-section", x, 282)
    g.tap_on(name + "-load", 160, 350)
    g.settle(name + "-level", timeout=20)
    # Page after page until a tap changes nothing: the explanation is over.
    for i in range(12):
        if g.tap_on("%s-page-%d" % (name, i + 1), 160, 30, timeout=8, soft=True) is None:
            break
    g.settle(name + "-begun", timeout=8)
    g.tap_on(name + "-pause", 33, 451)


def walk_endless(g):
    walk_mode(g, 95, "endless")


def walk_assault(g):
    walk_mode(g, 225, "assault")


# The end of a level (the end-of-level screen's bands slid home): the title
# at scale 2 and, on a win, the options row at y 388 (level select and next
# level), on a loss the level options at y 250 (level select and restart).
WIN_TITLE = img("all", "textpops/victory", 160, 60, centred=True, scale=2, tol=TEXT)
LOSS_TITLE = img("all", "textpops/defeated", 160, 190, centred=True, scale=2, tol=TEXT)
TUTORIAL_WIN_TITLE = img("all", "textpops/welldone", 160, 180, centred=True, scale=2, tol=TEXT)
WIN_OPTIONS = [btn("all", "pmenu_lvsel", 57, 388 + 40), btn("all", "nextlv", 197, 388 + 40)]
LOSS_OPTIONS = [btn("all", "pmenu_lvsel", 57, 250 + 40), btn("all", "pmenu_restart", 197, 250 + 40)]
WIN_NEXT, LOSS_RESTART = (197, 428), (197, 290)
LEVEL_BUTTONS = [btn("all", "menu", 33, 451), btn("all", "stock", 287, 451)]
# The speck overlay's action button (y 45) and the enemies' row above the
# board: five places 56 units apart from x 24, centred at y 34.
ACTION_BUTTON = (160, 45)
ACTION_OFFERED = btn("all", "action", 160, 45)
ENEMY_SPOTS = [(24 + 56 * k + 27, 34) for k in range(5)]


def taken_tiles(g, pixels):
    free = set(empty_tiles(g, pixels))
    return [(x, y) for y in range(6) for x in range(6) if (x, y) not in free]


class Ended(Exception):
    def __init__(self, won, pixels):
        self.won, self.pixels = won, pixels


def level_end(g, pixels):
    """Raises Ended once the title of a won or lost level shows."""
    for won, title in ((True, WIN_TITLE), (True, TUTORIAL_WIN_TITLE), (False, LOSS_TITLE)):
        if matches(pixels, [title])[0]:
            raise Ended(won, pixels)


def tap_a_target(g):
    """Taps the enemies' spots, each twice (choose, confirm), until the
    overlay that asked for a target is gone; False when none took it."""
    for x, y in ENEMY_SPOTS:
        g.click(x, y)
        time.sleep(0.5)
        g.click(x, y)
        time.sleep(1.0)
        if not matches(g.shot(), INFO_OVERLAY)[0]:
            return True
    return False


def close_overlay(g, name):
    """An information overlay is closed by a tap on its veil away from its
    boxes and buttons (the back key leaves it open)."""
    for x, y in ((300, 130), (20, 400), (300, 400)):
        g.click(x, y)
        try:
            g.wait_gone(name, INFO_OVERLAY, timeout=4)
            return
        except WalkFailed:
            continue
    raise WalkFailed("%s: the overlay stayed open" % name)


def bank_full(pixels):
    """The pallet's first bubble glows: a turn is banked."""
    return matches(pixels, pallet(1, 20)[2:3])[0]


def attack(g, name, seen):
    """A speck acts, as the overlays teach: a tap on a warder of the board
    opens its overlay (a plain speck opens none: the taken tiles are tried
    in turn), its action button asks for a target, an enemy is tapped
    twice (marked, then confirmed). Keeps the overlays met the first time.
    False when no overlay opened."""
    before = g.shot()
    tiles = taken_tiles(g, before)
    # Eight tiles a try, each try on from where the last one stopped, so a
    # board of plain specks with warders among them has each tile tapped in
    # turn.
    for k in range(min(len(tiles), 8)):
        g.click(*tile_centre(*tiles[g.tiles_tried % len(tiles)]))
        g.tiles_tried += 1
        try:
            pixels = g.wait_for_quietly(INFO_OVERLAY, timeout=1.5)
        except WalkFailed:
            continue
        try:
            pixels = g.wait_for_quietly(INFO_OVERLAY + [ACTION_OFFERED], timeout=1.5)
            break
        except WalkFailed:
            # a protectee's overlay, or a speck without moves left
            if "other" not in seen:
                seen.add("other")
                g.save(g.settle(name, timeout=3, keep=False), name + "-other-overlay")
            close_overlay(g, name + "-closed")
    else:
        return False
    if "speck" not in seen:
        seen.add("speck")
        g.save(g.settle(name, timeout=3, keep=False), name + "-speck-overlay")
    g.click(*ACTION_BUTTON)
    time.sleep(1.2)
    if "targets" not in seen:
        seen.add("targets")
        g.save(g.shot(), name + "-choosing-a-target")
    if not tap_a_target(g):
        close_overlay(g, name + "-no-target")
    g.settle(name, timeout=6, keep=False)
    return True


def play_level(g, name, fight, timeout=900):
    """Places the specks in hand on free tiles until the level ends (and,
    with `fight`, spends every full turn on an attack); returns whether it
    was won, with the end screen's pixels."""
    deadline = time.time() + timeout
    placed, n, seen, attacked = 0, 0, set(), False
    try:
        while time.time() < deadline:
            before = g.shot()
            level_end(g, before)
            # An attack, when a turn is banked, between two placements.
            if fight and not attacked and bank_full(before) and attack(g, name, seen):
                attacked = True
                continue
            attacked = False
            pixels = place_one(g, name, before, n)
            n += 7
            if pixels is not None:
                placed += 1
                level_end(g, pixels)
                if placed % 10 == 1:
                    g.save(pixels, "%s-play-%02d" % (name, placed))
        raise WalkFailed("%s: no end within %d s, %d placements" % (name, timeout, placed))
    except Ended as e:
        print("%5.1f s %-20s %s after %d placements" % (time.time() - g.started, name, "won" if e.won else "lost",
                                                         placed))
        return e.won


def end_screen(g, name, won):
    """The end-of-level screen once its bands are home: kept, then kept
    again a second later (the stars and awards have popped in)."""
    pixels = g.wait_for(name + ("-won" if won else "-lost"), [WIN_TITLE if won else LOSS_TITLE] +
                        (WIN_OPTIONS if won else LOSS_OPTIONS), timeout=30)
    time.sleep(1)
    g.save(g.shot(), name + "-end-screen")
    return pixels


def walk_campaign(g):
    """Level 1 of the first campaign played to its end fighting (the speck
    and enemy overlays, the target choice), then the level the end screen
    leads to (level 2 after a win, level 1 again after a loss) played
    without a fight until the board is full."""
    enter_first_level(g)
    # An enemy's overlay, once the wave has walked in: a tap on the first
    # place that holds one.
    g.settle("wave-in", timeout=8)
    for x, y in ENEMY_SPOTS:
        g.click(x, y)
        try:
            g.wait_for_quietly(INFO_OVERLAY, timeout=2)
        except WalkFailed:
            continue
        g.settle("enemy-overlay", timeout=4)
        close_overlay(g, "enemy-overlay-closed")
        break
    won = play_level(g, "fight", fight=True)
    end_screen(g, "fight", won)
    g.tap_on("next-level" if won else "restart", *(WIN_NEXT if won else LOSS_RESTART))
    g.wait_for("intro-card-again", INTRO_CARD, timeout=40)
    g.click(*CARD_TAP)
    g.wait_for("level-again", LEVEL_BUTTONS)
    won = play_level(g, "no-fight", fight=False, timeout=1200)
    end_screen(g, "no-fight", won)


def walk_win(g):
    """Level 1 resumed one action from its win (tests/data/e2e/win-home):
    the wizard's overlay, its action on the last enemy, the win screen
    with its stars and awards, then its "next level" and what follows (the
    next level's load screen and intro card)."""
    r = fixture(WIN_HOME)
    g.wait_for("resumed-level", resumed_layout(WIN_HOME), timeout=90)
    g.settle("one-from-win", timeout=8)
    g.click(*speck_centre(r["speck"]))
    g.wait_for("wizard-overlay", INFO_OVERLAY + [ACTION_OFFERED], timeout=10)
    g.settle("wizard-overlay-still", timeout=4)
    g.click(*ACTION_BUTTON)
    time.sleep(1.2)
    g.save(g.shot(), "choosing-the-target")
    if not tap_a_target(g):
        raise WalkFailed("no enemy took the wizard's action")
    # The level's end as it comes: the wave's end, the victory pop-up, the
    # bands sliding in, a shot every half second.
    deadline = time.time() + 12
    k = 0
    while time.time() < deadline:
        k += 1
        g.save(g.shot(), "winning-%02d" % k)
        time.sleep(0.5)
    end_screen(g, "win", True)
    g.settle("win-still", timeout=8)
    g.tap_on("next-level", *WIN_NEXT)
    for k in range(8):
        time.sleep(1.0)
        g.save(g.shot(), "after-win-%02d" % (k + 1))
    g.wait_for("next-intro-card", INTRO_CARD, timeout=60)
    g.settle("next-intro-card-still", timeout=6)


SIZES = ((480, 720), (1920, 1080))


def both_sizes(g, name):
    """Keeps the screen at the default window and at a full-HD one (the
    window dragged to that size and back)."""
    for i, (w, h) in enumerate(SIZES):
        if i:
            g.resize(w, h)
        g.save(g.shot(), "%s-%dx%d" % (name, w, h))
    g.resize(*SIZES[0])


def walk_compare(g):
    """The main menu, the first pages of tutorial 1 and the panel at its end,
    each at 480 x 720 and at 1920 x 1080 (for comparing builds; Xvfb's
    screen must hold the larger window)."""
    try:
        g.wait_for("menu", INTRO, timeout=60)
    except WalkFailed:
        pass  # another build's buttons: the menu has had its time
    g.settle("menu-still", timeout=10)
    both_sizes(g, "menu")
    g.click(160, 210)
    g.settle("tutorial-select", timeout=6, keep=False)
    g.tap_on("tutorial-1-load", 160, 206)
    steps = TUTORIAL_STEPS[1]
    for i, step in enumerate(steps):
        if i < 3:
            prompt_shown(g, int(step[1:]))
            g.settle("page", timeout=4, keep=False)
            both_sizes(g, "tut1-page%d" % (i + 1))
        play_tutorial(g, 1, [step], first=i + 1)
    free_play(g, "tut1", TUTORIAL_END_PANEL)
    g.settle("end", timeout=8, keep=False)
    both_sizes(g, "tut1-end-panel")


WALKS = {"menu": (walk_menu, False), "pause": (walk_pause, True), "stock": (walk_stock, True),
         "restart": (walk_restart, True), "tutorial": (walk_tutorial, False),
         "tutorials": (walk_tutorials, False), "screens": (walk_screens, False),
         "compare": (walk_compare, False), "campaign": (walk_campaign, False),
         "win": (walk_win, WIN_HOME),
         # a profile that has played the tutorials before
         "tutorial2": (lambda g: walk_later_tutorial(g, 2), {"tutsdone": [1, 0, 0]}),
         "tutorial3": (lambda g: walk_later_tutorial(g, 3), {"tutsdone": [1, 1, 0]}), "endless": (walk_endless, False), "assault": (walk_assault, False)}


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("walk", choices=sorted(WALKS) + ["resumed-shot"])
    p.add_argument("shot", nargs="?", help="the screenshot that resumed-shot checks")
    p.add_argument("--binary", help="the game binary (default: start it through tools/play.sh)")
    p.add_argument("--screen", help="Xvfb's screen size, WxHxDEPTH (default 800x900x24)")
    p.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "gridvale-e2e"),
                   help="folder for the screenshots and the game's output")
    p.add_argument("--assets", help="the tree whose atlases the checks read (default: this one)")
    args = p.parse_args()
    if args.assets:
        import make_widget_refs
        make_widget_refs.ASSETS = os.path.join(os.path.abspath(args.assets), "assets")
    if args.walk == "resumed-shot":
        if not args.shot:
            p.error("resumed-shot needs the screenshot")
        return check_shot(args.shot)
    missing = [t for t in TOOLS if not os.path.exists(t)]
    if missing:
        print("skipped: %s not installed (tools/setup.sh installs them)" % ", ".join(missing))
        return SKIP
    walk, resumes = WALKS[args.walk]
    os.makedirs(args.out, exist_ok=True)
    home = tempfile.mkdtemp(prefix="gridvale-home-")
    try:
        if resumes is True or isinstance(resumes, str):
            shutil.copytree(LEVEL_HOME if resumes is True else resumes, home, dirs_exist_ok=True)
        elif resumes:
            os.makedirs(os.path.dirname(os.path.join(home, STORE)))
            with open(os.path.join(home, STORE), "w") as f:
                json.dump(resumes, f)
        g = Game(args, home, args.out, args.walk)
        failure = None
        try:
            g.start()
            walk(g)
        except (WalkFailed, subprocess.TimeoutExpired) as e:
            failure = str(e)
        finally:
            code = g.end()
        if failure:
            print("FAILED: " + failure)
            return 1
        if code != 0:
            print("FAILED: the game ended with %s on SIGTERM, not 0" % code)
            return 1
        print("passed; the game ended with 0 on SIGTERM")
        return 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
