#!/usr/bin/env python3
"""Draws Zephyrine's desktop icon: a slanted "Z" in the magazine's light cyan on the blue
screen of a grey CRT monitor.

    icon.py OUT_DIR [SIZE ...]

writes OUT_DIR/zephyrine.svg and OUT_DIR/NxN/zephyrine.png for every size a desktop asks for;
given sizes, only OUT_DIR/NxN/zephyrine.png for each of those (the web page's 192 and 512).
The drawing is one list of filled shapes on a 256-unit square, written out as the SVG and
rasterised here for the PNGs (an exact-coverage scanline filler of our own; PIL, Debian's
python3-pil, only writes the files), so the two never drift apart.
"""
import math
import os
import sys

from PIL import Image

SIZES = (16, 32, 48, 64, 128, 256)
UNITS = 256.0

# The VGA text colours the magazine draws with.
BLUE = (0x00, 0x00, 0xAA)
DARK_BLUE = (0x00, 0x00, 0x55)
CYAN = (0x00, 0xAA, 0xAA)
LIGHT_CYAN = (0x55, 0xFF, 0xFF)


def rounded_rect(x0, y0, x1, y1, r, steps=12):
    """The outline of a rounded rectangle as a polygon, clockwise on screen."""
    points = []
    corners = ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180))
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90.0 * i / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def circle(cx, cy, r, steps=24):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def slanted(points, centre_y, slant):
    """Leans a shape to the right by `slant` units of x per unit of height above centre_y."""
    return [(x + (centre_y - y) * slant, y) for x, y in points]


def offset(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


# The letter: two bars joined by a diagonal of the same horizontal width, leaning right.
Z = slanted([(84, 68), (174, 68), (174, 89), (114, 139), (174, 139), (174, 160), (82, 160),
             (82, 139), (142, 89), (84, 89)], 114, 0.18)

# (polygon, fill) in painting order. A fill is (r, g, b, alpha) or a vertical gradient
# ("gradient", y_top, (r, g, b), y_bottom, (r, g, b)).
SHAPES = [
    # The stand: a neck and a foot.
    ([(106, 200), (150, 200), (164, 224), (92, 224)], (0x70, 0x74, 0x80, 1.0)),
    (rounded_rect(58, 218, 198, 238, 8), ("gradient", 218, (0x9A, 0x9E, 0xAA), 238, (0x5C, 0x60, 0x6C))),
    # The cabinet, light on top as if lit from above, with a darker lip at the bottom.
    (rounded_rect(14, 20, 242, 208, 30), ("gradient", 20, (0xD6, 0xDA, 0xE2), 208, (0x86, 0x8C, 0x9A))),
    (rounded_rect(20, 26, 236, 200, 25), ("gradient", 26, (0xC4, 0xC8, 0xD2), 200, (0xA2, 0xA6, 0xB2))),
    # The bezel and the glass: the magazine's blue, darker towards the bottom.
    (rounded_rect(34, 38, 222, 182, 20), (0x26, 0x2A, 0x36, 1.0)),
    (rounded_rect(42, 46, 214, 174, 15), ("gradient", 46, BLUE, 174, DARK_BLUE)),
    # The Z with its cyan shadow.
    (offset(Z, 6, 6), CYAN + (1.0,)),
    (Z, LIGHT_CYAN + (1.0,)),
    # A glint across the top left of the glass.
    ([(52, 54), (118, 54), (52, 102)], (0xFF, 0xFF, 0xFF, 0.16)),
    # The power light.
    (circle(208, 192, 5), LIGHT_CYAN + (1.0,)),
]


def fill_at(fill, y):
    """The colour (r, g, b, alpha) of a fill at height y (design units)."""
    if fill[0] != "gradient":
        return fill
    _, y0, c0, y1, c1 = fill
    t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1)) + (1.0,)


