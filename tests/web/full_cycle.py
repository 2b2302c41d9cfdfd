#!/usr/bin/env python3
"""Plays one whole cycle of screens in the browser with the mouse, as
tests/e2e/full_cycle.sh does on the desktop: title -> stage select (the
wheel dragged one board and back) -> stage 0 held to the right until the
door -> result -> title, on a 1280 x 720 page. Each screen is recognised
from the page's console (the desktop's log lines) and kept as a screenshot
in the output folder.
  full_cycle.py <source folder> <output folder>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402  (after the path above)

# Play, standing: the mean brightness moves by about 0.01 between pictures.
PLAY_FUZZ = 0.03
# One board of the wheel, design points of drag (0.2 rad at 1500 points a
# radian).
BOARD_DRAG = 300


def full_cycle(source_dir, out):
    with game.Game(source_dir, out, 1280, 720) as g:
        g.wait_for_log(game.TITLE, 0, 2, 240)
        g.wait_for_picture("1-title")
        # The title's rain and prompt keep moving; its brightness settles.
        g.wait_still(180, fuzz=PLAY_FUZZ)
        g.shot("1-title")

        # A click: a 2-second fade to the stage select, which builds its 31
        # boards.
        g.act_until(game.STAGE_BOARD, 31, "clicking the title", lambda: g.click(960, 540))
        g.wait_still(180)
        g.shot("2-select")

        # A drag to the left brings board 1 under the marker; one as long to
        # the right brings board 0 back.
        g.drag(1200, 540, -BOARD_DRAG)
        g.wait_still(180, "2-select")
        g.shot("3-select-dragged")
        g.drag(1200, 540, BOARD_DRAG)
        g.wait_still(180, "3-select-dragged")
        g.shot("4-select-back")
        moved = g.selection_differing("2-select", "3-select-dragged")
        back = g.selection_differing("2-select", "4-select-back")
        print(f"web: the selected comment and street: {moved} pixels changed by the drag, {back} after the drag back")
        if moved <= 10000:
            game.fail("the drag did not turn the wheel")
        if back >= 8000:
            game.fail("the drag back did not bring board 0 back")

        # A short click on the board under the marker starts stage 0; the
        # gauge logs from the start of the fade in.
        g.act_until(game.GAUGE, 1, "clicking the selected board", lambda: g.click(1344, 216))
        g.wait_still(180, "4-select-back", PLAY_FUZZ)
        g.shot("5-play-start")

        # Held on the right half until the door (or running dry) ends it;
        # touches are dropped while the fade in still runs.
        x, y = g.to_page(1600, 540)
        mark = g.mark()
        for _ in range(60):
            g.page.mouse("mouseMoved", x, y, pressed=False)
            g.page.mouse("mousePressed", x, y)
            try:
                game.devtools.wait_until(2, "right step", lambda: g.count(game.RIGHT, mark) > 0)
                break
            except game.devtools.DevToolsError:
                g.page.mouse("mouseReleased", x, y)
        else:
            game.fail("the play never took the press on the right half")
        result = game.devtools.wait_until(
            300,
            "end of the stage while walking right",
            lambda: "goal" if g.count(game.GOAL, mark) else "dry" if g.count(game.DRY, mark) else None,
        )
        g.page.mouse("mouseReleased", x, y)
        print(f"web: the stage ended: {result}")
        if result != "goal":
            game.fail("stage 0 ran dry while walking right to the door")

        # The result shows its lines one by one, then holds still.
        g.wait_still(180)
        g.shot("6-result")

        # After the last line a click fades back to a new title.
        g.act_until(game.TITLE, 2, "clicking the result", lambda: g.click(960, 540))
        g.wait_looks_like("7-title-again", "1-title", 120)
        if g.page.errors:
            game.fail(f"the page reported errors: {g.page.errors[:3]}")
        print(f"web: full cycle with the mouse passed; screenshots in {out}")


if __name__ == "__main__":
    game.run(full_cycle)
