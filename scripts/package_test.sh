#!/usr/bin/env bash
# Builds the .deb from a built build folder, unpacks it into a temporary root with dpkg-deb -x
# (nothing else copied) and runs the installed program from another folder: its version, a
# headless quick match and a screenshot must be those of the build folder's program. The
# desktop entry and the AppStream metainfo must validate, every icon size be in place.
#   BUILD_DIR=dir   the build folder (default build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build_dir.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() {
  echo "package_test: $*"
  failed=1
}

(cd "$build_dir" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log") || {
  cat "$tmp/cpack.log"
  exit 1
}
debs=("$tmp"/pkg/*.deb)
[[ -f "${debs[0]}" ]] || { echo "package_test: cpack made no .deb"; exit 1; }
deb="${debs[0]}"
echo "package_test: $(basename "$deb")"
dpkg-deb -f "$deb" Section | grep -qx games || fail "the package's section is not games"
depends="$(dpkg-deb -f "$deb" Depends)"
# Linked statically (scripts/native_libs.sh), SDL2 still needs the back ends it opens by name.
libs=(libsdl2-2.0-0 libsdl2-ttf-2.0-0 libbullet)
if [[ -n "$(sed -n 's/^CRICKET_NATIVE_LIBS_USED:[A-Z]*=//p' "$build_dir/CMakeCache.txt")" ]]; then
  libs=(libx11-6 libwayland-client0 libpulse0 libasound2)
fi
for lib in "${libs[@]}"; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

dest="$tmp/root"
dpkg-deb -x "$deb" "$dest"
id="$(sed -n 's/^CRICKET_APP_ID:[A-Z]*=//p' "$build_dir/CMakeCache.txt")"
[[ -n "$id" ]] || id=org.cricketgame.cricket
game="$dest/usr/bin/cricket"
for f in "$game" "$dest/usr/share/cricket/scenes/build.json" \
  "$dest/usr/share/cricket/art/gen/art.json" "$dest/usr/share/cricket/fonts/DejaVuSans.ttf" \
  "$dest/usr/share/cricket/fonts/LICENSE" "$dest/usr/share/doc/cricket/copyright"; do
  [[ -f "$f" ]] || fail "not in the package: ${f#"$dest"}"
done
desktop="$dest/usr/share/applications/$id.desktop"
metainfo="$dest/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused ${desktop#"$dest"}"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; fail "appstreamcli refused ${metainfo#"$dest"}"; }
# Each hicolor size holds a square PNG of that size.
python3 - "$dest/usr/share/icons/hicolor" "$id" <<'PY' || failed=1
import os, struct, sys
base, name = sys.argv[1], sys.argv[2]
sizes = sorted(os.listdir(base), key=lambda s: int(s.split("x")[0]))
if not sizes:
    sys.exit("package_test: no icons in the hicolor theme")
for size in sizes:
    path = os.path.join(base, size, "apps", name + ".png")
    with open(path, "rb") as f:
        head = f.read(24)
    w, h = struct.unpack(">II", head[16:24])
    if head[1:4] != b"PNG" or f"{w}x{h}" != size:
        sys.exit(f"package_test: {path} is not a {size} PNG")
print("package_test: icons " + " ".join(sizes))
PY

# The installed program, from a folder of its own, with nothing pointing it at the sources.
run_dir="$tmp/elsewhere"
mkdir -p "$run_dir"
clean=(env -u CRICKET_ASSETS -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
want_version="$("$build_dir/cricket" --version)"
got_version="$(cd "$run_dir" && "${clean[@]}" "$game" --version)"
[[ "$got_version" == "$want_version" ]] || fail "--version: '$got_version', want '$want_version'"
if strings "$game" | grep -qF -e "$root/" -e "$build_dir/"; then
  fail "the installed program names the source or build folder"
fi

match=(--headless --autoplay --bot perfect --seed 7)
want="$(cd "$run_dir" && "${clean[@]}" "$build_dir/cricket" "${match[@]}" --data-dir "$tmp/d1" \
  2>/dev/null)"
if ! got="$(cd "$run_dir" && "${clean[@]}" "$game" "${match[@]}" --data-dir "$tmp/d2" 2>"$tmp/err")"; then
  cat "$tmp/err"
  fail "the installed program's match failed"
fi
[[ "$got" == *"Result: "* && "$got" == "$want" ]] ||
  { diff <(echo "$want") <(echo "$got") || true; fail "the installed match differs from the build's"; }

shot=(--headless --frames 30 --size 640x360)
(cd "$run_dir" && "${clean[@]}" "$build_dir/cricket" "${shot[@]}" --screenshot "$tmp/want.png" \
  --data-dir "$tmp/d3" >/dev/null)
(cd "$run_dir" && "${clean[@]}" "$game" "${shot[@]}" --screenshot shot.png --data-dir "$tmp/d4" \
  >/dev/null) || fail "the installed program's screenshot failed"
cmp -s "$tmp/want.png" "$run_dir/shot.png" || fail "the installed screenshot differs from the build's"

if ((failed)); then exit 1; fi
echo "package_test: passed"
