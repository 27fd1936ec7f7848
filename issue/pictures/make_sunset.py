#!/usr/bin/env python3
"""Writes sunset.png: a voxel landscape at sunset, the way flight games of the early nineties
drew their terrain: for each column of the screen, the height map is stepped through from
near to far and each sample is drawn as a vertical span above what is already there.

The height map is made here by midpoint displacement from a fixed seed, the ground is lit by
the low sun and fades into the evening haze, and a lake mirrors the sky. Drawn at twice the
size and averaged down, then reduced to 256 colours of its own. Run it again after changing it:
    python3 issue/pictures/make_sunset.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil).
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import ASPECT, H, W, Lcg, reduce, write_indexed  # noqa: E402

SIZE = 256           # the height map wraps around at this size
SEA = 0.09           # water level, as a fraction of the height range
RELIEF = 64.0        # the height range, in map cells
CAM_X, CAM_Y = 20.0, 128.0
FAR = 230.0
FOG = (62, 40, 30)    # the evening haze
SS = 2               # drawn at SS times the size in each direction
HORIZON = 0.44       # the horizon's height on the screen, from the top


def height_map():
    """Midpoint displacement (diamond-square) on a wrapping grid, then smoothed."""
    rnd = Lcg(1994)
    n = SIZE
    h = [[0.0] * n for _ in range(n)]
    step, amp = n, 1.0
    while step > 1:
        half = step // 2
        for y in range(0, n, step):
            for x in range(0, n, step):
                a = h[y][x]
                b = h[y][(x + step) % n]
                c = h[(y + step) % n][x]
                d = h[(y + step) % n][(x + step) % n]
                h[y + half][x + half] = (a + b + c + d) / 4 + (rnd.random() - 0.5) * amp
        for y in range(0, n, half):
            for x in range((y + half) % step, n, step):
                s = (h[(y - half) % n][x] + h[(y + half) % n][x] + h[y][(x - half) % n] + h[y][(x + half) % n])
                h[y][x] = s / 4 + (rnd.random() - 0.5) * amp
        step = half
        amp *= 0.52
    for _ in range(2):
        h = [[(h[y][x] * 4 + h[y][(x + 1) % n] + h[y][(x - 1) % n] + h[(y + 1) % n][x] + h[(y - 1) % n][x]) / 8
              for x in range(n)] for y in range(n)]
    lo = min(min(r) for r in h)
    hi = max(max(r) for r in h)
    out = []
    for y in range(n):
        row = []
        # A valley runs along the view, so the eye looks over a lake at ranges far off.
        across = min(abs(y - CAM_Y), n - abs(y - CAM_Y))
        valley = smoothstep(4.0, 30.0, across)
        for x in range(n):
            ahead = (x - CAM_X) % n
            far = smoothstep(45.0, 125.0, ahead)
            v = ((h[y][x] - lo) / (hi - lo)) ** 1.4
            # Near the eye, the valley's sides rise into hills that frame the lake.
            sides = valley * (1.0 - far) * (0.35 + v)
            row.append(v * (0.12 + 0.88 * max(valley, far)) + 0.3 * sides)
        out.append(row)
    return out


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def sample(h, x, y):
    """Bilinear height at (x, y) on the wrapping map."""
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    x0 %= SIZE
    y0 %= SIZE
    x1, y1 = (x0 + 1) % SIZE, (y0 + 1) % SIZE
    top = h[y0][x0] + (h[y0][x1] - h[y0][x0]) * fx
    bottom = h[y1][x0] + (h[y1][x1] - h[y1][x0]) * fx
    return top + (bottom - top) * fy


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


SUN_X = 0.62          # the sun's place across the screen
SUN_Y = HORIZON - 0.07
SUN_R = 0.075


def sky(u, v):
    """The sky at screen position (u, v), both 0..1 (v measured down from the top)."""
    t = min(1.0, max(0.0, v / HORIZON))
    stops = [(0.0, (10, 6, 24)), (0.35, (30, 12, 40)), (0.62, (52, 20, 38)), (0.84, (62, 36, 22)),
             (1.0, (63, 52, 26))]
    for k in range(len(stops) - 1):
        (p0, c0), (p1, c1) = stops[k], stops[k + 1]
        if t <= p1:
            c = mix(c0, c1, (t - p0) / (p1 - p0))
            break
    dx = (u - SUN_X) * 1.0
    dy = (v - SUN_Y) * H * ASPECT / W
    r = math.hypot(dx, dy)
    if r < SUN_R:
        # The disc, banded by the haze near the horizon as a low sun is.
        band = math.sin(v * 260.0) > 0.55 and v > SUN_Y + 0.02
        return mix((63, 60, 44), (63, 40, 22), 0.8) if band else (63, 60, 44)
    glow = math.exp(-(r - SUN_R) * 9.0)
    c = mix(c, (63, 50, 30), glow * 0.55)
    # Long thin clouds, lit pink from below.
    cloud = (math.sin(u * 7.0 + math.sin(v * 40.0) * 0.6 + 1.3) * 0.5 + 0.5) \
        * max(0.0, math.sin(v * 58.0 + math.sin(u * 9.0) * 1.6)) ** 3
    if 0.12 < v < HORIZON - 0.06:
        c = mix(c, (58, 26, 40), cloud * 0.6 * (v / HORIZON))
    return c


class Scene:
    def __init__(self):
        self.h = height_map()
        self.w2, self.h2 = W * SS, H * SS
        self.horizon = HORIZON * self.h2
        self.angle = math.radians(4.0)       # the direction the eye looks, on the map
        self.fov = 1.0
        # Screen rows per unit of height at distance 1 (the pixels are taller than wide).
        self.focal = self.w2 / 2 / math.tan(self.fov / 2) / ASPECT
        self.water = SEA * RELIEF
        self.cam_h = max(sample(self.h, CAM_X, CAM_Y) * RELIEF, self.water) + 9.0
        a = self.angle + (SUN_X - 0.5) * self.fov
        self.sun = (math.cos(a), math.sin(a))

    def ground(self, px, py, z):
        """Colour of the land at (px, py), seen from distance z."""
        h = self.h
        g = sample(h, px, py) * RELIEF
        # Light from the low sun: slopes facing it glow, the rest stays in violet shade.
        gx = (sample(h, px + 1, py) - sample(h, px - 1, py)) * RELIEF / 2
        gy = (sample(h, px, py + 1) - sample(h, px, py - 1)) * RELIEF / 2
        facing = -(gx * self.sun[0] + gy * self.sun[1]) * 0.9
        # Finer detail, the map read again at four times the scale: woods and screes.
        detail = sample(h, px * 4.1 + 77.0, py * 4.1 + 31.0) - 0.2
        light = max(0.0, min(1.0, 0.25 + facing + detail * 0.5))
        hgt = (g - self.water) / (RELIEF - self.water)
        shade = mix((8, 7, 18), (22, 14, 26), min(1.0, hgt * 2))
        lit = mix((34, 20, 12), (63, 42, 22), min(1.0, hgt * 1.6))
        if hgt > 0.62:
            lit = mix(lit, (63, 56, 50), min(1.0, (hgt - 0.62) * 2.5))
            shade = mix(shade, (30, 26, 42), min(1.0, (hgt - 0.62) * 2.5))
        colour = mix(shade, lit, light ** 1.5)
        return mix(colour, FOG, self.fog(z))

    @staticmethod
    def fog(z):
        return 1.0 - math.exp(-max(0.0, z - 25.0) / 160.0)

    def column(self, sx, pixels):
        """Draws one column: the land front to back over a buffer of the highest row drawn,
        then the sky above it, then the lake's reflection into its water rows."""
        h, h2, horizon, focal = self.h, self.h2, self.horizon, self.focal
        a = self.angle + (sx / self.w2 - 0.5) * self.fov
        # Distances are measured along the view axis, so the ground does not bow.
        corr = 1.0 / math.cos(a - self.angle)
        dx, dy = math.cos(a) * corr, math.sin(a) * corr
        steps = []
        z = 1.0
        while z < FAR:
            steps.append(z)
            z += 0.12 + z * 0.01
        ybuf = h2
        water_rows = {}
        for z in steps:
            if ybuf <= 0:
                break
            px, py = CAM_X + dx * z, CAM_Y + dy * z
            g = sample(h, px, py) * RELIEF
            sy = int((self.cam_h - max(g, self.water)) / z * focal + horizon)
            if sy < ybuf:
                colour = None if g <= self.water else self.ground(px, py, z)
                for yy in range(max(sy, 0), ybuf):
                    if colour is None:
                        water_rows[yy] = z
                    else:
                        pixels[yy][sx] = colour
                ybuf = sy
        for yy in range(0, ybuf):
            pixels[yy][sx] = sky(sx / self.w2, yy / h2)
        if not water_rows:
            return
        # The reflection: the land mirrored in the water plane hangs down from its waterline.
        # Stepping front to back, each land sample covers the rows from its waterline to the
        # mirror of its top; the first to reach a row is what that row reflects.
        reflected = {}
        lowest, highest = max(water_rows), min(water_rows)
        for z in steps:
            yw = (self.cam_h - self.water) / z * focal + horizon
            px, py = CAM_X + dx * z, CAM_Y + dy * z
            g = sample(h, px, py) * RELIEF
            if g <= self.water:
                continue
            ym = (self.cam_h - (2 * self.water - g)) / z * focal + horizon
            lo, hi = max(int(yw), highest), min(int(ym), lowest)
            colour = None
            for yy in range(lo, hi + 1):
                if yy in water_rows and yy not in reflected:
                    if colour is None:
                        colour = self.ground(px, py, z)
                    reflected[yy] = colour
        for yy, zw in water_rows.items():
            # Ripples: the mirrored sky is read a little off, more so close by.
            wobble = math.sin(yy * 1.3 + math.sin(sx * 0.04) * 3.0) * (yy - horizon) * 0.0009
            c = reflected.get(yy)
            if c is None:
                c = sky(sx / self.w2 + wobble, max(0.0, min(HORIZON - 0.002, (2 * horizon - yy) / h2)))
            near = min(1.0, (yy - horizon) / (h2 - horizon))
            c = mix(c, (8, 5, 20), 0.28 + 0.3 * near)
            # Glints on the little waves, brightest under the sun.
            under_sun = math.exp(-((sx / self.w2 - SUN_X) / 0.07) ** 2)
            if math.sin(yy * 2.9 + sx * 0.37 + math.sin(sx * 0.11 + yy * 0.5) * 4.0) > 0.975 - 0.12 * under_sun:
                c = mix(c, (63, 52, 36), 0.25 + 0.6 * under_sun)
            pixels[yy][sx] = mix(c, FOG, self.fog(zw) * 0.2)


def render():
    scene = Scene()
    w2, h2 = scene.w2, scene.h2
    pixels = [[None] * w2 for _ in range(h2)]
    for sx in range(w2):
        scene.column(sx, pixels)
    rgb = []
    for y in range(H):
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for j in range(SS):
                for i in range(SS):
                    c = pixels[y * SS + j][x * SS + i]
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            rgb.append((acc[0] / SS / SS, acc[1] / SS / SS, acc[2] / SS / SS))
    return rgb


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels, palette = reduce(render(), dither=0.6)
    write_indexed(os.path.join(here, "sunset.png"), pixels, palette)


if __name__ == "__main__":
    main()
