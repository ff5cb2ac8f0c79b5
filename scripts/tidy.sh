#!/usr/bin/env bash
# clang-tidy (.clang-tidy: the bugprone and performance checks) on the C++ files changed since a
# base commit, with the compile commands of a build folder. Only the changed lines count, so an
# old finding elsewhere in a touched file does not stop a change (TIDY_WHOLE=1 reports whole
# files). Headers are checked through the changed sources that include them and their own .cpp.
#   scripts/tidy.sh [FILE...]   the files named, whole, instead of the changed ones
#   TIDY_BASE=rev   the base (default: where this branch left main, else the previous commit)
#   TIDY_WHOLE=1    every line of the changed files
#   BUILD_DIR=dir   the build folder with compile_commands.json (default build)
#   JOBS=N          files checked side by side (default: the cores)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source "$root/scripts/build_dir.sh"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
[[ -n "$tidy" ]] || { echo "tidy: clang-tidy is not installed (apt-get install clang-tidy-14)"; exit 1; }
[[ -f "$build_dir/compile_commands.json" ]] || { echo "tidy: no $build_dir/compile_commands.json: build first"; exit 1; }

if (($#)); then
  changed=("$@")
else
  base="${TIDY_BASE:-}"
  if [[ -z "$base" ]] && git rev-parse -q --verify main >/dev/null &&
    [[ "$(git merge-base HEAD main)" != "$(git rev-parse HEAD)" ]]; then
    base="$(git merge-base HEAD main)"
  fi
  if [[ -z "$base" ]]; then
    base="$(git rev-parse -q --verify HEAD^ || true)"
  fi
  if [[ -z "$base" ]]; then
    # A clone of one commit has nothing to compare with: there is no change to check.
    echo "tidy: no base commit to compare with (a shallow clone?); set TIDY_BASE to check a change"
    exit 0
  fi
  # Committed changes since the base and those not yet committed; deleted files are gone.
  mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base" -- src tests bench tools;
    git ls-files --others --exclude-standard -- src tests bench tools; } | sort -u)
fi
# The changed lines of each file, as clang-tidy's --line-filter (a file without "lines" counts
# whole: new, or named on the command line).
line_filter=()
if ((!$#)) && [[ "${TIDY_WHOLE:-0}" != 1 ]]; then
  line_filter=(--line-filter="$(git diff -U0 --diff-filter=d "$base" -- src tests bench tools |
    python3 -c '
import json, re, sys
files, name = {}, None
for line in sys.stdin:
    if line.startswith("+++ "):
        name = line[6:].rstrip("\n") if line.startswith("+++ b/") else None
        if name: files.setdefault(name, [])
    m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
    if m and name:
        start, count = int(m.group(1)), int(m.group(2) or 1)
        if count: files[name].append([start, start + count - 1])
out = [{"name": n, "lines": r} for n, r in files.items() if r]
for n in sys.argv[1:]:
    if n not in files: out.append({"name": n})
print(json.dumps(out))
' $(git ls-files --others --exclude-standard -- src tests bench tools))")
  # An empty filter would let every line through: a change of removed lines only has none.
  if [[ "${line_filter[0]}" == "--line-filter=[]" ]]; then
    echo "tidy: no changed lines"
    exit 0
  fi
fi

sources=()
headers=()
for f in "${changed[@]}"; do
  case "$f" in
    tests/fuzz/*) ;;  # built only in the fuzz folder, with its own flags
    *.cpp) sources+=("$f") ;;
    *.h)
      headers+=("$f")
      [[ -f "${f%.h}.cpp" ]] && sources+=("${f%.h}.cpp")
      ;;
  esac
done
if ((${#sources[@]} == 0)); then
  echo "tidy: no changed C++ sources"
  exit 0
fi
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
# Only sources the build compiles have compile commands.
known=()
for f in "${sources[@]}"; do
  grep -qF "\"file\": \"$root/$f\"" "$build_dir/compile_commands.json" && known+=("$f")
done
filter='^$'
if ((${#headers[@]})); then
  filter="$(printf '%s\n' "${headers[@]}" | sed 's/[.]/\\./g' | paste -sd'|')"
  filter="^$root/($filter)\$"
fi
echo "tidy: ${#known[@]} sources, ${#headers[@]} headers"
((${#known[@]})) || exit 0
printf '%s\n' "${known[@]}" |
  xargs -P "${JOBS:-$(nproc)}" -n 4 "$tidy" -p "$build_dir" --quiet --header-filter="$filter" \
    "${line_filter[@]}"
