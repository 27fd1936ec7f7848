#!/usr/bin/env python3
"""Paint Zephyrine's opening picture: 320x200, 256 colours, one indexed PNG with its palette.

    make_intro.py [--out intro.png] [--preview DIR] [--check]

A chrome "Zephyrine" over a planet's night side at sunrise, a west wind curling through, on a
black sky.  The picture is painted in full colour, dithered to the VGA's 6-bit DAC levels and
reduced to a palette; then the palette is laid out as the opening needs it:

  - index 0 is black, and is the sky: the starfield drifts over index-0 pixels only;
  - indices 17..26 are the stars' grey ramp, and no pixel of the picture uses them;
  - every palette component is a 6-bit DAC value times four.

--check reads the PNG back and verifies those rules without painting anything.  Python's
standard library, and PIL (Debian's python3-pil) to read and write the PNGs.
"""

import argparse
import math
import os
import sys

from PIL import Image

W, H = 320, 200
ASPECT = 1.2            # a mode 13h pixel is 1.2 times as tall as it is wide on a 4:3 screen
STAR_GREYS = [55, 52, 48, 45, 42, 38, 35, 31, 28, 25]      # 6-bit, indices 17..26
STAR_FIRST = 17
FREE = [i for i in range(1, 256) if not STAR_FIRST <= i < STAR_FIRST + len(STAR_GREYS)]

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "intro.png")


# -- small maths -------------------------------------------------------------------------------
def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def ramp(stops, t):
    """Colour at t along [(t0, rgb), (t1, rgb), ...]."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return stops[-1][1]


def rgb(hexstr):
    return tuple(int(hexstr[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, seed=0):
    """Smooth value noise, 0..1."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = _hash(ix, iy, seed), _hash(ix + 1, iy, seed)
    c, d = _hash(ix, iy + 1, seed), _hash(ix + 1, iy + 1, seed)
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


def fbm(x, y, seed=0, octaves=4):
    v, amp, tot = 0.0, 0.5, 0.0
    for o in range(octaves):
        v += amp * noise(x, y, seed + o * 17)
        tot += amp
        x, y, amp = x * 2.03, y * 2.03, amp * 0.5
    return v / tot


