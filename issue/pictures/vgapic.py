"""Shared by the picture scripts: PNG writing, 6-bit VGA palettes, and a reduction of a
true-colour render to 256 colours with dithering. The PNGs are written by PIL (Debian's
python3-pil); the rest is the standard library.

Pictures are written as 8-bit indexed PNGs, so zephy-pack keeps their palettes as they are.
A palette is given in the DAC's 6-bit values (0-63); each is stored as the 8-bit value that
zephy-pack turns back into the same 6-bit value, so the colours survive exactly.
"""
from PIL import Image

W, H = 320, 200
# Mode 13h stretches 320x200 to a 4:3 screen: a pixel is 1.2 times as tall as it is wide.
ASPECT = 1.2


def dac8(c):
    """The 8-bit value zephy-pack maps back to the 6-bit value c ((v*63+127)/255)."""
    return (c * 255 + 31) // 63


def clamp6(v):
    return 0 if v < 0 else 63 if v > 63 else int(v + 0.5)


def write_indexed(path, pixels, palette):
    """pixels: W*H palette indices, row by row; palette: up to 256 (r, g, b) in 6 bits."""
    assert len(pixels) == W * H
    entries = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    picture = Image.frombytes("P", (W, H), bytes(pixels))
    # All 256 entries, so that the PNG stays 8 bits a pixel whatever the picture uses.
    picture.putpalette(bytes(dac8(clamp6(v)) for colour in entries[:256] for v in colour))
    picture.save(path, compress_level=9)


def ramp(stops, n):
    """n colours along a gradient through stops [(position 0..1, (r, g, b) 6-bit), ...]."""
    out = []
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0.0
        for k in range(len(stops) - 1):
            (p0, c0), (p1, c1) = stops[k], stops[k + 1]
            if t <= p1 or k == len(stops) - 2:
                u = 0.0 if p1 == p0 else min(1.0, max(0.0, (t - p0) / (p1 - p0)))
                out.append(tuple(clamp6(c0[j] + (c1[j] - c0[j]) * u) for j in range(3)))
                break
    return out


# A 4x4 ordered-dither matrix, as fractions in [0, 1).
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def bayer(x, y):
    return (BAYER4[y & 3][x & 3] + 0.5) / 16.0


class Lcg:
    """A small deterministic random source, the same on every machine and Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def random(self):
        return self.next() / 4294967296.0

    def below(self, n):
        return (self.next() >> 8) % n


# --- Reducing a true-colour render ----------------------------------------------------

def _median_cut(histogram, count):
    """Boxes of colours split at the weighted median of their widest side, the box with the
    most error first, until there are `count`; each box's mean is a palette colour."""
    def stats(colours):
        total = sum(n for _, n in colours)
        mean = [sum(c[i] * n for c, n in colours) / total for i in range(3)]
        spread = [max(c[i] for c, _ in colours) - min(c[i] for c, _ in colours) for i in range(3)]
        error = sum(n * sum((c[i] - mean[i]) ** 2 * (1.0, 1.2, 0.8)[i] for i in range(3)) for c, n in colours)
        return total, mean, spread, error

    boxes = [list(histogram.items())]
    info = [stats(boxes[0])]
    while len(boxes) < count:
        best = max((k for k in range(len(boxes)) if len(boxes[k]) > 1), key=lambda k: info[k][3], default=None)
        if best is None:
            break
        colours = boxes.pop(best)
        total, _, spread, _ = info.pop(best)
        axis = max(range(3), key=lambda i: spread[i] * (1.0, 1.2, 0.8)[i])
        colours.sort(key=lambda cn: cn[0][axis])
        seen, cut = 0, 1
        for k, (_, n) in enumerate(colours):
            seen += n
            if seen * 2 >= total:
                cut = min(max(k + 1, 1), len(colours) - 1)
                break
        for part in (colours[:cut], colours[cut:]):
            boxes.append(part)
            info.append(stats(part))
    return [tuple(int(v + 0.5) for v in box_info[1]) for box_info in info]


def _refine(histogram, palette, rounds):
    """A few rounds of k-means over the histogram, so the colours settle where pixels are."""
    items = list(histogram.items())
    for _ in range(rounds):
        sums = [[0.0, 0.0, 0.0, 0] for _ in palette]
        for c, n in items:
            k = _nearest(palette, c)
            s = sums[k]
            s[0] += c[0] * n
            s[1] += c[1] * n
            s[2] += c[2] * n
            s[3] += n
        palette = [(int(s[0] / s[3] + 0.5), int(s[1] / s[3] + 0.5), int(s[2] / s[3] + 0.5)) if s[3] else p
                   for s, p in zip(sums, palette)]
    return palette


def _nearest(palette, c):
    r, g, b = c
    best, best_d = 0, 1e18
    for k, (pr, pg, pb) in enumerate(palette):
        d = (pr - r) ** 2 * 3 + (pg - g) ** 2 * 4 + (pb - b) ** 2 * 2
        if d < best_d:
            best, best_d = k, d
    return best


def reduce(rgb, colours=256, dither=0.75, reserved=()):
    """rgb: W*H (r, g, b) floats in 6-bit units. Returns (indices, palette): a median-cut
    palette refined by k-means, and Floyd-Steinberg dithering at strength `dither`
    (serpentine, so no diagonal drift). `reserved` colours are placed first, unchanged."""
    histogram = {}
    for r, g, b in rgb:
        key = (clamp6(r), clamp6(g), clamp6(b))
        histogram[key] = histogram.get(key, 0) + 1
    free = colours - len(reserved)
    if len(histogram) <= free:
        palette = list(reserved) + sorted(histogram)
    else:
        palette = list(reserved) + _refine(histogram, _median_cut(histogram, free), 3)
    cache = {}
    out = bytearray(W * H)
    err = [[0.0, 0.0, 0.0] for _ in range(W + 2)]
    for y in range(H):
        nxt = [[0.0, 0.0, 0.0] for _ in range(W + 2)]
        xs = range(W) if y % 2 == 0 else range(W - 1, -1, -1)
        step = 1 if y % 2 == 0 else -1
        for x in xs:
            r, g, b = rgb[y * W + x]
            e = err[x + 1]
            want = (r + e[0] * dither, g + e[1] * dither, b + e[2] * dither)
            c = (clamp6(want[0]), clamp6(want[1]), clamp6(want[2]))
            k = cache.get(c)
            if k is None:
                k = cache[c] = _nearest(palette, c)
            out[y * W + x] = k
            p = palette[k]
            # The error carried on is what this pixel lacked, limited so that a colour
            # outside the palette's reach does not smear across the picture.
            d = [max(-8.0, min(8.0, want[i] - p[i])) for i in range(3)]
            for i in range(3):
                err[x + 1 + step][i] += d[i] * 7 / 16
                nxt[x + 1 - step][i] += d[i] * 3 / 16
                nxt[x + 1][i] += d[i] * 5 / 16
                nxt[x + 1 + step][i] += d[i] * 1 / 16
        err = nxt
    return out, palette
