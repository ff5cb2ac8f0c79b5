#!/usr/bin/env python3
"""Runs the game for each asset file with that file cut to half its size in a copy of the assets
folder, and checks that damage gives a clear error and a failure status, never a crash.

  damaged_assets_test.py GAME ASSETS

Each damaged copy is played two ways: the bot's quick match (the match scene, its templates,
art and teams) and the plain start (the splash). A run passes when it
  - fails: a non-zero status that is not a signal, with the damaged file named on standard
    error; or
  - plays as with intact assets: status 0, the same standard output and no new error lines (the
    file is not read on this path, or its first half is all the run needs);
and in either case leaves no sanitizer report. A run that logs a new error but exits 0 fails: a
game that noticed damage must not report success.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

PLAYS = {
    "autoplay": ["--headless", "--autoplay", "--bot", "perfect", "--seed", "7"],
    "start": ["--headless", "--frames", "30"],
}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer")
TIMEOUT = 120


def run(game, play, assets, data_dir):
    env = dict(os.environ, CRICKET_ASSETS=assets)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    p = subprocess.run([game, *PLAYS[play], "--data-dir", data_dir], env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, errors="replace", timeout=TIMEOUT)
    return p.returncode, p.stdout, p.stderr


def error_lines(stderr):
    return {line for line in stderr.splitlines() if line.startswith("[error]")}


def check(game, assets, rel, intact):
    """Returns the problems of the runs with `rel` damaged."""
    with tempfile.TemporaryDirectory(prefix="cricket-damaged-") as tmp:
        copy = os.path.join(tmp, "assets")
        shutil.copytree(assets, copy, symlinks=True)
        path = os.path.join(copy, rel)
        size = os.path.getsize(path)
        with open(path, "r+b") as f:
            f.truncate(size // 2)
        problems = []
        for play in PLAYS:
            data = os.path.join(tmp, "data-" + play)
            os.mkdir(data)
            where = f"{play} with {rel} cut from {size} to {size // 2} bytes"
            try:
                problem = judge(rel, where, run(game, play, copy, data), intact[play])
            except subprocess.TimeoutExpired:
                problem = f"{where}: the game did not end within {TIMEOUT} s"
            if problem:
                problems.append(problem)
        return problems


def judge(rel, where, result, intact):
    """A problem description, or None."""
    rc, out, err = result
    tail = "\n    ".join(err.strip().splitlines()[-8:])
    if any(mark in err for mark in SANITIZER_MARKS):
        return f"{where}: sanitizer report\n    {tail}"
    if rc < 0 or rc >= 128:
        return f"{where}: ended by a signal (status {rc})\n    {tail}"
    if rc == 0:
        new_errors = error_lines(err) - error_lines(intact[2])
        if out == intact[1] and not new_errors:
            return None
        what = "logged " + "; ".join(sorted(new_errors)) if new_errors else "played differently"
        return f"{where}: {what}, yet exited 0"
    name = os.path.basename(rel)
    if name not in err:
        return f"{where}: failed with status {rc} without naming the file\n    {tail}"
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    game, assets = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    intact = {}
    for play in PLAYS:
        with tempfile.TemporaryDirectory(prefix="cricket-intact-") as data:
            intact[play] = run(game, play, assets, data)
        if intact[play][0] != 0:
            print(f"{play}: the game fails with intact assets (status {intact[play][0]}):\n"
                  f"{intact[play][2]}")
            return 1
    files = sorted(
        os.path.relpath(os.path.join(d, f), assets)
        for d, _, names in os.walk(assets) for f in names
        if os.path.getsize(os.path.join(d, f)) > 1)
    jobs = min(8, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda r: check(game, assets, r, intact), files))
    failed = 0
    for problems in results:
        failed += bool(problems)
        for p in problems:
            print(p)
    print(f"{len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
