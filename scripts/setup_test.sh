#!/usr/bin/env bash
# Checks when setup.sh configures an existing build folder again: only for another build type,
# sanitizer or libc++ setting. Stand-ins for cmake and dpkg-query record the calls and install
# nothing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/build"
printf '#!/bin/sh\necho "$*" >>"$CMAKE_LOG"\n' >"$tmp/bin/cmake"
printf '#!/bin/sh\necho "install ok installed"\n' >"$tmp/bin/dpkg-query"
chmod +x "$tmp/bin/cmake" "$tmp/bin/dpkg-query"
: >"$tmp/build/build.ninja"
printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nCRICKET_SANITIZE:BOOL=OFF\nCRICKET_LIBCXX:BOOL=OFF\n' >"$tmp/build/CMakeCache.txt"

failed=0
check() {  # check WANT VAR=value...: WANT is 1 when setup.sh must configure
  local want="$1" got
  shift
  : >"$tmp/log"
  env -u SANITIZE -u BUILD_TYPE -u LIBCXX "$@" BUILD_DIR="$tmp/build" CMAKE_LOG="$tmp/log" PATH="$tmp/bin:$PATH" \
    "$root/scripts/setup.sh" >/dev/null
  got="$(grep -c -- '-S ' "$tmp/log" || true)"
  if [[ "$got" != "$want" ]]; then
    echo "setup_test: with ${*:-defaults}, configured $got times, want $want"
    failed=1
  fi
}
check 0
check 0 BUILD_TYPE=RelWithDebInfo
check 1 BUILD_TYPE=Debug
check 1 SANITIZE=1
check 1 LIBCXX=1
check 1 FUZZ=1
exit "$failed"
