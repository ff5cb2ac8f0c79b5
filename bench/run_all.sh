#!/usr/bin/env bash
# Runs every benchmark of a build folder (default build) one after another, each to its own
# file in OUT (default build/bench-results), with SDL's dummy drivers unless a display is set.
# Extra arguments go to every benchmark (e.g. --benchmark_repetitions=3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${OUT:-$build/bench-results}"
mkdir -p "$out"
if [[ -z "${DISPLAY:-}" ]]; then export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"; fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for b in "$build"/bench_*; do
  [[ -x "$b" && -f "$b" ]] || continue
  name="$(basename "$b")"
  echo "== $name"
  "$b" "$@" | tee "$out/$name.txt"
done
