#!/usr/bin/env python3
"""Sources for bench/pack-figures.sh, made with Python's standard library alone.

  pack_sources.py issue DIR      the largest issue the format holds: 9 sections of 64 articles,
                                 each as long as its kind can be stored (a text of 819 lines, a
                                 colour page of 409 rows, a picture), every file different, and
                                 DIR/manifest.toml naming them
  pack_sources.py pictures DIR   one true-colour picture of each hard kind (320x200 noise at the
                                 most colours, in 8 and 16 bits, with alpha; the largest noise a
                                 picture file holds and the most pixels a picture may have, in 8
                                 and in 16 bits with alpha, to stretch) and the two whose quality counts (a photograph-like
                                 scene and smooth gradients), each with DIR/NAME.toml, an issue of
                                 that picture alone
  pack_sources.py error SOURCE.png SHOWN.png
                                 the mean squared error, per 8-bit component, of a picture as
                                 shown (the indexed PNG that zephy-pack extract writes) against
                                 its 320x200 source, and the peak signal-to-noise ratio in dB
"""
import math
import os
import random
import struct
import sys
import zlib

SECTIONS, PER_SECTION = 9, 64
TEXT_LINES, COLOUR_ROWS, COLUMNS = 819, 409, 80


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows, colour_type=2, depth=8, level=6):
    """rows: an iterable of each row's bytes. A row the same as the one above is filtered as
    "up" (all zeros then), any other not at all."""
    filtered, above = [], None
    for r in rows:
        filtered.append(b"\2" + bytes(len(r)) if r == above else b"\0" + r)
        above = r
    raw = b"".join(filtered)
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, level)) +
                chunk(b"IEND", b""))


def noise_rows(rng, width, height, bytes_per_pixel):
    for _ in range(height):
        yield rng.randbytes(width * bytes_per_pixel)


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)


# Box drawing, blocks, accented letters and symbols: code page 437 characters that take two or
# three bytes in UTF-8, so that the text sources are as large as a stored article allows.
GLYPHS = "╔╗╚╝═║╠╣╦╩╬░▒▓█▄▀▌▐■·éèêàçüöäßñ°±²µ¶§¿¡½¼«»αΓπΣστΦΘΩδ∞φε∩≡≥≤⌠⌡÷≈√ⁿ" \
         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?'-()"


class Pools:
    """Random glyphs and cell looks to take articles from, each at a place of its own, so that
    every article differs and making 576 of them takes seconds."""

    def __init__(self, rng):
        self.glyphs = "".join(rng.choice(GLYPHS) for _ in range(1 << 16))
        self.looks = [b"\x1b[0;%s%s3%d;4%dm%c" % (b"1;" if rng.random() < .5 else b"", b"5;" if rng.random() < .1 else b"",
                                                rng.randrange(8), rng.randrange(8), rng.randrange(0x20, 0x7F))
                      for _ in range(1 << 12)]
        self.places = [b"\x1b[%d;%dH" % (row + 1, col + 1) for row in range(COLOUR_ROWS) for col in range(COLUMNS)]


def text_article(pools, n, path):
    size = len(pools.glyphs)
    lines = []
    for i in range(TEXT_LINES):
        at = (n * 7919 + i * 4099) % (size - COLUMNS)
        lines.append(pools.glyphs[at:at + COLUMNS - 1] + "#")
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def ansi_article(pools, n, path):
    # Every cell placed and coloured on its own, as the least economical editor would write it.
    looks = pools.looks
    count = len(looks)
    cells = b"".join(place + looks[(i * 31 + n * 977) % count] for i, place in enumerate(pools.places))
    with open(path, "wb") as f:
        f.write(b"\x1b[0m\x1b[2J" + cells)


def issue(folder):
    rng = random.Random(576)
    pools = Pools(rng)
    for sub in ("text", "ansi", "pictures"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    manifest = []
    for k in range(SECTIONS):
        manifest.append('[[section]]\nname = "Section %d"\n' % k)
        for i in range(PER_SECTION):
            n = k * PER_SECTION + i
            kind = n % 3
            if kind == 0:
                name = "text/%03d.txt" % n
                text_article(pools, n, os.path.join(folder, name))
            elif kind == 1:
                name = "ansi/%03d.ans" % n
                ansi_article(pools, n, os.path.join(folder, name))
            else:
                name = "pictures/%03d.png" % n
                write_png(os.path.join(folder, name), 320, 200, noise_rows(rng, 320, 200, 3), level=1)
            manifest.append('  [[section.article]]\n  title = "Article %d"\n  author = "pack-figures"\n'
                            '  file = "%s"\n' % (n, name))
    with open(os.path.join(folder, "manifest.toml"), "w") as f:
        f.write("\n".join(manifest))


def photograph(width, height):
    """A scene with what photographs have: a smooth sky, a sun with its glow, hills with texture
    at several scales, a lake that mirrors it dimly, and grain."""
    rng = random.Random(1)
    # Value noise at several octaves, for the hills' texture.
    grids = []
    for scale in (40, 16, 6, 2):
        gw, gh = width // scale + 2, height // scale + 2
        grids.append((scale, gw, [rng.random() for _ in range(gw * gh)]))

    def texture(x, y):
        total = 0.0
        for amplitude, (scale, gw, grid) in zip((0.5, 0.25, 0.15, 0.1), grids):
            fx, fy = x / scale, y / scale
            ix, iy = int(fx), int(fy)
            tx, ty = fx - ix, fy - iy
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a, b = grid[iy * gw + ix], grid[iy * gw + ix + 1]
            c, d = grid[(iy + 1) * gw + ix], grid[(iy + 1) * gw + ix + 1]
            total += amplitude * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty)
        return total

    horizon = height * 0.62
    sun_x, sun_y, sun_r = width * 0.7, height * 0.42, height * 0.07
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            sy = y if y < horizon else 2 * horizon - y
            t = sy / horizon
            r, g, b = 40 + 200 * t, 60 + 110 * t ** 1.5, 140 - 60 * t
            glow = math.exp(-math.hypot(x - sun_x, sy - sun_y) / (height * 0.18))
            r, g, b = r + 120 * glow, g + 90 * glow, b + 30 * glow
            if math.hypot(x - sun_x, sy - sun_y) < sun_r:
                r, g, b = 255, 240, 200
            ridge = height * (0.5 + 0.08 * math.sin(x / 37.0) + 0.05 * math.sin(x / 11.0 + 1))
            if sy > ridge:
                v = texture(x, sy)
                depth = (sy - ridge) / (horizon - ridge + 1)
                r, g, b = 30 + 60 * v + 20 * depth, 50 + 90 * v + 10 * depth, 30 + 40 * v
            if y >= horizon:
                ripple = 0.75 + 0.1 * math.sin(y * 1.7 + x / 23.0)
                r, g, b = r * ripple, g * ripple, b * ripple + 15
            grain = rng.gauss(0, 3)
            row += bytes((clamp8(r + grain), clamp8(g + grain), clamp8(b + grain)))
        rows.append(bytes(row))
    return rows


