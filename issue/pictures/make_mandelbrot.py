#!/usr/bin/env python3
"""Writes mandelbrot.png: the seahorse valley of the Mandelbrot set, coloured smoothly by
escape time through a cyclic palette of 255 colours (the set itself is index 0, black).

Each pixel is the mean of four samples of the smooth escape count, so edges stay soft
without leaving the palette. Run it again after changing it:
    python3 issue/pictures/make_mandelbrot.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import ASPECT, H, W, ramp, write_indexed  # noqa: E402

CENTRE = complex(-0.7447, 0.1135)
SPAN = 0.015            # width of the view in the complex plane
MAX_ITER = 800
CYCLES = 0.6            # palette cycles per unit of the escape count's logarithm
LOG2 = math.log(2.0)


def smooth_count(c):
    """The continuous escape count of c, or None inside the set."""
    # The main cardioid and the period-2 bulb never escape; skip them.
    q = (c.real - 0.25) ** 2 + c.imag ** 2
    if q * (q + (c.real - 0.25)) < 0.25 * c.imag ** 2 or (c.real + 1) ** 2 + c.imag ** 2 < 0.0625:
        return None
    z = 0j
    for n in range(MAX_ITER):
        z = z * z + c
        m = z.real * z.real + z.imag * z.imag
        if m > 256.0:
            return n + 1 - math.log(math.log(m) / 2 / LOG2) / LOG2
    return None


def palette():
    # Deep blue through white into gold and back to blue; one cycle over entries 1-255.
    stops = [(0.0, (0, 2, 12)), (0.16, (4, 18, 42)), (0.34, (30, 48, 63)), (0.42, (63, 63, 58)),
             (0.52, (63, 46, 8)), (0.68, (40, 12, 6)), (0.84, (10, 2, 18)), (1.0, (0, 2, 12))]
    return [(0, 0, 0)] + ramp(stops, 256)[:255]


def render(w=W, h=H):
    scale = SPAN / w
    pixels = bytearray(w * h)
    offsets = [(-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25), (0.25, 0.25)]
    for y in range(h):
        for x in range(w):
            total, inside = 0.0, 0
            for dx, dy in offsets:
                c = CENTRE + complex((x + 0.5 + dx - w / 2) * scale, -(y + 0.5 + dy - h / 2) * scale * ASPECT)
                v = smooth_count(c)
                if v is None:
                    inside += 1
                else:
                    # The logarithm keeps the bands near the set, where counts climb
                    # fast, from turning into noise.
                    total += math.log(max(v, 1.0))
            if inside >= 3:
                pixels[y * w + x] = 0
            else:
                v = total / (4 - inside) * CYCLES
                pixels[y * w + x] = 1 + int((v % 1.0) * 255) % 255
    return pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_indexed(os.path.join(here, "mandelbrot.png"), render(), palette())


if __name__ == "__main__":
    main()
