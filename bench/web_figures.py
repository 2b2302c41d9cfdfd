#!/usr/bin/env python3
"""The browser game's figures beside the Linux program's, in one run:

  1. page weight: the bytes of every file of the page (build/web) as a
     static host sends them, gzip -9, and raw; each marked when headless
     Chromium's first visit fetched it (the icons of the manifest are
     fetched only when the page is added to a home screen);
  2. time to the first title frame: in headless Chromium (SwiftShader), from
     navigation to the first animation frame in which the game drew on its
     canvas, once the browser's GPU side has carried it out, the page served
     by tools/serve-web.sh on the loopback address with the browser's cache
     off; the Linux program from process start to its first
     SDL_RenderPresent (startup_bench and its probe); runs alternate, median
     of each;
  3. frame time in play at 1280 x 720 (stage 0, standing after a step to
     the right): the interval between the frames the game drew, in the
     browser the animation frames' own times (the compositor's clock: a frame
     that SwiftShader rasterises late delays the next one), on Linux the
     times of SDL_RenderPresent (present_shim); beside them the game's own
     work a frame, in the browser the wall time of its animation frame
     callback, on Linux the CPU time of its drawing thread between presents.

The Linux program runs in an Xvfb screen of its own, 1440 x 810, where the
largest window it opens is 1280 x 720 (a 16:9 size within nine tenths of
the screen), on Mesa's software OpenGL; both sides in the language the
browser reports (the game reads it from navigator.language), as a new
player. Nothing of the game is changed: the browser is watched by a script
the page gets before its own (requestAnimationFrame and the WebGL draw
calls wrapped: one JavaScript call more per draw call), the Linux program by
preloaded probes.

  bench/web_figures.py [--runs N] [--seconds S] [--build DIR] [--out DIR]

Needs tools/build-web.sh's build/web and a Linux build with the benchmarks
(PUDDLESTEP_BENCH on, the default) in --build (default build/release):
its bin/ holds puddlestep, startup_bench, libfirst_present_probe.so and
libpresent_shim.so. The pictures, logs and raw samples stay in --out
(default build/web-figures).
"""

import argparse
import gzip
import json
import math
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))
import game  # noqa: E402  (after the path above)

devtools = game.devtools
WIDTH, HEIGHT = 1280, 720
# The largest 16:9 window the game opens within nine tenths of this screen
# is 1280 x 720.
XVFB_SCREEN = "1440x810x24"
# What tools/build-web.sh puts in build/web for the page.
PAGE_FILES = [
    "index.html",
    "page.js",
    "manifest.webmanifest",
    "icons",
    "puddlestep.js",
    "puddlestep.wasm",
    "puddlestep.data",
]
TARGET_WEIGHT_MB = 12
TARGET_START_RATIO = 2.0

# Given to the page before its own scripts. Marks the first animation frame
# callback that drew with WebGL (the game presents every frame it draws), in
# milliseconds since the navigation started (performance.now's origin): at
# its end (`drawn`), and once the browser's GPU side has carried out its
# commands (`first`; a pixel read back, on that frame alone), as the Linux
# program's first SDL_RenderPresent returns once Mesa has drawn the frame.
# While `recording`, notes each drawing frame's time and its callback's
# length.
PROBE = r"""
(() => {
  const probe = { first: null, drawn: null, firstDraws: 0, unsettled: null, frames: [], recording: false };
  Object.defineProperty(window, "puddlestepFigures", { value: probe });
  let inFrame = false;
  let draws = 0;
  let context = null;
  const drawing = ["clear", "drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced",
                   "drawRangeElements", "blitFramebuffer"];
  for (const kind of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!kind) continue;
    for (const name of drawing) {
      const real = kind.prototype[name];
      if (typeof real !== "function") continue;
      kind.prototype[name] = function () {
        if (inFrame) {
          ++draws;
          context = this;
        }
        return real.apply(this, arguments);
      };
    }
  }
  // WebGL's finish is only a flush in Chromium; reading a pixel of the
  // frame back waits until the GPU side has drawn it.
  const settle = (gl) => {
    const target = gl.READ_FRAMEBUFFER !== undefined ? gl.READ_FRAMEBUFFER : gl.FRAMEBUFFER;
    const bound = gl.getParameter(
      gl.READ_FRAMEBUFFER_BINDING !== undefined ? gl.READ_FRAMEBUFFER_BINDING : gl.FRAMEBUFFER_BINDING
    );
    gl.bindFramebuffer(target, null);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    gl.bindFramebuffer(target, bound);
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    inFrame = true;
    draws = 0;
    try {
      callback(time);
    } finally {
      inFrame = false;
      if (draws > 0) {
        const end = performance.now();
        if (probe.first === null) {
          probe.drawn = end;
          probe.firstDraws = draws;
          try {
            settle(context);
          } catch (error) {
            probe.unsettled = String(error);
          }
          probe.first = performance.now();
        }
        if (probe.recording) probe.frames.push([time, end - start]);
      }
    }
  });
})();
"""

