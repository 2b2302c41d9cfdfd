#!/usr/bin/env python3
"""The whole cycle with fingers on a phone-sized page (390 x 844, three
pixels a CSS pixel, touch only): the title held upright, the phone turned
on its side (844 x 390), a tap to the stage select, the wheel dragged one
board and back, a tap on stage 0, two fingers held on the two halves (the
later one steers), one finger on the right half to the door, the result, a
tap back to the title. Judged from the page's console (the desktop's log
lines) and screenshots in the output folder.
  touch_cycle.py <source folder> <output folder>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402  (after the path above)

PLAY_FUZZ = 0.03
BOARD_DRAG = 300
UPRIGHT = {"width": 390, "height": 844, "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
ON_ITS_SIDE = {"width": 844, "height": 390, "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


def turn(g, metrics):
    g.page.call("Emulation.setDeviceMetricsOverride", {**metrics, "deviceScaleFactor": 3, "mobile": True})


def tap(g, x, y):
    px, py = g.to_page(x, y)
    g.page.touch("touchStart", [(1, px, py)])
    g.page.touch("touchEnd", [])


def swipe(g, x, y, dx, steps=12):
    px, py = g.to_page(x, y)
    ex, _ = g.to_page(x + dx, y)
    g.page.touch("touchStart", [(1, px, py)])
    for step in range(1, steps + 1):
        g.between_moves()
        g.page.touch("touchMove", [(1, px + (ex - px) * step / steps, py)])
    g.between_moves()
    g.page.touch("touchEnd", [])


def hold(g, fingers, pattern, what):
    """Puts `fingers` (design points) down one by one until the play answers
    with `pattern`; lifts them and tries again while a fade drops touches."""
    points = [(i + 1, *g.to_page(x, y)) for i, (x, y) in enumerate(fingers)]

    def put_down():
        for count in range(1, len(points) + 1):
            g.page.touch("touchStart", points[:count])

    return g.hold_until(put_down, lambda: g.page.touch("touchEnd", []), pattern, what)


def touch_cycle(source_dir, out):
    with game.Game(source_dir, out, 390, 844, mobile=True, scale=3) as g:
        turn(g, UPRIGHT)
        g.wait_for_log(game.TITLE, 0, 2, 240)
        g.wait_for_picture("1-title-upright")
        g.wait_still(180, fuzz=PLAY_FUZZ)
        g.shot("1-title-upright")
        turn(g, ON_ITS_SIDE)
        g.wait_still(180, "1-title-upright", PLAY_FUZZ)
        g.shot("2-title-on-its-side")

        g.act_until(game.STAGE_BOARD, 31, "tapping the title", lambda: tap(g, 960, 540))
        g.wait_still(180)
        g.shot("3-select")
        swipe(g, 1200, 540, -BOARD_DRAG)
        g.wait_still(180, "3-select")
        g.shot("4-select-swiped")
        swipe(g, 1200, 540, BOARD_DRAG)
        g.wait_still(180, "4-select-swiped")
        g.shot("5-select-back")
        g.check_wheel("3-select", "4-select-swiped", "5-select-back", "the swipe", "the swipe back")

        g.act_until(game.GAUGE, 1, "tapping the selected board", lambda: tap(g, 1344, 216))
        g.wait_still(180, "5-select-back", PLAY_FUZZ)
        g.shot("6-play-start")

        # Right, then left as well: the later finger steers.
        mark = hold(g, [(1600, 540), (320, 540)], game.LEFT, "two fingers on the two halves")
        if g.count(game.RIGHT, mark) == 0:
            game.fail("the first finger, on the right half, did not steer right")
        g.shot("7-two-fingers")
        g.page.touch("touchEnd", [])

        mark = hold(g, [(1600, 540)], game.RIGHT, "a finger on the right half")
        result = g.wait_for_stage_end(mark)
        g.page.touch("touchEnd", [])
        print(f"web: the stage ended: {result}")
        if result != "goal":
            game.fail("stage 0 ran dry while walking right to the door")

        g.wait_still(180)
        g.shot("8-result")
        g.act_until(game.TITLE, 2, "tapping the result", lambda: tap(g, 960, 540))
        g.wait_looks_like("9-title-again", "2-title-on-its-side", 120)
        g.check_no_page_errors()
        print(f"web: full cycle with touches passed; screenshots in {out}")


if __name__ == "__main__":
    game.run(touch_cycle)