# -- signed distances (negative inside) ---------------------------------------------------------
def sd_box(px, py, x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    qx = abs(px - cx) - ((x1 - x0) * 0.5 - r)
    qy = abs(py - cy) - ((y1 - y0) * 0.5 - r)
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def sd_ring(px, py, x0, y0, x1, y1, r, t):
    """A rounded-rectangle band t thick, its outside edge the box given."""
    outer = sd_box(px, py, x0, y0, x1, y1, r)
    inner = sd_box(px, py, x0 + t, y0 + t, x1 - t, y1 - t, max(r - t, 0.02))
    return max(outer, -inner)


def sd_poly(px, py, pts):
    d = (px - pts[0][0]) ** 2 + (py - pts[0][1]) ** 2
    s = 1.0
    j = len(pts) - 1
    for i in range(len(pts)):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = px - pts[i][0], py - pts[i][1]
        h = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
        bx, by = wx - ex * h, wy - ey * h
        d = min(d, bx * bx + by * by)
        c1 = py >= pts[i][1]
        c2 = py < pts[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


# -- the lettering ------------------------------------------------------------------------------
# Letter space: x-height 1, baseline y = 0, y up; strokes T thick, corners rounded by R.
T = 0.34
R = 0.36
ASC, DESC = 1.46, -0.5


def _letter_n(px, py, w=0.98, asc=1.0):
    arch = max(sd_ring(px, py, 0, -1.0, w, 1.0, R, T), 0.35 - py)
    stems = min(sd_box(px, py, 0, 0, T, asc), sd_box(px, py, w - T, 0, w, 0.5))
    return min(arch, stems)


def _letter_e(px, py, w=0.98):
    ring = sd_ring(px, py, 0, 0, w, 1.0, R, T)
    cut = sd_box(px, py, w - T - 0.02, T - 0.001, w + 0.1, 0.5 - T * 0.5)
    bar = sd_box(px, py, T * 0.5, 0.5 - T * 0.5, w - T * 0.5, 0.5 + T * 0.5)
    return min(max(ring, -cut), bar)


def _letter_p(px, py, w=0.98):
    return min(sd_ring(px, py, 0, 0, w, 1.0, R, T), sd_box(px, py, 0, DESC, T, 1.0))


def _letter_h(px, py):
    return _letter_n(px, py, asc=ASC)


def _letter_y(px, py, w=0.98):
    cup = max(sd_ring(px, py, 0, 0, w, 2.0, R, T), py - 0.6)
    left = sd_box(px, py, 0, 0.5, T, 1.0)
    right = sd_box(px, py, w - T, -0.1, w, 1.0)
    hook = max(sd_ring(px, py, -1.0, DESC, w, 0.6, R, T), py + 0.02, -px)
    return min(cup, left, right, hook)


def _letter_r(px, py, w=0.7):
    arch = max(sd_ring(px, py, 0, -1.0, w + 0.6, 1.0, R, T), 0.35 - py, px - w)
    return min(arch, sd_box(px, py, 0, 0, T, 1.0))


def _letter_i(px, py):
    return min(sd_box(px, py, 0, 0, T, 1.0), sd_box(px, py, 0, 1.16, T, 1.16 + T, 0.06))


def _letter_z(px, py, w=1.12):
    top = sd_box(px, py, 0, ASC - T, w, ASC)
    bot = sd_box(px, py, 0, 0, w, T)
    dy = ASC - 2 * T
    hw = T * math.hypot(w, dy) / dy * 0.92
    diag = sd_poly(px, py, [(w - hw, ASC - T + 0.01), (w, ASC - T + 0.01), (hw, T - 0.01),
                            (0, T - 0.01)])
    return min(top, bot, diag)


LETTERS = {"Z": (_letter_z, 1.12), "e": (_letter_e, 0.98), "p": (_letter_p, 0.98),
           "h": (_letter_h, 0.98), "y": (_letter_y, 0.98), "r": (_letter_r, 0.7),
           "i": (_letter_i, T), "n": (_letter_n, 0.98)}
GAP = 0.2
SLANT = 0.2             # italic shear, x per unit of height: leaning into the wind


class Logo:
    def __init__(self, word, scale, left, baseline):
        """scale: display units (pixel widths) per unit of x-height; left, baseline: where the
        word starts and sits, in display units (x right, y down)."""
        self.s, self.left, self.base = scale, left, baseline
        self.parts = []
        x = 0.0
        for ch in word:
            fn, w = LETTERS[ch]
            self.parts.append((fn, x, w))
            x += w + GAP
        self.width = x - GAP

    def to_letter(self, X, Y):
        u = (X - self.left) / self.s
        v = (self.base - Y) / self.s
        return u - SLANT * v, v

    def sd(self, X, Y):
        """Distance in display units (negative inside) from display point (X, Y)."""
        u, v = self.to_letter(X, Y)
        best = 9.0
        for fn, x0, w in self.parts:
            if x0 - 0.6 <= u <= x0 + w + 0.6:
                best = min(best, fn(u - x0, v))
        return best * self.s

    def extent(self):
        """Display-unit box of the word."""
        x0 = self.left + SLANT * DESC * self.s
        x1 = self.left + (self.width + SLANT * ASC) * self.s
        return x0, self.base - ASC * self.s, x1, self.base - DESC * self.s


# -- a tiny pixel font for the byline ---------------------------------------------------------------
PIXEL_FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "1": ["0010", "0110", "1010", "0010", "0010", "0010", "0111"],
    "#": ["01010", "01010", "11111", "01010", "11111", "01010", "01010"],
    ".": ["0", "0", "0", "1", "0", "0", "0"],
    " ": ["00", "00", "00", "00", "00", "00", "00"],
}


def pixel_text_width(s, spacing):
    return sum(len(PIXEL_FONT[ch][0]) + spacing for ch in s) - spacing


# -- the painting ---------------------------------------------------------------------------------
SKY_TOP = rgb("1c3c8e")
SKY_MID = rgb("3d8ff0")
SKY_LOW = rgb("bfeaff")
HORIZON = rgb("ffffff")
GROUND_TOP = rgb("2a0b3d")
GROUND_MID = rgb("b02a8c")
GROUND_LOW = rgb("ff8fb8")
GROUND_TIP = rgb("ffd7a8")


class Picture:
    def __init__(self):
        self.px = [(0.0, 0.0, 0.0)] * (W * H)

    def get(self, x, y):
        return self.px[y * W + x]

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y * W + x] = c

    def add(self, x, y, c, a=1.0):
        if 0 <= x < W and 0 <= y < H:
            o = self.px[y * W + x]
            self.px[y * W + x] = (min(1.0, o[0] + c[0] * a), min(1.0, o[1] + c[1] * a),
                                  min(1.0, o[2] + c[2] * a))

    def over(self, x, y, c, a):
        if 0 <= x < W and 0 <= y < H and a > 0:
            self.px[y * W + x] = mix(self.px[y * W + x], c, clamp(a))