# Drives the Linux program with the end-to-end tests' helpers to stage 0,
# one step to the right, then standing; prints the present log's line
# numbers and the game log's around the sample.
LINUX_PLAY = r"""
set -euo pipefail
game=$1 shim=$2 out=$3 seconds=$4
e2e_name=web_figures
act_tries=20
source "$5/tests/e2e/lib.sh"
presents=$out/linux-presents.log
rm -f "$presents"
game_env=(LD_PRELOAD="$shim" PUDDLESTEP_PRESENT_LOG="$presents")
start_game linux-play
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 720 ] || fail "the window opened at ${WIDTH}x${HEIGHT}, not 1280x720"
to_select
to_play
press_right
xdotool mouseup 1
sleep 1
echo "sample from $(wc -l <"$presents") $(log_lines)"
sleep "$seconds"
echo "sample to $(wc -l <"$presents") $(log_lines)"
"""


class Failure(Exception):
    pass


def median(values):
    return statistics.median(values)


def p99(values):
    """Nearest rank: the value that 99 % of the samples do not exceed."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(0.99 * len(ordered)) - 1)]


# --- 1. page weight -------------------------------------------------------------


def page_weight(web):
    """(path, raw bytes, gzip -9 bytes) of every file of the page."""
    rows = []
    for name in PAGE_FILES:
        path = os.path.join(web, name)
        paths = [os.path.join(path, f) for f in sorted(os.listdir(path))] if os.path.isdir(path) else [path]
        for file in paths:
            with open(file, "rb") as handle:
                data = handle.read()
            rows.append((os.path.relpath(file, web), len(data), len(gzip.compress(data, compresslevel=9, mtime=0))))
    return rows


# --- the Linux program's screen ---------------------------------------------------


class Xvfb:
    """An X screen of this run's own; the display it took is `display`."""

    def __init__(self, out):
        self._log = open(os.path.join(out, "xvfb.log"), "w", encoding="utf-8")
        ready, told = os.pipe()
        self._process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(told), "-nolisten", "tcp", "-screen", "0", XVFB_SCREEN],
            pass_fds=(told,),
            stdout=self._log,
            stderr=self._log,
        )
        os.close(told)
        text = b""
        deadline = time.monotonic() + 60
        while not text.endswith(b"\n") and time.monotonic() < deadline:
            if not select.select([ready], [], [], 1)[0]:
                continue
            chunk = os.read(ready, 16)
            if not chunk:
                break
            text += chunk
        os.close(ready)
        if not text.strip().isdigit():
            self.close()
            raise Failure("Xvfb did not start (see xvfb.log)")
        self.display = ":" + text.strip().decode()

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait()
        self._log.close()


def linux_env(xvfb, language, data_home):
    env = dict(os.environ)
    env.pop("LANGUAGE", None)
    env.update(
        DISPLAY=xvfb.display,
        SDL_VIDEODRIVER="x11",
        SDL_AUDIODRIVER="dummy",
        LC_ALL=language,
        XDG_DATA_HOME=data_home,
    )
    return env


