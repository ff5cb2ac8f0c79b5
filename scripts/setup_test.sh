#!/usr/bin/env bash
# Checks when setup.sh configures an existing build folder again (only for another build type,
# sanitizer, libc++, fuzz, warnings or libraries setting, or a suite a game-only folder lacks),
# what it builds, which packages it asks for, and that it passes the static libraries' prefix
# on, or falls back to the system's when they cannot be built. Stand-ins for cmake and dpkg-query record the calls
# and install nothing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/build"
printf '#!/bin/sh\necho "$*" >>"$CMAKE_LOG"\n' >"$tmp/bin/cmake"
printf '#!/bin/sh\necho "$3" >>"$DPKG_LOG"\necho "install ok installed"\n' >"$tmp/bin/dpkg-query"
chmod +x "$tmp/bin/cmake" "$tmp/bin/dpkg-query"
: >"$tmp/build/build.ninja"
cache() {  # cache LINE...: the build folder's cache holds the defaults and these lines
  printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nCRICKET_SANITIZE:BOOL=OFF\nCRICKET_LIBCXX:BOOL=OFF\n' \
    >"$tmp/build/CMakeCache.txt"
  for line in "$@"; do echo "$line" >>"$tmp/build/CMakeCache.txt"; done
}

failed=0
run() {  # run VAR=value...: setup.sh with these settings, its calls logged
  : >"$tmp/log"
  : >"$tmp/packages"
  env -u SANITIZE -u BUILD_TYPE -u LIBCXX -u FUZZ -u WERROR -u GAME_ONLY -u NATIVE_PREFIX \
    NATIVE_LIBS=0 "$@" BUILD_DIR="$tmp/build" \
    CMAKE_LOG="$tmp/log" DPKG_LOG="$tmp/packages" PATH="$tmp/bin:$PATH" \
    "$root/scripts/setup.sh" >/dev/null
}
check() {  # check WANT VAR=value...: WANT is 1 when setup.sh must configure
  local want="$1" got
  shift
  run "$@"
  got="$(grep -c -- '-S ' "$tmp/log" || true)"
  if [[ "$got" != "$want" ]]; then
    echo "setup_test: with ${*:-defaults}, configured $got times, want $want"
    failed=1
  fi
}
cache
check 0
check 0 BUILD_TYPE=RelWithDebInfo
check 1 BUILD_TYPE=Debug
check 1 SANITIZE=1
check 1 LIBCXX=1
check 1 FUZZ=1
check 1 WERROR=1
check 0 GAME_ONLY=1
cache CRICKET_WERROR:BOOL=ON
check 0 WERROR=1
check 1
# A folder the game alone was built in gets its suite when the tests want it, and keeps it
# without one for the game.
cache CRICKET_TESTS:BOOL=OFF
check 0 GAME_ONLY=1
check 1
grep -q -- '-DCRICKET_TESTS=ON' "$tmp/log" || { echo "setup_test: the suite was not turned on"; failed=1; }

# The game alone: its packages and its target; the suite's only for the suite.
run GAME_ONLY=1
grep -q -- '--build .* --target cricket' "$tmp/log" ||
  { echo "setup_test: GAME_ONLY=1 did not build the cricket target alone"; failed=1; }
for p in libgtest-dev libbenchmark-dev; do
  if grep -qx "$p" "$tmp/packages"; then echo "setup_test: GAME_ONLY=1 asked for $p"; failed=1; fi
done
grep -qx libsdl2-dev "$tmp/packages" || { echo "setup_test: the game's packages were not asked for"; failed=1; }
run
grep -qx libgtest-dev "$tmp/packages" || { echo "setup_test: the suite's packages were not asked for"; failed=1; }
if grep -q -- '--target' "$tmp/log"; then echo "setup_test: the full build named a target"; failed=1; fi

# The static libraries (an already finished prefix: nothing is fetched or built) are passed to
# a new configure, and the same prefix again configures nothing.
mkdir -p "$tmp/native"
touch "$tmp/native/.complete"
cache
check 1 NATIVE_LIBS=1 NATIVE_PREFIX="$tmp/native"
grep -q -- "-DCRICKET_NATIVE_LIBS=$tmp/native\( \|\$\)" "$tmp/log" ||
  { echo "setup_test: the static libraries' prefix was not passed on"; failed=1; }
cache "CRICKET_NATIVE_LIBS:PATH=$tmp/native"
check 0 NATIVE_LIBS=1 NATIVE_PREFIX="$tmp/native"
# A prefix that cannot be made: set-up goes on with the system's libraries.
check 1 NATIVE_LIBS=1 NATIVE_PREFIX=/proc/no-such-folder/native
grep -q -- "-DCRICKET_NATIVE_LIBS=\( \|\$\)" "$tmp/log" ||
  { echo "setup_test: a failed build of the static libraries did not fall back"; failed=1; }
# The sanitizer build keeps the system's libraries unless told otherwise.
cache "CRICKET_NATIVE_LIBS:PATH=$tmp/native"
check 1 SANITIZE=1 NATIVE_LIBS= NATIVE_PREFIX="$tmp/native"
grep -q -- "-DCRICKET_NATIVE_LIBS=\( \|\$\)" "$tmp/log" ||
  { echo "setup_test: the sanitizer build took the static libraries"; failed=1; }
run NATIVE_LIBS=1 NATIVE_PREFIX="$tmp/native"
grep -qx libx11-dev "$tmp/packages" ||
  { echo "setup_test: the back ends' headers were not asked for"; failed=1; }
exit "$failed"
