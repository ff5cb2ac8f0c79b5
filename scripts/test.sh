#!/usr/bin/env bash
# Builds if needed and runs the whole test suite.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
source "$root/scripts/build_dir.sh"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"
