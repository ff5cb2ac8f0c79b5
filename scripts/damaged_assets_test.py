"""Runs the game for each asset file with that file cut to half its size in a copy of the assets
folder, and checks that damage gives a clear error and a failure status, never a crash.

  damaged_assets_test.py GAME ASSETS

Each damaged copy is played three ways: the bot's quick match and its tournament (the match
scene, its templates, art, teams and pools) and the plain start (the splash). A run passes when
it leaves no sanitizer report, is not ended by a signal, and either
  - fails: a non-zero status with an error the intact run does not give; a JSON or image file
    cut in half is always broken as such, so its error must name it (a team text cut at a line
    is still text: there the error is about what is missing, such as a pool's team); or
  - plays as with intact assets: status 0, the same standard output, and no error naming the
    file. The file is then not read on this path, or the part it gives is one this path does
    not use (a team list too short for the tournament's pools still plays a quick match; the
    menu shows the refusal).
A run that names the damaged file in an error yet exits 0 fails: a game that noticed damage must
not report success.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

BOT = ["--headless", "--autoplay", "--bot", "perfect", "--seed", "7"]
PLAYS = {
    "quick match": BOT,
    "tournament": BOT + ["--tournament"],
    "start": ["--headless", "--frames", "30"],
}
# Formats that a cut always breaks: a JSON document loses its closing brackets, an image its end.
STRUCTURED = (".json", ".prefab", ".png", ".jpg")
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
            data = os.path.join(tmp, "data-" + play.replace(" ", "-"))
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
    name = os.path.basename(rel)
    new_errors = sorted(error_lines(err) - error_lines(intact[2]))
    if rc == 0:
        naming = [e for e in new_errors if name in e]
        if out == intact[1] and not naming:
            return None
        what = "logged " + "; ".join(naming) if naming else "played differently"
        return f"{where}: {what}, yet exited 0"
    if not new_errors and out == intact[1]:
        return f"{where}: failed with status {rc} without an error\n    {tail}"
    if rel.endswith(STRUCTURED) and name not in err + out:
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
