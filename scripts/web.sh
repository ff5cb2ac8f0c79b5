#!/usr/bin/env bash
# The game in a browser: builds the libraries from Debian's sources with emscripten (once, into a
# prefix cached outside the clone and keyed by their versions), then the game into build-web/.
#   scripts/web.sh           build the libraries if not cached, then the game page
#   scripts/web.sh tests     the same, plus the suite built for node (ctest --test-dir build-web)
#   scripts/web.sh check     tests, then the suite under node and the browser test in Chromium
#   scripts/web.sh serve     build, then serve the page on 127.0.0.1 (PORT, default 8000)
#   scripts/web.sh deps      only the libraries
#   JOBS=n                   parallel jobs (default: the number of cores)
#   WEB_PREFIX=dir           the libraries' prefix (default: under $XDG_CACHE_HOME)
# The art, sounds and language tables are the native build's (build/, built first when
# missing): the build-time tools never run under node.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
cmd="${1:-build}"
jobs="${JOBS:-$(nproc)}"

# emscripten and the compilers, dpkg-dev for `apt-get source`, GoogleTest's sources for the
# suite, the native build's packages for the art, and Chromium for the browser test.
GAME_ONLY=1 EXTRA_PACKAGES="emscripten dpkg-dev libgtest-dev libfreetype-dev chromium python3" \
  scripts/setup.sh --packages-only
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

source "$root/scripts/debian_libs.sh"
key="$(libs_key "emcc-$(emcc -dumpversion)" libsdl2-dev libbullet-dev libfreetype-dev \
  libsdl2-ttf-dev libgtest-dev libstb-dev)"
prefix="${WEB_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/cricket-web/$key}"

# emcmake's toolchain file searches only its sysroot, unless told of the prefix.
build_web_lib() {
  local src="$1"
  shift
  build_lib "emcmake cmake" "$src" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@"
}

build_deps() {
  [[ -f "$prefix/.complete" ]] && return 0
  echo "web: building the libraries into $prefix"
  local t0=$SECONDS
  rm -rf "$prefix"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  fetch_sources "$work" libsdl2 bullet freetype libsdl2-ttf
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=

  # No threads: the page then needs no cross-origin isolation headers.
  build_web_lib "$(source_dir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL_THREADS=OFF
  build_web_lib "$(source_dir 'bullet-*')" "${bullet_options[@]}"
  build_web_lib "$(source_dir 'freetype-*')" "${freetype_options[@]}"
  build_web_lib "$(source_dir 'libsdl2-ttf-*')" "${sdl2_ttf_options[@]}" \
    -DSDL2TTF_HARFBUZZ=OFF
  alias_sdl2_ttf
  build_web_lib /usr/src/googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON

  # stb: Debian's pkg-config file names its native shared library; the web gets a static one.
  mkdir -p "$prefix/include/stb" "$work/stb"
  cp /usr/include/stb/*.h "$prefix/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$work/stb/stb.c"
  emcc -O2 -I"$prefix/include/stb" -c "$work/stb/stb.c" -o "$work/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$work/stb/stb.o"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
Name: stb
Description: stb image loading and writing (static, for the web)
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include -I\${prefix}/include/stb
EOF
  # nlohmann's headers and CMake package, never the host's /usr/include as a whole.
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$prefix/.complete"
  echo "web: libraries built in $((SECONDS - t0)) s"
}

# CMakePresets.json's `web` preset finds the libraries through this link.
link_current() {
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/cricket-web"
  [[ -z "${WEB_PREFIX:-}" && "$(dirname "$prefix")" == "$cache" ]] || return 0
  ln -sfn "$(basename "$prefix")" "$cache/current"
}

# The native build's generated assets (art, sounds and language tables).
native_assets() {
  native="$root/build"
  if [[ ! -f "$native/assets/art/gen/art.json" || ! -f "$native/assets/lang/translator.json" ||
    ! -f "$native/assets/audio/gen/sounds.json" ]]; then
    echo "web: building the native game first, for its generated art"
    GAME_ONLY=1 BUILD_DIR=build JOBS="$jobs" scripts/setup.sh
  else
    cmake --build "$native" -j"$jobs" --target art sounds lang
  fi
}

# The page and the suite share build-web/ (one compile of the layers); $@: what to build.
build_game() {
  local dir="$root/build-web"
  if [[ ! -f "$dir/build.ninja" ]]; then
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH='' \
      emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DCRICKET_NATIVE_BUILD="$root/build" -DCRICKET_TESTS=ON -DCRICKET_BENCH=OFF
  fi
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH='' \
    cmake --build "$dir" -j"$jobs" "$@"
}

case "$cmd" in
  deps)
    build_deps
    link_current
    ;;
  build | serve)
    build_deps
    link_current
    native_assets
    build_game --target cricket
    if [[ "$cmd" == serve ]]; then
      port="${PORT:-8000}"
      echo "web: http://127.0.0.1:$port/"
      exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web/page" "$port"
    fi
    ;;
  tests | check)
    build_deps
    link_current
    native_assets
    build_game
    if [[ "$cmd" == check ]]; then
      ctest --test-dir "$root/build-web" --output-on-failure -j"$jobs"
      # The browser test's driver, from the lock file, into web/node_modules (git-ignored).
      npm ci --prefix "$root/web" --no-audit --no-fund --loglevel=error
      # The native renderer's picture of the menu, which the page's must match.
      picture_data="$(mktemp -d)"
      "$root/build/cricket" --headless --quiet --scene match --frames 120 --size 960x540 \
        --screenshot "$root/build-web/native_menu.png" --data-dir "$picture_data" >/dev/null
      rm -rf "$picture_data"
      NODE_PATH="$root/web/node_modules" node "$root/web/browser_test.js" \
        "$root/build-web/page" "$root/build-web/native_menu.png"
    fi
    ;;
  *)
    echo "usage: scripts/web.sh [build|tests|check|serve|deps]" >&2
    exit 2
    ;;
esac
