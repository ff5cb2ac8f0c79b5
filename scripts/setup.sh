#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
#   BUILD_DIR=dir   build folder (default build, or build-asan with SANITIZE=1)
#   SANITIZE=1      AddressSanitizer + UndefinedBehaviorSanitizer build
#   BUILD_TYPE=...  CMake build type (default RelWithDebInfo)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libstb-dev libcurl4-openssl-dev nlohmann-json3-dev libbullet-dev libgtest-dev libbenchmark-dev
  libcpp-httplib-dev xvfb xauth)
# Extra packages a caller needs (the CI adds clang-format).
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

if [[ "${SANITIZE:-0}" == 1 ]]; then
  build_dir="${BUILD_DIR:-build-asan}"
  sanitize=ON
else
  build_dir="${BUILD_DIR:-build}"
  sanitize=OFF
fi

# Configure only when needed; Ninja re-runs CMake by itself when a CMakeLists.txt changes.
cache="$build_dir/CMakeCache.txt"
if [[ ! -f "$cache" || ! -f "$build_dir/build.ninja" ]] ||
  ! grep -q "^CRICKET_SANITIZE:BOOL=$sanitize\$" "$cache"; then
  cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCRICKET_SANITIZE="$sanitize"
fi
cmake --build "$build_dir" -j"$(nproc)"
