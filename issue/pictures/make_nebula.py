#!/usr/bin/env python3
"""Writes nebula.png: a nebula of red and teal gas crossed by dark dust, a field of stars of
many tints, and a planet in the lower right whose thin crescent catches the nebula's light.

The gas is fractal noise of our own (value noise summed over octaves, its coordinates bent
by more of it, so it streams into wisps). Drawn in 6-bit colour and reduced to 256 colours of
its own with a little dithering. Run it again after changing it:
    python3 issue/pictures/make_nebula.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import ASPECT, H, W, Lcg, reduce, write_indexed  # noqa: E402

PLANET = (262.0, 176.0, 92.0)   # centre x, centre y (rows), radius across


class Noise:
    """Smooth value noise on a wrapping 64x64 lattice of seeded values."""

    def __init__(self, seed):
        rnd = Lcg(seed)
        self.n = 64
        self.v = [rnd.random() for _ in range(self.n * self.n)]

    def at(self, x, y):
        n = self.n
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        x0 %= n
        y0 %= n
        x1, y1 = (x0 + 1) % n, (y0 + 1) % n
        v = self.v
        a = v[y0 * n + x0] + (v[y0 * n + x1] - v[y0 * n + x0]) * fx
        b = v[y1 * n + x0] + (v[y1 * n + x1] - v[y1 * n + x0]) * fx
        return a + (b - a) * fy

    def fbm(self, x, y, octaves=5):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.at(x, y) * amp
            norm += amp
            amp *= 0.5
            x, y = x * 2.03 + 17.1, y * 2.03 + 5.3
        return total / norm


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def gas(noise_a, noise_b, noise_c, x, y):
    """The nebula's colour at pixel (x, y)."""
    u, v = x / 70.0, y * ASPECT / 70.0
    # Bend the coordinates by noise so the clouds stream.
    wu = noise_b.fbm(u + 3.1, v + 1.7, 4) * 2.2
    wv = noise_b.fbm(u + 8.3, v + 2.9, 4) * 2.2
    d = noise_a.fbm(u + wu, v + wv)
    # Denser towards a diagonal band across the picture.
    band = math.exp(-((x - 40 - y * 1.1) / 150.0) ** 2)
    red = smoothstep(0.38, 0.78, d) * (0.35 + 0.65 * band)
    teal = smoothstep(0.45, 0.8, noise_c.fbm(u * 1.3 + wv, v * 1.3 + wu)) * (0.25 + 0.75 * band)
    dust = smoothstep(0.52, 0.68, noise_c.fbm(u * 2.1 + 11.0 + wu * 0.5, v * 2.1 + 4.0))
    c = (1.0, 1.0, 4.0)
    c = mix(c, (46, 8, 26), red)
    c = mix(c, (10, 40, 44), teal * 0.8)
    overlap = red * teal
    c = mix(c, (62, 48, 50), overlap * 0.6)
    # A bright core where the band and the red are thickest.
    core = math.exp(-(((x - 120) / 70.0) ** 2 + ((y - 70) * ASPECT / 56.0) ** 2))
    c = mix(c, (63, 54, 44), core * red * 0.7)
    return mix(c, (1.0, 0.5, 2.0), dust * 0.82 * (0.4 + 0.6 * band)), dust


def stars(rnd):
    out = []
    tints = [(52, 56, 63), (63, 63, 63), (63, 60, 48), (63, 50, 36), (44, 50, 63)]
    for _ in range(520):
        x, y = rnd.random() * W, rnd.random() * H
        b = rnd.random() ** 3
        out.append((x, y, b, tints[rnd.below(len(tints))]))
    return out


def render():
    noise_a, noise_b, noise_c = Noise(7), Noise(11), Noise(19)
    rnd = Lcg(2001)
    img = []
    dust_map = []
    for y in range(H):
        for x in range(W):
            c, dust = gas(noise_a, noise_b, noise_c, x, y)
            img.append(list(c))
            dust_map.append(dust)
    for sx, sy, b, tint in stars(rnd):
        ix, iy = int(sx), int(sy)
        # Stars behind the dust are dimmed by it.
        b *= 1.0 - 0.8 * dust_map[iy * W + ix]
        reach = 1 if b < 0.5 else 3 if b < 0.9 else 6
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                x, y = ix + dx, iy + dy
                if not (0 <= x < W and 0 <= y < H):
                    continue
                r = math.hypot(x + 0.5 - sx, (y + 0.5 - sy) * ASPECT)
                glow = math.exp(-r * r / (0.35 + b * 1.4)) * (0.35 + b)
                if b > 0.9 and (dx == 0 or dy == 0):
                    glow += (0.9 - abs(dx + dy) / reach * 0.8) * 0.6  # the spikes of a bright star
                if glow > 0.02:
                    p = img[y * W + x]
                    for i in range(3):
                        p[i] = p[i] + (tint[i] - p[i]) * min(1.0, glow)
    # The planet: lit from the upper left by the nebula, so most of it is night; its edge
    # is blended over the sky by how much of each pixel it covers.
    px, py, pr = PLANET
    light = (-0.7, -0.42, -0.58)
    for y in range(H):
        for x in range(W):
            dx, dy = (x - px) / pr, (y - py) * ASPECT / pr
            r = math.sqrt(dx * dx + dy * dy)
            p = img[y * W + x]
            if r > 1.0:
                if r < 1.1:
                    # The atmosphere's glow on the lit side.
                    rim = max(0.0, -dx * 0.75 - dy * 0.55) / r * ((1.1 - r) / 0.1) ** 2
                    for i, t in enumerate((48, 34, 50)):
                        p[i] += (t - p[i]) * rim * 0.6
                continue
            dz = math.sqrt(max(0.0, 1.0 - r * r))
            lambert = dx * light[0] + dy * light[1] + dz * light[2]
            # Latitude bands, gently warped.
            lat = dy + 0.025 * math.sin(dx * 9.0 + dy * 4.0)
            bands = 0.5 + 0.5 * math.sin(lat * 31.0) * (0.6 + 0.4 * math.sin(lat * 9.0 + 1.0))
            day = mix((40, 26, 30), (58, 44, 40), bands)
            night = mix((2, 1, 5), (4, 2, 8), bands)
            c = mix(night, day, smoothstep(-0.02, 0.3, lambert))
            # The limb on the lit side glows a little through the air.
            c = mix(c, (52, 36, 56), max(0.0, lambert) * (1.0 - dz) ** 3 * 0.8)
            cover = min(1.0, (1.0 - r) * pr)
            img[y * W + x] = [p[i] + (c[i] - p[i]) * cover for i in range(3)]
    return [tuple(p) for p in img]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels, palette = reduce(render(), dither=0.6)
    write_indexed(os.path.join(here, "nebula.png"), pixels, palette)


if __name__ == "__main__":
    main()
