#!/usr/bin/env python3
"""The broken-data sweep of `puddlestep-stage check`, as a stage author meets it.

Makes 195 copies of the game's resource folder, each with one fault in the
data (truncated lines, swapped fields, non-numbers, huge and negative
numbers, empty and binary files, a byte order mark, CRLF line ends, 1 MB
lines, missing and broken files, and the faults of meaning: no building row,
no goal, a door off the street, ...), runs the check on each under a
deadline and prints one line per case and a summary:

  - hangs (the deadline passed) and crashes (a signal, a sanitizer report);
  - of the clearly broken cases, how many exit 1;
  - of the harmless ones (CRLF, a short comment, ...), how many exit 0.

Exits 1 when any case hangs, crashes, or is clearly broken and exits 0.

  tests/tools/stage_sweep.py <puddlestep-stage> [--jobs N] [--deadline S] [--keep DIR]

Every picture is a link into the checkout; only the changed files are real.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
STAGES = "Stage/StageData.txt"
SHOPS = "Shop/ShopData.txt"
BOARDS = "Select/Data.txt"
FONT = "fonts/851H-kktt.ttf"
BOM = "\ufeff"
MEGABYTE_OF_NINES = "9," * (1 << 19)

BROKEN = "broken"  # must exit 1
HARMLESS = "harmless"  # the game plays it as meant: should exit 0
WARNED = "warned"  # the check warns on purpose (eaves past their column): exit 0 with a warning


def read(name):
    with open(os.path.join(RESOURCES, name), encoding="utf-8") as f:
        return f.read().split("\n")[:-1]


class Case:
    """One copy of the resources: `files` maps a resource path to its new
    bytes (None: the file is removed)."""

    def __init__(self, name, expect, files):
        self.name = name
        self.expect = expect
        self.files = files


def with_line(name, index, text, expect, label):
    lines = read(name)
    if index == len(lines):
        lines.append(text)
    else:
        lines[index] = text
    return Case(label, expect, {name: ("\n".join(lines) + "\n").encode()})


def whole_file(name, data, expect, label):
    return Case(label, expect, {name: data})


def cases():
    stage, shop, board = read(STAGES), read(SHOPS), read(BOARDS)
    out = []

    # Truncated lines: each file, five lines, cut at a quarter, a half and three quarters.
    for name, lines in ((STAGES, stage), (SHOPS, shop), (BOARDS, board)):
        for index in (0, 3, 5, 7, 9, 11, 14):
            for share in (0.25, 0.5, 0.75):
                text = lines[index]
                cut = text[: int(len(text) * share)]
                # A board cut inside its comment still has a shorter comment.
                expect = BROKEN
                comment = cut.rfind(",S,")
                if name == BOARDS and comment != -1 and len(cut) > comment + 3:
                    expect = HARMLESS
                out.append(with_line(name, index, cut, expect, f"truncated {name}:{index + 1} at {share:.0%}"))

    # Swapped fields.
    for index in (1, 9, 20):
        entries = stage[index].split("<")
        # The rows' values swapped, each key in its place.
        swapped = ["B" + entries[2][1:], entries[1], "S" + entries[0][1:]] + entries[3:]
        out.append(with_line(STAGES, index, "<".join(swapped), BROKEN, f"stage {index}: B and S values swapped"))
        goal_first = [entries[3]] + entries[:3] + entries[4:]
        out.append(with_line(STAGES, index, "<".join(goal_first), BROKEN, f"stage {index}: G before S"))
    for index in (0, 5, 12):
        f = shop[index].split(",")
        f[1], f[3] = f[3], f[1]
        out.append(with_line(SHOPS, index, ",".join(f), BROKEN, f"building {index}: name and door swapped"))
        g = shop[index].split(",")
        g[2], g[3] = g[3], g[2]
        out.append(with_line(SHOPS, index, ",".join(g), BROKEN, f"building {index}: key and value swapped"))
    for index in (2, 17, 28):
        f = board[index].split(",")
        f[5], f[7] = f[7], f[5]
        out.append(with_line(BOARDS, index, ",".join(f), BROKEN, f"board {index}: picture and comment swapped"))

    # Values: non-numbers, huge and negative numbers, in each numeric slot.
    def stage_value(entry, position, value):
        entries = stage[4].split("<")
        for e, text in enumerate(entries):
            if text.startswith(entry):
                tokens = text.split(",")
                tokens[position] = value
                entries[e] = ",".join(tokens)
        return "<".join(entries)

    def shop_value(position, value):
        tokens = shop[2].split(",")
        tokens[position] = value
        return ",".join(tokens)

    def board_value(position, value):
        tokens = board[4].split(",")
        tokens[position] = value
        return ",".join(tokens)

    values = ["x", "1o", "", "+", "1.5", "4294967296", "99999999999999999999", "1e39", "-1", "-400"]
    for value in values:
        out.append(with_line(STAGES, 4, stage_value("B", 2, value), BROKEN, f"background number {value!r}"))
        out.append(with_line(STAGES, 4, stage_value("S", 2, value), BROKEN, f"building number {value!r}"))
        out.append(with_line(STAGES, 4, stage_value("G", 1, value), BROKEN, f"goal {value!r}"))
        # A door may stand at any decimal x of its column.
        door = HARMLESS if value == "1.5" else BROKEN
        out.append(with_line(SHOPS, 2, shop_value(3, value), door, f"door x {value!r}"))
        # Eaves past the building's column are a warning on purpose; these
        # eaves start at 80, so a smaller right end reverses them.
        eaves = WARNED if value in ("4294967296", "99999999999999999999") else BROKEN
        out.append(with_line(SHOPS, 2, shop_value(6, value), eaves, f"eaves right end {value!r}"))
        out.append(with_line(BOARDS, 4, board_value(1, value), BROKEN, f"level {value!r}"))
        out.append(with_line(BOARDS, 4, board_value(3, value), BROKEN, f"building count {value!r}"))

    # Empty, binary and missing files; a byte order mark; CRLF; 1 MB lines.
    noise = bytes(random.Random(28).randrange(256) for _ in range(4096))
    for name, lines in ((STAGES, stage), (SHOPS, shop), (BOARDS, board)):
        text = "\n".join(lines) + "\n"
        out.append(whole_file(name, b"", BROKEN, f"{name} empty"))
        out.append(whole_file(name, noise, BROKEN, f"{name} binary"))
        out.append(whole_file(name, None, BROKEN, f"{name} missing"))
        out.append(whole_file(name, (BOM + text).encode(), BROKEN, f"{name} with a byte order mark"))
        out.append(whole_file(name, text.replace("\n", "\r\n").encode(), HARMLESS, f"{name} with CRLF"))
        out.append(with_line(name, 2, MEGABYTE_OF_NINES, BROKEN, f"{name}: a 1 MB line of 9,"))

    # Faults of meaning.
    for text, label in (("", "blank"), ("n", "n alone"), ("<<<<,,,,<<", "separators only"),
                        (stage[6].lower(), "lower-case keys"), ("2,G", "2,G"),
                        ("B,2,0,3<F,1,0<n", "no S or G"), (stage[6].replace("<G,", "<g,"), "no goal")):
        out.append(with_line(STAGES, 6, text, BROKEN, f"stage line: {label}"))
    out.append(with_line(STAGES, len(stage), stage[3], BROKEN, "a 32nd stage line"))
    out.append(with_line(BOARDS, len(board), board[3], BROKEN, "a 31st board line"))
    out.append(with_line(SHOPS, 4, "N,ramen,G,5000,M,100,700,S,1", BROKEN, "door x 5000"))
    out.append(with_line(SHOPS, 4, "N,ramen,G,380,M,700,100,S,1", BROKEN, "reversed eaves"))
    out.append(with_line(SHOPS, 4, "", BROKEN, "blank shop line"))
    out.append(with_line(SHOPS, 4, "N,ramen,G,38", BROKEN, "half-cut shop line"))
    out.append(with_line(BOARDS, 8, "L,2,W,8,T,Select/board_08.png,S,あ@い@う@え@お", BROKEN, "comment of 5 rows"))
    out.append(with_line(BOARDS, 8, "L,2,W,8,T,Select/board_08.png,S," + "あ" * 13, BROKEN, "comment row of 13"))
    out.append(with_line(BOARDS, 8, "L,2,W,8,T,Select/board_08.png,S,あめ", HARMLESS, "short comment"))
    out.append(with_line(STAGES, 8, stage[8] + "\r", HARMLESS, "one line with CR"))

    # Pictures and the font.
    for name in ("background_2.png", "floor_1.png", "building_4.png", "Select/board_05.png", "random.png",
                 "GameScene/hatena.png"):
        out.append(whole_file(name, None, BROKEN, f"{name} missing"))
    for name in ("background_0.png", "building_4.png", "Select/board_00.png", "random.png"):
        with open(os.path.join(RESOURCES, name), "rb") as f:
            head = f.read(300)
        out.append(whole_file(name, head, BROKEN, f"{name} cut short"))
    out.append(whole_file(FONT, None, BROKEN, "font missing"))
    out.append(whole_file(FONT, b"not a font", BROKEN, "font broken"))
    return out


def make_folder(root, case):
    """The resource folder of `case` under `root`: links into the checkout,
    with real folders down to each changed file."""
    changed_dirs = {os.path.dirname(name) for name in case.files if os.path.dirname(name)}
    for entry in os.listdir(RESOURCES):
        source = os.path.realpath(os.path.join(RESOURCES, entry))
        if entry in changed_dirs:
            os.mkdir(os.path.join(root, entry))
            for inner in os.listdir(source):
                os.symlink(os.path.join(source, inner), os.path.join(root, entry, inner))
        else:
            os.symlink(source, os.path.join(root, entry))
    for name, data in case.files.items():
        path = os.path.join(root, name)
        if os.path.lexists(path):
            os.remove(path)
        if data is not None:
            with open(path, "wb") as f:
                f.write(data)


def run(tool, case, deadline, keep):
    root = tempfile.mkdtemp(prefix="stage-sweep-", dir=keep)
    try:
        make_folder(root, case)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        started = time.monotonic()
        try:
            done = subprocess.run([tool, "check", root], capture_output=True, env=env, timeout=deadline)
        except subprocess.TimeoutExpired:
            return case, "hang", None, deadline, ""
        seconds = time.monotonic() - started
        err = done.stderr.decode(errors="replace")
        crashed = done.returncode < 0 or done.returncode > 2 or "Sanitizer" in err
        lines = done.stdout.decode(errors="replace").splitlines()
        return case, "crash" if crashed else "ok", done.returncode, seconds, lines[0] if lines else ""
    finally:
        if keep is None:
            shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool", help="the puddlestep-stage program")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--deadline", type=float, default=120.0, help="seconds a check may take")
    parser.add_argument("--keep", help="make the folders here and keep them")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)

    all_cases = cases()
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for case, state, status, seconds, first in pool.map(
                lambda c: run(tool, c, args.deadline, args.keep), all_cases):
            results.append((case, state, status))
            print(f"{state:5} exit {status if status is not None else '-':>2} {seconds:6.1f} s  "
                  f"[{case.expect}] {case.name}: {first[:100]}")

    hangs = [c for c, s, _ in results if s == "hang"]
    crashes = [c for c, s, _ in results if s == "crash"]
    broken = [(c, st) for c, s, st in results if c.expect == BROKEN]
    missed = [c for c, st in broken if st != 1]
    harmless = [(c, st) for c, s, st in results if c.expect != BROKEN]
    print(f"\n{len(all_cases)} cases: {len(hangs)} hangs, {len(crashes)} crashes; "
          f"{len(broken) - len(missed)} of {len(broken)} clearly broken cases exit 1; "
          f"{sum(1 for _, st in harmless if st == 0)} of {len(harmless)} harmless or warned cases exit 0")
    for c in missed:
        print(f"  broken but passed: {c.name}")
    return 1 if hangs or crashes or missed else 0


if __name__ == "__main__":
    sys.exit(main())
