#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build, seeded with the project's own files.
#   tests/fuzz/run.sh [TARGET...]      all targets when none is named (team_text, scene_file, ...)
#   BUILD_DIR=dir   the fuzz build (default build-fuzz: FUZZ=1 scripts/setup.sh)
#   RUNS=N          inputs per target (default 2000); RUNS=0 runs until TIME or a fault
#   TIME=S          stop each target after S seconds (long runs: RUNS=0 TIME=3600)
#   CORPUS=dir      keep the grown corpus in dir/<target> (default: a temporary folder)
#   JOBS=N          targets run side by side (default 4)
# A fault leaves its input in <corpus>/artifacts/<target>-crash-*; replay it with
# build-fuzz/fuzz_<target> FILE.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-build-fuzz}"
[[ "$build" == /* ]] || build="$root/$build"
runs="${RUNS:-2000}"
jobs="${JOBS:-4}"
assets="$root/assets"
art="$build/assets/art/gen"  # generated into the build folder
if [[ -n "${CORPUS:-}" ]]; then
  corpus="$CORPUS"
else
  corpus="$(mktemp -d)"
  trap 'rm -rf "$corpus"' EXIT
fi
mkdir -p "$corpus/artifacts" "$corpus/logs"

# Seeds of each target, from assets/ (the preferences store's file is written by the game, so
# its seeds are made here in the store's format; the first byte is the length of the value the
# target stores).
seed() {  # seed TARGET FILE...
  local target="$1" f
  shift
  mkdir -p "$corpus/$target"
  for f in "$@"; do [[ -f "$f" ]] && cp "$f" "$corpus/$target/seed-$(basename "$f")"; done
  return 0
}
seed team_text "$assets"/teams/*.txt
seed scene_file "$assets"/scenes/*.json "$assets"/templates/*.prefab "$assets"/art/*.sheet.json
seed build_list "$assets"/scenes/build.json
seed sprite_sheet "$assets"/art/*.sheet.json
seed wav "$build"/assets/audio/gen/{bat,click,stumps}.wav
seed image "$assets"/art/kits/*.png "$art"/{ball,stumps,stumps_hit,ui_button,ui_panel}.png
seed asset_file "$assets"/art/*.sprite.json "$assets"/art/*.material.json "$assets"/art/*.mesh.json \
  "$assets"/scenes/sample_kit.material.json "$assets"/art/kits/kit_0.png
# The language tables are made at build time, into the build folder; they are serialised
# records too, so they seed the serialiser's reader beside the files in its layout in
# tests/fuzz/seeds (a player record, a graph of shared records, an array, a text).
seed translation_table "$build"/assets/lang/*.table
seed lang_source "$assets"/lang/*.txt
seed serializer "$root"/tests/fuzz/seeds/serializer/* "$build"/assets/lang/*.table
seed base64 "$root"/tests/fuzz/seeds/base64/*
# Inputs that once found a fault, replayed on every run.
for dir in "$root"/tests/fuzz/regressions/*/; do
  t="$(basename "$dir")"
  mkdir -p "$corpus/$t"
  for f in "$dir"*; do [[ -f "$f" ]] && cp "$f" "$corpus/$t/regression-$(basename "$f")"; done
done
mkdir -p "$corpus/preferences"
printf '\0{"format": 1, "entries": {"team": {"int": 3}, "volume": {"float": 0.5}, "name": {"string": "Harbour Kings"}}}' \
  >"$corpus/preferences/seed-prefs"
printf '\5{"format": 1, "entries": {}}Kings' >"$corpus/preferences/seed-value"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$build"/fuzz_*; do [[ -f "$exe" && -x "$exe" ]] && targets+=("${exe##*/fuzz_}"); done
fi
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets in $build (build them with FUZZ=1 scripts/setup.sh)" >&2
  exit 2
fi

((runs > 0)) || runs=-1  # libFuzzer's "no limit"
args=(-runs="$runs" -seed=1 -timeout=20 -rss_limit_mb=2560 -print_final_stats=1)
[[ -n "${TIME:-}" ]] && args+=(-max_total_time="$TIME")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"

one() {  # one TARGET: exit status of the target's run
  local t="$1"
  "$build/fuzz_$t" "${args[@]}" -artifact_prefix="$corpus/artifacts/$t-" "$corpus/$t" \
    >"$corpus/logs/$t.log" 2>&1
}

passed=0
failed=0
declare -A pid
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  one "$t" &
  pid[$t]=$!
done
for t in "${targets[@]}"; do
  if wait "${pid[$t]}"; then
    echo "fuzz $t: ok ($(grep -Eo 'stat::number_of_executed_units: *[0-9]+' \
      "$corpus/logs/$t.log" | grep -Eo '[0-9]+$' || echo '?') inputs)"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FAILED"
    grep -E 'ERROR:|runtime error|SUMMARY|==[0-9]+== ?[A-Z]|Test unit written|deadly signal|out-of-memory' \
      "$corpus/logs/$t.log" | head -20 | sed 's/^/  /'
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
