#!/usr/bin/env bash
# Checks cmake/stage_assets.cmake, which copies the committed assets into a build folder: new and
# changed files arrive, unchanged ones keep their time, a file gone from the sources goes, and
# the generated art and sounds stay.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
src="$tmp/src" dst="$tmp/dst"
mkdir -p "$src/scenes" "$src/art" "$dst/art/gen" "$dst/audio/gen"
echo one >"$src/scenes/a.json"
echo two >"$src/art/b.json"
echo drawn >"$dst/art/gen/ball.png"
echo synthesised >"$dst/audio/gen/bat.wav"
stage() {  # stage FILE...: the listed source files are the assets
  printf '%s\n' "$@" >"$tmp/list"
  cmake -DSRC="$src" -DDST="$dst" -DLIST="$tmp/list" -DSTAMP="$tmp/stamp" \
    -P "$root/cmake/stage_assets.cmake"
}
failed=0
expect() {  # expect FILE CONTENT (empty: absent)
  local got=""
  [[ -f "$dst/$1" ]] && got="$(cat "$dst/$1")"
  if [[ "$got" != "$2" ]]; then
    echo "stage_assets_test: $1 holds '$got', want '$2'"
    failed=1
  fi
}

stage scenes/a.json art/b.json
expect scenes/a.json one
expect art/b.json two
echo changed >"$src/scenes/a.json"
rm "$src/art/b.json"
mkdir -p "$src/fonts" && echo font >"$src/fonts/f.ttf"
stage scenes/a.json fonts/f.ttf
expect scenes/a.json changed
expect fonts/f.ttf font
expect art/b.json ""
expect art/gen/ball.png drawn
expect audio/gen/bat.wav synthesised
[[ -f "$tmp/stamp" ]] || { echo "stage_assets_test: no stamp"; failed=1; }

# A file whose bytes did not change is not rewritten (nothing newer for the build to redo).
touch -d '2001-01-01' "$dst/fonts/f.ttf"
stage scenes/a.json fonts/f.ttf
if [[ "$(stat -c %Y "$dst/fonts/f.ttf")" != "$(date -d 2001-01-01 +%s)" ]]; then
  echo "stage_assets_test: an unchanged file was rewritten"
  failed=1
fi
exit "$failed"
