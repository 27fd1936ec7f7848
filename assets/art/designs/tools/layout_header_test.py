#!/usr/bin/env python3
"""Fails when ui/designs/design_layout.h is not what layout.py writes: the layout was changed
on one side only. Writes layout.py's header into a scratch folder and compares."""

import difflib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
COMMITTED = os.path.normpath(os.path.join(HERE, '..', '..', '..', '..', 'ui', 'designs', 'design_layout.h'))


def main():
    with tempfile.TemporaryDirectory() as scratch:
        written = os.path.join(scratch, 'design_layout.h')
        subprocess.run([sys.executable, '-B', os.path.join(HERE, 'layout.py'), written], check=True,
                       stdout=subprocess.DEVNULL)
        with open(written, encoding='ascii') as f:
            want = f.read()
    with open(COMMITTED, encoding='ascii') as f:
        have = f.read()
    if have == want:
        return 0
    sys.stdout.writelines(difflib.unified_diff(have.splitlines(True), want.splitlines(True),
                                               COMMITTED, 'written by layout.py'))
    print('\n%s differs from layout.py\'s tables: run python3 %s' % (COMMITTED, os.path.join(HERE, 'layout.py')))
    return 1


if __name__ == '__main__':
    sys.exit(main())
