#!/usr/bin/env python3
"""Render every text screen to PNG previews (not kept in git).

    make_previews.py [OUTDIR]      (default /work/art-previews/screens)

Pickers are shown with a row highlighted as the program marks it; the font picker and the
start screen are drawn in each of the seven fonts too, since the reader's font is in use there.
"""

import glob
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preview_xb  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCREENS = os.path.dirname(HERE)
FONTS = sorted(glob.glob(os.path.join(preview_xb.ROOT, "assets", "fonts", "[0-6]-*.txt")))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/work/art-previews/screens"
    os.makedirs(out, exist_ok=True)

    def run(name, png, *extra):
        preview_xb.main([os.path.join(SCREENS, name + ".xb"), os.path.join(out, png)] + list(extra))
        print(os.path.join(out, png))

    run("start", "start.png")
    run("goodbye", "goodbye.png")
    run("goodbye", "goodbye-program-palette.png", "--palette", "program")
    run("help", "help.png")
    run("fonts", "fonts.png", "--picker", "fonts:0")
    run("songs", "songs.png", "--picker", "songs:2")
    run("interface-box", "interface-box.png", "--picker", "interface:1")
    for i, f in enumerate(FONTS):
        tag = os.path.basename(f)[:-4]
        run("fonts", "fonts-%s.png" % tag, "--font", f, "--picker", "fonts:%d" % i)
        run("start", "start-%s.png" % tag, "--font", f)


if __name__ == "__main__":
    main()