def gradients(width, height):
    """Smooth ramps in every direction of colour: the test of banding."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            u, v = x / (width - 1), y / (height - 1)
            if y < height // 2:
                r, g, b = 255 * u, 255 * v * 2, 255 * (1 - u)
            else:
                grey = 255 * u
                r, g, b = grey, grey * 0.9 + 20 * (v - .5), grey * 0.8 + 50 * (1 - u) * (v - .5)
            row += bytes((clamp8(r), clamp8(g), clamp8(b)))
        rows.append(bytes(row))
    return rows


def read_png(path):
    """Width, height and rows of (r, g, b) of a non-interlaced 8-bit PNG: grey, RGB, indexed,
    with or without alpha (seen against black, as the packer sees it)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, palette = 8, b"", None
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    if depth != 8 or interlace:
        sys.exit("%s: only 8-bit PNGs without interlacing are read here" % path)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        pixels = []
        for x in range(width):
            v = line[x * channels:(x + 1) * channels]
            if colour == 3: rgb, alpha = palette[v[0]], 255
            elif colour in (0, 4): rgb, alpha = (v[0],) * 3, v[1] if colour == 4 else 255
            else: rgb, alpha = tuple(v[:3]), v[3] if colour == 6 else 255
            pixels.append(tuple((c * alpha + 127) // 255 for c in rgb))
        rows.append(pixels)
    return width, height, rows


def error(source, shown):
    w, h, a = read_png(source)
    w2, h2, b = read_png(shown)
    if (w, h) != (w2, h2):
        sys.exit("%s is %dx%d, %s %dx%d" % (source, w, h, shown, w2, h2))
    total = sum((p - q) ** 2 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) for p, q in zip(pa, pb))
    mse = total / (w * h * 3)
    print("%.2f %.2f" % (mse, 10 * math.log10(255 ** 2 / mse) if mse else float("inf")))


def pictures(folder):
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(320)
    made = {
        # 64,000 pixels, each its own colour: what the colour reducer finds hardest.
        "noise": lambda p: write_png(p, 320, 200, noise_rows(rng, 320, 200, 3), level=1),
        "noise-16bit-alpha": lambda p: write_png(p, 320, 200, noise_rows(rng, 320, 200, 8), 6, 16, level=1),
        # The largest noise a picture file may hold, resized to 320x200.
        "noise-large-stretched": lambda p: write_png(p, 1664, 1248, noise_rows(rng, 1664, 1248, 3), level=1),
        # The most pixels a picture to stretch may have, in a small file.
        "smooth-4096-stretched": lambda p: write_png(
            p, 4096, 4096, (bytes(bytearray((x // 16) & 255 for x in range(4096 * 3))) for _ in range(4096))),
        # The same in 16 bits with alpha, the most samples to decode.
        "smooth-4096-16bit-alpha-stretched": lambda p: write_png(
            p, 4096, 4096, [b"".join(struct.pack(">H", x * 16 * (c + 1) & 0xFFFF) for x in range(4096) for c in range(4))] * 4096,
            6, 16),
        "photograph": lambda p: write_png(p, 320, 200, photograph(320, 200)),
        "gradients": lambda p: write_png(p, 320, 200, gradients(320, 200)),
    }
    for name, make in made.items():
        make(os.path.join(folder, name + ".png"))
        fit = '  fit = "stretch"\n' if name.endswith("stretched") else ""
        with open(os.path.join(folder, name + ".toml"), "w") as f:
            for k in range(SECTIONS):
                f.write('[[section]]\nname = "Section %d"\n  [[section.article]]\n  title = "%s"\n'
                        '  author = "pack-figures"\n  file = "%s.png"\n%s\n' % (k, name, name, fit))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "error":
        error(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] in ("issue", "pictures"):
        (issue if sys.argv[1] == "issue" else pictures)(sys.argv[2])
    else:
        sys.exit(__doc__)