def paint_static_stars(pic):
    # A few faint, tinted distant stars that stay put; the moving grey ones pass among them.
    k = 0
    for i in range(400):
        x = int(_hash(i, 1, 99) * W)
        y = int(_hash(i, 2, 99) * 150)
        if _hash(i, 3, 99) > 0.12:
            continue
        b = 0.18 + 0.35 * _hash(i, 4, 99)
        tint = mix(rgb("8fb4ff"), rgb("ffc8f0"), _hash(i, 5, 99))
        pic.put(x, y, (tint[0] * b, tint[1] * b, tint[2] * b))
        k += 1
    return k


def paint_moon(pic, cx, cy, r, sun):
    """A small crescent, lit from the sun's side."""
    lx, ly = sun[0] - cx, (sun[1] - cy)
    n = math.hypot(lx, ly)
    lx, ly = lx / n, ly / n
    for y in range(int((cy - r) / ASPECT) - 2, int((cy + r) / ASPECT) + 3):
        for x in range(int(cx - r) - 2, int(cx + r) + 3):
            X, Y = x + 0.5, (y + 0.5) * ASPECT
            dx, dy = (X - cx) / r, (Y - cy) / r
            d2 = dx * dx + dy * dy
            edge = clamp((1.0 - math.sqrt(d2)) * r + 0.5)
            if edge <= 0:
                continue
            nz = math.sqrt(max(0.0, 1.0 - min(d2, 1.0)))
            lit = clamp(dx * lx * 0.94 + dy * ly * 0.94 + nz * -0.34) ** 0.8
            tex = 0.8 + 0.2 * fbm(dx * 3 + 7, dy * 3 + 2, 5, 3)
            c = ramp([(0.0, (0.0, 0.0, 0.0)), (0.05, rgb("141a3a")), (0.5, rgb("8aa6d8")),
                      (1.0, rgb("f4f8ff"))], lit * tex)
            rim = clamp(1.0 - abs(math.sqrt(d2) - 0.97) * 14) * 0.25 * clamp(lit * 3)
            c = mix(c, rgb("bfe6ff"), rim)
            pic.over(x, y, c, edge)


class Planet:
    def __init__(self, cx, top, radius, sun_x):
        self.cx, self.r = cx, radius
        self.cy = top + radius
        # The sun sits on the limb, just rising.
        dx = sun_x - cx
        self.sun = (sun_x, self.cy - math.sqrt(radius * radius - dx * dx) - 1.0)

    def limb_y(self, X):
        dx = X - self.cx
        return self.cy - math.sqrt(max(0.0, self.r * self.r - dx * dx))


