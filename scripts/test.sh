#!/usr/bin/env bash
# Builds if needed and runs the whole test suite.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
if [[ "${SANITIZE:-0}" == 1 ]]; then
  build_dir="${BUILD_DIR:-build-asan}"
else
  build_dir="${BUILD_DIR:-build}"
fi
[[ "$build_dir" == /* ]] || build_dir="$root/$build_dir"  # as setup.sh sees it
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"
