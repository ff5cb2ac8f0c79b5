#!/usr/bin/env bash
# Builds if needed and starts the game. Without a display it plays itself headless.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
if [[ "${SANITIZE:-0}" == 1 ]]; then
  build_dir="${BUILD_DIR:-build-asan}"
else
  build_dir="${BUILD_DIR:-build}"
fi
[[ "$build_dir" == /* ]] || build_dir="$root/$build_dir"  # as setup.sh sees it

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display found, running headless autoplay"
  exec "$build_dir/cricket" --headless --autoplay "$@"
fi
exec "$build_dir/cricket" "$@"
