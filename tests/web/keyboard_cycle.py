#!/usr/bin/env python3
"""The whole cycle with the keyboard alone on a 1280 x 720 page, as
tests/e2e/keyboard_cycle.sh does on the desktop: Return on the title, Right
and Left turn the wheel one board and back, Return starts stage 0, P pauses
and Return goes on, Right held to the door, the result, Return back to the
title; there Escape does nothing (a page cannot close its tab): the title
stays and Return still leaves it.

The sound on the way: the page's Web Audio context waits for the player's
first gesture (the browser's rule) and runs from the title's Return on; the
stage select's music is heard in the game's output, M silences it and M
again brings it back.
  keyboard_cycle.py <source folder> <output folder>
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game  # noqa: E402  (after the path above)

PAUSED = re.compile(r"^GameLayer: paused$")
RESUMED = re.compile(r"^GameLayer: resumed$")
PLAY_FUZZ = 0.03

# SDL's Web Audio output: one context, and a script processor node whose
# handler fills each buffer from the game's mixer. The probe wraps that
# handler and keeps the loudest sample of every buffer, so the test hears
# what the game plays whatever the browser does with the sound after.
AUDIO = "Module.SDL2 && Module.SDL2.audioContext"
AUDIO_STATE = f"({AUDIO}) ? Module.SDL2.audioContext.state : 'no audio context'"
INSTALL_PROBE = """(() => {
  const node = Module.SDL2.audio.scriptProcessorNode;
  const fill = node.onaudioprocess;
  window.audioPeaks = [];
  node.onaudioprocess = event => {
    fill(event);
    let peak = 0;
    for (let c = 0; c < event.outputBuffer.numberOfChannels; ++c)
      for (const sample of event.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(sample));
    window.audioPeaks.push(peak);
  };
})()"""
TAKE_PEAKS = "window.audioPeaks.splice(0)"
# Music at the game's volume peaks far above this; silence is exactly 0.
HEARD = 0.01
# Buffers of 1024 samples (about 21 ms): a second's worth.
BUFFERS = 48


def peaks_after(g, count):
    """The loudest sample of each of the next `count` buffers the game fills
    (those filled before are dropped)."""
    g.page.evaluate(TAKE_PEAKS)
    peaks = []

    def enough():
        peaks.extend(g.page.evaluate(TAKE_PEAKS))
        return len(peaks) >= count

    game.devtools.wait_until(60, f"{count} sound buffers from the game", enough)
    return peaks


def sound_check(g):
    """Music after the first gesture; M silences it, M again brings it back."""
    game.devtools.wait_until(30, "the audio context running", lambda: g.page.evaluate(AUDIO_STATE) == "running")
    loud = max(peaks_after(g, BUFFERS))
    if loud < HEARD:
        game.fail(f"no music on the stage select after the first key (loudest sample {loud})")
    # The game hears the key at its next step, however long the page's
    # frames take on a busy machine; the buffers filled until then, and the
    # one being filled when it did, may still carry music.
    g.press("m")
    g.page.frames(3)
    muted = max(peaks_after(g, BUFFERS)[2:])
    if muted != 0:
        game.fail(f"M did not silence the music (loudest sample {muted})")
    g.press("m")
    g.page.frames(3)
    again = max(peaks_after(g, BUFFERS)[2:])
    if again < HEARD:
        game.fail(f"M again did not bring the music back (loudest sample {again})")
    print(f"web: sound running after the first key; loudest sample {loud:.3f}, muted {muted}, unmuted {again:.3f}")


def keyboard_cycle(source_dir, out):
    with game.Game(source_dir, out, 1280, 720) as g:
        g.wait_for_log(game.TITLE, 0, 2, 240)
        g.wait_for_picture("1-title")
        g.wait_still(180, fuzz=PLAY_FUZZ)
        g.shot("1-title")

        # No gesture yet: the browser holds the sound back.
        before = g.page.evaluate(AUDIO_STATE)
        if before != "suspended":
            game.fail(f"the audio context is '{before}' before any input, not 'suspended'")
        g.page.evaluate(INSTALL_PROBE)

        # Return takes the first tap's way: the stage select builds its 31
        # boards.
        g.press_until("Return", game.STAGE_BOARD, 31)
        g.wait_still(180)
        g.shot("2-select")
        sound_check(g)

        # Right turns the wheel to board 1; Left brings board 0 back.
        g.press("Right")
        g.wait_still(180, "2-select")
        g.shot("3-select-right")
        g.press("Left")
        g.wait_still(180, "3-select-right")
        g.shot("4-select-back")
        g.check_wheel("2-select", "3-select-right", "4-select-back", "Right", "Left")

        # Return starts the selected stage; the gauge logs from the fade in,
        # which drops keys.
        g.press_until("Return", game.GAUGE, 1)

        # P pauses: the gauge stops logging; Return goes on.
        g.press_until("p", PAUSED, 1)
        paused_at = g.mark()
        g.page.frames(30)  # the time the play must stand still
        g.shot("5-pause")
        if g.count(game.GAUGE, paused_at) > 1:
            game.fail("the play went on while paused")
        g.press_until("Return", RESUMED, 1)
        g.wait_for_log(game.GAUGE, g.mark(), 1, 60)

        # Right held walks to the door.
        mark = g.hold_until(lambda: g.key_down("Right"), lambda: g.key_up("Right"), game.RIGHT, "Right", tries=30)
        result = g.wait_for_stage_end(mark)
        g.key_up("Right")
        print(f"web: the stage ended: {result}")
        if result != "goal":
            game.fail("stage 0 ran dry while walking right to the door")
        g.wait_still(180)
        g.shot("6-result")

        # Return (once every line shows) fades back to a new title.
        g.press_until("Return", game.TITLE, 2)
        g.wait_looks_like("7-title-again", "1-title", 120)

        # Escape: the page runs on with the title (a closed game would leave
        # its last picture and log nothing more), and Return still leaves it.
        escaped_at = g.mark()
        g.press("Escape")
        g.page.frames(60)
        g.wait_looks_like("8-title-after-escape", "1-title", 30)
        g.press_until("Return", game.STAGE_BOARD, 31)
        if g.count(game.TITLE, escaped_at):
            game.fail("Escape on the title started a new title")
        g.check_no_page_errors()
        print(f"web: keyboard cycle passed, Escape left the title running; screenshots in {out}")


if __name__ == "__main__":
    game.run(keyboard_cycle)
