#!/usr/bin/env python3
"""Writes the sample issue's two pictures, both 320x200:

  aurora.png  true colour: an aurora over mountains and a glowing grid; zephy-pack reduces
              it to 256 colours.
  plasma.png  indexed: the classic plasma, whose palette zephy-pack keeps as it is.

Run it again after changing it:  python3 issue/pictures/make_pictures.py
Standard library only.
"""
import math
import os
import struct
import zlib

W, H = 320, 200
HORIZON = 132


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, colour_type, rows, palette=None):
    """rows: one bytes object per row (3 bytes a pixel for RGB, 1 for indexed)."""
    header = struct.pack(">IIBBBBB", W, H, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if palette is not None:
        png += chunk(b"PLTE", bytes(palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ridge(x):
    """Height of the mountains above the horizon at column x."""
    return 14 + 9 * math.sin(x / 23.0) + 5 * math.sin(x / 7.3 + 1.0) + 3 * math.sin(x / 3.1)


def aurora_pixel(x, y, stars):
    if y < HORIZON:
        t = y / HORIZON
        sky = mix((4, 6, 28), (58, 20, 74), t ** 1.6)
        # Curtains of light: a wavy band, brighter in vertical rays.
        centre = 52 + 16 * math.sin(x / 31.0) + 7 * math.sin(x / 9.0 + 0.7)
        band = math.exp(-((y - centre) / 15.0) ** 2)
        rays = 0.55 + 0.45 * math.sin(x / 4.0 + 2.0 * math.sin(x / 17.0))
        glow = band * rays
        colour = mix(sky, (60, 255, 170), min(1.0, glow * 1.1))
        if y > centre:  # the lower edge shades into violet
            colour = mix(colour, (150, 90, 255), band * 0.25)
        if (x, y) in stars and glow < 0.3:
            colour = (235, 235, 255)
        if y >= HORIZON - ridge(x):
            shade = 0.35 + 0.25 * math.sin(x / 13.0)
            colour = (10 * shade, 8 * shade, 26 * shade)
        return colour
    # The ground: a grid in perspective, magenta lines on near-black, fading into the
    # distance. Its rows lie closer together the farther away they are.
    depth = (y - HORIZON + 1) / (H - HORIZON)
    ground = mix((8, 2, 14), (20, 6, 30), depth)
    on_row = (y - HORIZON) in GRID_ROWS
    across = (x - W / 2) / (y - HORIZON + 1) * 6
    on_column = abs(across - round(across)) * (y - HORIZON + 1) < 0.7
    if on_row or on_column:
        return mix(ground, (255, 60, 200), 0.25 + 0.75 * depth)
    return ground


GRID_ROWS = {int(1.45 ** k) for k in range(1, 14)}


def aurora():
    seed, stars = 12345, set()
    for _ in range(150):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        stars.add((seed % W, (seed >> 9) % HORIZON))
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            r, g, b = aurora_pixel(x, y, stars)
            row += bytes((int(max(0, min(255, r))), int(max(0, min(255, g))), int(max(0, min(255, b)))))
        rows.append(bytes(row))
    return rows


def plasma():
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            v = (math.sin(x / 16.0) + math.sin(y / 8.0) + math.sin((x + y) / 16.0)
                 + math.sin(math.hypot(x - 160, y - 100) / 8.0))
            row.append(int((v + 4) * 255 / 8) & 0xFF)
        rows.append(bytes(row))
    palette = []
    for i in range(256):
        a = i * 2 * math.pi / 256
        palette += [int(128 + 127 * math.sin(a)), int(128 + 127 * math.sin(a + 2.094)),
                    int(128 + 127 * math.sin(a + 4.189))]
    return rows, palette


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "aurora.png"), 2, aurora())
    rows, palette = plasma()
    write_png(os.path.join(here, "plasma.png"), 3, rows, palette)


if __name__ == "__main__":
    main()