def paint_planet(pic, pl):
    sx, sy = pl.sun
    for y in range(H):
        for x in range(W):
            X, Y = x + 0.5, (y + 0.5) * ASPECT
            dx, dy = X - pl.cx, Y - pl.cy
            dist = math.hypot(dx, dy)
            h = dist - pl.r                         # height above the limb (negative: below)
            ds = math.hypot(X - sx, (Y - sy) * 1.6)  # distance from the sun, flattened
            near = math.exp(-ds / 55.0)             # how much the sun lights this place
            along = math.exp(-abs(X - sx) / 120.0)
            col = (0.0, 0.0, 0.0)
            if h < 0:
                depth = -h
                # Night side: deep blue, lit only along the limb and near the sun.
                base = ramp([(0.0, rgb("0a1640")), (6.0, rgb("071032")), (30.0, rgb("040a22")),
                             (80.0, rgb("02051a"))], depth)
                glow = math.exp(-depth / (5.0 + 14.0 * along)) * (0.25 + 0.75 * along)
                cloud = fbm(X / 31.0 + 3.0, depth / 5.5 + X / 150.0, 11, 5)
                cloud = smooth(0.5, 0.78, cloud)
                lit_cloud = cloud * math.exp(-depth / (6.0 + 16.0 * along)) * (0.1 + 0.9 * along)
                col = mix(base, rgb("3fa0ff"), clamp(glow * 0.8))
                col = mix(col, rgb("b9dcff"), clamp(lit_cloud * 0.75))
                col = mix(col, rgb("ffd0f0"), clamp(near * math.exp(-depth / 6.0) * 0.8))
                rim = math.exp(-depth / 0.9) * (0.55 + 0.45 * along)
                col = mix(col, rgb("e9fbff"), clamp(rim))
                edge = clamp(-h * 1.2 + 0.5)         # antialiased limb
                col = mix(atmosphere(h, along, near), col, edge)
            else:
                col = atmosphere(h, along, near)
            # The sun's glare and the streak it throws along the limb.
            glare = math.exp(-ds / 6.0) * 1.3 + math.exp(-ds / 18.0) * 0.3
            streak = math.exp(-abs(Y - sy) / 1.3) * math.exp(-abs(X - sx) / 70.0) * 0.9
            col = add(col, mix(rgb("ff9ad5"), rgb("fff4e8"), clamp(glare)), clamp(glare))
            col = add(col, rgb("ffe6f4"), clamp(streak))
            if h < 0:
                pic.put(x, y, col)
            else:
                pic.add(x, y, col)


def atmosphere(h, along, near):
    """The thin air over the limb, brightest towards the sun; it fades out fully into black."""
    if h < 0:
        h = 0.0
    a = math.exp(-h / (1.3 + 3.2 * along)) * (0.35 + 0.65 * along)
    a += math.exp(-h / 9.0) * near * 0.4
    c = mix(rgb("1d5cff"), rgb("7fe3ff"), clamp(along * 1.2))
    c = mix(c, rgb("ff7ad0"), clamp(near * 0.8))
    return (c[0] * a, c[1] * a, c[2] * a)


def add(a, b, t):
    return (min(1.0, a[0] + b[0] * t), min(1.0, a[1] + b[1] * t), min(1.0, a[2] + b[2] * t))


