#!/usr/bin/env python3
"""Writes spheres.png: a raytraced scene, a chrome sphere and four glossy ones on a
checkerboard that runs to a sunset horizon, with shadows and reflections four bounces deep.

Rendered in true colour with four rays a pixel, then reduced to 256 colours of its own with
error diffusion (vgapic.reduce). Run it again after changing it:
    python3 issue/pictures/make_spheres.py
Python's standard library; vgapic writes the PNG with PIL (python3-pil). It takes about a minute.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the issue folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vgapic import ASPECT, H, W, reduce, write_indexed  # noqa: E402


def norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


SUN = norm((-0.62, 0.6, -0.42))   # towards the sun: behind the eye, high and to the left
SUN_COLOUR = (1.0, 0.86, 0.66)
MAX_DEPTH = 4

# Spheres: centre, radius, colour, how much they reflect, specular strength.
SPHERES = [
    ((0.0, 1.25, 0.6), 1.25, (0.9, 0.92, 0.96), 0.82, 1.0),    # chrome
    ((-2.55, 0.75, 1.4), 0.75, (0.86, 0.12, 0.16), 0.22, 0.9),  # red
    ((2.35, 0.85, 0.1), 0.85, (0.14, 0.34, 0.9), 0.25, 0.9),    # blue
    ((1.05, 0.38, -1.7), 0.38, (0.95, 0.66, 0.12), 0.45, 1.0),  # gold
    ((-1.2, 0.32, -2.0), 0.32, (0.18, 0.8, 0.38), 0.2, 0.9),    # green
]


def sky(d):
    """The sky seen along the unit direction d: a sunset gradient and the sun's glow."""
    up = max(0.0, d[1])
    horizon = (1.0, 0.52, 0.3)
    mid = (0.62, 0.32, 0.52)
    top = (0.08, 0.1, 0.32)
    if up < 0.18:
        t = up / 0.18
        c = tuple(horizon[i] + (mid[i] - horizon[i]) * t for i in range(3))
    else:
        t = min(1.0, (up - 0.18) / 0.5)
        c = tuple(mid[i] + (top[i] - mid[i]) * t ** 0.8 for i in range(3))
    s = max(0.0, dot(d, SUN))
    glow = s ** 40 * 0.6 + s ** 600 * 2.5
    return tuple(c[i] + SUN_COLOUR[i] * glow for i in range(3))


def hit_sphere(o, d, centre, r):
    oc = (o[0] - centre[0], o[1] - centre[1], o[2] - centre[2])
    b = dot(oc, d)
    c = dot(oc, oc) - r * r
    disc = b * b - c
    if disc < 0:
        return None
    s = math.sqrt(disc)
    t = -b - s
    if t > 1e-4:
        return t
    t = -b + s
    return t if t > 1e-4 else None


def nearest(o, d):
    best, what = 1e30, None
    for k, (centre, r, _, _, _) in enumerate(SPHERES):
        t = hit_sphere(o, d, centre, r)
        if t is not None and t < best:
            best, what = t, k
    if d[1] < -1e-6:
        t = -o[1] / d[1]
        if 1e-4 < t < best:
            best, what = t, -1
    return (best, what) if what is not None else (None, None)


def in_shadow(p):
    for centre, r, _, _, _ in SPHERES:
        if hit_sphere(p, SUN, centre, r) is not None:
            return True
    return False


def board(p):
    """The checkerboard's colour at p on the floor."""
    cell = (math.floor(p[0]) + math.floor(p[2])) & 1
    return (0.92, 0.86, 0.74) if cell else (0.5, 0.08, 0.14)


def trace(o, d, depth):
    t, k = nearest(o, d)
    if t is None:
        return sky(d)
    p = (o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t)
    if k == -1:
        n = (0.0, 1.0, 0.0)
        base, reflect, spec = board(p), 0.16, 0.35
    else:
        centre, r, base, reflect, spec = SPHERES[k]
        n = ((p[0] - centre[0]) / r, (p[1] - centre[1]) / r, (p[2] - centre[2]) / r)
    lit = 0.0 if in_shadow(p) else max(0.0, dot(n, SUN))
    ambient = (0.13, 0.11, 0.2)
    colour = [base[i] * (ambient[i] + SUN_COLOUR[i] * lit * 1.05) for i in range(3)]
    if lit > 0:
        h = norm((SUN[0] - d[0], SUN[1] - d[1], SUN[2] - d[2]))
        highlight = spec * max(0.0, dot(n, h)) ** 60
        colour = [colour[i] + SUN_COLOUR[i] * highlight for i in range(3)]
    if depth < MAX_DEPTH and reflect > 0:
        dn = dot(d, n)
        rd = (d[0] - 2 * dn * n[0], d[1] - 2 * dn * n[1], d[2] - 2 * dn * n[2])
        # Glancing light reflects more (Schlick's approximation, roughly).
        fresnel = reflect + (1 - reflect) * (1 + dn) ** 5 * (0.5 if k == -1 else 0.12)
        seen = trace(p, rd, depth + 1)
        colour = [colour[i] * (1 - fresnel) + seen[i] * fresnel for i in range(3)]
    if k == -1:
        # The floor fades into the haze of the horizon.
        fog = 1.0 - math.exp(-max(0.0, t - 6.0) / 26.0)
        haze = sky((d[0], 0.0, d[2]))
        colour = [colour[i] * (1 - fog) + haze[i] * fog for i in range(3)]
    return colour


def tone(v):
    """Film-like roll-off, so the sun and highlights saturate gently."""
    return 1.0 - math.exp(-v * 1.35)


def render():
    eye = (0.0, 1.55, -7.2)
    look = (0.0, 0.95, 0.5)
    forward = norm((look[0] - eye[0], look[1] - eye[1], look[2] - eye[2]))
    right = norm(cross((0.0, 1.0, 0.0), forward))
    up = cross(forward, right)
    half = math.tan(math.radians(52) / 2)
    samples = [(0.125, 0.375), (0.625, 0.125), (0.375, 0.875), (0.875, 0.625)]
    rgb = []
    for y in range(H):
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for sx, sy in samples:
                u = (x + sx - W / 2) / (W / 2) * half
                v = -(y + sy - H / 2) / (W / 2) * half * ASPECT
                d = norm(tuple(forward[i] + right[i] * u + up[i] * v for i in range(3)))
                c = trace(eye, d, 0)
                for i in range(3):
                    acc[i] += c[i]
            rgb.append(tuple(63.0 * tone(a / len(samples)) for a in acc))
    return rgb


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels, palette = reduce(render(), dither=0.55)
    write_indexed(os.path.join(here, "spheres.png"), pixels, palette)


if __name__ == "__main__":
    main()