def linux_first_frame(bin_dir, env):
    """Milliseconds from the Linux program's start to its first presented
    frame (one run of startup_bench)."""
    done = subprocess.run(
        [os.path.join(bin_dir, "startup_bench"), "1", os.path.join(bin_dir, "puddlestep")],
        env=env,
        capture_output=True,
        text=True,
        timeout=120,
    )
    found = re.search(r"^startup_game: ([0-9.]+) ms", done.stdout, re.M)
    if done.returncode != 0 or not found:
        raise Failure(f"startup_bench failed ({done.returncode}): {done.stdout}{done.stderr}")
    return float(found.group(1))


def linux_play(bin_dir, env, out, seconds):
    """(frame intervals, drawing thread's CPU a frame) in ms, standing in
    stage 0 for `seconds`."""
    done = subprocess.run(
        [
            "bash",
            "-c",
            LINUX_PLAY,
            "web_figures",
            os.path.join(bin_dir, "puddlestep"),
            os.path.join(bin_dir, "libpresent_shim.so"),
            out,
            str(seconds),
            SOURCE,
        ],
        env=dict(env, E2E_INSIDE_XVFB="1"),
        capture_output=True,
        text=True,
        timeout=900,
    )
    marks = dict(re.findall(r"^sample (from|to) (\d+ \d+)$", done.stdout, re.M))
    if done.returncode != 0 or len(marks) != 2:
        raise Failure(f"the Linux program's play was not measured ({done.returncode}): {done.stdout}{done.stderr}")
    first, first_line = map(int, marks["from"].split())
    last, last_line = map(int, marks["to"].split())
    with open(os.path.join(out, "linux-play.log"), encoding="utf-8", errors="replace") as handle:
        sampled = handle.read().splitlines()[first_line:last_line]
    check_still_playing(sampled, "the Linux program")
    with open(os.path.join(out, "linux-presents.log"), encoding="utf-8") as handle:
        presents = [tuple(map(float, line.split()[:2])) for line in handle.read().splitlines()[first:last]]
    if len(presents) < 10:
        raise Failure(f"the Linux program presented {len(presents)} frames in {seconds} s of play")
    intervals = [(b[0] - a[0]) * 1000 for a, b in zip(presents, presents[1:])]
    work = [(b[1] - a[1]) * 1000 for a, b in zip(presents, presents[1:])]
    return intervals, work


def check_still_playing(lines, who):
    """The stage neither ended nor ran dry while it was measured."""
    if any(game.GOAL.search(line) or game.DRY.search(line) for line in lines):
        raise Failure(f"{who}: the stage ended while it was measured")
    if not any(game.GAUGE.search(line) for line in lines):
        raise Failure(f"{who}: no play frame logged while it was measured")


# --- the browser --------------------------------------------------------------------