def bezier(p0, p1, p2, p3, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def spiral_in(cx, cy, r_in, r_out, turns, n):
    """A spiral unwinding from r_in to r_out, leaving at the bottom heading east."""
    pts = []
    for i in range(n + 1):
        u = i / n
        a = math.pi / 2 + (1 - u) * turns * 2 * math.pi
        r = r_in + (r_out - r_in) * u ** 0.8
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# Wind lines: (points, width, brightness, fade-in end, fade-out start), display units.
def wind_paths():
    sp = spiral_in(34.0, 148.0, 2.5, 15.0, 1.35, 700)
    ex, ey = sp[-1]
    main = sp + bezier((ex, ey), (ex + 70, ey + 1), (190, 170), (335, 146), 900)[1:]
    return [
        (main, 1.25, 1.0, 0.05, 0.8),
        (bezier((-10, 60), (70, 44), (170, 58), (262, 42), 700), 0.7, 0.6, 0.35, 0.6),
        (bezier((-10, 104), (90, 96), (210, 86), (335, 80), 900), 0.75, 0.65, 0.3, 0.75),
    ]


def paint_wind(pic):
    """Wind from the west: it unwinds from a curl and sweeps east over the planet, and lighter
    gusts pass above and behind the lettering."""
    for pts, width, bright, fade_in, fade_out in wind_paths():
        # Arc length, so widths and fades follow the line and not its sampling.
        lengths = [0.0]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            lengths.append(lengths[-1] + math.hypot(bx - ax, by - ay))
        total = lengths[-1]
        buf = {}
        for (x, y), L in zip(pts, lengths):
            f = L / total
            a = smooth(0.0, fade_in, f) * (1 - smooth(fade_out, 1.0, f))
            w = width * (0.45 + 0.55 * math.sin(math.pi * clamp(f * 1.1)))
            for py in range(int((y - 3) / ASPECT), int((y + 3) / ASPECT) + 2):
                for px in range(int(x - 3), int(x + 4)):
                    d = math.hypot(px + 0.5 - x, ((py + 0.5) * ASPECT - y))
                    v = clamp(w + 0.5 - d) * a
                    if v > buf.get((px, py), 0.0):
                        buf[(px, py)] = v
        for (px, py), v in buf.items():
            c = mix(rgb("2a6cff"), rgb("c8f6ff"), clamp(v * 1.2))
            pic.add(px, py, c, v * bright)


def chrome_face(t):
    """The letters' face by height: sky above the horizon line, the ground below it."""
    return ramp([(-0.5, SKY_TOP), (0.05, SKY_MID), (0.42, SKY_LOW), (0.56, HORIZON),
                 (0.5601, GROUND_TOP), (0.72, GROUND_MID), (0.95, GROUND_LOW),
                 (1.5, GROUND_TIP)], t)


def paint_logo(pic, logo, sparkle_at):
    x0, y0, x1, y1 = logo.extent()
    s = logo.s
    bevel = 2.3
    depth = 4.0
    # The extrusion: the word pushed back and down, in dusk purples.
    for y in range(int(y0 / ASPECT) - 2, int((y1 + depth * 2) / ASPECT) + 3):
        for x in range(int(x0) - 2, int(x1 + depth) + 3):
            X, Y = x + 0.5, (y + 0.5) * ASPECT
            best = None
            for k in range(1, 6):
                off = depth * k / 5.0
                d = logo.sd(X - off * 0.6, Y - off)
                if d < 0.5:
                    best = k
                    break
            if best is None:
                continue
            d = logo.sd(X - depth * best / 5.0 * 0.6, Y - depth * best / 5.0)
            a = clamp(0.5 - d)
            shade = ramp([(1, rgb("5a1f8a")), (3, rgb("2b0f52")), (5, rgb("12082c"))], best)
            pic.over(x, y, shade, a)
    # The face, bevel and a thin dark outline.
    for y in range(int(y0 / ASPECT) - 2, int(y1 / ASPECT) + 3):
        for x in range(int(x0) - 2, int(x1) + 3):
            X, Y = x + 0.5, (y + 0.5) * ASPECT
            d = logo.sd(X, Y)
            if d > 1.2:
                continue
            t = (Y - (logo.base - s)) / s          # 0 at the x-height line, 1 at the baseline
            face = chrome_face(t)
            if d > -bevel - 1.0:
                e = 0.6
                gx = logo.sd(X + e, Y) - logo.sd(X - e, Y)
                gy = logo.sd(X, Y + e) - logo.sd(X, Y - e)
                gn = math.hypot(gx, gy) or 1.0
                gx, gy = gx / gn, gy / gn
                light = -gx * 0.55 - gy * 0.83      # facing up and left: lit
                b = smooth(-bevel - 0.6, -bevel + 0.6, d)
                if light > 0:
                    edge_col = mix(rgb("bfefff"), rgb("ffffff"), clamp(light * 1.4 - 0.3))
                else:
                    edge_col = mix(rgb("8a2d9a"), rgb("240a40"), clamp(-light * 1.3))
                face = mix(face, edge_col, b * (0.55 + 0.45 * abs(light)))
            outline = rgb("0c0626")
            col = mix(face, outline, smooth(-0.9, 0.2, d))
            pic.over(x, y, col, clamp(0.7 - d * 0.9))
    for (sx, sy, size) in sparkle_at:
        sparkle(pic, sx, sy, size)


def sparkle(pic, X, Y, size, strength=1.0):
    """A four-pointed glint, with a faint diagonal cross."""
    for y in range(int((Y - size) / ASPECT) - 1, int((Y + size) / ASPECT) + 2):
        for x in range(int(X - size) - 1, int(X + size) + 2):
            dx, dy = x + 0.5 - X, (y + 0.5) * ASPECT - Y
            r = math.hypot(dx, dy)
            v = math.exp(-r / 1.1) * 1.2
            v += math.exp(-abs(dy) / 0.55) * clamp(1 - abs(dx) / size) ** 2
            v += math.exp(-abs(dx) / 0.55) * clamp(1 - abs(dy) / (size * 0.8)) ** 2
            v += 0.35 * math.exp(-abs(abs(dx) - abs(dy)) / 0.5) * clamp(1 - r / (size * 0.45)) ** 2
            v *= strength
            if v > 0.02:
                pic.add(x, y, rgb("ffffff"), clamp(v))


def paint_byline(pic, text, cx, top, spacing=2):
    w = pixel_text_width(text, spacing)
    x = int(round(cx - w / 2.0))
    for ch in text:
        g = PIXEL_FONT[ch]
        for j, row in enumerate(g):
            c = ramp([(0, rgb("d8f4ff")), (6, rgb("7fb8ff"))], j)
            for i, bit in enumerate(row):
                if bit == "1":
                    pic.put(x + i, top + j, c)
        x += len(g[0]) + spacing
    return w


def paint():
    pic = Picture()
    paint_static_stars(pic)
    logo = Logo("Zephyrine", 28.5, 19.0, 110.0)
    planet = Planet(150.0, 186.0, 400.0, 228.0)
    paint_moon(pic, 286.0, 34.0, 11.0, planet.sun)
    paint_planet(pic, planet)
    paint_wind(pic)
    base = logo.base
    sparkles = [(logo.left + (SLANT * ASC + 1.12) * logo.s - 2, base - ASC * logo.s + 1, 11),
                (logo.left + (3 * (0.98 + GAP) + 1.12 + GAP + SLANT * ASC) * logo.s - 1,
                 base - ASC * logo.s + 2, 7)]
    paint_logo(pic, logo, sparkles)
    paint_byline(pic, "THE ELECTRONIC MAGAZINE  .  ISSUE #1", 160, 112)
    for gx, gy, size in ((52.0, 30.0, 5.0), (214.0, 20.0, 4.0), (304.0, 150.0, 4.0)):
        sparkle(pic, gx, gy, size, 0.55)
    return pic


# -- 256 colours ----------------------------------------------------------------------------------
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
BLACK_CUT = 1.2 / 63     # darker than this is sky


def to_dac(pic):
    """6-bit colours, ordered-dithered so gradients hold between the DAC's levels."""
    out = []
    for y in range(H):
        for x in range(W):
            c = pic.get(x, y)
            if max(c) < BLACK_CUT:
                out.append((0, 0, 0))
                continue
            b = (BAYER[y & 3][x & 3] + 0.5) / 16.0
            out.append(tuple(min(63, int(v * 63 + b)) for v in c))
    return out


def median_cut(colours, n):
    """colours: {rgb: count}.  Up to n representative colours."""
    boxes = [list(colours.items())]
    while len(boxes) < n:
        best, score = None, -1
        for i, b in enumerate(boxes):
            if len(b) < 2:
                continue
            spread = max(max(c[0][k] for c in b) - min(c[0][k] for c in b) for k in range(3))
            weight = sum(c[1] for c in b)
            s = spread * math.sqrt(weight)
            if s > score:
                best, score = i, s
        if best is None:
            break
        b = boxes.pop(best)
        k = max(range(3), key=lambda k: max(c[0][k] for c in b) - min(c[0][k] for c in b))
        b.sort(key=lambda c: c[0][k])
        total = sum(c[1] for c in b)
        acc, cut = 0, 1
        for i, c in enumerate(b):
            acc += c[1]
            if acc >= total / 2:
                cut = max(1, min(len(b) - 1, i + 1))
                break
        boxes += [b[:cut], b[cut:]]
    pal = []
    for b in boxes:
        t = sum(c[1] for c in b)
        pal.append(tuple(int(round(sum(c[0][k] * c[1] for c in b) / t)) for k in range(3)))
    return pal


def nearest(pal, c):
    best, bd = 0, 1 << 30
    for i, p in enumerate(pal):
        d = 3 * (p[0] - c[0]) ** 2 + 4 * (p[1] - c[1]) ** 2 + 2 * (p[2] - c[2]) ** 2
        if d < bd:
            best, bd = i, d
    return best


def quantise(dac):
    counts = {}
    for c in dac:
        if c != (0, 0, 0):
            counts[c] = counts.get(c, 0) + 1
    pal = median_cut(counts, len(FREE))
    for _ in range(3):                  # a few rounds of k-means to settle the colours
        mapping = {c: nearest(pal, c) for c in counts}
        sums = [[0, 0, 0, 0] for _ in pal]
        for c, n in counts.items():
            s = sums[mapping[c]]
            s[0] += c[0] * n
            s[1] += c[1] * n
            s[2] += c[2] * n
            s[3] += n
        pal = [tuple(int(round(s[k] / s[3])) for k in range(3)) if s[3] else p
               for s, p in zip(sums, pal)]
    mapping = {c: nearest(pal, c) for c in counts}
    # Sort the colours by brightness so the palette reads as ramps, then place them.
    order = sorted(range(len(pal)), key=lambda i: (sum(pal[i]), pal[i]))
    slot = {old: FREE[k] for k, old in enumerate(order)}
    palette = [(0, 0, 0)] * 256
    for old, idx in slot.items():
        palette[idx] = pal[old]
    for k, g in enumerate(STAR_GREYS):
        palette[STAR_FIRST + k] = (g, g, g)
    pixels = bytes(0 if c == (0, 0, 0) else slot[mapping[c]] for c in dac)
    # A colour the picture never ended up using stays black, but no pixel points at it.
    return pixels, palette


# -- PNG ------------------------------------------------------------------------------------------
def write_indexed_png(path, pixels, palette6):
    picture = Image.frombytes("P", (W, H), bytes(pixels))
    picture.putpalette(bytes(v * 4 for c in palette6 for v in c))
    picture.save(path, compress_level=9)


def read_indexed_png(path):
    """(width, height, pixel bytes, palette as 8-bit triples) of an 8-bit indexed PNG."""
    try:
        with Image.open(path) as picture:
            # The raw mode is how the file stores a pixel: "P" is one byte, "P;4" half of one.
            if (picture.format != "PNG" or picture.mode != "P" or picture.tile[0][3] != "P"
                    or picture.info.get("interlace")):
                raise ValueError("not an 8-bit, non-interlaced indexed PNG")
            w, h = picture.size
            pixels = picture.tobytes()
            plte = picture.getpalette() or []
    except (OSError, SyntaxError) as e:  # what PIL raises for a file it cannot read
        raise ValueError("%s: %s" % (path, e)) from e
    pal = [tuple(plte[3 * i:3 * i + 3]) for i in range(len(plte) // 3)]
    return w, h, pixels, pal


def check(path):
    """The rules the opening relies on; returns a short report or raises ValueError."""
    w, h, pixels, pal = read_indexed_png(path)
    problems = []
    if (w, h) != (W, H):
        problems.append("size %dx%d" % (w, h))
    if len(pal) != 256:
        problems.append("%d palette entries" % len(pal))
    if any(v % 4 or v > 252 for c in pal for v in c):
        problems.append("a palette value is not a 6-bit level times four")
    if pal and pal[0] != (0, 0, 0):
        problems.append("colour 0 is %r, not black" % (pal[0],))
    for k, g in enumerate(STAR_GREYS):
        if len(pal) > STAR_FIRST + k and pal[STAR_FIRST + k] != (4 * g,) * 3:
            problems.append("star colour %d is %r" % (STAR_FIRST + k, pal[STAR_FIRST + k]))
    used = set(pixels)
    bad = sorted(i for i in used if STAR_FIRST <= i < STAR_FIRST + len(STAR_GREYS))
    if bad:
        problems.append("pixels use the star colours %s" % bad)
    sky = pixels.count(0) / float(len(pixels) or 1)
    if sky <= 0.5:
        problems.append("only %.0f%% of the picture is colour 0" % (100 * sky))
    if problems:
        raise ValueError("; ".join(problems))
    return "%dx%d, %d colours in use, %.1f%% sky (colour 0)" % (w, h, len(used), 100 * sky)


# -- previews -------------------------------------------------------------------------------------
def previews(path, outdir):
    """The picture on a 4:3 screen (640x480), and again with the moving stars of one frame."""
    _, _, pixels, pal = read_indexed_png(path)
    os.makedirs(outdir, exist_ok=True)

    def screen(px, name):
        rows = []
        for oy in range(480):
            y = oy * H // 480
            line = bytearray()
            for ox in range(640):
                line += bytes(pal[px[y * W + ox // 2]])
            rows.append(line)
        out = os.path.join(outdir, name)
        Image.frombytes("RGB", (640, 480), b"".join(rows)).save(out)
        return out

    made = [screen(pixels, "intro-4x3.png")]
    # One frame of the starfield as the opening draws it.
    seed = [12345]

    def rnd():
        seed[0] = (seed[0] * 1103515245 + 12345) & 0xFFFFFFFF
        return (seed[0] >> 16) & 0x7FFF

    stars = []
    for i in range(128):
        x = rnd() * 320 // 32768
        y = rnd() * 200 // 32768
        stars.append([x, y])
    frame = bytearray(pixels)
    for i, (x, y) in enumerate(stars):
        if frame[y * W + x] == 0:
            frame[y * W + x] = 26 - (i * 10) // 128
    made.append(screen(frame, "intro-stars-4x3.png"))
    return made


def main(argv=None):
    ap = argparse.ArgumentParser(description="Paint (or --check) the opening picture.")
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--preview", metavar="DIR", help="also write 4:3 previews there")
    ap.add_argument("--check", action="store_true", help="only verify the PNG at --out")
    args = ap.parse_args(argv)
    if not args.check:
        pic = paint()
        pixels, palette = quantise(to_dac(pic))
        write_indexed_png(args.out, pixels, palette)
        print("wrote", args.out)
    if args.preview:
        for p in previews(args.out, args.preview):
            print(p)
    try:
        print(check(args.out))
    except ValueError as e:
        sys.exit("check failed: %s" % e)


if __name__ == "__main__":
    main()
