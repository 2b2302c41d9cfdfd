"""The browser game as its tests see it: the page served and opened in
headless Chromium, its screens recognised from the same log lines as on the
desktop (tests/e2e/lib.sh) and from screenshots, design points turned into
the page's CSS pixels.

Every wait before a judgement waits for what it needs to see with a
generous deadline: SwiftShader draws on the processor, which the machine
may share with a build.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77  # CTest's code for a test that cannot run here

try:
    import devtools
except ImportError as missing:  # python3-websocket
    print(f"web: skipped: {missing} (tools/setup-debian.sh --web)")
    sys.exit(SKIP)

DESIGN_WIDTH, DESIGN_HEIGHT = 1920, 1080

# The log lines of lib.sh.
TITLE = re.compile(r"^-960,2880$")  # the title's rain, centred
STAGE_BOARD = re.compile(r"^getStageItem$")  # one per board of the select
GAUGE = re.compile(r"^-?[0-9]+\.[0-9]{6}$")  # the play's gauge, every frame
DRY = re.compile(r"^-0\.0*[0-9]*$")  # a negative gauge: run dry
RIGHT = re.compile(r"^migi$")
LEFT = re.compile(r"^hidari$")
GOAL = re.compile(r"^G--------O---------A--------L$")

# Where the game keeps the player's record in a browser (the engine's
# writable folder), kept in the site's storage by the page.
PLAYER_FOLDER = "/libsdl/puddlestep/"


def fail(message):
    raise devtools.DevToolsError(message)


class Game:
    """One run of the page: server, browser and tab; the pictures and the
    console's log go to `out`. `before_navigation`, if given, is called with
    the tab before the page is first asked for (to watch it from its
    start)."""

    def __init__(
        self, source_dir, out, width, height, mobile=False, scale=1, on_new_document=None, before_navigation=None
    ):
        """`on_new_document`: a script the page runs before its own, at every
        load (e.g. a stand-in for a browser's device)."""
        web = os.path.join(source_dir, "build", "web")
        if not os.path.isfile(os.path.join(web, "puddlestep.wasm")):
            print(f"web: skipped: no browser build in {web} (tools/build-web.sh)")
            sys.exit(SKIP)
        for program in ("chromium", "compare", "identify"):
            if shutil.which(program) is None:
                print(f"web: skipped: no {program} (tools/setup-debian.sh --web)")
                sys.exit(SKIP)
        os.makedirs(out, exist_ok=True)
        self.out = out
        self.server = None
        self.browser = None
        self.page = None
        try:
            self.server = devtools.Server(source_dir, out)
            self.browser = devtools.Browser(out, width, height)
            self.page = self.browser.open_page("game.log")
            self.page.call(
                "Emulation.setDeviceMetricsOverride",
                {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile},
            )
            if mobile:
                self.page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            if on_new_document:
                self.page.call("Page.addScriptToEvaluateOnNewDocument", {"source": on_new_document})
            if before_navigation is not None:
                before_navigation(self.page)
            self.page.call("Page.navigate", {"url": self.server.url})
        except BaseException:
            self.close()
            raise

    def close(self):
        for part in (self.page, self.browser, self.server):
            if part is not None:
                part.close()

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        if value is not None:
            print(self.report(), file=sys.stderr)
        self.close()

    def report(self):
        """The last log lines, for a failure."""
        if self.page is None:
            return ""
        lines = self.page.lines()[-20:]
        return "--- last lines of the page's console ---\n" + "\n".join(lines + self.page.errors[-5:])

    # --- the log ------------------------------------------------------------

    def mark(self):
        return len(self.page.lines())

    def count(self, pattern, since=0):
        return sum(1 for line in self.page.lines()[since:] if pattern.search(line))

    def wait_for_log(self, pattern, since, count, seconds):
        devtools.wait_until(seconds, f"'{pattern.pattern}' in the console", lambda: self.count(pattern, since) >= count)

    def act_until(self, pattern, count, what, action, tries=8):
        """Repeats `action` until `count` lines matching `pattern` have come:
        a fade drops input, and on a busy machine it ends late."""
        mark = self.mark()
        for _ in range(tries):
            action()
            deadline = time.monotonic() + 8
            while time.monotonic() < deadline:
                if self.count(pattern, mark) >= count:
                    return
                time.sleep(0.2)
        fail(f"{what} brought no '{pattern.pattern}'")

    # --- play -------------------------------------------------------------------

    def hold_until(self, press, release, pattern, what, tries=60):
        """Calls `press` (putting a hold down: a mouse button, a key, fingers)
        until the play answers with `pattern` within two seconds, calling
        `release` before each new try: a fade in drops input. Returns the
        console's mark from before the first try."""
        mark = self.mark()
        for _ in range(tries):
            press()
            try:
                devtools.wait_until(2, what, lambda: self.count(pattern, mark) > 0)
                return mark
            except devtools.DevToolsError:
                release()
        fail(f"the play never took {what}")

    def wait_for_stage_end(self, mark, seconds=300):
        """ "goal" or "dry", whichever ends the stage first after `mark`."""
        return devtools.wait_until(
            seconds,
            "end of the stage while walking right",
            lambda: "goal" if self.count(GOAL, mark) else "dry" if self.count(DRY, mark) else None,
        )

    def check_wheel(self, before, turned, back, turn, turn_back):
        """The stage select's pictures `before`, after `turn` moved the wheel
        one board (`turned`) and after `turn_back` (`back`): the selected
        comment and street changed, then came back."""
        moved = self.selection_differing(before, turned)
        returned = self.selection_differing(before, back)
        print(f"web: the selected comment and street: {moved} pixels changed by {turn}, {returned} after {turn_back}")
        if moved <= 10000:
            fail(f"{turn} did not turn the wheel")
        if returned >= 8000:
            fail(f"{turn_back} did not bring board 0 back")

    def check_no_page_errors(self):
        if self.page.errors:
            fail(f"the page reported errors: {self.page.errors[:3]}")

    # --- keys ---------------------------------------------------------------

    # The DOM's key, code and key code of the keys the game hears.
    KEYS = {
        "Return": ("Enter", "Enter", 13),
        "Escape": ("Escape", "Escape", 27),
        "Left": ("ArrowLeft", "ArrowLeft", 37),
        "Right": ("ArrowRight", "ArrowRight", 39),
        "m": ("m", "KeyM", 77),
        "p": ("p", "KeyP", 80),
    }

    def key_down(self, name):
        self.page.key("keyDown", *self.KEYS[name])

    def key_up(self, name):
        self.page.key("keyUp", *self.KEYS[name])

    def press(self, name):
        self.key_down(name)
        self.key_up(name)

    def press_until(self, name, pattern, count):
        """Presses the key `name` until `count` lines matching `pattern` have
        come (a fade drops keys)."""
        self.act_until(pattern, count, f"pressing {name}", lambda: self.press(name))

    # --- the page -------------------------------------------------------------

    def reload(self, before=None):
        """Reloads the page as a player would (the site's storage stays);
        `before`, a script, runs in the new page ahead of the page's own.
        Returns the console's mark before the reload."""
        if before is not None:
            self.page.call("Page.addScriptToEvaluateOnNewDocument", {"source": before})
        mark = self.mark()
        self.page.call("Page.reload", {"ignoreCache": True})
        return mark

    def player_file(self, name):
        """A file of the player's folder as the running game sees it, or
        None."""
        return self.page.evaluate(
            f"(() => {{ try {{ return FS.readFile({json.dumps(PLAYER_FOLDER + name)}, {{encoding: 'utf8'}}); }}"
            " catch (missing) { return null; } })()"
        )

    # --- where a design point is on the page -------------------------------

    def view_size(self):
        return self.page.evaluate("[window.innerWidth, window.innerHeight]")

    def to_page(self, x, y):
        """Design point (y up) to CSS pixels: the canvas fills the page and
        shows the whole 16:9 design area centred between bars."""
        width, height = self.view_size()
        scale = min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT)
        left = (width - DESIGN_WIDTH * scale) / 2
        top = (height - DESIGN_HEIGHT * scale) / 2
        return left + x * scale, top + (DESIGN_HEIGHT - y) * scale

    # --- the mouse ------------------------------------------------------------

    def mouse_down(self, px, py):
        """The mouse moved to page point `px`, `py` and pressed there."""
        self.page.mouse("mouseMoved", px, py, pressed=False)
        self.page.mouse("mousePressed", px, py)

    def click(self, x, y):
        px, py = self.to_page(x, y)
        self.mouse_down(px, py)
        self.page.mouse("mouseReleased", px, py)

    def drag(self, x, y, dx, steps=12):
        """Presses at a design point, moves `dx` design points sideways in
        `steps` moves, and lets go."""
        px, py = self.to_page(x, y)
        ex, _ = self.to_page(x + dx, y)
        self.mouse_down(px, py)
        for step in range(1, steps + 1):
            self.between_moves()
            self.page.mouse("mouseMoved", px + (ex - px) * step / steps, py)
        self.between_moves()
        self.page.mouse("mouseReleased", ex, py)

    def between_moves(self):
        """A few of the page's frames: the stage select turns its wheel by
        the latest move of a frame only, so a drag whose moves shared a
        frame would turn it less."""
        self.page.frames(3)

    # --- pictures --------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.out, name + ".png")

    def shot(self, name):
        self.page.screenshot(self.path(name))
        return self.path(name)

    def colours(self, name):
        return int(subprocess.check_output(["identify", "-format", "%k", self.path(name)]))

    def pixels_differing(self, a, b, region=None):
        """Pixels that differ between two pictures of `out`, or within a
        design rectangle (left, bottom, width, height) of them."""
        if region is None:
            return pixels_between(self.path(a), self.path(b))
        left, bottom, width, height = region
        x0, y0 = self.to_page(left, bottom + height)
        x1, y1 = self.to_page(left + width, bottom)
        crops = []
        for name in (a, b):
            crop = os.path.join(self.out, f"region-{name}.png")
            geometry = f"{round(x1 - x0)}x{round(y1 - y0)}+{round(x0)}+{round(y0)}"
            subprocess.run(["convert", self.path(name), "-crop", geometry, "+repage", crop], check=True)
            crops.append(crop)
        return pixels_between(*crops)

    def selection_differing(self, a, b):
        """Pixels that differ between two pictures of the stage select in
        the upper three fifths of the picture, where the selected board's
        comment and street show (below them the wheel's boards, whose
        places a drag back ends on only to a CSS pixel or so)."""
        crops = []
        for name in (a, b):
            crop = os.path.join(self.out, f"upper-{name}.png")
            subprocess.run(["convert", self.path(name), "-crop", "100%x60%+0+0", "+repage", crop], check=True)
            crops.append(crop)
        return pixels_between(*crops)

    def brightness(self, path):
        return float(
            subprocess.check_output(["convert", path, "-colorspace", "gray", "-format", "%[fx:mean]", "info:"])
        )

    def wait_for_picture(self, name, seconds=180):
        """The page shows the game's picture (not one flat colour, not the
        loading bar alone)."""
        devtools.wait_until(seconds, "game picture on the page", lambda: self.shot(name) and self.colours(name) > 1000)

    def wait_looks_like(self, name, reference, seconds):
        """Takes shots as `name` until one looks like the picture `reference`
        of `out` but for the rain and the blinking prompt."""
        devtools.wait_until(
            seconds,
            f"picture like {reference}",
            lambda: self.shot(name) and difference(self.path(name), self.path(reference)) <= 0.05,
        )

    def same_picture(self, a, b, fuzz):
        """Two picture files are the same (fuzz 0: not a pixel differs), or
        differ in mean brightness by at most `fuzz` (in play the rain and
        the passers-by move every frame; a fade changes the whole picture)."""
        if fuzz == 0:
            return pixels_between(a, b) == 0
        return abs(self.brightness(a) - self.brightness(b)) <= fuzz

    def wait_still(self, seconds, changed_from=None, fuzz=0.0):
        """Waits until the picture holds still (four shots 0.3 s apart the
        same) and is no flat colour: a fade is over, and is not taken for
        over at its all-white middle. With `changed_from` (a picture of
        `out`) the still picture must differ from it: the screen has
        answered an input first."""
        deadline = time.monotonic() + seconds
        first = os.path.join(self.out, "still-a.png")
        later = os.path.join(self.out, "still-b.png")
        last = "no picture"
        while time.monotonic() < deadline:
            self.page.screenshot(first)
            if changed_from and self.same_picture(first, self.path(changed_from), fuzz):
                last = f"still the picture {changed_from}"
                time.sleep(0.2)
                continue
            if int(subprocess.check_output(["identify", "-format", "%k", first])) <= 1:
                last = "one flat colour"
                continue
            same = 0
            while same < 3 and time.monotonic() < deadline:
                time.sleep(0.3)
                self.page.screenshot(later)
                if not self.same_picture(first, later, fuzz):
                    last = f"pictures differ after {same} the same"
                    break
                same += 1
            if same >= 3:
                return
        fail(f"the picture did not settle within {seconds} s ({last}; the last two in {first}, {later})")


def difference(a, b):
    """Normalised root-mean-square difference of two picture files (0: the
    same; the title's rain and blinking prompt alone make about 0.02)."""
    done = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"], capture_output=True, text=True)
    found = re.search(r"\(([0-9.e-]+)\)", done.stderr)
    return float(found.group(1)) if found else 1.0


def pixels_between(a, b):
    """Pixels that differ between two picture files."""
    done = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(done.stderr.split()[0]))
    except (IndexError, ValueError):
        return sys.maxsize


def run(test):
    """Runs `test(source_dir, out)` as a script's main: 0 when it passes, 1
    with the reason when it fails, SKIP when the page cannot run here."""
    if len(sys.argv) != 3:
        print(f"usage: {sys.argv[0]} <source folder> <output folder>", file=sys.stderr)
        sys.exit(2)
    try:
        test(sys.argv[1], sys.argv[2])
    except devtools.DevToolsError as failure:
        print(f"web: {failure}", file=sys.stderr)
        sys.exit(1)
