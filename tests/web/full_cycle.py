#!/usr/bin/env python3
"""Plays one whole cycle of screens in the browser with the mouse, as
tests/e2e/full_cycle.sh does on the desktop: title -> stage select (the
wheel dragged one board and back) -> stage 0 held to the right until the
door -> result -> title, on a 1280 x 720 page; then the page reloaded shows
the clear kept on the stage select, and reloaded with its storage refused
still starts. Each screen is recognised from the page's console (the
desktop's log lines) and kept as a screenshot in the output folder.
  full_cycle.py <source folder> <output folder>
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402  (after the path above)

# Play, standing: the mean brightness moves by about 0.01 between pictures.
PLAY_FUZZ = 0.03
# Board 0's record mark on the stage select, under the board on the
# marker: a design rectangle (left, bottom, width, height).
UNDER_BOARD_0 = (944, 0, 800, 120)
# A private window's IndexedDB, which refuses to open.
REFUSED_STORAGE = (
    "Object.defineProperty(window, 'indexedDB', {value: {open() {"
    " throw new DOMException('refused', 'InvalidStateError'); }}})"
)
NO_STORAGE = re.compile(r"^page: the browser's storage could not be opened")
# Counts the page's write-backs to its storage, and how many ran at once.
COUNT_WRITE_BACKS = """(() => {
    const sync = FS.syncfs;
    window.writeBacks = {calls: 0, running: 0, most: 0};
    FS.syncfs = (populate, done) => {
        writeBacks.calls++;
        writeBacks.most = Math.max(writeBacks.most, ++writeBacks.running);
        sync(populate, error => { writeBacks.running--; done(error); });
    };
})()"""
# M pressed and let go three times in one task of the page, so that the
# game takes the three presses in one frame.
PRESS_M_THREE_TIMES = """(() => {
    for (let i = 0; i < 3; i++) {
        for (const type of ["keydown", "keyup"]) {
            window.dispatchEvent(new KeyboardEvent(type, {key: "m", code: "KeyM", keyCode: 77, bubbles: true}));
        }
    }
})()"""
# The record's and the engine's file lines, and the warning of write-backs
# running at once.
RECORD_COMPLAINT = re.compile(r"^(RecordFile|FileUtils): |FS\.syncfs operations in flight")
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
        g.check_wheel("2-select", "3-select-dragged", "4-select-back", "the drag", "the drag back")

        # A short click on the board under the marker starts stage 0; the
        # gauge logs from the start of the fade in.
        g.act_until(game.GAUGE, 1, "clicking the selected board", lambda: g.click(1344, 216))
        g.wait_still(180, "4-select-back", PLAY_FUZZ)
        g.shot("5-play-start")

        # Held on the right half until the door (or running dry) ends it;
        # touches are dropped while the fade in still runs.
        x, y = g.to_page(1600, 540)
        mark = g.hold_until(
            lambda: g.mouse_down(x, y),
            lambda: g.page.mouse("mouseReleased", x, y),
            game.RIGHT,
            "the press on the right half",
        )
        result = g.wait_for_stage_end(mark)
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

        # M three times within one frame: three saves in a row, whose
        # write-backs to the site's storage run one at a time: the first at
        # once, the other two asked for while it runs, as one after it. The
        # last press leaves the game muted.
        g.page.evaluate(COUNT_WRITE_BACKS)
        g.page.evaluate(PRESS_M_THREE_TIMES)
        g.page.frames(10)
        game.devtools.wait_until(60, "the write-backs done", lambda: g.page.evaluate("writeBacks.running") == 0)
        write_backs = g.page.evaluate("writeBacks")
        print(f"web: three saves in one frame written back in {write_backs['calls']}, {write_backs['most']} at once")
        if write_backs != {"calls": 2, "running": 0, "most": 1}:
            game.fail(f"the write-backs of three saves in a frame were not the first and one after it: {write_backs}")

        # The record outlives the page: reloaded, the game starts afresh from
        # the site's storage, and its stage select shows board 0 cleared,
        # the mark and best under it that the first visit did not show.
        reloaded = time.monotonic()
        mark = g.reload()
        g.wait_for_log(game.TITLE, mark, 1, 240)
        kept = g.player_file("record.txt") or ""
        if not re.search(r"^stage 0 cleared 1 best [0-9]+ tries 1$", kept, re.M) or "\nmute 1\n" not in kept:
            game.fail(f"the reloaded page has not kept the play and the mute: {kept!r}")
        g.act_until(game.STAGE_BOARD, 31, "clicking the title after the reload", lambda: g.click(960, 540))
        g.wait_still(180)
        g.shot("8-select-kept")
        under = g.pixels_differing("2-select", "8-select-kept", UNDER_BOARD_0)
        elsewhere = g.pixels_differing("2-select", "8-select-kept") - under
        print(f"web: kept after a reload: {kept.splitlines()[1:-1]}")
        print(f"web: the select's pixels changed by it: {under} under board 0, {elsewhere} elsewhere")
        if under < 500 or elsewhere > 100:
            game.fail("the stage select after the reload does not show board 0's mark alone")

        # A browser that refuses the page its storage (a private window):
        # the game starts all the same, says so once, and keeps the record
        # in memory, where M's mute is saved as on any start.
        mark = g.reload(REFUSED_STORAGE)
        g.wait_for_log(game.TITLE, mark, 1, 240)
        refused = g.count(NO_STORAGE, mark)
        if refused != 1:
            game.fail(f"{refused} lines about the refused storage, not one")
        g.press("m")
        game.devtools.wait_until(
            60, "the mute saved in memory", lambda: re.search(r"^mute 1$", g.player_file("record.txt") or "", re.M)
        )

        print(f"web: the two reloads took {time.monotonic() - reloaded:.0f} s")

        complaints = [line for line in g.page.lines() if RECORD_COMPLAINT.search(line)]
        if complaints:
            game.fail(f"the record's files complained: {complaints[:3]}")
        g.check_no_page_errors()
        print(f"web: full cycle with the mouse passed; screenshots in {out}")


if __name__ == "__main__":
    game.run(full_cycle)
