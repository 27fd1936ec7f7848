#!/usr/bin/env python3
"""One summary of `make test`: how many tests passed, failed and were skipped in each group
(plain, window, web, package, and the sanitized build), then every failure again with its
output, so that a person need not scroll back through both runs to find them.
Usage: test-summary.py PLAIN.xml [SANITIZED.xml]   (ctest --output-junit files)"""
import pathlib
import sys
import xml.etree.ElementTree as ET


def group_of(name: str) -> str:
    if name.startswith("window_"):
        return "window"
    if name.startswith("web_page_"):
        return "web"
    if name.startswith(("install_", "package_", "debian_")):
        return "package"
    return "plain"


def main(paths) -> int:
    rows, failures = [], []
    for n, path in enumerate(paths):
        file = pathlib.Path(path)
        if not file.is_file():
            print(f"test-summary: {path} is missing: that run did not finish")
            return 1
        counts = {}
        for case in ET.parse(file).getroot().iter("testcase"):
            name = case.get("name", "")
            group = "sanitized" if n == 1 else group_of(name)
            c = counts.setdefault(group, {"passed": 0, "failed": 0, "skipped": 0})
            status = case.get("status")
            if case.find("failure") is not None or status == "fail":
                c["failed"] += 1
                out = case.findtext("system-out") or ""
                failures.append((group, name, out))
            elif status == "notrun" or case.find("skipped") is not None:
                c["skipped"] += 1
            else:
                c["passed"] += 1
        for group in ("plain", "window", "web", "package", "sanitized"):
            if group in counts:
                rows.append((group, counts[group]))
    print("\n== Tests ==")
    print(f"{'group':<10} {'passed':>7} {'failed':>7} {'skipped':>8}")
    for group, c in rows:
        print(f"{group:<10} {c['passed']:>7} {c['failed']:>7} {c['skipped']:>8}")
    for group, name, out in failures:
        print(f"\n== FAILED ({group}): {name} ==")
        lines = out.rstrip().splitlines()
        print("\n".join(lines[-60:]) if lines else "(no output)")
    if failures:
        print(f"\n{len(failures)} failed: " + ", ".join(name for _, name, _ in failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
