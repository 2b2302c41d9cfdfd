"""The game's icon: the stage select's marker umbrella standing in a puddle
on the wet pavement, at dusk in the rain.

One square SVG; make_assets.sh renders it at the sizes the desktop asks for
and as the window icon. Shapes are bold and few so it still reads at 48 px.

Usage: icon.py OUT.svg"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from svg import INK, LAMP, SKY_GLOW, SKY_LOW, SKY_MID, SKY_TOP, document, ellipse, fmt, line, linear, rect, rng
import ui

SIZE = 256
INSET = 8            # the rounded tile leaves a margin, as desktop icons do
CORNER = 52
GROUND = 190         # top of the pavement
PUDDLE = (128, 214)  # centre of the puddle


def tile_clip():
    return ('<clipPath id="tile"><rect x="%d" y="%d" width="%d" height="%d" rx="%d"/></clipPath>'
            % (INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, CORNER))


def town():
    """Low roofs with a few lit windows against the glow of the sky."""
    items = []
    for x, w, h, colour in ((0, 70, 62, "#46477a"), (62, 54, 44, "#5e5a88"), (150, 60, 54, "#5e5a88"),
                            (200, 64, 70, "#46477a")):
        items.append(rect(x, GROUND - h, w, h, colour))
        for wy in range(GROUND - h + 12, GROUND - 14, 20):
            for wx in range(x + 10, x + w - 12, 20):
                if (wx + wy) % 3:
                    items.append(rect(wx, wy, 9, 11, LAMP, opacity=0.75))
    return items


def pavement():
    cx, cy = PUDDLE
    return [rect(0, GROUND, SIZE, SIZE - GROUND, "#4c5180"),
            rect(0, GROUND, SIZE, 5, "#26274a"),
            ellipse(cx, cy, 96, 17, "url(#puddle)"),
            ellipse(cx, cy, 70, 11, "none", stroke="#e6f4ff", stroke_width=3, opacity=0.7),
            ellipse(cx, cy, 36, 6, "none", stroke="#e6f4ff", stroke_width=3, opacity=0.5)]


def rain():
    r = rng("icon")
    items = []
    for _ in range(22):
        x = r.uniform(INSET, SIZE - INSET)
        y = r.uniform(INSET, GROUND - 30)
        items.append(line(x, y, x - 3, y + 22, "#cfe0f2", 3, opacity=0.55, stroke_linecap="round"))
    return items


def umbrella():
    k = 1.12
    x = (SIZE - ui.MARKER_SIZE * k) / 2
    return ['<g transform="translate(%s %s) scale(%s)">%s</g>'
            % (fmt(x), fmt(4), fmt(k), "".join(ui.umbrella_marker_items()))]


def icon_svg():
    defs = [tile_clip(),
            linear("sky", [(0, SKY_TOP), (0.45, SKY_MID), (0.72, SKY_LOW), (0.8, SKY_GLOW)]),
            '<radialGradient id="puddle"><stop offset="0" stop-color="#a9d4f5" stop-opacity="0.95"/>'
            '<stop offset="0.75" stop-color="#6fa6dc" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#4f7fc0" stop-opacity="0"/></radialGradient>']
    scene = [rect(0, 0, SIZE, SIZE, "url(#sky)")] + town() + pavement() + rain()
    items = ['<g clip-path="url(#tile)">%s</g>' % "".join(scene)]
    items.append(rect(INSET, INSET, SIZE - 2 * INSET, SIZE - 2 * INSET, "none", rx=CORNER, stroke=INK,
                      stroke_width=8))
    items += umbrella()
    return document(SIZE, SIZE, items, defs)


if __name__ == "__main__":
    with open(sys.argv[1], "w") as fh:
        fh.write(icon_svg())
