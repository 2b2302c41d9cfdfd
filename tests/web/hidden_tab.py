#!/usr/bin/env python3
"""A hidden tab is the background, as a minimised window is on the desktop:
in play, the browser's window minimised hides the game's tab; while hidden
the page gets no frames (the gauge, logged every frame, says nothing); shown
again, the stage is paused, as after a minimised window, and a key goes on
with it. (Minimising may also take the page's focus, which pauses a stage
too: the background itself is checked by the engine's own tests.)
  hidden_tab.py <source folder> <output folder>
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402  (after the path above)

PAUSED = re.compile(r"^GameLayer: paused$")
RESUMED = re.compile(r"^GameLayer: resumed$")
# How long the tab stays hidden, seconds: many frames' worth.
AWAY = 3


def window_state(g, state):
    """Minimises the browser's window ("minimized") or restores it
    ("normal"); the tab is hidden or shown with it."""
    window = g.page.call("Browser.getWindowForTarget")["windowId"]
    g.page.call("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": state}})


def visibility_is(g, state):
    return g.page.evaluate("document.visibilityState") == state


def hidden_tab(source_dir, out):
    with game.Game(source_dir, out, 1280, 720) as g:
        g.wait_for_log(game.TITLE, 0, 2, 240)
        g.wait_for_picture("1-title")
        g.act_until(game.STAGE_BOARD, 31, "clicking the title", lambda: g.click(960, 540))
        g.wait_still(180)
        g.act_until(game.GAUGE, 1, "clicking the selected board", lambda: g.click(1344, 216))
        mark = g.mark()
        g.wait_for_log(game.GAUGE, mark, 30, 120)

        window_state(g, "minimized")
        game.devtools.wait_until(30, "the game's tab hidden", lambda: visibility_is(g, "hidden"))
        hidden_at = g.mark()
        time.sleep(AWAY)  # the time away, not a wait before a judgement
        frames_hidden = g.count(game.GAUGE, hidden_at)
        if frames_hidden > 2:
            game.fail(f"the hidden page ran {frames_hidden} frames")

        window_state(g, "normal")
        game.devtools.wait_until(30, "the game's tab shown", lambda: visibility_is(g, "visible"))
        g.wait_for_log(PAUSED, hidden_at, 1, 60)
        g.wait_still(60, fuzz=0.03)
        g.shot("2-paused-after-hiding")
        # Return goes on with the stage: the gauge logs again.
        g.act_until(RESUMED, 1, "Return", lambda: g.press("Return"))
        g.wait_for_log(game.GAUGE, g.mark(), 10, 60)
        print(f"web: hidden for {AWAY} s: {frames_hidden} frames; shown again, the stage paused; Return went on")


if __name__ == "__main__":
    game.run(hidden_tab)
