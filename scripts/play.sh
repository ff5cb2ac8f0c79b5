#!/usr/bin/env bash
# Builds the game if needed (the game alone: no tests, no benchmarks) and starts it. Without a
# display it plays itself headless.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAME_ONLY=1 "$root/scripts/setup.sh"
source "$root/scripts/build_dir.sh"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display found, running headless autoplay"
  exec "$build_dir/cricket" --headless --autoplay "$@"
fi
exec "$build_dir/cricket" "$@"
