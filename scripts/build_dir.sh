# Sourced by the scripts (with $root set): the build folder for SANITIZE and BUILD_DIR.
#   build_dir  absolute path (a relative BUILD_DIR is taken from the project folder)
#   sanitize   ON or OFF, for CRICKET_SANITIZE
#   libcxx     ON or OFF, for CRICKET_LIBCXX (LIBCXX=1)
libcxx=OFF
if [[ "${SANITIZE:-0}" == 1 ]]; then
  build_dir="${BUILD_DIR:-build-asan}"
  sanitize=ON
elif [[ "${LIBCXX:-0}" == 1 ]]; then
  build_dir="${BUILD_DIR:-build-libcxx}"
  sanitize=OFF
  libcxx=ON
else
  build_dir="${BUILD_DIR:-build}"
  sanitize=OFF
fi
[[ "$build_dir" == /* ]] || build_dir="$root/$build_dir"
