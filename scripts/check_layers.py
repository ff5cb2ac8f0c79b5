#!/usr/bin/env python3
"""Fails on an #include that points up the layer table in CONVENTIONS.md, and on a table that
differs from the layers CMakeLists.txt builds. Run from anywhere; prints one line per fault.
  check_layers.py [ROOT]   ROOT: the project folder (default: the one holding this script)"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read(name):
    with open(os.path.join(root, name), encoding="utf-8") as f:
        return f.read()


def table():
    """layer -> (folders, target, allowed layers) from the "Layers" table."""
    layers = {}
    rows = re.findall(r"^\|\s*(\w+)\s*\|([^|]*)\|\s*`(vlm_\w+)`\s*\|([^|]*)\|\s*$",
                      read("CONVENTIONS.md"), re.M)
    for name, dirs, target, deps in rows:
        layers[name] = (re.findall(r"`([\w/.]+)`", dirs), target, re.findall(r"\w+", deps))
    return layers


def cmake_layers():
    out = {}
    for m in re.finditer(r"^\s*cricket_layer\((\w+)([^)]*)\)", read("CMakeLists.txt"), re.M):
        args = m.group(2).split()
        dirs = args[args.index("DIRS") + 1:args.index("DEPS")] if "DEPS" in args else args[1:]
        deps = args[args.index("DEPS") + 1:] if "DEPS" in args else []
        out[m.group(1)] = (dirs, deps)
    return out


def main():
    faults = []
    layers = table()
    if not layers:
        faults.append("CONVENTIONS.md: no layer table found")
    built = cmake_layers()
    for name, (dirs, target, deps) in layers.items():
        if target != "vlm_" + name:
            faults.append(f"CONVENTIONS.md: layer {name} names target {target}")
        if name not in built:
            faults.append(f"CMakeLists.txt: no cricket_layer({name} ...) for the table's row")
        elif sorted(built[name][0]) != sorted(dirs) or sorted(built[name][1]) != sorted(deps):
            faults.append(f"CMakeLists.txt: layer {name} differs from the table "
                          f"(folders {built[name][0]}, links {built[name][1]})")
        for d in deps:
            if d not in layers:
                faults.append(f"CONVENTIONS.md: layer {name} may include unknown layer {d}")
    for name in built:
        if name not in layers:
            faults.append(f"CONVENTIONS.md: layer {name} of CMakeLists.txt is not in the table")

    # Each folder belongs to the layer with the longest matching folder.
    owners = sorted(((d, n) for n, (ds, _, _) in layers.items() for d in ds),
                    key=lambda p: -len(p[0]))

    def owner(path):
        for d, n in owners:
            if path == d or path.startswith(d + "/"):
                return n
        return None

    def reach(name, seen):
        for d in layers[name][2]:
            if d in layers and d not in seen:
                seen.add(d)
                reach(d, seen)
        return seen

    allowed = {n: reach(n, {n}) for n in layers}
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for base, _, files in os.walk(os.path.join(root, "src")):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(base, f)
            rel = os.path.relpath(path, os.path.join(root, "src"))
            mine = owner(rel)
            if mine is None:
                continue
            with open(path, encoding="utf-8") as src:
                for no, line in enumerate(src, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target:
                        target = os.path.join(os.path.dirname(rel), target)
                    theirs = owner(target)
                    if theirs is not None and theirs not in allowed[mine]:
                        faults.append(f"src/{rel}:{no}: {mine} includes {m.group(1)} ({theirs})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} fault(s); the layers are in CONVENTIONS.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
