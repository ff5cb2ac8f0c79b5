# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the scripts that build the engine's libraries from Debian's source packages into a
# prefix cached outside the clone (scripts/web.sh for the browser, scripts/native_libs.sh for the
# desktop). The caller sets $jobs and, before build_lib, $prefix and $work.

sudo=()
[[ "$(id -u)" -ne 0 ]] && sudo=(sudo)

# The candidate version of a Debian package.
version_of() { apt-cache policy "$1" | awk '/Candidate:/ {print $2}'; }

# A cache key of "$1" and the versions of the packages after it, safe as a folder name.
libs_key() {
  local key="$1" p
  shift
  for p in "$@"; do key+="_${p%-dev}-$(version_of "$p")"; done
  echo "$key" | tr -c 'A-Za-z0-9._+-' '_' | sed 's/_*$//'
}

# fetch_sources DIR PACKAGE...: Debian's source packages into DIR, through a deb-src entry that
# is there only while they download.
fetch_sources() {
  # A name of this process's own: two fetches at once do not remove each other's entry.
  local dir="$1" list="/etc/apt/sources.list.d/zz-cricket-src-$$.sources"
  shift
  "${sudo[@]}" tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local rc=0
  {
    "${sudo[@]}" apt-get update -qq &&
      (cd "$dir" && apt-get source -qq "$@")
  } || rc=$?
  "${sudo[@]}" rm -f "$list"
  "${sudo[@]}" apt-get update -qq || true
  return "$rc"
}

# The unpacked source folder of a package in $work (a glob such as 'bullet-*').
source_dir() { find "$work" -maxdepth 1 -type d -name "$1" | head -1; }

# build_lib CONFIGURE SRC ARG...: configure SRC with CONFIGURE (cmake, or emcmake cmake), then a
# Release build installed into $prefix. The log is shown only when a step fails.
build_lib() {
  local -a configure
  read -r -a configure <<<"$1"
  local src="$2"
  shift 2
  [[ -d "$src" ]] || { echo "no source folder for $src"; return 1; }
  local out="$work/build-$(basename "$src")"
  "${configure[@]}" -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$out.log" 2>&1 ||
    { tail -30 "$out.log"; return 1; }
  ninja -C "$out" -j"$jobs" install >>"$out.log" 2>&1 || { tail -30 "$out.log"; return 1; }
  rm -rf "$out"
}

# Bullet's options, the same for every target: the two libraries the engine uses (and the soft
# bodies its bullet.pc names), nothing of the demos, tests or extras.
bullet_options=(-DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  -DUSE_GLUT=OFF -DINSTALL_LIBS=ON)

# FreeType on its own: the game's fonts are plain TrueType, which needs none of the compressed
# or shaped formats' libraries.
freetype_options=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)

sdl2_ttf_options=(-DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF)

# HarfBuzz for SDL2_ttf's shaping (the kerning pairs that Debian's SDL2_ttf draws with), on
# FreeType and nothing else.
harfbuzz_options=(-DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_GRAPHITE2=OFF)

# A static SDL2_ttf names only its -static target; the game links the plain name.
alias_sdl2_ttf() {
  cat >>"$prefix/lib/cmake/SDL2_ttf/SDL2_ttfConfig.cmake" <<'EOF'
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()
EOF
}