def coverage(points, size, sub):
    """How much of each pixel the polygon covers (nonzero rule), 0..1, row by row: exact
    across each of `sub` lines a pixel, so edges are smooth at every size."""
    scale = size / UNITS
    pts = [(x * scale, y * scale) for x, y in points]
    edges = [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]
    cov = [[0.0] * size for _ in range(size)]
    for row in range(size * sub):
        y = (row + 0.5) / sub
        crossings = []
        for (xa, ya), (xb, yb) in edges:
            if (ya <= y < yb) or (yb <= y < ya):
                crossings.append((xa + (y - ya) * (xb - xa) / (yb - ya), 1 if yb > ya else -1))
        crossings.sort()
        line = cov[row // sub]
        winding, start = 0, 0.0
        for x, direction in crossings:
            before = winding
            winding += direction
            if before == 0 and winding != 0:
                start = x
            elif before != 0 and winding == 0:
                add_span(line, start, x, 1.0 / sub)
    return cov


def add_span(line, x0, x1, weight):
    x0 = max(0.0, x0)
    x1 = min(float(len(line)), x1)
    if x1 <= x0:
        return
    first, last = int(x0), min(int(x1), len(line) - 1)
    if first == last:
        line[first] += (x1 - x0) * weight
        return
    line[first] += (first + 1 - x0) * weight
    for px in range(first + 1, last):
        line[px] += weight
    line[last] += (x1 - last) * weight


def rasterise(size, sub=16):
    """The icon as rows of straight (not premultiplied) RGBA bytes."""
    rgba = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for points, fill in SHAPES:
        cov = coverage(points, size, sub)
        for py in range(size):
            r, g, b, alpha = fill_at(fill, (py + 0.5) * UNITS / size)
            out = rgba[py]
            for px, c in enumerate(cov[py]):
                a = min(1.0, c) * alpha
                if a <= 0.0:
                    continue
                dr, dg, db, da = out[px]
                na = a + da * (1 - a)
                out[px] = ((r * a + dr * da * (1 - a)) / na, (g * a + dg * da * (1 - a)) / na,
                           (b * a + db * da * (1 - a)) / na, na)
    return [bytes(round(min(255.0, max(0.0, v))) for r, g, b, a in row for v in (r, g, b, a * 255))
            for row in rgba]


def svg():
    defs, body = [], []
    for n, (points, fill) in enumerate(SHAPES):
        path = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in points) + " Z"
        if fill[0] == "gradient":
            _, y0, c0, y1, c1 = fill
            defs.append(f'<linearGradient id="g{n}" gradientUnits="userSpaceOnUse" x1="0" y1="{y0}" '
                        f'x2="0" y2="{y1}"><stop offset="0" stop-color="{hexcolour(c0)}"/>'
                        f'<stop offset="1" stop-color="{hexcolour(c1)}"/></linearGradient>')
            body.append(f'<path d="{path}" fill="url(#g{n})"/>')
        else:
            opacity = "" if fill[3] == 1.0 else f' fill-opacity="{fill[3]}"'
            body.append(f'<path d="{path}" fill="{hexcolour(fill[:3])}"{opacity}/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '<title>Zephyrine</title>\n<defs>' + "".join(defs) + '</defs>\n' + "\n".join(body) + '\n</svg>\n')


def hexcolour(rgb):
    return "#" + "".join(f"{round(v):02x}" for v in rgb)


def main():
    if len(sys.argv) < 2 or not all(a.isdigit() and 0 < int(a) <= 4096 for a in sys.argv[2:]):
        sys.exit("usage: icon.py OUT_DIR [SIZE ...]")
    out = sys.argv[1]
    sizes = [int(a) for a in sys.argv[2:]]
    os.makedirs(out, exist_ok=True)
    if not sizes:
        sizes = SIZES
        with open(os.path.join(out, "zephyrine.svg"), "w", encoding="utf-8") as f:
            f.write(svg())
    for size in sizes:
        folder = os.path.join(out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        icon = Image.frombytes("RGBA", (size, size), b"".join(rasterise(size)))
        icon.save(os.path.join(folder, "zephyrine.png"), compress_level=9)


if __name__ == "__main__":
    main()
