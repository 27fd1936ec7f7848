#!/usr/bin/env python3
"""Listens to the five songs with numbers: renders each with the magazine's own player
(zephy-mod) and asks libopenmpt (openmpt123) for its length, then prints one Markdown
table row per song.

    python3 songs/measure.py [BUILD_DIR] [--png DIR]

BUILD_DIR defaults to build (it needs bin/zephy-mod and dist/zephyN.mod); --png also
writes a spectrogram of each song's first 90 seconds (sox) into DIR.
"""
import collections
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SECONDS = 200  # longer than any song, so the loop point is inside the render


def read_wav(path):
    with wave.open(path) as w:
        return w.getframerate(), w.readframes(w.getnframes())


def loop_point(rows):
    """The output sample at which the song enters a position (at a row) it entered before."""
    seen, previous = set(), None
    for sample, position, _pattern, row, _speed in rows:
        if position != previous:
            if (position, row) in seen:
                return sample
            seen.add((position, row))
            previous = position
    return None


def quiet_stretch(data, rate):
    """The longest run of 50 ms windows that hardly move (2 steps or less), after the first sound."""
    win = rate // 20
    quiet = [max(data[s:s + win]) - min(data[s:s + win]) <= 2 for s in range(0, len(data) - win + 1, win)]
    while quiet and quiet[0]:
        quiet.pop(0)
    longest = run = 0
    for q in quiet:
        run = run + 1 if q else 0
        longest = max(longest, run)
    return longest * 0.05


def effects_used(source):
    """Effect counts from the song's patterns: 0..F, and E by its sub-command (E6, E9, ...)."""
    counts = collections.Counter()
    in_pattern = False
    for line in open(source):
        code = line.split(';')[0].strip()
        if code.startswith('pattern'):
            in_pattern = True
        elif code == 'end':
            in_pattern = False
        elif in_pattern and code:
            for column in code.split('|'):
                fields = column.split()
                if len(fields) == 3 and fields[2] != '...':
                    e = fields[2].upper()
                    counts[e[:2] if e[0] == 'E' else e[0]] += 1
    return counts


def openmpt_seconds(module):
    info = subprocess.run(['openmpt123', '--info', module], capture_output=True, text=True).stdout
    m = re.search(r'Duration\.*:\s*(?:(\d+):)?(\d+):(\d+(?:\.\d+)?)', info)
    if not m:
        return None
    return int(m.group(1) or 0) * 3600 + int(m.group(2)) * 60 + float(m.group(3))


def measure(build, n, png_dir, work):
    module = os.path.join(build, 'dist', f'zephy{n}.mod')
    wav, rows_path = os.path.join(work, f'z{n}.wav'), os.path.join(work, f'z{n}.rows')
    subprocess.run([os.path.join(build, 'bin', 'zephy-mod'), module, '--wav', wav, '--seconds',
                    str(SECONDS), '--rows', rows_path], check=True, capture_output=True)
    rate, data = read_wav(wav)
    rows = [tuple(map(int, line.split())) for line in open(rows_path)]
    end = loop_point(rows) or len(data)
    song = data[:end]
    # Tempo 125 always: 750 / speed beats a minute at four rows a beat.
    speeds = [r[4] for r in rows if r[0] < end]
    bpm = 125 * 6 / (sum(speeds) / len(speeds))
    mean = sum(song) / len(song)
    rms = math.sqrt(sum((b - mean) ** 2 for b in song) / len(song))
    peak = max(max(song) - 128, 128 - min(song))
    clipped = sum(1 for b in song if b in (0, 255))
    if png_dir:
        os.makedirs(png_dir, exist_ok=True)
        subprocess.run(['sox', wav, '-n', 'trim', '0', '90', 'spectrogram', '-x', '1200', '-y', '257',
                        '-t', f'zephy{n}.mod', '-o', os.path.join(png_dir, f'zephy{n}.png')], check=True)
    used = effects_used(os.path.join(HERE, f'zephy{n}.txt'))
    return {
        'n': n,
        'loop': end / rate,
        'openmpt': openmpt_seconds(module),
        'bpm': bpm,
        'rms': 20 * math.log10(rms / 128),
        'peak': peak,
        'clipped': clipped,
        'dc': mean - 128,
        'quiet': quiet_stretch(song, rate),
        'effects': ' '.join(sorted(used)),
    }


def minutes(seconds):
    return '?' if seconds is None else f'{int(seconds // 60)}:{seconds % 60:04.1f}'


def main():
    args = sys.argv[1:]
    png_dir = None
    if '--png' in args:
        i = args.index('--png')
        png_dir = args[i + 1]
        del args[i:i + 2]
    build = args[0] if args else 'build'
    print('| song | length before the loop (libopenmpt) | BPM | RMS dB | peak (of 128) | '
          'samples at 0 or 255 | DC | longest quiet | effects used |')
    print('| --- | --- | --- | --- | --- | --- | --- | --- | --- |')
    with tempfile.TemporaryDirectory() as work:
        for n in range(1, 6):
            m = measure(build, n, png_dir, work)
            print(f"| zephy{n} | {minutes(m['loop'])} ({minutes(m['openmpt'])}) | {m['bpm']:.1f} | "
                  f"{m['rms']:.1f} | {m['peak']} | {m['clipped']} | {m['dc']:+.1f} | "
                  f"{m['quiet']:.2f} s | {m['effects']} |")


if __name__ == '__main__':
    main()
