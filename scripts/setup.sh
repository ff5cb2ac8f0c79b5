#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds;
# with --packages-only it stops after the packages.
#   BUILD_DIR=dir   build folder (default build, or build-asan with SANITIZE=1)
#   GAME_ONLY=1     only the game: its packages, and the `cricket` target (a new build folder is
#                   configured without tests and benchmarks; the test scripts add them later)
#   SANITIZE=1      AddressSanitizer + UndefinedBehaviorSanitizer build
#   BUILD_TYPE=...  CMake build type (default RelWithDebInfo)
#   WERROR=1        compiler warnings are errors (CI)
#   CC, CXX         compilers of a new build folder (with CXX=clang++-14, clang is installed)
#   LIBCXX=1        clang against libc++, into build-libcxx: the game and its tools, no tests
#   FUZZ=1          the fuzz targets (tests/fuzz) with clang, libFuzzer, ASan and UBSan, into
#                   build-fuzz: the game and the targets, no tests
#   NATIVE_LIBS=0   link the system's shared SDL2, SDL2_ttf and Bullet instead of the static ones
#                   scripts/native_libs.sh builds once from Debian's sources (a failed build of
#                   those falls back to the system's too; SANITIZE=1 uses the system's unless
#                   NATIVE_LIBS=1)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

game_only="${GAME_ONLY:-0}"
# What the game's build uses; the suite adds GoogleTest, Google Benchmark and Python (the
# damaged-assets test). The font ships in assets/fonts.
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libstb-dev
  nlohmann-json3-dev libbullet-dev)
if [[ "$game_only" != 1 ]]; then
  packages+=(libgtest-dev libbenchmark-dev python3)
fi
# The sanitizer build keeps the system's libraries: the static SDL2 unloads what it opened by
# name (libdbus, ALSA) when it quits, and LeakSanitizer can then neither name nor suppress
# (scripts/lsan.supp) those libraries' own leaks.
native_libs="${NATIVE_LIBS:-1}"
[[ "${SANITIZE:-0}" == 1 && -z "${NATIVE_LIBS:-}" ]] && native_libs=0
# The static libraries' sources (dpkg-dev for `apt-get source`) and the headers of every video
# and sound back end SDL2 compiles in: X11, Wayland, KMS/DRM, OpenGL/EGL, PulseAudio, ALSA, and
# D-Bus and udev for input methods and controllers.
if [[ "$native_libs" != 0 ]]; then
  packages+=(dpkg-dev libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev
    libxss-dev libwayland-dev libxkbcommon-dev libdecor-0-dev libegl-dev libgl-dev libgles-dev
    libdrm-dev libgbm-dev libpulse-dev libasound2-dev libdbus-1-dev libudev-dev)
fi
if [[ "${LIBCXX:-0}" == 1 ]]; then
  export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
  packages+=(clang-14 libc++-14-dev libc++abi-14-dev)
elif [[ "${FUZZ:-0}" == 1 ]]; then
  export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
  packages+=(clang-14 libclang-rt-14-dev)
elif [[ "${CXX:-}" == *clang* ]]; then
  packages+=(clang-14)
fi
# Extra packages a caller needs (the CI adds clang-format and the packaging checks' tools).
if [[ -n "${EXTRA_PACKAGES:-}" ]]; then
  read -r -a extra <<<"$EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  if [[ "$(id -u)" -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [[ "${1:-}" == --packages-only ]]; then exit 0; fi

fuzz=OFF
if [[ "${FUZZ:-0}" == 1 ]]; then
  fuzz=ON
  BUILD_DIR="${BUILD_DIR:-build-fuzz}"
fi
source "$root/scripts/build_dir.sh"

# The static libraries: built once into a cache outside the clone (a few minutes), then reused.
native_prefix=""
if [[ "$native_libs" != 0 ]]; then
  if ! native_prefix="$(JOBS="${JOBS:-$(nproc)}" "$root/scripts/native_libs.sh" | tail -1)"; then
    echo "setup: the static libraries could not be built; using the system's shared libraries"
    native_prefix=""
  fi
fi
build_type="${BUILD_TYPE:-RelWithDebInfo}"
werror=OFF
[[ "${WERROR:-0}" == 1 ]] && werror=ON

# Configure only when needed (new folder, or another build type, sanitizer, libc++, fuzz,
# warnings or libraries setting, or a game-only folder that the suite now needs); Ninja re-runs
# CMake by itself when a CMakeLists.txt changes. A cache from before an option counts as its
# default.
cache="$build_dir/CMakeCache.txt"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache" 2>/dev/null || true; }
cached_fuzz="$(cached CRICKET_FUZZ)"
cached_werror="$(cached CRICKET_WERROR)"
cached_tests="$(cached CRICKET_TESTS)"
suite=ON
# A game-only build keeps a folder's suite when it has one, and leaves a new folder without.
if [[ "$game_only" == 1 && ( ! -f "$cache" || "${cached_tests:-ON}" == OFF ) ]]; then suite=OFF; fi
if [[ ! -f "$cache" || ! -f "$build_dir/build.ninja" || "${cached_fuzz:-OFF}" != "$fuzz" ]] ||
  [[ "${cached_werror:-OFF}" != "$werror" || "${cached_tests:-ON}" != "$suite" ]] ||
  ! grep -Eq "^CRICKET_SANITIZE:[A-Z]+=$sanitize\$" "$cache" ||
  ! grep -Eq "^CRICKET_LIBCXX:[A-Z]+=$libcxx\$" "$cache" ||
  ! grep -Eq "^CMAKE_BUILD_TYPE:[A-Z]+=$build_type\$" "$cache" ||
  [[ "$(cached CRICKET_NATIVE_LIBS)" != "$native_prefix" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="$build_type" -DCRICKET_SANITIZE="$sanitize" -DCRICKET_LIBCXX="$libcxx" \
    -DCRICKET_FUZZ="$fuzz" -DCRICKET_WERROR="$werror" -DCRICKET_TESTS="$suite" \
    -DCRICKET_BENCH="$suite" -DCRICKET_NATIVE_LIBS="$native_prefix"
fi
targets=()
[[ "$game_only" == 1 ]] && targets=(--target cricket)
cmake --build "$build_dir" -j"${JOBS:-$(nproc)}" "${targets[@]}"
