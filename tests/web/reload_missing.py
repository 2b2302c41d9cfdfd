#!/usr/bin/env python3
"""One page, loaded three times, on a 1280 x 720 page with a standard
gamepad standing in for the browser's (its A button leaves the title):

- a gamepad: plugged in on the title, SDL finds it through the browser's
  gamepad support, the game says it is connected, and its A button takes
  the title to the stage select;
- a reload on the stage select starts the game again cleanly: the title's
  log lines come again from the start, the same as at the first load, the
  picture looks like the first title, and the page reports no error;
- a pack that lacks the title's music (the page's list of packed files
  rewritten as it arrives; the build is left as it is) gives the same one
  log line as the desktop gives for a missing sound, once, and the game
  goes on.
  reload_missing.py <source folder> <output folder>
"""

import base64
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402  (after the path above)

PLAY_FUZZ = 0.03
CONNECTED = re.compile(r'^InputRouter: game controller ".*" connected$')
MISSING_FILE = "Music/title.mp3"
MISSING = re.compile(r'^SimpleAudioEngine: cannot find the sound "Music/title\.mp3"$')

# A standard-mapping gamepad (the W3C layout, which SDL maps as a game
# controller) in place of the browser's: testPad.connect() plugs it in as a
# browser tells of a pad (navigator.getGamepads lists it, and a
# "gamepadconnected" event), testPad.set() presses its buttons (0 is A).
# SDL reads a pad's buttons again only when its timestamp moves.
FAKE_PAD = """(() => {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
               timestamp: 1, axes: [0, 0, 0, 0], buttons};
  let plugged = false;
  Object.defineProperty(Navigator.prototype, "getGamepads",
                        {value: () => [plugged ? pad : null, null, null, null]});
  window.testPad = {
    connect() {
      plugged = true;
      const event = new Event("gamepadconnected");
      Object.defineProperty(event, "gamepad", {value: pad});
      window.dispatchEvent(event);
    },
    set(button, down) {
      buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp += 1;
    },
  };
})()"""
BUTTON_A = 0


def press_a(g):
    g.page.evaluate(f"testPad.set({BUTTON_A}, true)")
    g.page.frames(3)
    g.page.evaluate(f"testPad.set({BUTTON_A}, false)")


def start_lines(g, since):
    """The page's log lines from `since` up to the second title line."""
    lines = g.page.lines()[since:]
    seen = 0
    for end, line in enumerate(lines):
        seen += bool(game.TITLE.search(line))
        if seen == 2:
            return lines[: end + 1]
    game.fail("no second title line")


def without_file(script, name):
    """The game's script with `name` left out of its list of packed files
    (the packed data stays as it is; the list says where each file is)."""
    entry = re.compile(r'\{"filename": ?"/resources/' + re.escape(name) + r'"[^}]*\},? ?')
    changed, found = entry.subn("", script)
    if found != 1:
        game.fail(f"the game's script lists /resources/{name} {found} times, not once")
    return changed


def load_without(g, name):
    """Reloads the page, with `name` left out of the pack's list of files
    as the game's script arrives."""
    page = g.page
    page.listening.add("Fetch.requestPaused")
    page.call("Fetch.enable", {"patterns": [{"urlPattern": "*/puddlestep.js", "requestStage": "Response"}]})
    page.call("Page.reload", {"ignoreCache": True})
    paused = game.devtools.wait_until(
        60, "the game's script on its way", lambda: page.take_events("Fetch.requestPaused")
    )
    for request in paused:
        body = page.call("Fetch.getResponseBody", {"requestId": request["requestId"]})
        script = base64.b64decode(body["body"]).decode() if body["base64Encoded"] else body["body"]
        headers = [h for h in request.get("responseHeaders", []) if h["name"].lower() != "content-length"]
        page.call(
            "Fetch.fulfillRequest",
            {
                "requestId": request["requestId"],
                "responseCode": request.get("responseStatusCode", 200),
                "responseHeaders": headers,
                "body": base64.b64encode(without_file(script, name).encode()).decode(),
            },
        )
    page.call("Fetch.disable")
    page.listening.discard("Fetch.requestPaused")


def reload_missing(source_dir, out):
    with game.Game(source_dir, out, 1280, 720, on_new_document=FAKE_PAD) as g:
        g.wait_for_log(game.TITLE, 0, 2, 240)
        g.wait_for_picture("1-title")
        g.wait_still(180, fuzz=PLAY_FUZZ)
        g.shot("1-title")
        first_start = start_lines(g, 0)

        # The gamepad: connected, and A leaves the title.
        g.page.evaluate("testPad.connect()")
        g.wait_for_log(CONNECTED, 0, 1, 60)
        g.act_until(game.STAGE_BOARD, 31, "pressing A on the gamepad", lambda: press_a(g))
        g.wait_still(180)
        g.shot("2-select")
        print("web: the gamepad connected; its A button took the title to the stage select")

        # A reload on the stage select: the game starts again from nothing.
        reloaded_at = g.mark()
        g.page.call("Page.reload", {"ignoreCache": True})
        g.wait_for_log(game.TITLE, reloaded_at, 2, 240)
        again = start_lines(g, reloaded_at)
        if again != first_start:
            game.fail(f"the reloaded page started with other lines: {again} instead of {first_start}")
        g.wait_looks_like("3-title-after-reload", "1-title", 180)
        if g.page.errors:
            game.fail(f"the reloaded page reported errors: {g.page.errors[:3]}")
        print(f"web: reloaded on the stage select: the same {len(again)} start lines, the same title")

        # The pack without the title's music: one line, and the game goes on.
        missing_at = g.mark()
        load_without(g, MISSING_FILE)
        g.wait_for_log(game.TITLE, missing_at, 2, 240)
        g.wait_for_log(MISSING, missing_at, 1, 60)
        g.wait_looks_like("4-title-without-music", "1-title", 180)
        g.page.evaluate("testPad.connect()")
        g.wait_for_log(CONNECTED, missing_at, 1, 60)
        g.act_until(game.STAGE_BOARD, 31, "pressing A on the gamepad", lambda: press_a(g))
        reported = g.count(MISSING, missing_at)
        if reported != 1:
            game.fail(f"the missing music was reported {reported} times, not once")
        others = [line for line in g.page.lines()[missing_at:] if "cannot" in line and not MISSING.search(line)]
        if others:
            game.fail(f"other problems reported with one file missing: {others[:3]}")
        g.check_no_page_errors()
        print(f"web: {MISSING_FILE} left out of the pack: reported once, the title and the stage select went on")


if __name__ == "__main__":
    game.run(reload_missing)
