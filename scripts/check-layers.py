#!/usr/bin/env python3
"""Fails when a file of the magazine includes a header of a layer above its own (or of a
layer beside it that it does not build on). The libraries enforce the same at link time;
this catches headers whose use needs no linking."""
import pathlib
import re
import sys


def read_layers(root: pathlib.Path):
    """cmake/layers.txt: each layer's folder and the layers it links. A layer may include
    from those and from every layer below them."""
    links = {}
    for line in (root / "cmake" / "layers.txt").read_text().splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        folder, *below = line.split()
        links[folder] = below
    allowed = {}
    for folder, below in links.items():  # lowest first, so each one below is known already
        reach = set()
        for b in below:
            reach |= {b} | allowed[b]
        allowed[folder] = reach
    return {folder: ([folder], sorted(allowed[folder])) for folder in links}


def layer_of(path: str):
    best = None
    for name, (folders, _) in LAYERS.items():
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[1]):
                    best = (name, folder)
    return best[0] if best else None


def main(root: pathlib.Path) -> int:
    global LAYERS
    LAYERS = read_layers(root)
    faults = []
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    files = sorted({f for folders, _ in LAYERS.values() for d in folders for f in (root / d).rglob("*")})
    for file in files:
        if file.suffix not in (".h", ".cpp"):
            continue
        rel = file.relative_to(root).as_posix()
        if "/tests/" in rel or "/fuzz/" in rel:
            continue
        own = layer_of(rel)
        if own is None:
            continue
        for n, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = include.match(line)
            if not m:
                continue
            target = layer_of(m.group(1))
            if target is None or target == own or target in LAYERS[own][1]:
                continue
            faults.append(f"{rel}:{n}: the {own} layer includes {m.group(1)} of the {target} layer")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
