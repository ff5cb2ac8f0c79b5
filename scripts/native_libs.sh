#!/usr/bin/env bash
# The engine's libraries for the desktop (SDL2, SDL2_ttf with FreeType and HarfBuzz, Bullet),
# built from Debian's source packages as static libraries (once, into a prefix cached outside
# the clone and keyed by their versions and this recipe), then the prefix printed on the last
# line. Debian's shared SDL2 links every video and sound back end it knows, so even a headless
# run maps and relocates some sixty libraries; this SDL2 opens X11, Wayland, PulseAudio, ALSA...
# only when it uses them.
#   scripts/native_libs.sh           build the libraries if not cached, print the prefix
#   scripts/native_libs.sh --prefix  only print the prefix (built or not)
#   JOBS=n                           parallel jobs (default: the number of cores)
#   NATIVE_PREFIX=dir                the prefix (default: under $XDG_CACHE_HOME)
# The packages it needs (the back ends' headers among them) are scripts/setup.sh's; the build's
# output goes to stderr.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
source "$root/scripts/debian_libs.sh"
# The system's compilers and flags whatever the caller's build uses (a clang or sanitizer build
# links the same C libraries; Bullet's C++ is that of Debian's own package).
unset CC CXX CFLAGS CXXFLAGS LDFLAGS

# The recipe is part of the key: other options give another folder, never a stale one.
recipe="$(cat scripts/native_libs.sh scripts/debian_libs.sh | sha1sum | cut -c1-8)"
cc_version="$(cc -dumpfullversion 2>/dev/null || cc -dumpversion)"
key="$(libs_key "cc-$cc_version-$recipe" libsdl2-dev libbullet-dev libfreetype-dev \
  libharfbuzz-dev libsdl2-ttf-dev)"
prefix="${NATIVE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/cricket-native/$key}"

if [[ "${1:-}" == --prefix ]]; then
  echo "$prefix"
  exit 0
fi

build() {
  [[ -f "$prefix/.complete" ]] && return 0
  echo "native libraries: building into $prefix"
  local t0=$SECONDS
  rm -rf "$prefix"
  mkdir -p "$prefix"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  fetch_sources "$work" libsdl2 bullet freetype harfbuzz libsdl2-ttf
  # Only the prefix's own packages: never a system SDL2 or FreeType found by pkg-config.
  export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
  # Position-independent code: the game is a position-independent executable.
  local common=(-DCMAKE_POSITION_INDEPENDENT_CODE=ON)

  # Threads on; every back end compiled in and loaded by name when first used. Without a
  # display the dummy drivers need none of them.
  build_lib cmake "$(source_dir 'libsdl2-2*')" "${common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_INSTALL_TESTS=OFF -DSDL_RPATH=OFF \
    -DSDL_X11=ON -DSDL_X11_SHARED=ON -DSDL_WAYLAND=ON -DSDL_WAYLAND_SHARED=ON \
    -DSDL_WAYLAND_LIBDECOR_SHARED=ON -DSDL_KMSDRM_SHARED=ON -DSDL_PULSEAUDIO=ON \
    -DSDL_PULSEAUDIO_SHARED=ON -DSDL_ALSA=ON -DSDL_ALSA_SHARED=ON -DSDL_PIPEWIRE_SHARED=ON \
    -DSDL_JACK_SHARED=ON -DSDL_SNDIO_SHARED=ON -DSDL_LIBSAMPLERATE_SHARED=ON
  build_lib cmake "$(source_dir 'bullet-*')" "${common[@]}" "${bullet_options[@]}"
  build_lib cmake "$(source_dir 'freetype-*')" "${common[@]}" "${freetype_options[@]}"
  build_lib cmake "$(source_dir 'harfbuzz-*')" "${common[@]}" "${harfbuzz_options[@]}"
  # Shaped as Debian's SDL2_ttf shapes, so that the words are drawn to the same pixels.
  build_lib cmake "$(source_dir 'libsdl2-ttf-*')" "${common[@]}" "${sdl2_ttf_options[@]}" \
    -DSDL2TTF_HARFBUZZ=ON
  alias_sdl2_ttf
  touch "$prefix/.complete"
  echo "native libraries: built in $((SECONDS - t0)) s"
}

# One build at a time per prefix (two set-ups started together wait for the first).
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
build >&2
# CMakePresets.json finds the libraries through this link.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/cricket-native"
if [[ -z "${NATIVE_PREFIX:-}" ]]; then ln -sfn "$(basename "$prefix")" "$cache/current"; fi
echo "$prefix"