def prepare_page(page):
    page.call("Network.enable")
    page.call("Network.setCacheDisabled", {"cacheDisabled": True})
    page.call("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})


def probe_value(page, expression):
    """`expression` about the probe in the page, None while the page is
    between documents."""
    try:
        return page.evaluate(expression)
    except devtools.DevToolsError:
        return None


def browser_first_frame(g, navigate):
    """Milliseconds from navigation to the first frame the game drew; the
    title's log lines must follow. The first visit's fetched files too."""
    mark = g.mark()
    if navigate:
        g.page.call("Page.navigate", {"url": g.server.url})
    url = json.dumps(g.server.url)
    first = devtools.wait_until(
        300,
        "first frame drawn by the game",
        lambda: probe_value(
            g.page,
            f"location.href === {url} && puddlestepFigures.first !== null && "
            "[puddlestepFigures.first, puddlestepFigures.firstDraws, puddlestepFigures.drawn]",
        ),
    )
    g.wait_for_log(game.TITLE, mark, 2, 240)
    unsettled = g.page.evaluate("puddlestepFigures.unsettled")
    if unsettled:
        raise Failure(f"the browser's first frame could not be read back: {unsettled}")
    fetched = g.page.evaluate(
        "[performance.getEntriesByType('navigation')[0].name]"
        ".concat(performance.getEntriesByType('resource').map(e => e.name))"
    )
    return first[0], first[1], first[2], fetched


def browser_play(g, seconds):
    """(animation frame intervals, callback lengths) in ms of the frames the
    game drew, standing in stage 0 for `seconds`."""
    mark = g.mark()
    g.page.call("Page.navigate", {"url": g.server.url})
    g.wait_for_log(game.TITLE, mark, 2, 240)
    g.wait_for_picture("title")
    g.act_until(game.STAGE_BOARD, 31, "clicking the title", lambda: g.click(960, 540))
    g.wait_still(180)
    g.shot("select")
    g.act_until(game.GAUGE, 1, "clicking the selected board", lambda: g.click(1344, 216))
    # Touches are dropped while the fade in runs: press until one step is
    # taken, then stand.
    x, y = g.to_page(1600, 540)
    try:
        g.hold_until(
            lambda: g.mouse_down(x, y),
            lambda: g.page.mouse("mouseReleased", x, y),
            game.RIGHT,
            "the press on the right half",
        )
    except devtools.DevToolsError as failure:
        raise Failure(f"in the browser: {failure}") from failure
    g.page.mouse("mouseReleased", x, y)
    time.sleep(1)
    mark = g.mark()
    g.page.evaluate("puddlestepFigures.frames.length = 0, puddlestepFigures.recording = true")
    time.sleep(seconds)
    frames = g.page.evaluate("puddlestepFigures.recording = false, puddlestepFigures.frames")
    g.shot("play")
    check_still_playing(g.page.lines()[mark:], "the browser")
    size = g.page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    if size != [WIDTH, HEIGHT]:
        raise Failure(f"the browser's canvas is {size[0]} x {size[1]}, not {WIDTH} x {HEIGHT}")
    if len(frames) < 10:
        raise Failure(f"the browser drew {len(frames)} frames in {seconds} s of play")
    intervals = [b[0] - a[0] for a, b in zip(frames, frames[1:])]
    return intervals, [f[1] for f in frames]


# --- the run --------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5, help="start-up runs of each (default 5)")
    parser.add_argument("--seconds", type=float, default=10, help="seconds of play sampled (default 10)")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"), help="the Linux build")
    parser.add_argument("--out", default=os.path.join(SOURCE, "build", "web-figures"), help="output folder")
    args = parser.parse_args()
    if args.runs < 1 or args.seconds < 1:
        parser.error("at least one run and one second of play")
    web = os.path.join(SOURCE, "build", "web")
    bin_dir = os.path.join(os.path.abspath(args.build), "bin")
    needed = [os.path.join(web, "puddlestep.wasm")] + [
        os.path.join(bin_dir, f)
        for f in ("puddlestep", "startup_bench", "libfirst_present_probe.so", "libpresent_shim.so")
    ]
    missing = [p for p in needed if not os.path.exists(p)]
    if missing:
        sys.exit(f"web_figures: missing {', '.join(missing)} (tools/build-web.sh; a Linux build with the benchmarks)")
    for program in ("chromium", "Xvfb", "xdotool", "import", "compare", "identify"):
        if shutil.which(program) is None:
            sys.exit(f"web_figures: no {program} (tools/setup-debian.sh, and with --web)")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    weight = page_weight(web)
    xvfb = Xvfb(out)
    data_home = tempfile.mkdtemp(prefix="puddlestep-figures.")
    try:
        with game.Game(SOURCE, out, WIDTH, HEIGHT, before_navigation=prepare_page) as g:
            # The first visit starts with the browser; its language is the
            # Linux program's too. Browser and Linux alternate, the page's
            # frames stopped while the Linux program starts.
            browser_ms, linux_ms = [], []
            for run in range(1, args.runs + 1):
                ms, draws, drawn, visit = browser_first_frame(g, navigate=run > 1)
                browser_ms.append(ms)
                if run == 1:
                    fetched = visit
                    language = g.page.evaluate("navigator.language").replace("-", "_") + ".UTF-8"
                    env = linux_env(xvfb, language, data_home)
                g.page.call("Page.navigate", {"url": "about:blank"})
                linux_ms.append(linux_first_frame(bin_dir, env))
                print(
                    f"run {run}: browser {ms:.0f} ms (its first frame: {draws} draw calls, drawn at {drawn:.0f} ms), "
                    f"Linux {linux_ms[-1]:.0f} ms",
                    flush=True,
                )
            browser_intervals, browser_work = browser_play(g, args.seconds)
            g.page.call("Page.navigate", {"url": "about:blank"})
        linux_intervals, linux_work = linux_play(bin_dir, env, out, args.seconds)
    finally:
        xvfb.close()
        shutil.rmtree(data_home, ignore_errors=True)

    samples = {
        "weight": weight,
        "fetched": fetched,
        "language": language,
        "first_frame_ms": {"browser": browser_ms, "linux": linux_ms},
        "play_interval_ms": {"browser": browser_intervals, "linux": linux_intervals},
        "play_work_ms": {"browser": browser_work, "linux": linux_work},
    }
    with open(os.path.join(out, "samples.json"), "w", encoding="utf-8") as handle:
        json.dump(samples, handle)
    report(samples)


def report(samples):
    weight = samples["weight"]
    fetched = {re.sub(r"^[a-z]+://[^/]+/", "", url).split("?")[0] or "index.html" for url in samples["fetched"]}
    print("\nPage (build/web), each file as a static host sends it:")
    print(f"  {'file':<28} {'raw':>12} {'gzip -9':>12}  first visit")
    for path, raw, packed in weight:
        print(f"  {path:<28} {raw:>12,} {packed:>12,}  {'fetched' if path in fetched else '-'}")
    raw_total = sum(r for _, r, _ in weight)
    packed_total = sum(p for _, _, p in weight)
    visit = sum(p for path, _, p in weight if path in fetched)
    print(f"  {'all':<28} {raw_total:>12,} {packed_total:>12,}  {visit:,} of it fetched by the first visit")

    start = samples["first_frame_ms"]
    interval = samples["play_interval_ms"]
    work = samples["play_work_ms"]
    rows = [
        ("figure", "browser", "Linux", "ratio", "target"),
        (
            "page weight, gzip -9 (raw)",
            f"{packed_total / 1e6:.2f} MB ({raw_total / 1e6:.2f})",
            "-",
            "-",
            f"< {TARGET_WEIGHT_MB} MB",
        ),
        (
            f"first title frame, median of {len(start['browser'])}",
            f"{median(start['browser']):.0f} ms",
            f"{median(start['linux']):.0f} ms",
            f"{median(start['browser']) / median(start['linux']):.2f} x",
            f"<= {TARGET_START_RATIO:g} x",
        ),
    ]
    for name, of in (("median", median), ("p99", p99)):
        browser, linux = of(interval["browser"]), of(interval["linux"])
        rows.append(
            (f"frame interval in play, {name}", f"{browser:.1f} ms", f"{linux:.1f} ms", f"{browser / linux:.2f} x", "-")
        )
    for name, of in (("median", median), ("p99", p99)):
        rows.append(
            (f"game's work a frame, {name}", f"{of(work['browser']):.1f} ms", f"{of(work['linux']):.1f} ms", "-", "-")
        )
    widths = [max(len(row[i]) for row in rows) for i in range(5)]
    print(
        f"\nIn {samples['language']}, {WIDTH} x {HEIGHT}; browser: headless Chromium with SwiftShader; "
        f"Linux: Xvfb and Mesa's software OpenGL; {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}:"
    )
    for row in rows:
        cells = [row[0].ljust(widths[0])] + [cell.rjust(width) for cell, width in zip(row[1:], widths[1:])]
        print("  " + "  ".join(cells))
    print(
        f"\n  first title frame, each run: browser {', '.join(f'{v:.0f}' for v in start['browser'])} ms; "
        f"Linux {', '.join(f'{v:.0f}' for v in start['linux'])} ms"
    )
    print(
        f"  play: {len(interval['browser']) + 1} frames drawn in the browser, {len(interval['linux']) + 1} on Linux; "
        "work a frame: the browser's animation frame callback (wall), Linux's drawing thread (CPU)"
    )


if __name__ == "__main__":
    try:
        main()
    except (Failure, devtools.DevToolsError) as failure:
        print(f"web_figures: {failure}", file=sys.stderr)
        sys.exit(1)
